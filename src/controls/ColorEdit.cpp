/*
 * Provides a colour field: a line edit that shows "#" and the colour's hex text on a background of
 * that colour, and a button that opens a colour dialog. Typed text is applied whenever it is valid
 * hex colour text, and a key filter refuses printable characters that are not hex digits.
 * ColorDialog is a replaceable function that defaults to the Qt colour dialog. m_apply keeps the
 * control's own text writes from being parsed back, and m_applying keeps them from being reported
 * through OnChange.
 */
#include "controls/ColorEdit.h"

#include "base/QRLBasic.h"
#include "controls/GraphicsTypes.h"
#include "platform/QtText.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zarnic {

namespace {

const QString kEditName = QStringLiteral("Colour");

bool isHexDigit(QChar AChar)
{
    // Only ASCII characters are checked, so a character is never narrowed to char unless it is
    // below 0x80.
    return AChar.unicode() < 0x80 && HexDigitValue(static_cast<char>(AChar.unicode())) >= 0;
}

// Keys that type something other than hexadecimal digits; Backspace and keys without a
// character (arrows, Delete, Home) pass.
bool isRefusedKey(const QKeyEvent &AEvent)
{
    // Ctrl combinations such as copy and paste pass; pasted text is checked later in
    // SetColorAsHexColor.
    if (AEvent.modifiers() & Qt::ControlModifier)
        return false;
    const QString text = AEvent.text();
    if (text.isEmpty())
        return false;
    // Example: "a" passes and "g" is refused; Tab (9) and DEL (127) pass because they are not
    // printable.
    for (QChar c : text)
        if (!isHexDigit(c) && c != u'\b' && c.unicode() >= 32 && c.unicode() != 127)
            return true;
    return false;
}

bool platformColorDialog(QWidget *AParent, TColor &AColor)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(AColor), AParent);
    // A cancelled dialog returns an invalid colour, so AColor stays unchanged and false is
    // returned.
    if (!chosen.isValid())
        return false;
    // Only red, green and blue are kept from the chosen colour.
    AColor = ColorFromRGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
    return true;
}

} // namespace

// ColorDialog can be replaced or emptied; chooseColor checks it before calling.
TColorEdit::TColorEdit(QWidget *AParent) : QWidget(AParent), ColorDialog(platformColorDialog)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_edit = new QLineEdit(this);
    m_edit->setAccessibleName(kEditName);
    m_button = new QToolButton(this);
    m_button->setText("...");
    m_button->setAccessibleName("Choose colour");
    m_button->setFocusPolicy(Qt::TabFocus);
    // The layout mirrors itself for right-to-left: the button then stands left of the edit.
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focusing the control moves focus into the edit.
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { editTextChanged(); });
    // Leaving the edit shows the colour again when the text holds none.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        // The restored text is not reported through OnChange.
        m_applying = true;
        showColor();
        m_applying = false;
    });
    connect(m_button, &QToolButton::clicked, this, [this] { chooseColor(); });
    // Sets the starting text and colours from m_color.
    showColor();
}

void TColorEdit::SetColorAsTColor(TColor AValue)
{
    m_color = AValue;
    showColor();
}

std::string TColorEdit::ColorAsHexColor() const
{
    return ColorToHexText(m_color);
}

void TColorEdit::SetColorAsHexColor(const std::string &AValue)
{
    // Surrounding whitespace is trimmed; text that is not hex colour text leaves the colour
    // unchanged.
    const std::string text = TrimCharSet(AValue, CharSetOf(" \t\r\n"));
    if (IsHexColorText(text))
        SetColorAsTColor(HexTextToColorDef(text, m_color));
}

void TColorEdit::showColor()
{
    const QString text = toQString("#" + ColorToHexText(m_color));
    // Equal text is not written again, so no textChanged fires for it; m_apply keeps the rewrite
    // from being parsed back.
    if (m_edit->text() != text) {
        m_apply = false;
        m_edit->setText(text);
        m_apply = true;
    }
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, ToQColor(m_color));
    // The text colour is chosen to contrast with the colour shown as the background.
    palette.setColor(QPalette::Text, ToQColor(ContrastTextColor(m_color)));
    m_edit->setPalette(palette);
}

void TColorEdit::editTextChanged()
{
    const std::string text = fromQString(m_edit->text());
    if (m_apply) {
        // Showing the applied colour rewrites the text; that inner change is not reported.
        m_applying = true;
        SetColorAsHexColor(text);
        m_applying = false;
    }
    // Only text that passes IsHexColorText is reported, so half-typed text reports nothing.
    if (!m_applying && OnChange && IsHexColorText(text))
        OnChange(this);
}

void TColorEdit::chooseColor()
{
    // Works on a copy, so m_color changes only when the dialog returns true.
    TColor color = m_color;
    if (ColorDialog && ColorDialog(this, color))
        SetColorAsTColor(color);
}

void TColorEdit::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // A label names this control; screen readers announce the inner edit, so it takes the name.
    if (!parentWidget() || m_edit->accessibleName() != kEditName)
        return;
    for (const QLabel *label : parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == this) {
            // The label's mnemonic marker is removed, e.g. "&Colour" becomes "Colour".
            m_edit->setAccessibleName(label->text().remove(u'&'));
            return;
        }
}

bool TColorEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Returning true swallows the refused key before the edit sees it.
    if (AWatched == m_edit && AEvent->type() == QEvent::KeyPress &&
        isRefusedKey(*static_cast<QKeyEvent *>(AEvent)))
        return true;
    return QWidget::eventFilter(AWatched, AEvent);
}

} // namespace zarnic
