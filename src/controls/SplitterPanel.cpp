/*
 * Lays out two side widgets along one axis, with a draggable bar between them once side B is
 * placed. TSplitterBar turns a left-button drag into offsets along the axis and passes them to the
 * panel through callbacks. TSplitterPanelBase keeps the extents of side A, side B and the bar in
 * m_extent and positions all three in relayout. On each resize it recomputes the split from the
 * resize behavior: a proportional ratio, a fixed side, the middle, or thirds. A ratio set before
 * the panel has a real size stays pending until the first resize turns it into a ratio or a fixed
 * size. TSplitterPanel creates any missing sides itself and deletes only the ones it created.
 */
#include "controls/SplitterPanel.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

namespace zarnic {

namespace {

// Halves to even, as every rounding of the split does.
int32_t RoundEven(double AValue)
{
    return static_cast<int32_t>(std::nearbyint(AValue));
}

} // namespace

// ---- Bar ----

TSplitterBar::TSplitterBar(QWidget *AParent) : QWidget(AParent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::SplitHCursor);
}

void TSplitterBar::SetStyle(TStyleSplitterStyle AValue)
{
    if (AValue == m_style)
        return;
    m_style = AValue;
    update();
}

void TSplitterBar::SetUpright(bool AValue)
{
    m_upright = AValue;
    // An upright bar, as in a horizontal panel, is dragged along x, so it shows the horizontal
    // split cursor.
    setCursor(AValue ? Qt::SplitHCursor : Qt::SplitVCursor);
    update();
}

int32_t TSplitterBar::axisOf(const QPointF &APoint) const
{
    // Global coordinates keep the offset right while the bar moves under the mouse during the
    // drag.
    return static_cast<int32_t>(std::lround(m_upright ? APoint.x() : APoint.y()));
}

void TSplitterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Falls back to a fill in the button colour when the style painter reports that it drew
    // nothing.
    if (!PaintStyleSplitterBar(painter, rect(), m_upright, m_style, palette()))
        painter.fillRect(rect(), palette().button());
}

void TSplitterBar::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // Start point of the drag. OnCanResize lets the panel record the moving side's extent now, and
    // every later offset is added to that extent.
    m_pressAt = axisOf(AEvent->globalPosition());
    if (OnCanResize)
        OnCanResize();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *AEvent)
{
    if (m_pressed && OnDrag)
        OnDrag(axisOf(AEvent->globalPosition()) - m_pressAt);
}

void TSplitterBar::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (!m_pressed || AEvent->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // The release offset is applied once more before OnMoved, so the stored ratio and fixed size
    // match where the mouse let go.
    if (OnDrag)
        OnDrag(axisOf(AEvent->globalPosition()) - m_pressAt);
    if (OnMoved)
        OnMoved();
}

// ---- Shared mechanics ----

TSplitterPanelBase::TSplitterPanelBase(QWidget *AParent) : QWidget(AParent)
{
    setGeometry(0, 0, 200, 200);
}

TSplitterPanelBase::~TSplitterPanelBase()
{
    // Lets sides, which Qt deletes as children after this body, see the panel as going away and
    // skip UnregisterSide.
    m_destroying = true;
}

QWidget *TSplitterPanelBase::GetSide(int32_t AIndex) const
{
    // Any index other than 0 or 1 gives null instead of reading past the two slots.
    return AIndex == 0 || AIndex == 1 ? m_sides[AIndex] : nullptr;
}

int32_t TSplitterPanelBase::ExtentOf(const QWidget *AControl) const
{
    if (!AControl)
        return 0;
    return m_orientation == soHorizontal ? AControl->width() : AControl->height();
}

int32_t TSplitterPanelBase::MinExtentOf(const QWidget *AControl) const
{
    if (!AControl)
        return 0;
    return m_orientation == soHorizontal ? AControl->minimumWidth() : AControl->minimumHeight();
}

int32_t TSplitterPanelBase::PanelExtent() const
{
    return ExtentOf(this);
}

int32_t TSplitterPanelBase::SplitterExtent() const
{
    // m_extent[2] is the bar's thickness; before a bar exists, 5 is assumed so the ratio
    // arithmetic still has a width to subtract.
    return m_splitter ? m_extent[2] : 5;
}

void TSplitterPanelBase::SetSplitterOrientation(TSplitterPanelOrientation AValue)
{
    if (AValue == m_orientation)
        return;
    m_orientation = AValue;
    // Re-places both sides and reapplies the stored position along the new axis.
    CreateWnd();
}

int32_t TSplitterPanelBase::SplitterPosition()
{
    // -1 is not inside the panel, so ApplySplitterPosition moves nothing and only reads side A's
    // extent back. If it cannot apply at all, -1 is stored and returned.
    int32_t position = -1;
    ApplySplitterPosition(position, true, false);
    m_splitterPosition = position;
    return m_splitterPosition;
}

void TSplitterPanelBase::SetSplitterPosition(int32_t AValue)
{
    if (AValue == m_splitterPosition)
        return;
    // Negative values become 0, which moves no side; side A's current extent is read back, and the
    // ratio and fixed size are refreshed.
    m_splitterPosition = std::max(AValue, 0);
    int32_t position = m_splitterPosition;
    ApplySplitterPosition(position, true, true);
}

void TSplitterPanelBase::SetSplitterStyle(TStyleSplitterStyle AValue)
{
    m_splitterStyle = AValue;
    if (m_splitter)
        m_splitter->SetStyle(AValue);
}

void TSplitterPanelBase::SetResizeBehavior(TSplitterPanelResizeBehavior AValue)
{
    if (AValue == m_resizeBehavior)
        return;
    m_resizeBehavior = AValue;
    // m_resizeBehavior already holds the new value, so a switch to a fixed side records that
    // side's current extent and keeps it where it is.
    UpdateFixedSizeFromSides();
    // The middle and third behaviors also set m_ratio, so GetSplitterRatio reports the matching
    // split.
    if (AValue == rbMiddle)
        m_ratio = 0.5;
    else if (AValue == rbThirdOne)
        m_ratio = 1.0 / 3.0;
    else if (AValue == rbThirdTwo)
        m_ratio = 2.0 / 3.0;
    ApplyResizeBehavior();
}

bool TSplitterPanelBase::SetSplitterRatio(double ARatio)
{
    // The negated test also rejects NaN; a ratio of 1 or more would leave no room for side B.
    if (!(ARatio >= 0 && ARatio < 1))
        return false;
    m_ratio = ARatio;
    if (!m_splitter) {
        // Without a bar, only the fixed behaviors keep the ratio for the first resize; the result
        // is false either way.
        if (m_resizeBehavior == rbFixedSideA || m_resizeBehavior == rbFixedSideB)
            m_pendingRatio = ARatio;
        return false;
    }
    // Applied now against the default extent it would be clamped there and lost.
    if (!m_hasSize) {
        m_pendingRatio = ARatio;
        return true;
    }
    // Keeps Resize from running ApplyResizeBehavior while the sides are being moved here.
    m_layoutApplied = false;
    // The bar's centre sits at the ratio. For example, 0.25 of 400 px with a 5 px bar gives 100 -
    // 2.5 = 97.5, which rounds to 98.
    int32_t position = RoundEven(ARatio * PanelExtent() - SplitterExtent() * 0.5);
    const bool clamped = ClampSplitterPosition(position);
    // The return value tells whether a valid range existed, not whether the split moved.
    if (clamped && position != m_splitterPosition) {
        m_splitterPosition = position;
        ApplySplitterPosition(position, true, true);
    }
    m_layoutApplied = true;
    return clamped;
}

double TSplitterPanelBase::GetSplitterRatio() const
{
    // A pending ratio is reported until the first resize applies it.
    if (m_pendingRatio >= 0)
        return m_pendingRatio;
    const int32_t extent = PanelExtent();
    // A panel without extent has no split of its own; the last ratio stands.
    if (!m_sides[0] || !m_splitter || extent <= 0)
        return m_ratio;
    // Measured to the bar's middle, the inverse of SetSplitterRatio. For example, side A 98, bar 5
    // and panel 400 give 100.5 / 400 = 0.25125.
    return (ExtentOf(m_sides[0]) + SplitterExtent() * 0.5) / extent;
}

bool TSplitterPanelBase::SetSplitterRatioInt(int32_t ARatio)
{
    // The integer form counts ten-thousandths, so 5000 is 0.5 and 3333 is about a third.
    return SetSplitterRatio(ARatio / 10000.0);
}

int32_t TSplitterPanelBase::GetSplitterRatioInt() const
{
    return RoundEven(GetSplitterRatio() * 10000);
}

bool TSplitterPanelBase::ApplySplitterPosition(int32_t &APosition, bool ARecomputeRatio,
                                               bool ARecomputeFixed)
{
    // Does nothing and returns false until the bar and both sides exist and canApplyPosition
    // agrees.
    if (!m_splitter || !m_sides[0] || !m_sides[1] || !canApplyPosition())
        return false;
    m_layoutApplied = false;
    // Only positions strictly inside the panel move a side; any other value just reads back the
    // current split.
    if (APosition > 0 && APosition < PanelExtent()) {
        if (m_sideBAtEnd) {
            // With side B laid at the end, the split is set through B's extent. For example, panel
            // 400, position 98 and bar 5 give B 297, or 296 when horizontal.
            const int32_t rest = PanelExtent() - APosition - SplitterExtent();
            setExtent(m_sides[1], m_orientation == soHorizontal ? rest - 1 : rest);
        } else {
            setExtent(m_sides[0], APosition);
        }
    }
    // Writes back the extent actually reached after setExtent applied the side's minimum.
    APosition = ExtentOf(m_sides[0]);
    // Fixed behaviors always refresh the ratio, so it follows the fixed side even when the caller
    // did not ask for it.
    if (ARecomputeRatio || m_resizeBehavior == rbFixedSideA || m_resizeBehavior == rbFixedSideB)
        UpdateRatioFromSides();
    if (ARecomputeFixed)
        UpdateFixedSizeFromSides();
    m_layoutApplied = true;
    return true;
}

void TSplitterPanelBase::UpdateRatioFromSides()
{
    const int32_t extent = PanelExtent();
    const int32_t sideA = ExtentOf(m_sides[0]);
    // A zero extent keeps the previous ratio instead of dividing by zero or recording 0.
    if (m_splitter && m_sides[0] && extent > 0 && sideA > 0)
        m_ratio = (sideA + SplitterExtent() * 0.5) / extent;
}

void TSplitterPanelBase::UpdateFixedSizeFromSides()
{
    if (!m_splitter)
        return;
    if (m_resizeBehavior == rbFixedSideA && m_sides[0])
        m_fixedSize = ExtentOf(m_sides[0]);
    else if (m_resizeBehavior == rbFixedSideB && m_sides[1])
        m_fixedSize = ExtentOf(m_sides[1]);
}

bool TSplitterPanelBase::ClampSplitterPosition(int32_t &APosition) const
{
    if (!m_sides[0] || !m_sides[1])
        return false;
    // The range runs from side A's minimum to the panel minus side B's minimum; for example, panel
    // 400 with 50 px minimums gives 50 to 350. When the range is empty, the position ends at the
    // maximum and false is returned.
    const int32_t minimum = MinExtentOf(m_sides[0]);
    const int32_t maximum = PanelExtent() - MinExtentOf(m_sides[1]);
    if (APosition < minimum)
        APosition = minimum;
    if (APosition > maximum)
        APosition = maximum;
    return minimum < maximum;
}

void TSplitterPanelBase::ApplyResizeBehavior()
{
    // Skipped while resizing is blocked or a drag is running, so the behavior never overrides the
    // user's drag.
    if (resizeBlocked() || m_dragging)
        return;
    const bool fixed = m_resizeBehavior == rbFixedSideA || m_resizeBehavior == rbFixedSideB;
    // A negative ratio or fixed size means none has been recorded yet.
    if ((m_resizeBehavior == rbProportional && m_ratio < 0) || (fixed && m_fixedSize < 0))
        return;
    const double extent = PanelExtent();
    const double bar = SplitterExtent();
    int32_t position = 0;
    switch (m_resizeBehavior) {
    case rbProportional:
        position = RoundEven(m_ratio * extent - bar * 0.5);
        break;
    case rbFixedSideA:
        position = m_fixedSize;
        break;
    case rbFixedSideB:
        // Side B keeps m_fixedSize. For example, panel 400, fixed 100 and bar 5 put the bar at
        // 295.
        position = static_cast<int32_t>(extent - m_fixedSize - bar);
        break;
    case rbMiddle:
        position = RoundEven(extent * 0.5 - bar * 0.5);
        break;
    case rbThirdOne:
        // For example, 400 / 3 - 2.5 = 130.83, which rounds to 131.
        position = RoundEven(extent / 3 - bar * 0.5);
        break;
    case rbThirdTwo:
        position = RoundEven(extent / 3 * 2 - bar * 0.5);
        break;
    }
    // Applied only when the range is valid and the position changed, so repeated resizes with the
    // same outcome do no layout work.
    if (ClampSplitterPosition(position) && position != m_splitterPosition) {
        m_splitterPosition = position;
        // Ratio and fixed size are not recomputed, so the values the behavior started from do not
        // drift with rounding.
        ApplySplitterPosition(position, false, false);
    }
}

bool TSplitterPanelBase::RegisterSide(QWidget *ASide)
{
    // Registering a side that is already held does nothing and still reports success.
    if (m_sides[0] == ASide || m_sides[1] == ASide)
        return true;
    for (int32_t i = 0; i < 2; ++i) {
        if (!m_sides[i]) {
            m_sides[i] = ASide;
            // Side B is placed now only if a bar exists; otherwise CreateWnd places it later,
            // which creates the bar.
            if (m_splitter || i == 0)
                PlaceSide(ASide, i);
            return true;
        }
    }
    return false;
}

void TSplitterPanelBase::UnregisterSide(QWidget *ASide)
{
    // Only clears the slot; the widget is neither deleted nor hidden.
    for (QWidget *&side : m_sides) {
        if (side == ASide)
            side = nullptr;
    }
}

bool TSplitterPanelBase::PlaceSide(QWidget *ASide, int32_t AIndex)
{
    // Side A needs only a relayout; side B also needs the bar between the two.
    if (AIndex == 0) {
        m_sideBAtEnd = false;
        relayout();
        return true;
    }
    if (AIndex != 1)
        return false;
    ensureSplitter();
    m_sideBAtEnd = false;
    Q_UNUSED(ASide);
    relayout();
    return true;
}

void TSplitterPanelBase::ensureSplitter()
{
    // An existing bar only has its direction updated, as after an orientation change.
    if (m_splitter) {
        m_splitter->SetUpright(m_orientation == soHorizontal);
        return;
    }
    m_splitter = new TSplitterBar(this);
    m_splitter->SetStyle(m_splitterStyle);
    m_splitter->SetUpright(m_orientation == soHorizontal);
    m_splitter->OnCanResize = [this] {
        m_dragging = true;
        // Records the side that follows the drag, which is side B when it is laid at the end.
        m_dragStartExtent = ExtentOf(m_sides[m_sideBAtEnd ? 1 : 0]);
    };
    m_splitter->OnDrag = [this](int32_t AOffset) { dragTo(AOffset); };
    m_splitter->OnMoved = [this] {
        // After release, the new split becomes the stored ratio and fixed size; then the drag
        // ends, so resize behaviors apply again.
        UpdateRatioFromSides();
        UpdateFixedSizeFromSides();
        m_dragging = false;
    };
    m_splitter->show();
}

void TSplitterPanelBase::dragTo(int32_t AOffset)
{
    if (!m_dragging || !m_sides[0] || !m_sides[1])
        return;
    const int32_t moving = m_sideBAtEnd ? 1 : 0;
    const int32_t other = 1 - moving;
    // The offset counts against side B when B is the one moving. For example, a start of 100 with
    // offset 30 gives side A 130, or B 70.
    const int32_t extent = m_dragStartExtent + (moving == 0 ? AOffset : -AOffset);
    // The maximum leaves room for the bar and the other side's minimum; for example, panel 400,
    // bar 5 and minimum 50 give 345.
    const int32_t maximum = PanelExtent() - SplitterExtent() - MinExtentOf(m_sides[other]);
    setExtent(m_sides[moving], std::max(MinExtentOf(m_sides[moving]), std::min(extent, maximum)));
    // The position stays side A's extent in both arrangements.
    m_splitterPosition = ExtentOf(m_sides[0]);
}

void TSplitterPanelBase::CreateWnd()
{
    // Placing side B also creates the bar or turns it to the current orientation.
    for (int32_t i = 0; i < 2; ++i) {
        if (m_sides[i])
            PlaceSide(m_sides[i], i);
    }
    int32_t position = m_splitterPosition;
    ApplySplitterPosition(position, false, false);
    m_splitterPosition = position;
    // Only a missing ratio or fixed size is taken from the sides, so values set earlier survive
    // the rebuild.
    if (m_ratio < 0)
        UpdateRatioFromSides();
    if (m_fixedSize < 0)
        UpdateFixedSizeFromSides();
}

void TSplitterPanelBase::Resize()
{
    // On the first resize with a bar, the pending ratio becomes the ratio and, for fixed
    // behaviors, a pixel size of the room beside the bar. For example, room 395 at 0.25 gives side
    // A 99, or side B 296.
    if (m_pendingRatio >= 0 && m_splitter) {
        const double room = PanelExtent() - SplitterExtent();
        m_ratio = m_pendingRatio;
        if (m_resizeBehavior == rbFixedSideA)
            m_fixedSize = RoundEven(room * m_pendingRatio);
        else if (m_resizeBehavior == rbFixedSideB)
            m_fixedSize = RoundEven(room * (1 - m_pendingRatio));
        m_pendingRatio = -1;
    }
    // m_layoutApplied is false while a position is being applied, so a resize caused by that work
    // does not recompute the split.
    if (m_layoutApplied)
        ApplyResizeBehavior();
}

void TSplitterPanelBase::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // From now on SetSplitterRatio applies a ratio at once instead of deferring it.
    m_hasSize = true;
    if (!resizeBlocked())
        Resize();
    // Layout runs even when resize handling is blocked, so the children always span the new size.
    relayout();
    if (OnResize)
        OnResize(this);
}

void TSplitterPanelBase::setSideBAtEnd(bool AValue)
{
    m_sideBAtEnd = AValue;
    relayout();
}

void TSplitterPanelBase::setSideAutoSize(int32_t AIndex, bool AValue)
{
    m_sideAutoSize[AIndex] = AValue;
    relayout();
}

void TSplitterPanelBase::setExtent(QWidget *AControl, int32_t AExtent)
{
    for (int32_t i = 0; i < 2; ++i) {
        // A stored extent never goes below the widget's minimum; a widget that is not a side only
        // triggers a relayout.
        if (m_sides[i] == AControl)
            m_extent[i] = std::max(AExtent, MinExtentOf(AControl));
    }
    relayout();
}

int32_t TSplitterPanelBase::preferredExtent(QWidget *AControl) const
{
    const QSize hint = AControl->sizeHint();
    const int32_t preferred = m_orientation == soHorizontal ? hint.width() : hint.height();
    return std::max(preferred, MinExtentOf(AControl));
}

void TSplitterPanelBase::relayout()
{
    // Guards against reentry from callbacks run by the geometry changes below.
    if (m_relayouting)
        return;
    m_relayouting = true;
    const bool horizontal = m_orientation == soHorizontal;
    const int32_t extent = horizontal ? width() : height();
    const int32_t cross = horizontal ? height() : width();
    auto place = [&](QWidget *AControl, int32_t APos, int32_t AExtent) {
        AControl->setGeometry(horizontal ? QRect(APos, 0, AExtent, cross)
                                         : QRect(0, APos, cross, AExtent));
    };
    auto sideExtent = [&](int32_t AIndex) {
        QWidget *side = m_sides[AIndex];
        // Auto-sized sides take their size hint, at least their minimum, instead of the stored
        // extent.
        return m_sideAutoSize[AIndex] ? preferredExtent(side)
                                      : std::max(m_extent[AIndex], MinExtentOf(side));
    };
    // The edge side gets its own extent; the client side takes whatever remains past the bar, at
    // least its minimum, even if that overflows the panel.
    const int32_t edge = m_sideBAtEnd ? 1 : 0;
    const int32_t client = 1 - edge;
    int32_t start = 0;
    int32_t end = extent;
    const bool barShown = m_splitter && !m_splitter->isHidden();
    if (QWidget *side = m_sides[edge]; side && !side->isHidden()) {
        const int32_t size = sideExtent(edge);
        if (m_sideBAtEnd) {
            end -= size;
            place(side, end, size);
        } else {
            place(side, start, size);
            start += size;
        }
        // Stored back so that extents read later match what was placed.
        m_extent[edge] = size;
    }
    if (barShown) {
        const int32_t size = m_extent[2];
        if (m_sideBAtEnd) {
            end -= size;
            place(m_splitter, end, size);
        } else {
            place(m_splitter, start, size);
            start += size;
        }
    }
    if (QWidget *side = m_sides[client]; side && !side->isHidden()) {
        const int32_t size = std::max(end - start, MinExtentOf(side));
        place(side, start, size);
        m_extent[client] = size;
    }
    m_relayouting = false;
}

QSize TSplitterPanelBase::sizeHint() const
{
    int32_t along = 0;
    int32_t across = 0;
    for (QWidget *side : m_sides) {
        if (!side || side->isHidden())
            continue;
        // Each visible side counts with the larger of its hint and minimum; extents along the axis
        // add up, and the widest across wins.
        const QSize hint = side->sizeHint().expandedTo(side->minimumSize());
        along += m_orientation == soHorizontal ? hint.width() : hint.height();
        across = std::max(across, m_orientation == soHorizontal ? hint.height() : hint.width());
    }
    if (m_splitter && !m_splitter->isHidden())
        along += m_extent[2];
    return m_orientation == soHorizontal ? QSize(along, across) : QSize(across, along);
}

QSize TSplitterPanelBase::minimumSizeHint() const
{
    // Zero lets the panel shrink below its sides' minimums; relayout still gives the client side
    // at least its minimum.
    return QSize(0, 0);
}

// ---- Sides and the panel ----

TSplitterPanelSide::TSplitterPanelSide(QWidget *AParent) : QWidget(nullptr)
{
    // The 50 px minimums bound ClampSplitterPosition and dragTo. The side is created without a
    // parent so that registration runs only through SetParent.
    setMinimumSize(50, 50);
    SetParent(AParent);
}

TSplitterPanelSide::~TSplitterPanelSide()
{
    // Unregisters only from a panel that is not being destroyed.
    if (auto *panel = qobject_cast<TSplitterPanel *>(parentWidget()); panel && !panel->Destroying())
        panel->UnregisterSide(this);
}

void TSplitterPanelSide::SetParent(QWidget *AParent)
{
    // Leaves the old panel first, so no two panels ever hold the same side.
    if (auto *panel = qobject_cast<TSplitterPanel *>(parentWidget()); panel && !panel->Destroying())
        panel->UnregisterSide(this);
    setParent(AParent);
    // Qt hides a widget whose parent changes, so it is shown again.
    if (AParent)
        show();
    if (auto *panel = qobject_cast<TSplitterPanel *>(AParent))
        panel->RegisterSide(this);
}

void TSplitterPanelSide::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (OnResize)
        OnResize(this);
}

TSplitterPanel::TSplitterPanel(QWidget *AParent) : TSplitterPanelBase(AParent)
{
    // The sides exist before CreateWnd, so it places both and creates the bar.
    CreateMissingSides();
    CreateWnd();
}

TSplitterPanel::~TSplitterPanel()
{
    // Set first, so the sides' destructors skip UnregisterSide and CreateMissingSides refills
    // nothing.
    setDestroying();
    for (QWidget *&side : m_sides) {
        auto *own = qobject_cast<TSplitterPanelSide *>(side);
        // The slot is cleared before delete; sides supplied from outside are not deleted here.
        side = nullptr;
        if (own && own->CreatedByPanel)
            delete own;
    }
}

TSplitterPanelSide *TSplitterPanel::GetSide(int32_t AIndex) const
{
    // Null for a side that is not a TSplitterPanelSide.
    return qobject_cast<TSplitterPanelSide *>(TSplitterPanelBase::GetSide(AIndex));
}

void TSplitterPanel::CreateMissingSides()
{
    if (m_destroying)
        return;
    for (QWidget *side : m_sides) {
        if (!side) {
            // Created without a parent and handed to SetParent, so it registers itself into the
            // first empty slot.
            auto *made = new TSplitterPanelSide(nullptr);
            made->CreatedByPanel = true;
            made->SetParent(this);
        }
    }
}

} // namespace zarnic
