#pragma once

#include <cstdint>

#include <QLabel>

namespace zarnic {

// The program's own icon at a chosen size, stretched to the control.
class TApplicationIconImage : public QLabel
{
    Q_OBJECT
public:
    explicit TApplicationIconImage(QWidget *AParent = nullptr);

    int32_t Size() const { return m_size; }
    void SetSize(int32_t AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    QSize sizeHint() const override;

private:
    void showIconImage();

    int32_t m_size = 48;
    bool m_autoSize = true;
};

} // namespace zarnic
