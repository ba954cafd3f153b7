/*
 * Lays out an edit and a control beside it inside a frame widget. A subclass makes both controls
 * and hands them to setControls, which stores them, passes the focus to the edit and arranges
 * them. arrange is called again after each resize, layout direction change or flip.
 * TEditWithButton adds a line edit and a button, and keeps m_value equal to the edit's text.
 */
#include "controls/EditWithButton.h"

#include "platform/QtText.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zarnic {

namespace {

constexpr int32_t kSideGap = 3;
constexpr int32_t kDefaultWidth = 100;

} // namespace

TEditWithSideControl::TEditWithSideControl(QWidget *AParent) : QWidget(AParent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TEditWithSideControl::setControls(QWidget *AEdit, QWidget *ASide, const QString &AEditName)
{
    m_frameEdit = AEdit;
    m_side = ASide;
    m_editName = AEditName;
    AEdit->setAccessibleName(AEditName);
    setFocusProxy(AEdit);
    // Sizes the frame to the default width and the height the controls want, then applies
    // auto-size again now that a size hint exists.
    resize(kDefaultWidth, sizeHint().height());
    SetAutoSize(m_autoSize);
    arrange();
}

void TEditWithSideControl::SetBiDiModeReverseFlip(bool AValue)
{
    if (AValue == m_biDiModeReverseFlip)
        return;
    m_biDiModeReverseFlip = AValue;
    arrange();
    update();
}

void TEditWithSideControl::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    setSizePolicy(QSizePolicy::Preferred, AValue ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    if (AValue)
        resize(width(), sizeHint().height());
}

bool TEditWithSideControl::SideControlOnLeft() const
{
    // The two flags cancel each other: right-to-left with the flip set puts the side control back
    // on the right.
    return isRightToLeft() != m_biDiModeReverseFlip;
}

QSize TEditWithSideControl::sizeHint() const
{
    if (!m_frameEdit)
        return {kDefaultWidth, 0};
    // Before setControls there are no controls, so the hint has zero height.
    return {kDefaultWidth, std::max(m_frameEdit->sizeHint().height(), m_side->sizeHint().height())};
}

void TEditWithSideControl::arrange()
{
    if (!m_frameEdit)
        return;
    // Example: width 100 and side 24 give an edit of 100 − 24 − 3 = 73. On the right, the edit
    // spans 0–73 and the side 76–100. The side is clamped to the width and the edit never goes
    // below zero.
    const int32_t side = std::clamp(sideWidth(), 0, width());
    const int32_t edit = std::max(0, width() - side - kSideGap);
    if (SideControlOnLeft()) {
        m_side->setGeometry(0, 0, side, height());
        m_frameEdit->setGeometry(width() - edit, 0, edit, height());
    } else {
        m_frameEdit->setGeometry(0, 0, edit, height());
        m_side->setGeometry(width() - side, 0, side, height());
    }
}

void TEditWithSideControl::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    arrange();
}

void TEditWithSideControl::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::LayoutDirectionChange) {
        arrange();
        update();
    }
}

void TEditWithSideControl::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Runs on each show, but only while the edit still has the name given to setControls, so a
    // name set by the owner is kept.
    if (!m_frameEdit || !parentWidget() || m_frameEdit->accessibleName() != m_editName)
        return;
    for (const QLabel *label : parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == this) {
            // The '&' signs that mark a mnemonic are dropped, so "&Folder" becomes "Folder".
            m_frameEdit->setAccessibleName(label->text().remove(u'&'));
            return;
        }
}

TEditWithButton::TEditWithButton(QWidget *AParent) : TEditWithSideControl(AParent)
{
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText("...");
    m_button->setAccessibleName("Choose");
    // Reachable with Tab so that the chooser opens without a mouse.
    m_button->setFocusPolicy(Qt::TabFocus);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { editChanged(); });
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnButtonClick)
            OnButtonClick(this);
    });
    setControls(m_edit, m_button, QStringLiteral("Value"));
}

void TEditWithButton::SetValue(const std::string &AValue)
{
    // An unchanged value returns early. Otherwise setText emits textChanged, so editChanged
    // updates m_value again and fires OnChange.
    if (AValue == m_value)
        return;
    m_value = AValue;
    m_edit->setText(toQString(AValue));
    m_edit->setToolTip(toQString(AValue));
}

int32_t TEditWithButton::sideWidth() const
{
    return m_button->sizeHint().width();
}

void TEditWithButton::editChanged()
{
    // Runs for typing and for SetValue alike. The tooltip shows the full text, even when the edit
    // is too narrow.
    m_value = fromQString(m_edit->text());
    m_edit->setToolTip(m_edit->text());
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
