/*
 * Draws a scrolling list of font previews, each entry showing preview text in its own font and an
 * optional subtitle. In owner-data mode, OnData supplies each entry's font name, text, subtitle
 * and styles by index. m_items keeps per-entry state: the selected flag, the height measured at
 * the last paint and a cached font name. Painting measures the heights, and computeFitCount then
 * uses them from the end to find how many entries fill the last page, which bounds the scroll bar
 * and setTopIndex. Keys, clicks and type-ahead move the current entry through moveTo, which
 * scrolls it into view and reports a new font through OnSelectFont.
 */
#include "controls/FontListBox.h"

#include "controls/QRLControlHelpers.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

namespace zarnic {

namespace {

// Pixels between the draw area's edge and the text, on the left, or on the right for right-to-left
// layouts.
constexpr int32_t kTextIndent = 8;
// Every wheel event with a nonzero delta scrolls this many entries, whatever the size of the
// delta.
constexpr int32_t kWheelStep = 3;
// Keys typed within this time search on from the same start.
constexpr qint64 kTypeAheadMs = 1000;

// Text without CRLF stays one line, even with bare LFs in it. Empty text still gives one empty
// line, which takes up one line height.
TStrArray previewLines(const std::string &AText)
{
    if (AText.find("\r\n") == std::string::npos)
        return {AText};
    TStrArray lines;
    ExplodeLines(lines, AText);
    return lines;
}

// Screen readers hear a list whose description is the current font.
QAccessibleInterface *accessibleFontList(const QString &AClassName, QObject *AObject)
{
    // Other classes get nullptr, so Qt falls back to its other factories.
    if (AClassName == QLatin1String("zarnic::TFontListBox") && AObject->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(AObject), QAccessible::List);
    return nullptr;
}

} // namespace

TFontListBox::TFontListBox(QWidget *AParent) : QWidget(AParent)
{
    // The static makes the factory install once per process, however many lists are created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFontList);
        return true;
    }();
    (void)factoryInstalled;
    resize(100, 100);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle with the background, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // The range stays empty until a count is set.
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setPageStep(m_largeStep);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int APosition) {
        // The wheel can clamp the value up to m_count, and that value is ignored so the top stays
        // on an entry.
        if (APosition < m_count) {
            m_topIndex = APosition;
            update();
        }
    });
    placeScrollBar();
}

void TFontListBox::SetCount(int32_t N)
{
    const bool changed = N != m_count;
    // A negative count becomes 0. The count only changes in owner-data mode.
    if (m_ownerData)
        m_count = std::max(0, N);
    if (changed) {
        resetItems();
        updateScrollBar();
        update();
    }
}

// These values change entry heights, so all measured heights and the fit count are dropped and the
// next paint measures again.
#define ZARNIC_LAYOUT_SETTER(Setter, Member, Type)                                                 \
    void TFontListBox::Setter(Type AValue)                                                         \
    {                                                                                              \
        if (Member == AValue)                                                                      \
            return;                                                                                \
        Member = AValue;                                                                           \
        forgetHeights();                                                                           \
        update();                                                                                  \
    }
ZARNIC_LAYOUT_SETTER(SetShowFont, m_showFont, bool)
ZARNIC_LAYOUT_SETTER(SetShowSubTitle, m_showSubTitle, bool)
ZARNIC_LAYOUT_SETTER(SetSpacingBetweenItems, m_spacingBetweenItems, int32_t)
ZARNIC_LAYOUT_SETTER(SetSpacingInItems, m_spacingInItems, int32_t)
ZARNIC_LAYOUT_SETTER(SetFontSize, m_fontSize, int32_t)
ZARNIC_LAYOUT_SETTER(SetSubTitleFontSize, m_subTitleFontSize, int32_t)
#undef ZARNIC_LAYOUT_SETTER

#define ZARNIC_LOOK_SETTER(Setter, Member, Type)                                                   \
    void TFontListBox::Setter(Type AValue)                                                         \
    {                                                                                              \
        if (Member == AValue)                                                                      \
            return;                                                                                \
        Member = AValue;                                                                           \
        update();                                                                                  \
    }
ZARNIC_LOOK_SETTER(SetSubTitleFont, m_subTitleFont, const std::string &)
ZARNIC_LOOK_SETTER(SetFontColor, m_fontColor, TGraphicsColor)
ZARNIC_LOOK_SETTER(SetSubTitleFontColor, m_subTitleFontColor, TGraphicsColor)
#undef ZARNIC_LOOK_SETTER

void TFontListBox::SetHighlightColor(TGraphicsColor AValue)
{
    m_highlightColor = AValue;
    // Only on a white background is the highlight color used as it is. On any other background,
    // the selection uses a shifted background color.
    m_selectionColor = m_backgroundColor == clWhite ? AValue : ShiftColor(m_backgroundColor);
    update();
}

void TFontListBox::SetBackgroundColor(TGraphicsColor AValue)
{
    if (m_backgroundColor == AValue)
        return;
    m_backgroundColor = AValue;
    // There is no equality check in SetHighlightColor, so this call recomputes the selection color
    // for the new background.
    SetHighlightColor(m_highlightColor);
}

void TFontListBox::ClearSelection()
{
    // Only the flags change: the current entry stays and OnSelectFont is not called.
    for (TFontListBoxItemInfoRec &item : m_items)
        item.Selected = false;
    update();
}

void TFontListBox::SelectAll()
{
    for (TFontListBoxItemInfoRec &item : m_items)
        item.Selected = true;
    update();
}

// Sums measured heights from the top entry onward. With the top at 5 and heights 30 and 40, Y=50
// gives 6. An unmeasured entry stops the walk with -1.
int32_t TFontListBox::ItemAtY(int32_t Y) const
{
    int32_t bottom = 0;
    for (int32_t i = m_topIndex; i < m_count; ++i) {
        const int32_t height = m_items[static_cast<size_t>(i)].Height;
        if (height <= 0)
            return -1;
        bottom += height;
        if (Y < bottom)
            return Y >= 0 ? i : -1;
    }
    return -1;
}

bool TFontListBox::Selected(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < m_count && m_items[static_cast<size_t>(AIndex)].Selected;
}

void TFontListBox::paintEvent(QPaintEvent *)
{
    // The first paint with subtitles on takes the widget font's family as the subtitle font.
    if (m_showSubTitle && m_subTitleFont.empty())
        m_subTitleFont = fromQString(font().family());
    // This call uses heights from earlier paints. The call at the end uses the ones just measured.
    computeFitCount();

    QPainter painter(this);
    const QRect area = drawArea();
    painter.fillRect(rect(), ToQColor(m_backgroundColor));
    painter.setBackgroundMode(Qt::TransparentMode);
    int32_t y = 0;
    for (int32_t i = m_topIndex; i < m_count; ++i) {
        TFontListBoxItemInfoRec &item = m_items[static_cast<size_t>(i)];
        const int32_t top = y;
        // An entry not yet measured is filled down to the bottom of the area.
        const int32_t height = item.Height > 0 ? item.Height : area.height() - y;
        if (item.Selected)
            painter.fillRect(area.left(), y, area.width(), height - 1, ToQColor(m_selectionColor));
        y += m_spacingBetweenItems;
        EntryData data;
        // Without owner data, the fields stay empty, and each block draws one empty line.
        if (m_ownerData)
            data = requestData(i);
        if (m_showFont)
            y += drawLines(painter, data.Text, previewFont(data.FontName, m_fontSize, data.Styles),
                           m_fontColor, y);
        if (m_showFont && m_showSubTitle)
            y += m_spacingInItems;
        if (m_showSubTitle) {
            // The height of the last subtitle drawn; estimateHeight reuses it for every entry.
            m_subTitleBlockHeight =
                drawLines(painter, data.SubTitle, previewFont(m_subTitleFont, m_subTitleFontSize, 0),
                          m_subTitleFontColor, y);
            y += m_subTitleBlockHeight;
        }
        y += m_spacingBetweenItems;
        // The measured height is two between-item spacings, plus the preview block, the inner
        // spacing and the subtitle block.
        item.Height = y - top;
        // Keyboard users see where they are even before anything is selected.
        if (hasFocus() && (i == m_itemIndex || (m_itemIndex < 0 && i == m_topIndex))) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            // The dotted frame stops two pixels above the entry's bottom edge.
            painter.drawRect(area.left(), top, area.width() - 1, item.Height - 2);
        }
        if (y > area.height()) {
            // The cut entry is not counted. With the top at 10 and the cut at 16, six entries show
            // whole and the page step is 5, at least 1.
            m_largeStep = std::max(1, i - m_topIndex - 1);
            m_scrollBar->setPageStep(m_largeStep);
            break;
        }
    }
    // The first paint measures the subtitle block; the fit count can follow at once.
    computeFitCount();
}

void TFontListBox::keyPressEvent(QKeyEvent *AEvent)
{
    // Dropping the keypad flag makes keypad arrows act like plain ones.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const int32_t last = m_count - 1;
    switch (AEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_count > 0)
            moveTo(std::clamp(m_itemIndex + (AEvent->key() == Qt::Key_Up ? -1 : 1), 0, last), !ctrl);
        break;
    case Qt::Key_Home:
        if (m_count > 0)
            moveTo(0, true);
        break;
    case Qt::Key_End:
        if (m_count > 0)
            moveTo(last, true);
        break;
    case Qt::Key_PageUp:
        if (m_count > 0)
            moveTo(std::max(0, m_itemIndex - m_largeStep), true);
        break;
    case Qt::Key_PageDown:
        if (m_count > 0) {
            moveTo(std::min(last, m_itemIndex + m_largeStep), true);
            // Puts the new current entry near the bottom of the page. With a step of 5 and the
            // current entry at 20, the top becomes 16.
            setTopIndex(std::max(0, m_itemIndex - (m_largeStep - 1)));
        }
        break;
    case Qt::Key_A:
        // Ctrl+A or Meta+A selects all; with other modifiers, A goes on to type-ahead.
        if (mods == Qt::ControlModifier || mods == Qt::MetaModifier) {
            SelectAll();
            break;
        }
        [[fallthrough]];
    default:
        // typeAhead takes any printable key when there are entries, even with no match, so such
        // keys never reach OnKeyDown or the parent.
        if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && typeAhead(AEvent->text()))
            break;
        int32_t key = AEvent->key();
        if (OnKeyDown)
            OnKeyDown(this, key, mods);
        // The base handler ignores the event, so the parent widget gets it.
        QWidget::keyPressEvent(AEvent);
        return;
    }
    int32_t key = AEvent->key();
    if (OnKeyDown)
        OnKeyDown(this, key, mods);
    // Handled keys are accepted after OnKeyDown has seen them.
    AEvent->accept();
}

void TFontListBox::mousePressEvent(QMouseEvent *AEvent)
{
    setFocus(Qt::MouseFocusReason);
    // A right click takes focus but leaves the selection alone.
    if (AEvent->button() == Qt::RightButton)
        return;
    const Qt::KeyboardModifiers mods = AEvent->modifiers();
    if (!(m_multiSelect && mods.testFlag(Qt::ControlModifier)))
        for (TFontListBoxItemInfoRec &item : m_items)
            item.Selected = false;
    const int32_t clicked = ItemAtY(static_cast<int32_t>(AEvent->position().y()));
    if (m_multiSelect && mods.testFlag(Qt::ShiftModifier) && m_itemIndex >= 0 &&
        m_itemIndex < m_count && clicked >= 0) {
        // From current entry 3, a Shift click on 7 selects 3 to 6 here and 7 below.
        const int32_t from = std::min(m_itemIndex, clicked + 1);
        const int32_t to = clicked > m_itemIndex ? clicked - 1 : m_itemIndex - 1;
        for (int32_t i = from; i <= to; ++i)
            m_items[static_cast<size_t>(i)].Selected = true;
    }
    // A click below the measured entries gives -1, which leaves no current entry and nothing to
    // report.
    m_itemIndex = clicked;
    if (clicked >= 0)
        m_items[static_cast<size_t>(clicked)].Selected = true;
    notifySelection();
    update();
}

void TFontListBox::wheelEvent(QWheelEvent *AEvent)
{
    const int delta = AEvent->angleDelta().y();
    if (delta == 0)
        return;
    if (AEvent->modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl with the wheel resizes the preview font, never below 1.
        if (delta > 0)
            SetFontSize(m_fontSize + 1);
        else if (m_fontSize > 1)
            SetFontSize(m_fontSize - 1);
    } else {
        const int32_t position = m_scrollBar->value() + (delta > 0 ? -kWheelStep : kWheelStep);
        // The scroll bar also clamps to its own maximum; its valueChanged handler moves the top.
        m_scrollBar->setValue(std::clamp(position, 0, m_count));
    }
    AEvent->accept();
}

void TFontListBox::focusInEvent(QFocusEvent *AEvent)
{
    // Repaints to show or hide the dotted focus frame.
    update();
    QWidget::focusInEvent(AEvent);
}

void TFontListBox::focusOutEvent(QFocusEvent *AEvent)
{
    update();
    QWidget::focusOutEvent(AEvent);
}

void TFontListBox::resizeEvent(QResizeEvent *)
{
    // Heights do not depend on the width, so only the fit count is dropped.
    m_fitCount = 0;
    placeScrollBar();
}

void TFontListBox::changeEvent(QEvent *AEvent)
{
    // Moves the scroll bar to the other side.
    if (AEvent->type() == QEvent::LayoutDirectionChange)
        placeScrollBar();
    QWidget::changeEvent(AEvent);
}

TFontListBox::EntryData TFontListBox::requestData(int32_t AIndex)
{
    EntryData data;
    if (OnData)
        OnData(this, data.FontName, data.Text, data.SubTitle, data.Styles, AIndex);
    // The font name is cached even when there is no handler, for type-ahead and notifySelection.
    m_items[static_cast<size_t>(AIndex)].FontName = data.FontName;
    return data;
}

QFont TFontListBox::previewFont(const std::string &AName, int32_t ASize, TFontStyles AStyles) const
{
    // Starts from the widget font, so any attribute not set here is inherited. A size of 0 or less
    // keeps the widget's size.
    QFont result = font();
    result.setFamilies({toQString(AName)});
    if (ASize > 0)
        result.setPointSize(ASize);
    result.setBold((AStyles & fsBold) != 0);
    result.setItalic((AStyles & fsItalic) != 0);
    result.setUnderline((AStyles & fsUnderline) != 0);
    result.setStrikeOut((AStyles & fsStrikeOut) != 0);
    return result;
}

int32_t TFontListBox::drawLines(QPainter &APainter, const std::string &AText, const QFont &AFont,
                                TGraphicsColor AColor, int32_t AY) const
{
    const QFontMetrics metrics(AFont);
    const int32_t lineHeight = metrics.height();
    const TStrArray lines = previewLines(AText);
    const QRect area = drawArea();
    APainter.setFont(AFont);
    APainter.setPen(ToQColor(AColor));
    int32_t y = AY;
    for (const std::string &line : lines) {
        const QString text = toQString(line);
        const int32_t x = layoutDirection() == Qt::RightToLeft
                              ? area.right() + 1 - kTextIndent - metrics.horizontalAdvance(text)
                              : area.left() + kTextIndent;
        // Drawing at the baseline puts the top of the line at y.
        APainter.drawText(x, y + metrics.ascent(), text);
        y += lineHeight;
    }
    // The block height is lines times font height, whatever the width.
    return static_cast<int32_t>(lines.size()) * lineHeight;
}

void TFontListBox::computeFitCount()
{
    // Runs once per measurement, only after a subtitle has been measured, so the fit count stays 0
    // while subtitles are hidden.
    if (m_fitCount != 0 || m_subTitleBlockHeight == 0 || m_count == 0)
        return;
    const int32_t available = drawArea().height();
    int32_t sum = 0, fit = 0;
    // Counts whole entries from the end. With an area of 300 and last heights 120, 100 and 90, two
    // fit and the maximum is the count minus 2.
    for (int32_t i = m_count - 1; i >= 0; --i) {
        const int32_t measured = m_items[static_cast<size_t>(i)].Height;
        const int32_t height = measured > 0 ? measured : estimateHeight(i);
        if (sum + height > available)
            break;
        sum += height;
        ++fit;
    }
    m_fitCount = fit;
    // Blocking stops a value clamped by the new maximum from moving the top through the handler.
    QSignalBlocker block(m_scrollBar);
    m_scrollBar->setMaximum(std::max(0, m_count - m_fitCount));
}

int32_t TFontListBox::estimateHeight(int32_t AIndex)
{
    EntryData data;
    data.FontName = m_items[static_cast<size_t>(AIndex)].FontName;
    if (m_ownerData && OnData)
        data = requestData(AIndex);
    const QFontMetrics metrics(previewFont(data.FontName, m_fontSize, data.Styles));
    // Three between-item spacings, the shared subtitle height, and one font height per preview
    // line.
    return 3 * m_spacingBetweenItems + m_subTitleBlockHeight +
           metrics.height() * static_cast<int32_t>(previewLines(data.Text).size());
}

void TFontListBox::forgetHeights()
{
    // The next paint measures again, and the fit count is then recomputed.
    for (TFontListBoxItemInfoRec &item : m_items)
        item.Height = 0;
    m_fitCount = 0;
}

void TFontListBox::resetItems()
{
    // Every entry becomes unselected, unmeasured and nameless, and there is no current entry.
    m_items.assign(static_cast<size_t>(m_count), TFontListBoxItemInfoRec());
    m_itemIndex = -1;
    m_fitCount = 0;
    m_subTitleBlockHeight = 0;
    if (m_topIndex >= m_count)
        m_topIndex = 0;
}

void TFontListBox::updateScrollBar()
{
    QSignalBlocker block(m_scrollBar);
    const int previousMaximum = m_scrollBar->maximum();
    m_scrollBar->setMinimum(0);
    // Until the fit count is known, the maximum is the whole count.
    m_scrollBar->setMaximum(std::max(0, m_count - m_fitCount));
    // When the count drops below the old maximum, scrolling restarts at 0 before the top is
    // applied.
    if (m_count < previousMaximum)
        m_scrollBar->setValue(0);
    m_scrollBar->setValue(std::min(m_scrollBar->value(), m_topIndex));
}

void TFontListBox::placeScrollBar()
{
    // The strip is as wide as the style's scroll bar and as tall as the widget.
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int left = layoutDirection() == Qt::RightToLeft ? 0 : this->width() - width;
    m_scrollBar->setGeometry(left, 0, width, height());
}

QRect TFontListBox::drawArea() const
{
    // The widget rectangle minus the scroll bar strip, on whichever side it sits.
    QRect area = rect();
    if (layoutDirection() == Qt::RightToLeft)
        area.setLeft(m_scrollBar->width());
    else
        area.setRight(width() - m_scrollBar->width() - 1);
    return area;
}

void TFontListBox::moveTo(int32_t AIndex, bool AUnselectOthers)
{
    if (AUnselectOthers)
        for (TFontListBoxItemInfoRec &item : m_items)
            item.Selected = false;
    m_itemIndex = AIndex;
    // Callers clamp AIndex into 0 to count - 1 first.
    m_items[static_cast<size_t>(AIndex)].Selected = true;
    scrollIntoView(AIndex);
    notifySelection();
    update();
}

void TFontListBox::scrollIntoView(int32_t AIndex)
{
    // The first entry below the top whose whole height is not known to fit.
    int32_t firstCut = m_topIndex, bottom = 0;
    const int32_t available = drawArea().height();
    while (firstCut < m_count) {
        const int32_t height = m_items[static_cast<size_t>(firstCut)].Height;
        if (height <= 0 || bottom + height > available)
            break;
        bottom += height;
        ++firstCut;
    }
    // Only measured entries count as fitting. With the top at 10 and entries 10 to 14 known to
    // fit, moving to 15 makes 15 the top.
    if (AIndex < m_topIndex || AIndex >= firstCut)
        setTopIndex(AIndex);
}

void TFontListBox::setTopIndex(int32_t AIndex)
{
    // Once the entries that fill the end are known, the list never scrolls past them.
    const int32_t last = m_fitCount > 0 ? m_count - m_fitCount : m_count - 1;
    // Until the fit count is known, the top may reach the last entry.
    m_topIndex = std::clamp(AIndex, 0, std::max(0, last));
    QSignalBlocker block(m_scrollBar);
    // Blocked so that the valueChanged handler does not set the top a second time.
    m_scrollBar->setValue(m_topIndex);
    update();
}

void TFontListBox::notifySelection()
{
    if (m_itemIndex < 0 || m_itemIndex >= m_count)
        return;
    TFontListBoxItemInfoRec &item = m_items[static_cast<size_t>(m_itemIndex)];
    // The font name is fetched on demand the first time it is needed.
    if (item.FontName.empty() && m_ownerData)
        requestData(m_itemIndex);
    setAccessibleDescription(toQString(item.FontName));
    // Selecting the same font again reports nothing; a new one is stored before OnSelectFont runs.
    if (item.FontName == InitialFontName)
        return;
    InitialFontName = item.FontName;
    if (OnSelectFont)
        OnSelectFont(this, item.FontName);
}

bool TFontListBox::typeAhead(const QString &AText)
{
    if (AText.isEmpty() || !AText.at(0).isPrint() || m_count == 0)
        return false;
    // After more than a second without keys, typing starts a fresh prefix.
    if (!m_typedTimer.isValid() || m_typedTimer.elapsed() > kTypeAheadMs)
        m_typed.clear();
    m_typedTimer.restart();
    m_typed += AText;
    // A fresh or repeated first letter looks past the current entry, so repeating it walks the
    // matches; a longer prefix may stay on the current one.
    const bool oneLetter = m_typed.count(m_typed.at(0)) == m_typed.size();
    // Typing "a" then "a" searches "a" from the entry after the current one. Typing "ar" searches
    // from the current entry.
    const QString prefix = oneLetter ? m_typed.left(1) : m_typed;
    const int32_t start = oneLetter ? m_itemIndex + 1 : std::max(0, m_itemIndex);
    for (int32_t step = 0; step < m_count; ++step) {
        // The search wraps past the end and tries each entry once.
        const int32_t i = (start + step) % m_count;
        std::string name = m_items[static_cast<size_t>(i)].FontName;
        // An unnamed entry calls OnData, so one search may call it for every entry.
        if (name.empty() && m_ownerData)
            name = requestData(i).FontName;
        if (toQString(name).startsWith(prefix, Qt::CaseInsensitive)) {
            moveTo(i, true);
            return true;
        }
    }
    return true;
}

} // namespace zarnic
