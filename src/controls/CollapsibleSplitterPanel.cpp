/*
 * Builds a splitter of two sides, each a caption bar with an arrow above a body tab, where either
 * side can be collapsed to its bar. Clicking the bar, clicking the arrow or triggering a linked
 * menu action reaches Side::SetOpen, which leaves every decision to the panel's SetSideOpen.
 * SetSideOpen writes each side's open flag, updates arrow, body and spacing through
 * ApplyOpenState, switches orientation and side order, recomputes minimum sizes and keeps or
 * restores the split ratio. Sides join a panel through SetParent and RegisterSide, while a body
 * joins its side from the tab constructor. A panel nested in a side's body reaches the outer side
 * through outerSide, so it can auto-size that side or open its neighbour.
 */
#include "controls/CollapsibleSplitterPanel.h"

#include "controls/ImageCheckBox.h"
#include "controls/RawPanel.h"
#include "platform/QtText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zarnic {

// ---- Body ----

TCollapsibleSplitterPanelSideTab::TCollapsibleSplitterPanelSideTab(QWidget *AParent)
    : QWidget(AParent)
{
    // UpdateConstraints adds this minimum to the bar height while the side is open, and saves it
    // and sets it to zero while the side auto-sizes.
    setMinimumSize(50, 50);
    // Only a body whose direct parent is a side registers itself; registerBody then puts it in
    // that side's column.
    if (auto *side = qobject_cast<TCollapsibleSplitterPanelSide *>(AParent))
        side->registerBody(this);
}

// Both forwarders do nothing when the body's parent is not a side.
void TCollapsibleSplitterPanelSideTab::SetAutoSizeThisSide(bool AFlag)
{
    if (auto *side = qobject_cast<TCollapsibleSplitterPanelSide *>(parentWidget()))
        side->SetAutoSizeThisSide(AFlag);
}

void TCollapsibleSplitterPanelSideTab::OpenOtherSide(bool AOpen)
{
    if (auto *side = qobject_cast<TCollapsibleSplitterPanelSide *>(parentWidget()))
        side->OpenOtherSide(AOpen);
}

// ---- Side ----

TCollapsibleSplitterPanelSide::TCollapsibleSplitterPanelSide(QWidget *AParent) : QWidget(nullptr)
{
    // The widget is built without a parent, and AParent is applied only at the end through
    // SetParent, so a panel registers the side only after its bar and body exist.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new TRawPanel(this);
    m_topBar = bar;
    m_barLayout = new QHBoxLayout(bar);
    m_captionLabel = new QLabel(toQString(m_caption), bar);
    m_captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_arrow = new TImageCheckBox(bar);
    m_arrow->SetIconSize(10);
    m_arrow->SetChecked(m_open);
    // Acts only when the arrow disagrees with m_open, so setting the arrow to match a state that
    // is already applied does not start a second SetOpen.
    m_arrow->OnChange = [this](QObject *) {
        if (m_arrow->Checked() != m_open)
            SetOpen(m_arrow->Checked());
    };
    // The arrow toggles by itself; its presses must not reach the bar as a second toggle.
    m_arrow->setAttribute(Qt::WA_NoMousePropagation);
    // A press on the bar outside the arrow toggles the side.
    bar->OnClick = [this](QObject *) { toggle(); };
    // Layouts mirror by themselves: in a right-to-left window the arrow goes to the left.
    m_barLayout->addWidget(m_captionLabel);
    // The stretch pushes the arrow to the far end of the bar.
    m_barLayout->addStretch();
    m_barLayout->addWidget(m_arrow, 0, Qt::AlignVCenter);
    column->addWidget(m_topBar);
    // The label starts with the normal font, so the default bold flag is applied to it here.
    SetCaptionBold(true);
    // Sets the bar margins from the spacings, which are all zero at this point.
    applySpacings();
    // The new tab's constructor calls registerBody, which sets m_body and adds the tab to the
    // column.
    createBody();
    SetParent(AParent);
}

TCollapsibleSplitterPanelSide::~TCollapsibleSplitterPanelSide()
{
    // Set first so createBody will not make a new body while the side is being torn down.
    m_destroying = true;
    // A panel that is being destroyed clears its own side slots, so unregistering is skipped then.
    if (auto *owner = panel(); owner && !owner->Destroying())
        owner->UnregisterSide(this);
}

TCollapsibleSplitterPanel *TCollapsibleSplitterPanelSide::panel() const
{
    // Null whenever the parent is not a collapsible splitter panel, for example a side that is on
    // no panel.
    return qobject_cast<TCollapsibleSplitterPanel *>(parentWidget());
}

void TCollapsibleSplitterPanelSide::createBody()
{
    // m_body is set by registerBody, which runs from inside the tab's constructor.
    if (m_destroying || m_body)
        return;
    auto *body = new TCollapsibleSplitterPanelSideTab(this);
    body->CreatedBySide = true;
}

void TCollapsibleSplitterPanelSide::registerBody(TCollapsibleSplitterPanelSideTab *ABody)
{
    // The first body registered stays; any later body is left out of the layout and out of m_body.
    if (m_body && m_body != ABody)
        return;
    m_body = ABody;
    // Assumes the layout is the column built in the constructor; stretch 1 gives the body all the
    // height below the bar.
    static_cast<QVBoxLayout *>(layout())->addWidget(ABody, 1);
    // A body that arrives while the side is closed starts hidden.
    ABody->setVisible(m_open);
}

void TCollapsibleSplitterPanelSide::SetParent(QWidget *AParent)
{
    // The side leaves its old panel before reparenting, so that panel no longer counts it.
    if (auto *owner = panel(); owner && !owner->Destroying())
        owner->UnregisterSide(this);
    setParent(AParent);
    // Qt hides a widget when its parent changes, so it is shown again when there is a new parent.
    if (AParent)
        show();
    // Registers only when the new parent is a collapsible splitter panel; any other parent leaves
    // the side unregistered.
    if (auto *owner = qobject_cast<TCollapsibleSplitterPanel *>(AParent))
        owner->RegisterSide(this);
}

void TCollapsibleSplitterPanelSide::SetOpen(bool AValue)
{
    // m_open itself is changed only inside the panel's SetSideOpen, which can still refuse the
    // change.
    if (AValue == m_open)
        return;
    if (auto *owner = panel())
        owner->SetSideOpen(m_sideIndex, AValue);
}

void TCollapsibleSplitterPanelSide::toggle()
{
    SetOpen(!m_open);
}

void TCollapsibleSplitterPanelSide::SetCaption(const std::string &AValue)
{
    m_caption = AValue;
    m_captionLabel->setText(toQString(AValue));
}

void TCollapsibleSplitterPanelSide::SetCaptionBold(bool AValue)
{
    m_captionBold = AValue;
    QFont font = m_captionLabel->font();
    font.setBold(AValue);
    m_captionLabel->setFont(font);
}

// Each setter ignores a value equal to the current one and otherwise reapplies the bar margins.
#define ZARNIC_SIDE_SPACING(Name, member)                                                          \
    void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacing##Name(int32_t AValue)              \
    {                                                                                              \
        if (member == AValue)                                                                      \
            return;                                                                                \
        member = AValue;                                                                           \
        applySpacings();                                                                           \
    }
ZARNIC_SIDE_SPACING(Bottom, m_spacingBottom)
ZARNIC_SIDE_SPACING(Left, m_spacingLeft)
ZARNIC_SIDE_SPACING(Right, m_spacingRight)
ZARNIC_SIDE_SPACING(Top, m_spacingTop)
#undef ZARNIC_SIDE_SPACING

void TCollapsibleSplitterPanelSide::applySpacings()
{
    // Uses the stored top and bottom spacings; ApplyOpenState passes reduced values instead when
    // the panel shrinks spacing.
    setEffectiveSpacings(m_spacingTop, m_spacingBottom);
}

void TCollapsibleSplitterPanelSide::setEffectiveSpacings(int32_t ATop, int32_t ABottom)
{
    m_effectiveTop = ATop;
    m_effectiveBottom = ABottom;
    // Left and right margins always come from the stored values; only top and bottom can differ
    // from them.
    m_barLayout->setContentsMargins(m_spacingLeft, ATop, m_spacingRight, ABottom);
    // The gap between bar items is left plus right, e.g. left 4 and right 6 give a gap of 10.
    m_barLayout->setSpacing(m_spacingLeft + m_spacingRight);
}

void TCollapsibleSplitterPanelSide::SetShowTopBar(bool AValue)
{
    m_showTopBar = AValue;
    m_topBar->setVisible(AValue);
}

void TCollapsibleSplitterPanelSide::SetMenuItem(QAction *AValue)
{
    // The old action is disconnected from this side so that it stops toggling it.
    if (m_menuItem)
        disconnect(m_menuItem, nullptr, this, nullptr);
    m_menuItem = AValue;
    if (AValue)
        connect(AValue, &QAction::triggered, this, [this] { toggle(); });
}

void TCollapsibleSplitterPanelSide::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    // The panel is told only after CreateMissingSides has given the side an index.
    if (auto *owner = panel(); owner && m_sideIndex >= 0)
        owner->setSideAutoSize(m_sideIndex, AValue);
}

void TCollapsibleSplitterPanelSide::SetAutoSizeThisSide(bool AFlag)
{
    if (auto *owner = panel(); owner && m_sideIndex >= 0)
        owner->SetAutoSizeSide(!AFlag ? cspNoSide : m_sideIndex == 0 ? cspSideA : cspSideB);
}

void TCollapsibleSplitterPanelSide::OpenOtherSide(bool AOpen)
{
    if (auto *owner = panel(); owner && m_sideIndex >= 0) {
        // 1 - index gives the other side: 0 gives 1 and 1 gives 0.
        if (auto *other = owner->GetSide(1 - m_sideIndex))
            other->SetOpen(AOpen);
    }
}

void TCollapsibleSplitterPanelSide::UpdateConstraints()
{
    // A hidden bar adds no height to the minimum.
    const int32_t bar = m_showTopBar ? m_topBar->sizeHint().height() : 0;
    // A closed or auto-sized side can shrink down to its bar.
    if (!m_open || m_autoSize) {
        // The body's own minimum height is saved only once, with -1 meaning nothing saved, and is
        // then zeroed so it no longer holds the side open.
        if (m_autoSize && m_savedBodyMinHeight == -1 && m_body) {
            m_savedBodyMinHeight = m_body->minimumHeight();
            m_body->setMinimumHeight(0);
        }
        setMinimumSize(0, bar);
    } else {
        // The saved body minimum is put back once the side is open and no longer auto-sizes.
        if (m_savedBodyMinHeight != -1 && m_body) {
            m_body->setMinimumHeight(m_savedBodyMinHeight);
            m_savedBodyMinHeight = -1;
        }
        const QSize body = m_body ? m_body->minimumSize() : QSize(0, 0);
        // With a body minimum of 50x50 and a bar 20 high, the side's minimum becomes 50x70.
        setMinimumSize(body.width(), body.height() + bar);
    }
    updateGeometry();
}

void TCollapsibleSplitterPanelSide::ApplyOpenState(bool AOpen, bool AOtherOpen)
{
    // Called by the panel after m_open is already set; arrow, body and menu item follow AOpen.
    m_arrow->SetChecked(AOpen);
    if (m_body)
        m_body->setVisible(AOpen);
    auto *owner = panel();
    // Only the shrink behaviour changes spacing, and then it changes both sides together.
    if (owner && owner->CollapseBehaviorCaptionBorderSpacing() == cbcbsShrink) {
        TCollapsibleSplitterPanelSide *sideA = owner->GetSide(0);
        TCollapsibleSplitterPanelSide *sideB = owner->GetSide(1);
        if (sideA && sideB) {
            // Maps AOpen and AOtherOpen onto A and B by this side's index.
            const bool openA = m_sideIndex == 0 ? AOpen : AOtherOpen;
            const bool openB = m_sideIndex == 1 ? AOpen : AOtherOpen;
            if (owner->BothClosedSideBySide()) {
                // Both sides closed and side by side: each keeps its top spacing and drops its
                // bottom spacing to 0.
                sideA->setEffectiveSpacings(sideA->m_spacingTop, 0);
                sideB->setEffectiveSpacings(sideB->m_spacingTop, 0);
            } else {
                // The joint is the gap between A and B: A's bottom spacing if A is open, otherwise
                // half of A's top, e.g. a top of 8 gives 4 for both A's bottom and B's top.
                const int32_t joint = openA ? sideA->m_spacingBottom : sideA->m_spacingTop / 2;
                sideA->setEffectiveSpacings(sideA->m_effectiveTop, joint);
                sideB->setEffectiveSpacings(openA ? sideB->m_spacingTop : joint,
                                            openB ? sideB->m_spacingBottom : 0);
            }
        }
    }
    if (m_menuItem)
        m_menuItem->setChecked(AOpen);
}

// ---- Panel ----

TCollapsibleSplitterPanel::TCollapsibleSplitterPanel(QWidget *AParent) : TSplitterPanelBase(AParent)
{
    // Both slots are filled with sides before the base class's CreateWnd runs.
    CreateMissingSides();
    CreateWnd();
}

TCollapsibleSplitterPanel::~TCollapsibleSplitterPanel()
{
    // Runs before the sides are released, so the Destroying checks in a side's destructor and
    // SetParent skip UnregisterSide.
    setDestroying();
    for (QWidget *&side : m_sides) {
        auto *own = qobject_cast<TCollapsibleSplitterPanelSide *>(side);
        // The slot is cleared first; only sides the panel made itself are deleted here, and the
        // rest are left to their Qt parent.
        side = nullptr;
        if (own && own->CreatedByPanel)
            delete own;
    }
}

void TCollapsibleSplitterPanel::CreateMissingSides()
{
    if (m_destroying)
        return;
    // The slot is not written here; SetParent hands the new side to RegisterSide.
    for (QWidget *side : m_sides) {
        if (!side) {
            auto *made = new TCollapsibleSplitterPanelSide(nullptr);
            made->CreatedByPanel = true;
            made->SetParent(this);
        }
    }
    // Indices are assigned after both slots are filled: slot 0 is side A, slot 1 is side B.
    for (int32_t i = 0; i < 2; ++i) {
        if (auto *side = GetSide(i))
            side->m_sideIndex = i;
    }
}

TCollapsibleSplitterPanelSide *TCollapsibleSplitterPanel::GetSide(int32_t AIndex) const
{
    // Null when the slot is empty or holds a widget that is not a collapsible side.
    return qobject_cast<TCollapsibleSplitterPanelSide *>(TSplitterPanelBase::GetSide(AIndex));
}

bool TCollapsibleSplitterPanel::canApplyPosition() const
{
    const TCollapsibleSplitterPanelSide *sideA = GetSide(0);
    const TCollapsibleSplitterPanelSide *sideB = GetSide(1);
    // The base class moves the split only while both sides are open.
    return sideA && sideB && sideA->Open() && sideB->Open();
}

int32_t TCollapsibleSplitterPanel::GetOpenState() const
{
    const TCollapsibleSplitterPanelSide *sideA = GetSide(0);
    const TCollapsibleSplitterPanelSide *sideB = GetSide(1);
    if (!sideA || !sideB)
        return -1;
    if (sideA->Open() && sideB->Open())
        return 1;
    if (sideA->Open())
        return 2;
    if (sideB->Open())
        return 3;
    // Example: A closed and B open returns 3; both closed returns 0.
    return 0;
}

void TCollapsibleSplitterPanel::SetOpenState(int32_t AState)
{
    TCollapsibleSplitterPanelSide *sideA = GetSide(0);
    TCollapsibleSplitterPanelSide *sideB = GetSide(1);
    // Values outside 0 to 3 and panels with a missing side are ignored.
    if (!sideA || !sideB || AState < 0 || AState > 3)
        return;
    // Each step goes through SetSideOpen, so OnCanCollapse can refuse any single step and leave a
    // mixed state.
    switch (AState) {
    case 0:
        sideA->SetOpen(false);
        sideB->SetOpen(false);
        break;
    case 1:
        sideA->SetOpen(true);
        sideB->SetOpen(true);
        break;
    case 2:
        sideB->SetOpen(false);
        sideA->SetOpen(true);
        break;
    case 3:
        sideA->SetOpen(false);
        sideB->SetOpen(true);
        break;
    }
}

TCollapsibleSplitterPanelSide *TCollapsibleSplitterPanel::outerSide() const
{
    // Walks up parent, then the body tab's parent, and returns that side only when it is itself on
    // a panel.
    auto *body = qobject_cast<TCollapsibleSplitterPanelSideTab *>(parentWidget());
    if (!body)
        return nullptr;
    auto *side = qobject_cast<TCollapsibleSplitterPanelSide *>(body->parentWidget());
    return side && side->panel() ? side : nullptr;
}

void TCollapsibleSplitterPanel::RememberRatio(int32_t ASideIndex, bool AOpen)
{
    // The ratio is stored only once until it is cleared, and only when a side collapses or when
    // called with index -1 from SetAutoSizeSide.
    if (m_rememberedRatio > 0 || (AOpen && ASideIndex != -1))
        return;
    m_rememberedRatio = GetSplitterRatio();
}

int32_t TCollapsibleSplitterPanel::GetSplitterRatioInt() const
{
    if (m_rememberedRatio > 0)
        return static_cast<int32_t>(std::nearbyint(m_rememberedRatio * 10000));
    return TSplitterPanelBase::GetSplitterRatioInt();
}

void TCollapsibleSplitterPanel::SetSideBAtEnd(bool AValue)
{
    setSideBAtEnd(AValue);
}

void TCollapsibleSplitterPanel::SetAutoSizeSide(TCollapsibleSplitterPanelSideSelector AValue)
{
    if (AValue == m_autoSizeSide)
        return;
    const TCollapsibleSplitterPanelSideSelector old = m_autoSizeSide;
    m_autoSizeSide = AValue;
    TCollapsibleSplitterPanelSide *sideA = GetSide(0);
    TCollapsibleSplitterPanelSide *sideB = GetSide(1);
    if (!sideA || !sideB)
        return;
    // Resize returns early while this flag is set, so the steps below do not trigger a resize
    // halfway through.
    m_autoSizeSideChanging = true;
    // Leaving the state with no auto-size side keeps the current split ratio for later.
    if (old == cspNoSide)
        RememberRatio(-1, true);
    const bool autoA = AValue == cspSideA;
    const bool autoB = AValue == cspSideB;
    // The splitter handle stays visible only while no side auto-sizes.
    if (m_splitter)
        m_splitter->setVisible(AValue == cspNoSide);
    // An auto-sized side B is placed at the end.
    SetSideBAtEnd(autoB);
    sideA->SetAutoSize(autoA);
    sideA->m_body->AutoSize = autoA;
    sideB->SetAutoSize(autoB);
    sideB->m_body->AutoSize = autoB;
    sideA->UpdateConstraints();
    sideB->UpdateConstraints();
    // Back to no auto-size side with both sides open: the remembered ratio is restored once and
    // then cleared.
    if (AValue == cspNoSide && sideA->Open() && sideB->Open() && m_rememberedRatio > 0) {
        SetSplitterRatio(m_rememberedRatio);
        m_rememberedRatio = -1;
    }
    m_autoSizeSideChanging = false;
    // Runs after the flag is cleared, so the resulting Resize is not blocked.
    refreshLayout();
}

void TCollapsibleSplitterPanel::SetSideOpen(int32_t ASideIndex, bool AOpen)
{
    // m_busy ignores calls made while a change is under way, such as the arrow updates from
    // ApplyOpenState.
    if (m_busy || (ASideIndex != 0 && ASideIndex != 1))
        return;
    // The handler is asked for both opening and closing, and vetoes by clearing the flag.
    if (OnCanCollapse) {
        bool canCollapse = true;
        OnCanCollapse(this, ASideIndex, AOpen, canCollapse);
        if (!canCollapse)
            return;
    }
    TCollapsibleSplitterPanelSide *side = GetSide(ASideIndex);
    TCollapsibleSplitterPanelSide *other = GetSide(1 - ASideIndex);
    if (!side || !other)
        return;
    // Before closing this side, if the other side auto-sizes and its body holds exactly one direct
    // child that is a nested collapsible panel, both nested sides are opened.
    if (!AOpen && other->AutoSize() && other->m_body) {
        const QList<QWidget *> held =
            other->m_body->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (held.size() == 1) {
            if (auto *nested = qobject_cast<TCollapsibleSplitterPanel *>(held.front())) {
                nested->GetSide(0)->SetOpen(true);
                nested->GetSide(1)->SetOpen(true);
            }
        }
    }
    // Any auto-size side is cleared before the open state changes.
    if (m_autoSizeSide != cspNoSide)
        SetAutoSizeSide(cspNoSide);
    TCollapsibleSplitterPanelSide *outer = outerSide();
    // With this side closing, the other already closed and no forced reopening, the outer panel's
    // opposite side is opened.
    if (!AOpen && !m_openSideOnCollapsingOtherSide && !other->Open() && outer)
        outer->OpenOtherSide(true);

    m_busy = true;
    // Called before m_open changes, so a collapse stores the ratio as it was.
    RememberRatio(ASideIndex, AOpen);
    // m_open is written directly, since SetOpen would call back into this method.
    side->m_open = AOpen;
    side->ApplyOpenState(AOpen, other->Open());
    bool otherForcedOpen = false;
    if (AOpen) {
        side->SetAutoSize(false);
    } else {
        side->SetAutoSize(true);
        if (m_openSideOnCollapsingOtherSide) {
            otherForcedOpen = !other->Open();
            other->SetAutoSize(false);
            other->m_open = true;
            other->ApplyOpenState(true, false);
        }
    }
    const TCollapsibleSplitterPanelSide *sideA = GetSide(0);
    const TCollapsibleSplitterPanelSide *sideB = GetSide(1);
    // Reads the live flags each time, so later calls see the changes made above.
    auto closedCount = [&] { return int(!sideA->Open()) + int(!sideB->Open()); };
    // cbhVertical switches to vertical when any side is closed; cbhHorizontal switches only when
    // exactly one is closed, e.g. A closing while B is open.
    if (m_orientation == soHorizontal &&
        ((m_collapseBehaviorHorizontal == cbhVertical && closedCount() > 0) ||
         (m_collapseBehaviorHorizontal == cbhHorizontal && closedCount() == 1))) {
        SetSplitterOrientation(soVertical);
        m_orientationSwitched = true;
        // Coming from both closed side by side and reopening one side, the side still closed
        // auto-sizes.
        if (m_bothClosedSideBySide && AOpen && !other->Open())
            other->SetAutoSize(true);
    }
    m_bothClosedSideBySide = false;
    if (sideA->Open() == sideB->Open()) {
        if (SideBAtEnd())
            SetSideBAtEnd(false);
    } else {
        // With exactly one side open, B goes to the end when B is the closed one; with both sides
        // the same, the default order is restored.
        SetSideBAtEnd(!sideB->Open());
    }
    if (m_orientationSwitched &&
        ((m_collapseBehaviorHorizontal == cbhVertical && closedCount() == 0) ||
         (m_collapseBehaviorHorizontal == cbhHorizontal && closedCount() != 1))) {
        SetSplitterOrientation(soHorizontal);
        m_orientationSwitched = false;
        // Under cbhHorizontal with both sides closed, the bars sit side by side in halves, e.g. a
        // width of 400 gives A 200.
        if (m_collapseBehaviorHorizontal == cbhHorizontal && closedCount() == 2) {
            m_bothClosedSideBySide = true;
            GetSide(0)->SetAutoSize(false);
            GetSide(1)->SetAutoSize(false);
            setExtent(m_sides[0], width() / 2);
            if (m_collapseBehaviorCaptionBorderSpacing == cbcbsShrink)
                GetSide(0)->ApplyOpenState(false, false);
        }
    }
    side->UpdateConstraints();
    other->UpdateConstraints();
    if (m_splitter) {
        // The split now in force, along the split's axis.
        if (closedCount() == 0)
            m_splitterPosition = ExtentOf(m_sides[0]);
        m_splitter->setVisible(closedCount() == 0);
    }
    refreshLayout();
    // The ratio is restored once both sides are open again and then cleared, so the next collapse
    // stores a fresh one.
    if (closedCount() == 0 && m_rememberedRatio > 0) {
        SetSplitterRatio(m_rememberedRatio);
        m_rememberedRatio = -1;
    }
    // Cleared before the outer panel changes and the events, so handlers can call SetSideOpen
    // again.
    m_busy = false;
    if (!m_openSideOnCollapsingOtherSide && outer) {
        // With both sides closed the outer side holding this panel auto-sizes;
        // m_outerSideAutoSized makes sure only a change made here is undone when a side reopens.
        if (closedCount() == 2) {
            outer->SetAutoSizeThisSide(true);
            m_outerSideAutoSized = true;
        } else if (m_outerSideAutoSized) {
            outer->SetAutoSizeThisSide(false);
            m_outerSideAutoSized = false;
        }
    }
    // Events fire in order: this side, then the forced-open side, then the panel.
    if (side->OnChange)
        side->OnChange(side);
    if (otherForcedOpen && other->OnChange)
        other->OnChange(other);
    if (OnChange)
        OnChange(this);
}

void TCollapsibleSplitterPanel::refreshLayout()
{
    relayout();
    updateGeometry();
    // This panel's minimum size may have changed, so the outer side and its panel are laid out
    // again.
    if (TCollapsibleSplitterPanelSide *outer = outerSide()) {
        outer->updateGeometry();
        outer->panel()->relayout();
    }
}

void TCollapsibleSplitterPanel::Resize()
{
    // Resizes during a change are ignored.
    if (m_busy || m_autoSizeSideChanging)
        return;
    if (m_bothClosedSideBySide) {
        // While both sides are closed side by side, side A is held at half the width.
        setExtent(m_sides[0], width() / 2);
        return;
    }
    // The base class resizes only when there is no handle or the handle is visible.
    if (!m_splitter || !m_splitter->isHidden())
        TSplitterPanelBase::Resize();
}

} // namespace zarnic
