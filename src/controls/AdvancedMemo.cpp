/*
 * The memo's hooks: caret and first-visible-line reports are sent from key release and mouse
 * press. Copy and cut from the keyboard and from the context menu pass through askBeforeCopy. Ctrl
 * + wheel changes the font size. Every callback is optional, and an empty one turns its step into
 * nothing, or for copy and cut into the plain Qt behaviour. LastFirstVisibleLine keeps the last
 * reported line so that only changes are reported.
 */
#include "controls/AdvancedMemo.h"

#include "platform/QtText.h"

#include <cmath>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTextBlock>

namespace zarnic {

TAdvancedMemo::TAdvancedMemo(QWidget *AParent) : QPlainTextEdit(AParent) {}

void TAdvancedMemo::NotifyCaretChange()
{
    if (!OnCaretChange)
        return;
    // With a selection, its start is reported.
    const int position = textCursor().selectionStart();
    if (position == 0) {
        OnCaretChange(this, 0, 0);
        return;
    }
    const QString before = toPlainText().left(position);
    const int32_t line =
        int32_t(std::max(before.count(QLatin1Char('\r')), before.count(QLatin1Char('\n'))));
    const qsizetype lastBreak =
        std::max(before.lastIndexOf(QLatin1Char('\r')), before.lastIndexOf(QLatin1Char('\n')));
    OnCaretChange(this, line, int32_t(before.size() - lastBreak - 1));
}

void TAdvancedMemo::NotifyFirstVisibleLineChange()
{
    if (!OnFirstVisibleLineChange)
        return;
    const int32_t first = firstVisibleBlock().blockNumber();
    // Starting from -1, the first valid block is always reported, and later repeats of the same
    // line are not.
    if (first == LastFirstVisibleLine)
        return;
    LastFirstVisibleLine = first;
    OnFirstVisibleLineChange(this, first);
}

bool TAdvancedMemo::askBeforeCopy(bool &AReplaced)
{
    AReplaced = false;
    if (!OnCopyToClipboard)
        return true;
    std::string text;
    bool canCopy = true;
    // The handler may clear canCopy to veto, or fill text to put its own content on the clipboard.
    OnCopyToClipboard(this, text, canCopy);
    if (!canCopy)
        return false;
    if (!text.empty()) {
        QGuiApplication::clipboard()->setText(toQString(text));
        AReplaced = true;
    }
    return true;
}

void TAdvancedMemo::Copy()
{
    bool replaced = false;
    // A replacement the program put on the clipboard must not be overwritten by the selection.
    if (askBeforeCopy(replaced) && !replaced)
        copy();
}

void TAdvancedMemo::Cut()
{
    bool replaced = false;
    // The read-only check comes after the handler ran, so a replacement may already be on the
    // clipboard.
    if (!askBeforeCopy(replaced) || isReadOnly())
        return;
    if (replaced)
        textCursor().removeSelectedText();
    else
        cut();
}

void TAdvancedMemo::keyPressEvent(QKeyEvent *AEvent)
{
    // The shortcuts are consumed here so the base class never copies or cuts past the handler.
    if (AEvent->matches(QKeySequence::Copy)) {
        Copy();
        AEvent->accept();
        return;
    }
    if (AEvent->matches(QKeySequence::Cut)) {
        Cut();
        AEvent->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

void TAdvancedMemo::keyReleaseEvent(QKeyEvent *AEvent)
{
    // On key release, the caret already stands where the key moved it.
    NotifyCaretChange();
    if (DoFirstVisibleLineChangeNotificationOnKeyUp)
        NotifyFirstVisibleLineChange();
    QPlainTextEdit::keyReleaseEvent(AEvent);
}

void TAdvancedMemo::mousePressEvent(QMouseEvent *AEvent)
{
    if (DoFirstVisibleLineChangeNotificationOnMouseDown)
        NotifyFirstVisibleLineChange();
    NotifyCaretChange();
    QPlainTextEdit::mousePressEvent(AEvent);
}

void TAdvancedMemo::wheelEvent(QWheelEvent *AEvent)
{
    if (!AllowFontSizeChangeWithMouseWheel || !(AEvent->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(AEvent);
        return;
    }
    QFont memoFont = font();
    int32_t size = memoFont.pointSize();
    // A font set in pixels has no point size, so it is converted: 16 px at 96 DPI gives 12 points.
    if (size <= 0)
        size = int32_t(std::lround(memoFont.pixelSize() * 72.0 / logicalDpiY()));
    // Any delta below 1, 0 included, shrinks by one point.
    size = AEvent->angleDelta().y() < 1 ? size - 1 : size + 1;
    // Size 0 is never set, so zooming out stops at 1 point.
    if (size > 0) {
        memoFont.setPointSize(size);
        setFont(memoFont);
        if (OnZoom)
            OnZoom(this, size);
    }
    // The event is accepted even when the size stays, so Ctrl + wheel never scrolls.
    AEvent->accept();
}

void TAdvancedMemo::contextMenuEvent(QContextMenuEvent *AEvent)
{
    QMenu *menu = createStandardContextMenu(AEvent->pos());
    // Route the menu's copy and cut through the same veto as the keyboard's.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-copy")) {
            // Every connection on triggered is removed first, so the standard copy does not run as
            // well.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TAdvancedMemo::Copy);
        } else if (action->objectName() == QLatin1String("edit-cut")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TAdvancedMemo::Cut);
        }
    }
    menu->exec(AEvent->globalPos());
    // The menu belongs to this method and is freed after exec returns.
    delete menu;
}

} // namespace zarnic
