/*
 * Small helpers for Qt dialogs: reading a widget's text, refilling combo boxes without losing the
 * current text, hiding surplus menu separators, setting a monospace font, measuring and arranging
 * widget geometry, and converting colours between TColor and six-digit hex text. The geometry
 * helpers build on MaxHeightOfArray and MinTopOfArray, and FitControlWidthToCaption measures the
 * text that ControlText returns. For colours, withoutNumberSigns and hexByte do the parsing, and
 * HexTextToColorDef checks the text with IsHexColorText before parsing it.
 */
#include "controls/QRLControlHelpers.h"
#include "controls/QRLFontHelpers.h"

#include "platform/QtText.h"

#include <algorithm>
#include <climits>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace zarnic {
namespace {

// Removes every '#', not only a leading one, so "#A0#B0C0" becomes "A0B0C0".
std::string withoutNumberSigns(const std::string &AText)
{
    std::string out;
    for (char c : AText)
        if (c != '#')
            out += c;
    return out;
}

// Two digits from a position; digits that are missing or no hexadecimal digit count as 0, so
// a bad text gives a colour instead of undefined behaviour.
uint8_t hexByte(const std::string &AText, size_t APos)
{
    int value = 0;
    // Reads the digits big-endian. For "A0B0C0" at APos 2, 'B' gives 11 and '0' gives 0, so the
    // value is 11*16+0 = 176.
    for (size_t i = APos; i < APos + 2; ++i) {
        const int d = i < AText.size() ? HexDigitValue(AText[i]) : 0;
        value = value * 16 + std::max(d, 0);
    }
    return static_cast<uint8_t>(value);
}

// Gives the width in pixels of AText in the font that ACanvas was built for.
int textWidth(const QFontMetrics &ACanvas, const std::string &AText)
{
    return ACanvas.horizontalAdvance(toQString(AText));
}

} // namespace

// The checks run in a fixed order. QAbstractButton also covers check boxes and radio buttons. Any
// other widget gives its window title, and null gives an empty string.
std::string ControlText(const QWidget *AControl)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(AControl))
        return fromQString(button->text());
    if (auto *label = qobject_cast<const QLabel *>(AControl))
        return fromQString(label->text());
    if (auto *edit = qobject_cast<const QLineEdit *>(AControl))
        return fromQString(edit->text());
    if (auto *combo = qobject_cast<const QComboBox *>(AControl))
        return fromQString(combo->currentText());
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(AControl))
        return fromQString(memo->toPlainText());
    if (auto *rich = qobject_cast<const QTextEdit *>(AControl))
        return fromQString(rich->toPlainText());
    return AControl ? fromQString(AControl->windowTitle()) : std::string();
}

void FillComboBoxFromArray(QComboBox *ACombo, bool AClear, const std::string &AText,
                           bool AOnlyIfTextNotListed, const TStrArray &AItems)
{
    if (!ACombo)
        return;
    {
        // Qt drops or replaces the current text when the list changes; keep it as it was.
        const QString before = ACombo->currentText();
        // Blocking signals keeps handlers from seeing the states in between: the cleared list,
        // each added item, and the restored text.
        const QSignalBlocker updating(ACombo);
        if (AClear)
            ACombo->clear();
        for (const std::string &item : AItems)
            ACombo->addItem(toQString(item));
        if (ACombo->isEditable())
            ACombo->setEditText(before);
        else
            ACombo->setCurrentIndex(ACombo->findText(before, Qt::MatchExactly));
    }
    // The blocker's scope has ended by this point, so the setCurrentText below does emit signals.
    if (AText.empty())
        return;
    if (AOnlyIfTextNotListed) {
        const std::string current = fromQString(ACombo->currentText());
        // Only AItems is searched, not entries the box held before. A current text that is already
        // listed is kept.
        if (std::find(AItems.begin(), AItems.end(), current) != AItems.end())
            return;
    }
    ACombo->setCurrentText(toQString(AText));
}

// Each separator stays visible only if a visible action came after the previous separator. A
// separator made visible this way is hidden again at the end if nothing visible follows it.
// Example: [sep, A, sep, sep, B, sep] shows only the second separator.
void UpdateMenuSeparators(QMenu *AMenu)
{
    if (!AMenu)
        return;
    QAction *lastShownSeparator = nullptr;
    bool visibleSinceSeparator = false;
    for (QAction *action : AMenu->actions()) {
        if (action->isSeparator()) {
            action->setVisible(visibleSinceSeparator);
            if (visibleSinceSeparator)
                lastShownSeparator = action;
            visibleSinceSeparator = false;
        } else if (action->isVisible()) {
            visibleSinceSeparator = true;
        }
    }
    if (lastShownSeparator && !visibleSinceSeparator)
        lastShownSeparator->setVisible(false);
}

void ApplyMonospaceFontToControls(QWidget *AReference, QWidget *AControl1, QWidget *AControl2,
                                  QWidget *AControl3, QWidget *AControl4, QWidget *AControl5)
{
    const std::string family = FirstInstalledMonospaceFont();
    // Returns without changing anything when the family equals kNulText or there is no reference
    // widget.
    if (family == kNulText || !AReference)
        return;
    // The point size is chosen so that the monospace line height matches the reference font's line
    // height. Family and size are the only font attributes this changes.
    const int32_t size = FontSizeForTextHeight(family, QFontMetrics(AReference->font()).height());
    for (QWidget *control : {AControl1, AControl2, AControl3, AControl4, AControl5}) {
        if (!control)
            continue;
        QFont font = control->font();
        font.setFamily(toQString(family));
        font.setPointSize(size);
        control->setFont(font);
    }
}

int32_t MaxHeightOfControls(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3,
                            QWidget *AControl4, QWidget *AControl5)
{
    return MaxHeightOfArray({AControl1, AControl2, AControl3, AControl4, AControl5});
}

int32_t MaxHeightOfArray(const std::vector<QWidget *> &AControls)
{
    // Returns 0 for an empty list or one holding only nulls.
    int32_t result = 0;
    for (QWidget *control : AControls)
        if (control)
            result = std::max(result, int32_t(control->height()));
    return result;
}

int32_t MinTopOfArray(const std::vector<QWidget *> &AControls)
{
    int32_t result = INT32_MAX;
    for (QWidget *control : AControls)
        if (control)
            result = std::min(result, int32_t(control->y()));
    return result;
}

// Centres every control on a band that starts at the smallest top and is as tall as the tallest
// control. Example: heights 30 and 20 with tops 10 and 14 move the second control to 10+(30-20)/2
// = 15. A control already at full height is not moved, even if its top is lower.
void AlignControlsVerticallyCentered(const std::vector<QWidget *> &AControls)
{
    const int32_t height = MaxHeightOfArray(AControls);
    const int32_t top = MinTopOfArray(AControls);
    for (QWidget *control : AControls)
        if (control && control->height() != height)
            control->move(control->x(), top + (height - control->height()) / 2);
}

int32_t FitControlWidthToCaption(QWidget *AControl, const QFontMetrics &ACanvas, int32_t AMinWidth,
                                 int32_t APadding)
{
    if (!AControl)
        return 0;
    // Example: a caption 80 wide with APadding 6 and AMinWidth 75 gives max(92, 75) = 92.
    const int32_t captionWidth = textWidth(ACanvas, ControlText(AControl));
    // The box and its gap take about 25 pixels beside the caption.
    if (qobject_cast<QCheckBox *>(AControl))
        return std::max(captionWidth + 25, AMinWidth);
    AControl->resize(std::max(captionWidth + 2 * APadding, AMinWidth), AControl->height());
    // Reads the width back because resize honours the control's minimum and maximum sizes, so the
    // result can differ from the width requested.
    return AControl->width();
}

void StackControlsVertically(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3,
                             QWidget *AControl4, QWidget *AControl5, QWidget *AControl6,
                             QWidget *AControl7)
{
    // Hidden controls of a window that is not shown yet still count as shown when meant to be.
    auto shown = [](QWidget *c) { return c && !c->isHidden(); };
    // Example: heights 20, hidden, 30 place the controls at y 0, skip the hidden one, then place
    // the next at y 20. The x positions stay as they are.
    int pen = 0;
    if (shown(AControl1)) {
        AControl1->move(AControl1->x(), 0);
        pen = AControl1->height();
    }
    for (QWidget *control : {AControl2, AControl3, AControl4, AControl5, AControl6}) {
        if (!shown(control))
            continue;
        control->move(control->x(), pen);
        pen += control->height();
    }
    // AControl7 goes directly below the others; nothing is placed after it, so its height is never
    // added.
    if (shown(AControl7))
        AControl7->move(AControl7->x(), pen);
}

void SetCheckedWithoutEvents(QWidget *AControl, bool AChecked)
{
    auto *button = qobject_cast<QAbstractButton *>(AControl);
    // Any other button type, push buttons included, is left unchanged.
    if (!button || !(qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)))
        return;
    const QSignalBlocker quiet(button);
    button->setChecked(AChecked);
}

bool IsHexColorText(const std::string &AText)
{
    const std::string digits = withoutNumberSigns(AText);
    // Exactly six digits are required, so "#12AB3" is false.
    return digits.size() == 6 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

// Writes uppercase digits with no '#', in the order red, green, blue. That order is the reverse of
// the stored byte order: ColorFromRGB(255,128,0) gives "FF8000".
std::string ColorToHexText(TColor AColor)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t channel : {RedOf(AColor), GreenOf(AColor), BlueOf(AColor)}) {
        out += kDigits[channel >> 4];
        out += kDigits[channel & 0xF];
    }
    return out;
}

TColor HexTextToColor(const std::string &AText)
{
    const std::string digits = withoutNumberSigns(AText);
    // Nothing is validated here. Short text fills with zeros, so "12" gives red 0x12, green 0 and
    // blue 0.
    return ColorFromRGB(hexByte(digits, 0), hexByte(digits, 2), hexByte(digits, 4));
}

TColor HexTextToColorDef(const std::string &AText, TColor ADefault)
{
    return IsHexColorText(AText) ? HexTextToColor(AText) : ADefault;
}

TColor ContrastTextColor(TColor AColor)
{
    // The weights 2/8, 5/8 and 1/8 add up to 1, so brightness lies in 0..255. Pure green gives
    // about 159, so the text colour is black. Pure red gives about 64, so it is white.
    const float brightness = 0.25f * float(RedOf(AColor)) + 0.625f * float(GreenOf(AColor)) +
                             0.125f * float(BlueOf(AColor));
    return brightness <= 128.0f ? ColorFromRGB(255, 255, 255) : ColorFromRGB(0, 0, 0);
}

TColor ShiftColor(TColor AColor)
{
    // Moves each channel by 50 toward the middle, so the result always stays in 0..255. For
    // example, 200 becomes 150 and 30 becomes 80.
    auto shift = [](uint8_t c) { return uint8_t(c > 50 ? c - 50 : c + 50); };
    return ColorFromRGB(shift(RedOf(AColor)), shift(GreenOf(AColor)), shift(BlueOf(AColor)));
}

} // namespace zarnic
