#pragma once

#include <cstdint>

#include <QPushButton>

namespace zarnic {

// A button exactly as large as its caption plus fixed padding.
class TPaddingButton final : public QPushButton
{
    Q_OBJECT
public:
    explicit TPaddingButton(QWidget *AParent = nullptr);
    explicit TPaddingButton(const QString &ACaption, QWidget *AParent = nullptr);

    // setText is not virtual: captions set through it are measured when the button is shown.
    void SetCaption(const QString &ACaption);
    int32_t PaddingHorizontal() const { return m_paddingHorizontal; }
    int32_t PaddingVertical() const { return m_paddingVertical; }
    void SetPaddingHorizontal(int32_t AValue);
    void SetPaddingVertical(int32_t AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void adjustToCaption();

    int32_t m_paddingHorizontal = 12;
    int32_t m_paddingVertical = 3;
    bool m_autoSize = true;
};

} // namespace zarnic
