#pragma once

#include <string>

#include <QCheckBox>
#include <QRadioButton>

namespace zarnic {

// Caption handling shared by the two buttons: the caption is kept whole and shown wrapped to
// the control's width, and the preferred height follows the wrapped lines.
class TMultiLineCaption
{
public:
    explicit TMultiLineCaption(QAbstractButton *AButton) : m_button(AButton) {}

    std::string Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool AValue);
    int LineCount() const { return m_lineCount; }
    // The height the wrapped caption needs, 0 when it is not wrapped.
    int WrappedHeight() const { return m_wrappedHeight; }
    // Re-wraps for the current width and, with AutoSize, takes the height the lines need.
    void Rewrap();
    bool AutoSize = true;

private:
    void wrap();

    QAbstractButton *m_button;
    std::string m_caption;
    bool m_wordWrap = true;
    int m_lineCount = 0;
    int m_wrappedHeight = 0;
};

class TCheckBoxML final : public QCheckBox, public TMultiLineCaption
{
public:
    explicit TCheckBoxML(QWidget *AParent = nullptr);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
};

class TRadioButtonML final : public QRadioButton, public TMultiLineCaption
{
public:
    explicit TRadioButtonML(QWidget *AParent = nullptr);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
};

} // namespace zarnic
