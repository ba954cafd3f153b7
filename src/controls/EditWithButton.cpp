#include "controls/EditWithButton.h"

#include "platform/QtText.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zarnic {

namespace {

const QString kEditName = QStringLiteral("Value");
constexpr int32_t kSideGap = 3;
constexpr int32_t kDefaultWidth = 100;

} // namespace

bool SideControlOnLeft(const QWidget &AHost, bool AReverseFlip)
{
    return AHost.isRightToLeft() != AReverseFlip;
}

void PlaceEditAndSideControl(QWidget &AHost, QWidget &AEdit, QWidget &ASide, int32_t ASideWidth,
                             bool ASideOnLeft)
{
    const int32_t width = AHost.width();
    const int32_t height = AHost.height();
    const int32_t side = std::clamp(ASideWidth, 0, width);
    const int32_t edit = std::max(0, width - side - kSideGap);
    if (ASideOnLeft) {
        ASide.setGeometry(0, 0, side, height);
        AEdit.setGeometry(width - edit, 0, edit, height);
    } else {
        AEdit.setGeometry(0, 0, edit, height);
        ASide.setGeometry(width - side, 0, side, height);
    }
}

int32_t EditAndSideControlHeight(const QWidget &AEdit, const QWidget &ASide)
{
    return std::max(AEdit.sizeHint().height(), ASide.sizeHint().height());
}

void NameInnerEditAfterLabel(const QWidget &AHost, QWidget &AEdit, const QString &ADefaultName)
{
    if (!AHost.parentWidget() || AEdit.accessibleName() != ADefaultName)
        return;
    for (const QLabel *label : AHost.parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == &AHost) {
            AEdit.setAccessibleName(label->text().remove(u'&'));
            return;
        }
}

void ApplyEditAutoSize(QWidget &AHost, bool AAutoSize)
{
    AHost.setSizePolicy(QSizePolicy::Preferred,
                        AAutoSize ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    if (AAutoSize)
        AHost.resize(AHost.width(), AHost.sizeHint().height());
}

TEditWithButton::TEditWithButton(QWidget *AParent) : QWidget(AParent)
{
    m_edit = new QLineEdit(this);
    m_edit->setAccessibleName(kEditName);
    m_button = new QToolButton(this);
    m_button->setText("...");
    m_button->setAccessibleName("Choose");
    // Reachable with Tab so that the chooser opens without a mouse.
    m_button->setFocusPolicy(Qt::TabFocus);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { editChanged(); });
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnButtonClick)
            OnButtonClick(this);
    });
    resize(kDefaultWidth, sizeHint().height());
    ApplyEditAutoSize(*this, m_autoSize);
    arrange();
}

void TEditWithButton::SetValue(const std::string &AValue)
{
    if (AValue == m_value)
        return;
    m_value = AValue;
    m_edit->setText(toQString(AValue));
    m_edit->setToolTip(toQString(AValue));
}

void TEditWithButton::SetBiDiModeReverseFlip(bool AValue)
{
    if (AValue == m_biDiModeReverseFlip)
        return;
    m_biDiModeReverseFlip = AValue;
    arrange();
    update();
}

void TEditWithButton::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    ApplyEditAutoSize(*this, AValue);
}

QSize TEditWithButton::sizeHint() const
{
    return {kDefaultWidth, EditAndSideControlHeight(*m_edit, *m_button)};
}

void TEditWithButton::editChanged()
{
    m_value = fromQString(m_edit->text());
    m_edit->setToolTip(m_edit->text());
    if (OnChange)
        OnChange(this);
}

void TEditWithButton::arrange()
{
    PlaceEditAndSideControl(*this, *m_edit, *m_button, m_button->sizeHint().width(),
                            SideControlOnLeft(*this, m_biDiModeReverseFlip));
}

void TEditWithButton::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    arrange();
}

void TEditWithButton::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::LayoutDirectionChange) {
        arrange();
        update();
    }
}

void TEditWithButton::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    NameInnerEditAfterLabel(*this, *m_edit, kEditName);
}

} // namespace zarnic
