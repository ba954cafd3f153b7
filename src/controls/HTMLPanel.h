#pragma once

#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

namespace zarnic {

class TShellOpen;

using THTMLPanelLinkClickNotification = std::function<void(QObject *Sender, int32_t ALinkID)>;

// A rectangle by its edges; Right and Bottom lie just outside it.
struct THTMLPanelRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool Contains(int32_t AX, int32_t AY) const
    {
        return AX >= Left && AX < Right && AY >= Top && AY < Bottom;
    }
    bool operator==(const THTMLPanelRect &) const = default;
};

struct THTMLPanelLinkArea
{
    std::string URL;
    THTMLPanelRect Area;
};

struct THTMLPanelHintArea
{
    std::string Hint;
    THTMLPanelRect Area;
};

// Paints the program's small tag markup ("<b>", "<col=RRGGBB>", "<a=link:7>", "<img=name>",
// "<setx=N>", "<column=N>", ...), word-wrapped to its width. Pictures come from the resources
// ":/images/<name>" (any picture format) or ":/images/<name>.bmp". Links to "link:N" call
// OnLinkClick with N; web links go to the shell opener given with SetShellOpen, only when they
// are http, https or mailto addresses. Links can be reached with Tab and followed with Enter;
// Ctrl+C and the context menu copy the text.
class THTMLPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit THTMLPanel(QWidget *AParent = nullptr);
    ~THTMLPanel() override;

    bool AutoCreateLineBreaks() const { return m_autoCreateLineBreaks; }
    void SetAutoCreateLineBreaks(bool AValue) { m_autoCreateLineBreaks = AValue; }
    bool AutoCreateLinks() const { return m_autoCreateLinks; }
    void SetAutoCreateLinks(bool AValue) { m_autoCreateLinks = AValue; }
    // One entry per drawn line of a link or hint, as laid out at the panel's current width.
    const std::vector<THTMLPanelLinkArea> &LinkAreas() const;
    const std::vector<THTMLPanelHintArea> &HintAreas() const;
    const std::string &HTML() const { return m_html; }
    void SetHTML(const std::string &AValue);
    int32_t LineHeight() const { return m_lineHeight; }
    void SetLineHeight(int32_t AValue);
    int32_t ParagraphHeight() const { return m_paragraphHeight; }
    void SetParagraphHeight(int32_t AValue);
    int32_t ParagraphHeight2() const { return m_paragraphHeight2; }
    void SetParagraphHeight2(int32_t AValue);
    TGraphicsColor LinkColor() const { return m_linkColor; }
    void SetLinkColor(TGraphicsColor AValue);
    int32_t Padding() const { return m_padding; }
    void SetPadding(int32_t AValue);
    int32_t PaddingTop() const { return m_paddingTop; }
    void SetPaddingTop(int32_t AValue);
    int32_t PaddingRight() const { return m_paddingRight; }
    void SetPaddingRight(int32_t AValue);
    int32_t PaddingBottom() const { return m_paddingBottom; }
    void SetPaddingBottom(int32_t AValue);
    int32_t PaddingLeft() const { return m_paddingLeft; }
    void SetPaddingLeft(int32_t AValue);
    int32_t StartX() const { return m_startX; }
    void SetStartX(int32_t AValue);
    int32_t StartY() const { return m_startY; }
    void SetStartY(int32_t AValue);
    int32_t RememberedX() const;
    int32_t RememberedY() const;
    int32_t MaxY() const;
    int32_t EndX() const { return m_endX; }
    void SetEndX(int32_t AValue);
    TGraphicsColor TransparentColorBitmapRes() const { return m_transparentColorBitmapRes; }
    void SetTransparentColorBitmapRes(TGraphicsColor AValue);
    // The height the markup needs at the panel's current width.
    int32_t ContentHeight() const;
    const std::string &URLAppendix() const { return m_urlAppendix; }
    void SetURLAppendix(const std::string &AValue) { m_urlAppendix = AValue; }
    const std::string &URLAppendixForURLPart() const { return m_urlAppendixForURLPart; }
    void SetURLAppendixForURLPart(const std::string &AValue) { m_urlAppendixForURLPart = AValue; }
    // With AutoSize the panel's height follows its content.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    // Where web links are opened; without one they do nothing.
    void SetShellOpen(TShellOpen *AShellOpen) { m_shellOpen = AShellOpen; }
    std::string AddLinksAndLineBreaks(const std::string &S) const;
    void FollowLink(const std::string &URL);
    // The text without tags, one line per line break: what Ctrl+C and the "Copy" menu item put
    // on the clipboard.
    std::string PlainText() const;
    void CopyToClipboard() const;
    // Reached with Tab even without links, for a panel whose text a reader may want to copy.
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool AValue);
    // How often the markup was laid out since the panel was made.
    int32_t LayoutCount() const { return m_layoutCount; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int AWidth) const override;

    THTMLPanelLinkClickNotification OnLinkClick;

protected:
    void changeEvent(QEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    bool focusNextPrevChild(bool ANext) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    struct Layout;
    struct TextWidths;

    const Layout &layout() const;
    std::unique_ptr<Layout> layoutAt(int AWidth) const;
    void invalidate();
    void updateFocusPolicy();
    void applyAutoSize();
    int32_t linkCount() const;
    void followFocusedLink();

    bool m_autoCreateLineBreaks = false;
    bool m_autoCreateLinks = false;
    std::string m_html;
    int32_t m_lineHeight = 0;
    int32_t m_paragraphHeight = 10;
    int32_t m_paragraphHeight2 = 10;
    TGraphicsColor m_linkColor = clBlue;
    int32_t m_padding = 0;
    int32_t m_paddingTop = 0;
    int32_t m_paddingRight = 0;
    int32_t m_paddingBottom = 0;
    int32_t m_paddingLeft = 0;
    int32_t m_startX = 0;
    int32_t m_startY = 0;
    int32_t m_endX = 0;
    TGraphicsColor m_transparentColorBitmapRes = clNone;
    std::string m_urlAppendix;
    std::string m_urlAppendixForURLPart;
    bool m_autoSize = false;
    bool m_tabStop = false;
    TShellOpen *m_shellOpen = nullptr;
    int32_t m_focusedLink = -1;
    QString m_accessibleText;

    mutable std::unique_ptr<Layout> m_layout;
    mutable std::unique_ptr<Layout> m_measured; // heightForWidth at another width
    mutable int32_t m_layoutCount = 0;
    // Widths of the text runs, kept while font and markup stay, so a new width only re-breaks.
    mutable std::unique_ptr<TextWidths> m_textWidths;
};

} // namespace zarnic
