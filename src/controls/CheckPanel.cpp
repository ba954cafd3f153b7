/*
 * Builds a header panel holding a caption check box and an arrow, above a content tab. m_open is
 * mirrored to the arrow and to the tab's visibility, and m_checked to the caption check box. The
 * user can change the open state through the header, the arrow or the caption check box. OnChange
 * fires when the open state changes and when the user clicks the caption; SetChecked fires
 * nothing.
 */
#include "controls/CheckPanel.h"

#include "controls/ImageCheckBox.h"
#include "controls/MultiLineButtons.h"
#include "controls/RawPanel.h"

#include <QBoxLayout>

namespace zarnic {

TCheckPanelTab::TCheckPanelTab(QWidget *AParent) : QWidget(AParent) {}

TCheckPanel::TCheckPanel(QWidget *AOwner) : QWidget(AOwner)
{
    resize(150, 100);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new TRawPanel(this);
    // A press on the header toggles the open state.
    m_header->OnClick = [this](QObject *) { SetOpen(!m_open); };
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    m_captionCheck = new TCheckBoxML(m_header);
    m_captionCheck->SetCaption(m_caption);
    m_captionCheck->setChecked(m_checked);
    // clicked comes only from the user or click(), never from setChecked. When the click also
    // changes the open state, SetOpen has already fired OnChange, so listeners get two calls.
    QObject::connect(m_captionCheck, &QCheckBox::clicked, this, [this](bool AChecked) {
        m_checked = AChecked;
        SetOpen(AChecked);
        fireChange();
    });
    m_arrow = new TImageCheckBox(m_header);
    m_arrow->SetIconSize(10);
    m_arrow->SetChecked(m_open);
    // SetOpen sets the arrow back to the same value, and the equality check in SetOpen stops any
    // echo from the arrow.
    m_arrow->OnChange = [this](QObject *) { SetOpen(m_arrow->Checked()); };
    // A press on the arrow must not reach the header, which would toggle a second time.
    m_arrow->setAttribute(Qt::WA_NoMousePropagation);
    // Layouts mirror by themselves: in a right-to-left window the arrow goes to the left.
    row->addWidget(m_captionCheck, 1);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    m_tab = new TCheckPanelTab(this);
    m_tab->CreatedByPanel = true;
    column->addWidget(m_header);
    column->addWidget(m_tab, 1);
    // This needs the header layout, so it runs after the header has been built.
    applySpacings();
}

void TCheckPanel::SetCaption(const std::string &AValue)
{
    if (AValue == m_caption)
        return;
    m_caption = AValue;
    m_captionCheck->SetCaption(AValue);
}

void TCheckPanel::SetOpen(bool AValue)
{
    if (AValue == m_open)
        return;
    m_open = AValue;
    m_arrow->SetChecked(AValue);
    // Hiding the tab hides every control the owner put on it.
    m_tab->setVisible(AValue);
    fireChange();
}

void TCheckPanel::SetChecked(bool AValue)
{
    if (AValue == m_checked)
        return;
    m_checked = AValue;
    // setChecked emits no clicked, so the open state and OnChange are left alone.
    m_captionCheck->setChecked(AValue);
}

void TCheckPanel::SetCaptionBorderSpacingTop(int32_t AValue)
{
    // There is no equality check; the spacings are reapplied every time.
    m_spacingTop = AValue;
    applySpacings();
}

void TCheckPanel::SetCaptionBorderSpacingBottom(int32_t AValue)
{
    m_spacingBottom = AValue;
    applySpacings();
}

void TCheckPanel::SetCaptionBorderSpacingLeft(int32_t AValue)
{
    m_spacingLeft = AValue;
    applySpacings();
}

void TCheckPanel::SetCaptionBorderSpacingRight(int32_t AValue)
{
    m_spacingRight = AValue;
    applySpacings();
}

void TCheckPanel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    if (OnClick)
        OnClick(this);
}

void TCheckPanel::applySpacings()
{
    m_header->layout()->setContentsMargins(m_spacingLeft, m_spacingTop, m_spacingRight,
                                           m_spacingBottom);
    // The cast holds because the header's layout is the QHBoxLayout built in the constructor. The
    // gap between caption and arrow is left plus right, so 4 and 6 give 10.
    static_cast<QBoxLayout *>(m_header->layout())->setSpacing(m_spacingLeft + m_spacingRight);
}

void TCheckPanel::fireChange()
{
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
