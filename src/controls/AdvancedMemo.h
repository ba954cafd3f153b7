#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QPlainTextEdit>

namespace zarnic {

using TAdvancedMemoCaretChangeNotification =
    std::function<void(QObject *Sender, int32_t ALine, int32_t APos)>;
using TAdvancedMemoFirstVisibleLineChangeNotification =
    std::function<void(QObject *Sender, int32_t AFirstVisibleLine)>;
using TAdvancedMemoCopyToClipboardProc =
    std::function<void(QObject *Sender, std::string &AClipboardText, bool &ACanCopy)>;
using TAdvancedMemoZoomNotification = std::function<void(QObject *Sender, int32_t ANewFontSize)>;

// A memo that reports its caret and scrolling, lets the program veto or replace what a copy
// or cut puts on the clipboard, and zooms with Ctrl + mouse wheel.
class TAdvancedMemo final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TAdvancedMemo(QWidget *AParent = nullptr);

    TAdvancedMemoCaretChangeNotification OnCaretChange;
    TAdvancedMemoFirstVisibleLineChangeNotification OnFirstVisibleLineChange;
    TAdvancedMemoCopyToClipboardProc OnCopyToClipboard;
    TAdvancedMemoZoomNotification OnZoom;

    int32_t LastFirstVisibleLine = -1;
    bool DoFirstVisibleLineChangeNotificationOnKeyUp = true;
    bool DoFirstVisibleLineChangeNotificationOnMouseDown = true;
    bool AllowFontSizeChangeWithMouseWheel = true;

    void NotifyCaretChange();
    void NotifyFirstVisibleLineChange();
    // The copy and cut of the keyboard and the context menu come through here.
    void Copy();
    void Cut();

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void keyReleaseEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    // False when the program vetoed; true when the memo's own copy is still to run.
    bool askBeforeCopy(bool &AReplaced);
};

} // namespace zarnic
