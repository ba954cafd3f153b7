#pragma once

#include <cstdint>
#include <string>

#include <QWidget>

namespace zarnic {

enum TMultiLabelWordWrapType {
    mwtNone,
    mwtDotsRight,
    mwtMinimizeFileName,
    mwtDotsRightAndHideOthers
};

// One line with a text at the left edge, one centred and one at the right edge.
class TMultiLabel final : public QWidget
{
    Q_OBJECT
public:
    // What the label draws: each text as shortened, at its left edge (text top is 0).
    struct TDrawnText
    {
        std::string Text;
        int32_t X = 0;
    };
    struct TLayout
    {
        TDrawnText Start, End, Center;
    };

    explicit TMultiLabel(QWidget *AParent = nullptr);

    std::string CaptionCenter() const { return m_captionCenter; }
    std::string CaptionLeft() const { return m_captionLeft; }
    std::string CaptionRight() const { return m_captionRight; }
    TMultiLabelWordWrapType WordWrapCenter() const { return m_wordWrapCenter; }
    TMultiLabelWordWrapType WordWrapLeft() const { return m_wordWrapLeft; }
    TMultiLabelWordWrapType WordWrapRight() const { return m_wordWrapRight; }
    void SetCaptionCenter(const std::string &AValue);
    void SetCaptionLeft(const std::string &AValue);
    void SetCaptionRight(const std::string &AValue);
    void SetWordWrapCenter(TMultiLabelWordWrapType AValue);
    void SetWordWrapLeft(TMultiLabelWordWrapType AValue);
    void SetWordWrapRight(TMultiLabelWordWrapType AValue);

    // The texts as the next paint draws them at the current width and direction; an empty
    // text is not drawn.
    TLayout ComputeLayout() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    std::string shortenSide(const std::string &AText, TMultiLabelWordWrapType AMode,
                            const std::string &AOther, const std::string &ACenter) const;

    std::string m_captionCenter = "Center";
    std::string m_captionLeft = "Left";
    std::string m_captionRight = "Right";
    TMultiLabelWordWrapType m_wordWrapCenter = mwtNone;
    TMultiLabelWordWrapType m_wordWrapLeft = mwtNone;
    TMultiLabelWordWrapType m_wordWrapRight = mwtNone;
};

} // namespace zarnic
