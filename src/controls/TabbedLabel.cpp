/*
 * Lays out and paints a one-line tab strip and turns clicks and keys into tab choices. Every
 * property setter goes through changed(), which reruns relayout() to recompute each tab's start,
 * text position and right edge from font metrics. paintEvent() and TabAtX() only read those stored
 * positions, so any input that affects widths must call changed() before the next paint or hit
 * test. A click or key reaches chooseTab(), which calls OnTabClick and then selects the tab. A
 * factory installed in the constructor gives screen readers a tab-list view that is named from the
 * caption and the selected tab.
 */
#include "controls/TabbedLabel.h"

#include "platform/QtText.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace zarnic {

namespace {

// Takes the font by value and returns a bold copy, leaving the widget's own font unchanged.
QFont boldOf(QFont AFont)
{
    AFont.setBold(true);
    return AFont;
}

// The painted strip is a tab list to a screen reader, named by its caption and chosen tab.
class TabbedLabelAccessible final : public QAccessibleWidget
{
public:
    explicit TabbedLabelAccessible(TTabbedLabel *ALabel)
        : QAccessibleWidget(ALabel, QAccessible::PageTabList)
    {
    }

    // Only a Name request on a widget without an explicit accessible name is built here. For
    // caption "View" and selected tab "Chart" the result is "View: Chart"; with no caption it is
    // "Chart", and with no valid selection it is the caption alone.
    QString text(QAccessible::Text AText) const override
    {
        if (AText != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(AText);
        const auto *strip = static_cast<const TTabbedLabel *>(widget());
        QString name = toQString(strip->Caption());
        const int32_t index = strip->TabIndex();
        if (index >= 0 && index < strip->TabCount()) {
            if (!name.isEmpty())
                name += QStringLiteral(": ");
            name += toQString(strip->Tabs()[static_cast<size_t>(index)]);
        }
        return name;
    }
};

// Returns nullptr for every other class, so the other installed factories can still answer for it.
QAccessibleInterface *tabbedLabelAccessible(const QString &AClassName, QObject *AObject)
{
    if (AClassName == QLatin1String(TTabbedLabel::staticMetaObject.className()))
        return new TabbedLabelAccessible(static_cast<TTabbedLabel *>(AObject));
    return nullptr;
}

} // namespace

TTabbedLabel::TTabbedLabel(QWidget *AParent) : QWidget(AParent)
{
    // The function-local static runs the lambda once per process, so the factory is installed only
    // once however many strips are created.
    static const bool installed = [] {
        QAccessible::installFactory(tabbedLabelAccessible);
        return true;
    }();
    (void)installed;
    // Mouse tracking makes move events arrive without a pressed button, which mouseMoveEvent needs
    // to switch the pointer over tabs.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    resize(250, 25);
    // Fills the position arrays for the initial empty state, so that hit tests and painting never
    // read stale data.
    relayout();
}

void TTabbedLabel::SetDrawTabBorders(bool AValue)
{
    setAndRepaint(m_drawTabBorders, AValue);
}

void TTabbedLabel::SetFixedTabWidth(int32_t AValue)
{
    setAndRepaint(m_fixedTabWidth, AValue);
}

void TTabbedLabel::SetTabAlignment(TAlignment AValue)
{
    setAndRepaint(m_tabAlignment, AValue);
}

void TTabbedLabel::SetTabBorderColor(TGraphicsColor AValue)
{
    setAndRepaint(m_tabBorderColor, AValue);
}

void TTabbedLabel::SetTabIndex(int32_t AValue)
{
    setAndRepaint(m_tabIndex, AValue);
}

// Unlike the other setters, this one calls changed() even when the list is equal. An empty list
// leaves the index as it was.
void TTabbedLabel::SetTabs(const TStrArray &AValue)
{
    m_tabs = AValue;
    if (!m_tabs.empty())
        m_tabIndex = 0;
    changed();
}

void TTabbedLabel::SetTabSelectedBold(bool AValue)
{
    setAndRepaint(m_tabSelectedBold, AValue);
}

void TTabbedLabel::SetTabSpacing(int32_t AValue)
{
    setAndRepaint(m_tabSpacing, AValue);
}

void TTabbedLabel::SetTabSpacingSidewards(bool AValue)
{
    setAndRepaint(m_tabSpacingSidewards, AValue);
}

void TTabbedLabel::SetDrawTabRects(bool AValue)
{
    setAndRepaint(m_drawTabRects, AValue);
}

void TTabbedLabel::SetTabStartPosition(int32_t AValue)
{
    setAndRepaint(m_tabStartPosition, AValue);
}

void TTabbedLabel::SetCaption(const std::string &AValue)
{
    setAndRepaint(m_caption, AValue);
}

void TTabbedLabel::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    changed();
}

void TTabbedLabel::SetTabCaption(int32_t AIndex, const std::string &AText)
{
    if (AIndex < 0)
        return;
    // Growing the list pads it with empty captions. For example, index 3 on a two-tab strip yields
    // four tabs, the third of which is empty.
    if (AIndex >= TabCount())
        m_tabs.resize(static_cast<size_t>(AIndex) + 1);
    m_tabs[static_cast<size_t>(AIndex)] = AText;
    changed();
}

// Returns the first tab whose right edge lies beyond x. With edges [100, 150], x = 120 gives 1,
// while x = 150 or more, or anything left of the first tab, gives -1.
int32_t TTabbedLabel::TabAtX(int32_t AX) const
{
    if (AX < m_firstTabLeft)
        return -1;
    for (size_t i = 0; i < m_tabRightEdges.size(); ++i)
        if (m_tabRightEdges[i] > AX)
            return static_cast<int32_t>(i);
    return -1;
}

QSize TTabbedLabel::sizeHint() const
{
    // The "Wg" box covers both ascender and descender height. One and a half times that height
    // leaves room around the text that paintEvent centres.
    const int32_t height = fontMetrics().boundingRect(QStringLiteral("Wg")).height() * 3 / 2;
    return {std::max(m_lastTabRight, m_tabStartPosition), height};
}

// Walks left to right. For example, with start 0, spacing 15, caption width 40 and tabs 30 and 20
// wide, the caption ends at 55 and firstTabLeft is 40. Tab 0 spans 55–100 with its text at 55, and
// tab 1 spans 100–150 with its text at 115, so lastTabRight is 150.
void TTabbedLabel::relayout()
{
    const QFontMetrics normal(font());
    const QFontMetrics bold(boldOf(font()));
    int32_t x = m_tabStartPosition;
    m_firstTabLeft = x;
    m_captionX = x;
    if (!m_caption.empty()) {
        x += bold.horizontalAdvance(toQString(m_caption)) + m_tabSpacing;
        // The clickable area starts one spacing before the first tab, right after the caption
        // text.
        m_firstTabLeft = x - m_tabSpacing;
    }
    // Fixed-width tabs start after the caption too, so that they never cover it.
    const int32_t base = x;
    m_places.clear();
    m_tabRightEdges.clear();
    for (int32_t i = 0; i < TabCount(); ++i) {
        const QString text = toQString(m_tabs[static_cast<size_t>(i)]);
        const int32_t width = normal.horizontalAdvance(text);
        TabPlace place;
        place.start = x;
        // With a fixed width, every tab owns a slot of that width from base, and the text is
        // centred in it. For example, width 80, text 30 and base 55 put tab 0's text at 80 and its
        // right edge at 135.
        if (m_fixedTabWidth >= 1)
            x = base + i * m_fixedTabWidth + (m_fixedTabWidth - width) / 2;
        else if (i > 0 || m_tabSpacingSidewards)
            x += m_tabSpacing;
        place.textX = x;
        // The bold selected text is wider, so it is moved left by half the extra width to stay
        // centred where the normal text would sit. The result is clamped at 0. Because the index
        // affects this position, SetTabIndex also relays out.
        if (i == m_tabIndex && m_tabSelectedBold)
            place.textX = std::max(0, x - (bold.horizontalAdvance(text) - width) / 2);
        x = m_fixedTabWidth >= 1 ? base + (i + 1) * m_fixedTabWidth : x + width + m_tabSpacing;
        place.right = x;
        m_places.push_back(place);
        m_tabRightEdges.push_back(x);
    }
    m_lastTabRight = x;
}

void TTabbedLabel::changed()
{
    relayout();
    // Auto-size resizes to the freshly computed sizeHint, so relayout() has to come first.
    if (m_autoSize) {
        updateGeometry();
        resize(sizeHint());
    }
    update();
    // The derived name tracks the caption and the selection. An explicit accessible name does not
    // change with them, so no event is sent for it.
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TTabbedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics normal(font());
    // Centres the "Wg" box vertically; the text is drawn at the baseline one ascent below that
    // top.
    const int32_t top = (height() - normal.boundingRect(QStringLiteral("Wg")).height()) / 2;
    const int32_t baseline = top + normal.ascent();
    const int32_t bottom = height() - 1;
    painter.setPen(palette().color(QPalette::WindowText));
    if (!m_caption.empty()) {
        painter.setFont(boldOf(font()));
        painter.drawText(m_captionX, baseline, toQString(m_caption));
        // With outlines, a bottom line runs from the left edge to where the first tab's text
        // begins, underlining the caption.
        const int32_t after = m_firstTabLeft + m_tabSpacing;
        if (m_drawTabRects && after > 0) {
            painter.setPen(ToQColor(m_tabBorderColor));
            painter.drawLine(0, bottom, after, bottom);
        }
    }
    for (int32_t i = 0; i < TabCount(); ++i) {
        const TabPlace &place = m_places[static_cast<size_t>(i)];
        const bool selected = i == m_tabIndex;
        painter.setFont(selected && m_tabSelectedBold ? boldOf(font()) : font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(place.textX, baseline, toQString(m_tabs[static_cast<size_t>(i)]));
        painter.setPen(ToQColor(m_tabBorderColor));
        // Separators sit on right edges, so without outlines the last tab gets none. With
        // outlines, the first tab also gets a left edge.
        if (m_drawTabBorders && (m_drawTabRects || i < TabCount() - 1)) {
            painter.drawLine(place.right, 0, place.right, bottom);
            if (m_drawTabRects && i == 0)
                painter.drawLine(place.start, 0, place.start, bottom);
        }
        if (m_drawTabRects) {
            painter.drawLine(place.start, 0, place.right, 0);
            // The selected tab's bottom edge stays open, so it reads as the front tab against the
            // underline.
            if (!selected)
                painter.drawLine(place.start, bottom, place.right, bottom);
        }
        // The focus frame is drawn just inside the selected tab's span, one pixel in from the top,
        // bottom and left edges.
        if (selected && hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = QRect(place.start + 1, 1, place.right - place.start - 1, height() - 2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    // Continues the underline from the last tab to the widget's right edge. This is why
    // resizeEvent repaints.
    if (m_drawTabRects) {
        painter.setPen(ToQColor(m_tabBorderColor));
        painter.drawLine(m_lastTabRight, bottom, width(), bottom);
    }
}

// Used by both the mouse and the keyboard, so OnTabClick fires the same way for either.
void TTabbedLabel::chooseTab(int32_t AIndex)
{
    // The handler still sees the tab chosen before.
    if (OnTabClick)
        OnTabClick(this, AIndex);
    SetTabIndex(AIndex);
}

void TTabbedLabel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    // The x position is truncated to whole pixels, matching the integer edges from relayout().
    const int32_t tab = TabAtX(static_cast<int32_t>(AEvent->position().x()));
    if (tab >= 0)
        chooseTab(tab);
}

void TTabbedLabel::mouseMoveEvent(QMouseEvent *AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const int32_t x = static_cast<int32_t>(AEvent->position().x());
    // A single tab cannot be switched, so it offers no pointing hand.
    if (TabCount() >= 2 && x >= m_firstTabLeft && x < m_lastTabRight)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Only unmodified keys are handled here. Anything else, including Ctrl combinations, goes to
// QWidget, which ignores the event so it can reach a parent widget.
void TTabbedLabel::keyPressEvent(QKeyEvent *AEvent)
{
    int32_t tab = -1;
    if (AEvent->modifiers() == Qt::NoModifier && TabCount() > 0) {
        switch (AEvent->key()) {
        case Qt::Key_Left:
            // From index -1 both Left and Right land on 0, because of the clamps. At either end,
            // the index stays where it is.
            tab = std::max(0, m_tabIndex - 1);
            break;
        case Qt::Key_Right:
            tab = std::min(TabCount() - 1, m_tabIndex + 1);
            break;
        case Qt::Key_Home:
            tab = 0;
            break;
        case Qt::Key_End:
            tab = TabCount() - 1;
            break;
        default:
            break;
        }
    }
    if (tab < 0) {
        QWidget::keyPressEvent(AEvent);
        return;
    }
    // Repeating the current tab, for example Home on the first tab, fires no OnTabClick.
    if (tab != m_tabIndex)
        chooseTab(tab);
}

// Layout does not depend on the widget's width, so only a repaint is needed for the trailing
// underline.
void TTabbedLabel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    update();
}

void TTabbedLabel::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    // Every stored position comes from font metrics, so a font change must lay the strip out
    // again.
    if (AEvent->type() == QEvent::FontChange)
        changed();
}

} // namespace zarnic
