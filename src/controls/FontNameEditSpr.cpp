#include "controls/FontNameEditSpr.h"

#include "controls/QRLFontSelectDialogSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace zarnic {

TFontNameEditSpr::TFontNameEditSpr(QWidget *AParent) : QWidget(AParent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Between the edit and the button; a right-to-left layout swaps their sides.
    row->setSpacing(3);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText("...");
    // The button names itself after the window it opens.
    m_button->setAccessibleName(
        toQString(GlobalTexts.empty() ? std::string("Select Font") : GlobalText(kTxtSelectFont)));
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    resize(100, m_edit->sizeHint().height());
    connect(m_edit, &QLineEdit::textEdited, this, [this] { editChanged(); });
    connect(m_button, &QToolButton::clicked, this, [this] { buttonClick(); });
}

void TFontNameEditSpr::SetFontName(const std::string &AName)
{
    if (AName == m_fontName)
        return;
    m_fontName = AName;
    const QSignalBlocker block(m_edit);
    m_edit->setText(toQString(AName));
    m_edit->setToolTip(toQString(AName));
}

void TFontNameEditSpr::buttonClick()
{
    TFontSelectDialogSpr dialog(true);
    dialog.FontName = m_fontName;
    dialog.RightToLeft = layoutDirection() == Qt::RightToLeft;
    if (dialog.Execute())
        SetFontName(dialog.FontName);
}

void TFontNameEditSpr::editChanged()
{
    m_fontName = fromQString(m_edit->text());
    m_edit->setToolTip(m_edit->text());
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
