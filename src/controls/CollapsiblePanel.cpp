/*
 * A panel with a top bar (a caption label, a stretch and an arrow) above a body tab that opening
 * shows and closing hides. The open state can be toggled by the arrow, by a left press on the bar
 * or the caption, or by an attached menu action. SetOpen keeps the arrow, the body's visibility,
 * the bar margins, the panel height when AutoSize is on and the menu check mark in step, and it
 * fires OnChange. The spacings are applied per side and mirrored for right-to-left layouts.
 */
#include "controls/CollapsiblePanel.h"

#include "controls/ImageCheckBox.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zarnic {

TCollapsiblePanelTab::TCollapsiblePanelTab(QWidget *AParent) : QWidget(AParent) {}

TCollapsiblePanel::TCollapsiblePanel(QWidget *AParent) : QWidget(AParent)
{
    resize(150, 100);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new QWidget(this);
    m_barLayout = new QHBoxLayout(m_topBar);
    m_captionLabel = new QLabel(toQString(m_caption), m_topBar);
    m_captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_arrow = new TImageCheckBox(m_topBar);
    m_arrow->SetIconSize(10);
    m_arrow->SetChecked(m_open);
    // When SetOpen sets the arrow back to the same value, its own equality check ends the round
    // trip.
    m_arrow->OnChange = [this](QObject *) { SetOpen(m_arrow->Checked()); };
    // Layouts mirror by themselves: in a right-to-left window the arrow goes to the left.
    m_barLayout->addWidget(m_captionLabel);
    m_barLayout->addStretch();
    m_barLayout->addWidget(m_arrow, 0, Qt::AlignVCenter);
    // Both filters route presses to eventFilter, which toggles the panel.
    m_topBar->installEventFilter(this);
    m_captionLabel->installEventFilter(this);

    m_body = new TCollapsiblePanelTab(this);
    m_body->CreatedByPanel = true;
    column->addWidget(m_topBar);
    column->addWidget(m_body, 1);
    // The caption starts bold.
    SetCaptionBold(true);
    applySpacings();
}

void TCollapsiblePanel::SetCaption(const std::string &AValue)
{
    m_caption = AValue;
    m_captionLabel->setText(toQString(AValue));
}

void TCollapsiblePanel::SetCaptionBold(bool AValue)
{
    m_captionBold = AValue;
    QFont font = m_captionLabel->font();
    font.setBold(AValue);
    m_captionLabel->setFont(font);
}

// Each setter returns early when the value is unchanged, so only real changes reapply the
// spacings.
#define ZARNIC_PANEL_SPACING(Name, member)                                                         \
    void TCollapsiblePanel::SetCaptionBorderSpacing##Name(int32_t AValue)                          \
    {                                                                                              \
        if (member == AValue)                                                                      \
            return;                                                                                \
        member = AValue;                                                                           \
        applySpacings();                                                                           \
    }
ZARNIC_PANEL_SPACING(Bottom, m_spacingBottom)
ZARNIC_PANEL_SPACING(Left, m_spacingLeft)
ZARNIC_PANEL_SPACING(Right, m_spacingRight)
ZARNIC_PANEL_SPACING(Top, m_spacingTop)
#undef ZARNIC_PANEL_SPACING

int32_t TCollapsiblePanel::EffectiveCaptionSpacingBottom() const
{
    // The bottom spacing applies only while the panel is open or while m_collapseBehavior is
    // cbcbsNoChange; a spacing of 6 on a closed panel otherwise becomes 0.
    return (m_open || m_collapseBehavior == cbcbsNoChange) ? m_spacingBottom : 0;
}

void TCollapsiblePanel::applySpacings()
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The left spacing surrounds the caption, the right one the arrow.
    const int labelSide = m_spacingLeft;
    const int arrowSide = m_spacingRight;
    // With left 4 and right 8, the margins are (4, top, 8, bottom) left to right and (8, top, 4,
    // bottom) right to left, so the 4 stays beside the caption.
    m_barLayout->setContentsMargins(rightToLeft ? arrowSide : labelSide, m_spacingTop,
                                    rightToLeft ? labelSide : arrowSide,
                                    EffectiveCaptionSpacingBottom());
    m_barLayout->setSpacing(labelSide + arrowSide);
    // Runs last, because the new margins change the bar's size hint that applyAutoSize reads.
    applyAutoSize();
}

void TCollapsiblePanel::SetOpen(bool AValue)
{
    if (AValue == m_open)
        return;
    m_open = AValue;
    m_arrow->SetChecked(AValue);
    // The spacings are reapplied after the visibility change, because the bottom spacing depends
    // on m_open.
    m_body->setVisible(AValue);
    applySpacings();
    if (OnChange)
        OnChange(this);
    // QAction::setChecked emits toggled, not triggered, so it does not call SetOpen again.
    if (m_menuItem)
        m_menuItem->setChecked(AValue);
}

void TCollapsiblePanel::SetMenuItem(QAction *AValue)
{
    // The old action is disconnected so that it no longer toggles this panel.
    if (m_menuItem)
        disconnect(m_menuItem, nullptr, this, nullptr);
    m_menuItem = AValue;
    if (m_menuItem)
        connect(m_menuItem, &QAction::triggered, this, [this] { SetOpen(!m_open); });
}

void TCollapsiblePanel::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    applyAutoSize();
}

void TCollapsiblePanel::applyAutoSize()
{
    // With AutoSize off, the panel's size is left to the caller or the layout.
    if (!m_autoSize)
        return;
    // Only the bar while closed; the bar and what the body needs while open.
    int height = m_topBar->sizeHint().height();
    if (m_open)
        height += std::max(m_body->sizeHint().height(), m_body->minimumHeight());
    // Only the height changes; the width is kept.
    resize(width(), height);
}

bool TCollapsiblePanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == m_topBar || AWatched == m_captionLabel) &&
        AEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        SetOpen(!m_open);
        // The press is consumed so that the bar or label does not handle it further; other buttons
        // and events pass through.
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TCollapsiblePanel::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    // A direction change swaps which side each spacing belongs to, so the margins are rebuilt.
    if (AEvent->type() == QEvent::LayoutDirectionChange)
        applySpacings();
}

void TCollapsiblePanel::mousePressEvent(QMouseEvent *AEvent)
{
    // OnClick fires after the base handling for presses that reach the panel itself.
    QWidget::mousePressEvent(AEvent);
    if (OnClick)
        OnClick(this);
}

} // namespace zarnic
