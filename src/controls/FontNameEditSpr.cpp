/*
 * Keeps a font name in step between a line edit and a "..." button that opens the font dialog.
 * Typing updates m_fontName and raises OnChange. SetFontName and a name chosen in the dialog
 * update the edit with its signals blocked, so neither of them reaches OnChange.
 */
#include "controls/FontNameEditSpr.h"

#include "controls/QRLFontSelectDialogSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace zarnic {

TFontNameEditSpr::TFontNameEditSpr(QWidget *AParent) : TEditWithSideControl(AParent)
{
    // Both children are parented to this widget, and setControls then places them as the edit and
    // its side control.
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText("...");
    // The button names itself after the window it opens.
    m_button->setAccessibleName(
        toQString(GlobalTexts.empty() ? std::string("Select Font") : GlobalText(kTxtSelectFont)));
    // textEdited fires only for user edits, never for setText, so editChanged sees only typing.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { editChanged(); });
    connect(m_button, &QToolButton::clicked, this, [this] { buttonClick(); });
    setControls(m_edit, m_button, QStringLiteral("Font Name"));
}

int32_t TFontNameEditSpr::sideWidth() const
{
    // The side area is as wide as the button wants to be.
    return m_button->sizeHint().width();
}

void TFontNameEditSpr::SetFontName(const std::string &AName)
{
    // An unchanged name returns early, leaving the text and tooltip as they are.
    if (AName == m_fontName)
        return;
    m_fontName = AName;
    // The blocker silences every signal of the edit until the end of the method, not only
    // textEdited.
    const QSignalBlocker block(m_edit);
    m_edit->setText(toQString(AName));
    m_edit->setToolTip(toQString(AName));
}

void TFontNameEditSpr::buttonClick()
{
    TFontSelectDialogSpr dialog(true);
    dialog.FontName = m_fontName;
    dialog.RightToLeft = layoutDirection() == Qt::RightToLeft;
    // The chosen name goes through SetFontName, the same path a call from the owner takes.
    if (dialog.Execute())
        SetFontName(dialog.FontName);
}

void TFontNameEditSpr::editChanged()
{
    // Runs on each keystroke, so m_fontName always holds the edit's current text.
    m_fontName = fromQString(m_edit->text());
    m_edit->setToolTip(m_edit->text());
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
