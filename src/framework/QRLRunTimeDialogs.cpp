/*
 * Builds the program's run-time dialogs in code: message, text, input and question boxes. Each
 * public function lays out a TRunTimeForm by hand, sizing its width from the caption and the
 * widest text line and stacking prompt, field and buttons from the top margin down, then runs it
 * modally and maps its result to the mr constants. Texts go in as plain text, so nothing in them
 * is read as markup. runInputDialog serves every input variant, choosing line edit, combo box,
 * memo or radio list by AKind; AValue holds kNulText unless OK is pressed.
 */
#include "framework/QRLRunTimeDialogs.h"

#include "base/QRLBasic.h"
#include "controls/AdvancedMemo.h"
#include "controls/WindowPlacement.h"
#include "platform/QtText.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace zarnic {
namespace {

// Layout in pixels: outer margin, gap between blocks, button height and gap between buttons.
constexpr int kMargin = 14;
constexpr int kGap = 8;
constexpr int kButtonHeight = 27;
constexpr int kButtonGap = 10;

// Texts reach Qt as plain text with LF breaks: no markup from a file name or an error text
// is ever interpreted.
QString plainLines(const std::string &AText)
{
    // CR LF and lone CR both become LF, so a text from any platform breaks into the same lines.
    return toQString(ReplaceAll(ReplaceAll(AText, "\r\n", "\n"), "\r", "\n"));
}

// The two small button pictures, drawn rather than loaded: a green tick and a red cross.
QIcon glyph(const char *AName)
{
    QPixmap image(14, 14);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only this exact name gives the green tick; any other name, including "icon_cancel_small",
    // gives the red cross.
    const bool ok = QLatin1String(AName) == QLatin1String("icon_ok_small");
    painter.setPen(QPen(ok ? QColor(0x2E, 0x9E, 0x3A) : QColor(0xD0, 0x30, 0x30), 2.2,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (ok) {
        painter.drawPolyline(
            QPolygonF({QPointF(2.5, 7.5), QPointF(5.5, 10.5), QPointF(11.5, 3.5)}));
    } else {
        painter.drawLine(QPointF(3, 3), QPointF(11, 11));
        painter.drawLine(QPointF(11, 3), QPointF(3, 11));
    }
    painter.end();
    return QIcon(image);
}

QWidget *mainForm()
{
    // A visible main window wins; otherwise the active window, unless it is a dialog. With null,
    // centreOn uses the primary screen.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
            return widget;
    QWidget *active = QApplication::activeWindow();
    return active && !qobject_cast<QDialog *>(active) ? active : nullptr;
}

// A form built in code: fixed client size unless made resizable, controls anchored to the
// right and bottom edges follow a resize, Esc and closing answer with the escape result.
class TRunTimeForm final : public QDialog
{
public:
    // Modal and on top, with no parent, so it does not depend on any other window being alive.
    explicit TRunTimeForm(const std::string &ACaption)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowStaysOnTopHint)
    {
        setWindowTitle(toQString(ACaption));
        setModal(true);
    }

    int textWidth(const QString &AText) const { return fontMetrics().horizontalAdvance(AText); }
    // At least this wide, the window manager shows the caption whole.
    int captionWidth() const { return CaptionWidth(this); }
    int textHeight() const { return fontMetrics().height(); }

    QLabel *addLabel(const QString &AText, int ALeft, int ATop, int AWidth, int AHeight)
    {
        auto *label = new QLabel(this);
        // Plain text whatever the content; word wrap still applies within the given width.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setText(AText);
        label->setGeometry(ALeft, ATop, AWidth, AHeight);
        return label;
    }

    QPushButton *addButton(const std::string &ACaption, int32_t AResult, const char *AGlyph,
                           QRect AGeometry)
    {
        auto *button = new QPushButton(toQString(ACaption), this);
        // No button becomes the default through focus; each caller makes one button the default
        // itself.
        button->setAutoDefault(false);
        if (AGlyph) {
            button->setIcon(glyph(AGlyph));
            button->setIconSize(QSize(14, 14));
        }
        button->setGeometry(AGeometry);
        // The button's result becomes the exec() result directly.
        connect(button, &QPushButton::clicked, this, [this, AResult] { done(AResult); });
        return button;
    }

    void setClientSize(int AWidth, int AHeight, bool AResizable)
    {
        // Only a resizable form records its design size; resizeEvent does nothing while that size
        // is invalid.
        if (AResizable) {
            resize(AWidth, AHeight);
            m_designSize = QSize(AWidth, AHeight);
        } else {
            setFixedSize(AWidth, AHeight);
        }
    }

    // AllSides: the control grows with the form; otherwise it keeps its distance to the
    // right and bottom edges.
    void anchor(QWidget *AControl, bool AAllSides)
    {
        // The geometry is taken at this moment, so controls must be placed before they are
        // anchored.
        m_anchors.push_back({AControl, AControl->geometry(), AAllSides});
    }

    void centreOn(QWidget *AOwner)
    {
        const QRect area = AOwner ? AOwner->frameGeometry()
                                  : QGuiApplication::primaryScreen()->availableGeometry();
        // Centres on the owner's frame or on the screen's free area; needs the final size, so it
        // runs after setClientSize.
        move(area.center() - rect().center());
    }

    int32_t showModal()
    {
        const int result = exec();
        // Rejected is what exec() gives when the window is closed by other means; it is turned
        // into the escape result.
        return result == QDialog::Rejected ? m_escapeResult : result;
    }

    // Default Cancel; MessageDialog sets OK, QuestionDialog Cancel or No.
    int32_t m_escapeResult = mrCancel;

protected:
    // Esc goes through reject, so it answers with the escape result rather than Rejected.
    void reject() override { done(m_escapeResult); }

    void resizeEvent(QResizeEvent *AEvent) override
    {
        QDialog::resizeEvent(AEvent);
        if (!m_designSize.isValid())
            return;
        // Offsets from the design size, not from the previous size, so repeated resizes do not add
        // up. Example: design 300x250 resized to 400x300 gives dx 100 and dy 50; the memo grows by
        // 100x50 and the buttons move right 100 and down 50.
        const int dx = width() - m_designSize.width();
        const int dy = height() - m_designSize.height();
        for (const Anchor &a : m_anchors) {
            if (a.allSides)
                a.control->setGeometry(a.design.adjusted(0, 0, dx, dy));
            else
                a.control->setGeometry(a.design.translated(dx, dy));
        }
    }

private:
    struct Anchor
    {
        QWidget *control;
        QRect design;
        bool allSides;
    };
    std::vector<Anchor> m_anchors;
    QSize m_designSize;
};

TStrArray linesOf(const std::string &AText)
{
    TStrArray lines;
    ExplodeLines(lines, AText);
    return lines;
}

struct RadioList
{
    std::vector<QRadioButton *> buttons;
    int nextY = 0;
};

RadioList buildRadioList(TRunTimeForm &AForm, const TStrArray &AItems,
                         const TStrArray &ADescriptions, const std::string &ADefault, int AY)
{
    // Items of the form "heading||caption" are grouped under a bold heading, shown once per run of
    // equal headings; items without "||" show whole.
    RadioList list;
    int y = AY;
    std::string previousHeading;
    size_t description = 0;
    const int innerWidth = AForm.width() - 2 * kMargin;
    for (size_t i = 0; i < AItems.size(); ++i) {
        const std::string &line = AItems[i];
        std::string heading;
        std::string caption = line;
        const size_t split = line.find("||");
        if (split != std::string::npos) {
            heading = TrimControlAndSpace(line.substr(0, split));
            caption = TrimControlAndSpace(line.substr(split + 2));
        }
        if (split != std::string::npos && heading != previousHeading) {
            if (!previousHeading.empty())
                y += kGap;
            QLabel *label = AForm.addLabel(toQString(heading), kMargin, y, innerWidth, 0);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            label->resize(innerWidth, label->sizeHint().height());
            y += label->height() + 2;
            previousHeading = heading;
            // Descriptions belong to headings in order: the counter advances for each new heading
            // even when no description is left.
            if (description < ADescriptions.size()) {
                const QString text = plainLines(ADescriptions[description]);
                QLabel *about = AForm.addLabel(text, kMargin, y, innerWidth, 0);
                about->resize(innerWidth, about->heightForWidth(innerWidth));
                // Every line of the description takes its room, the last one included.
                const int lineCount = int(text.count(QLatin1Char('\n'))) + 1;
                // Advance by line count, not by the label's wrapped height: two lines at a text
                // height of 16 take 2*18+8+2 = 46 pixels.
                y += lineCount * (AForm.textHeight() + 2) + kGap + 2;
            }
            ++description;
        }
        auto *radio = new QRadioButton(toQString(caption), &AForm);
        radio->setObjectName(QStringLiteral("rb%1").arg(i));
        radio->move(kMargin, y);
        radio->resize(std::min(radio->sizeHint().width(), innerWidth), radio->sizeHint().height());
        // The default is compared with the whole item, heading part included, and the value
        // returned is the whole item too.
        radio->setChecked(line == ADefault);
        y += radio->height();
        list.buttons.push_back(radio);
    }
    // Leaves a gap before the buttons that runInputDialog places at nextY.
    list.nextY = y + kGap + 2;
    return list;
}

} // namespace

bool InteractiveDialogsPossible()
{
    // A QCoreApplication or a GUI application without widgets cannot show these dialogs.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    // These platforms have no display a person could see.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

void MessageDialog(const std::string &ACaption, const std::string &AText,
                   const std::string &AButtonCaption)
{
    TRunTimeForm form(ACaption);
    // At least 330 pixels, and wide enough for the caption; each text line adds 50 pixels of room.
    int width = std::max(330, form.captionWidth());
    int lineHeight = 0;
    const TStrArray lines = linesOf(AText);
    for (const std::string &line : lines) {
        width = std::max(width, form.textWidth(toQString(line)) + 50);
        lineHeight = std::max(lineHeight, form.textHeight());
    }
    // Height from the unwrapped line count, so each line must fit the width found above.
    const int textHeight = int(lines.size()) * lineHeight;
    form.addLabel(plainLines(AText), kMargin, kMargin, width - 2 * kMargin, textHeight);
    const int top = textHeight + kMargin + kGap;
    const int buttonWidth = form.textWidth(toQString(AButtonCaption)) + 40;
    QPushButton *ok =
        form.addButton(AButtonCaption, mrOK, "icon_ok_small",
                       QRect(width - kMargin - buttonWidth, top, buttonWidth, kButtonHeight));
    ok->setDefault(true);
    form.setClientSize(width, top + kButtonHeight + kMargin, false);
    form.centreOn(nullptr);
    // Esc and closing count as OK, since the message has only this answer.
    form.m_escapeResult = mrOK;
    form.showModal();
}

void ShowMessageBox(const std::string &AText, const std::string &ACaption)
{
    MessageDialog(ACaption, AText, "OK");
}

void ShowTextBox(const std::string &ACaption, const std::string &AText, int32_t AMaxLength)
{
    // A negative maximum counts as zero, so every text then goes to the memo. Shorter texts are
    // shown quoted in a message box.
    if (AText.size() < static_cast<size_t>(std::max<int32_t>(AMaxLength, 0))) {
        MessageDialog(ACaption, "\"" + AText + "\"", "OK");
        return;
    }
    std::string discarded;
    // The memo view scrolls long texts; its result is dropped.
    InputMemoDialog(ACaption, "", "", "", AText, discarded);
}

void ShowStringBox(const std::string &AText)
{
    ShowTextBox("String", AText, 400);
}

namespace {

// APresetDefault: an editable combo box starts at ADefault (the item with that text, or the
// text typed in) and has it selected, so that typing replaces it.
void runInputDialog(const std::string &ACaption, const std::string &APrompt,
                    const std::string &AOKCaption, const std::string &ACancelCaption,
                    const std::string &ADefault, const TStrArray &AItems, int32_t AKind,
                    bool APassword, const TStrArray &ADescriptions, bool APresetDefault,
                    std::string &AValue)
{
    // Set first, so a cancelled or closed dialog leaves kNulText.
    AValue = kNulText;
    TRunTimeForm form(ACaption);
    int width = std::max(300, form.captionWidth());
    int lineHeight = 0;
    const TStrArray promptLines = linesOf(TrimControlAndSpace(APrompt));
    for (const std::string &line : promptLines) {
        width = std::max(width, form.textWidth(toQString(line)) + 50);
        lineHeight = std::max(lineHeight, form.textHeight());
    }
    // Items widen the form by 80 pixels over their text, leaving room for the combo box's arrow.
    if (AKind == kInputKindList || AKind == kInputKindCombo)
        for (const std::string &item : AItems)
            width = std::max(width, form.textWidth(toQString(item)) + 80);
    // Fixed width from here on; the memo case lifts the maximum again below.
    form.setFixedWidth(width);
    const int innerWidth = width - 2 * kMargin;
    const int promptHeight = int(promptLines.size()) * lineHeight;
    QLabel *prompt = form.addLabel(plainLines(APrompt), kMargin, kMargin, innerWidth, promptHeight);
    const int fieldTop = promptHeight + kMargin + kGap;

    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    TAdvancedMemo *memo = nullptr;
    RadioList radios;
    int nextY = 0;
    switch (AKind) {
    case kInputKindList:
    case kInputKindCombo:
        combo = new QComboBox(&form);
        combo->setEditable(AKind == kInputKindCombo);
        for (const std::string &item : AItems)
            combo->addItem(toQString(item));
        // The first item is preselected; with no items nothing is.
        combo->setCurrentIndex(AItems.empty() ? -1 : 0);
        // Only the editable combo box applies the preset; the list kind keeps the first item.
        if (APresetDefault && combo->isEditable()) {
            const int preset = combo->findText(toQString(ADefault), Qt::MatchExactly);
            if (preset >= 0)
                combo->setCurrentIndex(preset);
            else
                combo->setEditText(toQString(ADefault));
            // The inline completion would take the selected text for a completion of nothing
            // and put the first item in its place on Enter.
            if (QCompleter *completer = combo->completer())
                completer->setCompletionPrefix(combo->currentText());
            // All text selected, so typing replaces the default.
            combo->lineEdit()->selectAll();
        }
        combo->setGeometry(kMargin, fieldTop, innerWidth, combo->sizeHint().height());
        nextY = combo->y() + combo->height() + kMargin;
        break;
    case kInputKindMemo:
        memo = new TAdvancedMemo(&form);
        memo->setPlainText(toQString(ADefault));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        memo->setGeometry(kMargin, fieldTop, innerWidth, 140);
        nextY = memo->y() + memo->height() + kGap + 2;
        break;
    case kInputKindRadioList:
        radios = buildRadioList(form, AItems, ADescriptions, ADefault,
                                APrompt.empty() ? kMargin : fieldTop);
        nextY = radios.nextY;
        break;
    default:
        edit = new QLineEdit(&form);
        edit->setText(toQString(ADefault));
        if (APassword)
            edit->setEchoMode(QLineEdit::Password);
        edit->setGeometry(kMargin, fieldTop, innerWidth, edit->sizeHint().height());
        nextY = edit->y() + edit->height() + kMargin;
        break;
    }

    const bool hasCancel = !ACancelCaption.empty();
    // Both buttons share one width, at least 85 pixels, from the longer caption plus 40.
    const int buttonWidth = std::max(
        85, std::max(form.textWidth(toQString(AOKCaption)), form.textWidth(toQString(ACancelCaption))) + 40);
    // Buttons are right-aligned: with width 300 and button width 85, OK sits at 300-14-85-10-85 =
    // 106 and Cancel at 201; alone, OK takes Cancel's place at 201.
    const int okLeft = hasCancel ? width - kMargin - buttonWidth - kButtonGap - buttonWidth
                                 : width - kMargin - buttonWidth;
    QPushButton *ok = form.addButton(AOKCaption, mrOK, "icon_ok_small",
                                     QRect(okLeft, nextY, buttonWidth, kButtonHeight));
    ok->setDefault(true);
    // An editable combo box keeps Enter to itself; it confirms the dialog as in any other field.
    if (combo && combo->lineEdit())
        QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, ok, &QPushButton::click);
    QPushButton *cancel = nullptr;
    if (hasCancel)
        cancel =
            form.addButton(ACancelCaption, mrCancel, "icon_cancel_small",
                           QRect(width - kMargin - buttonWidth, nextY, buttonWidth, kButtonHeight));
    // The form's client height ends one button and one margin below nextY, less 2.
    const int height = nextY + kButtonHeight + kMargin - 2;
    if (memo) {
        form.setMinimumWidth(width);
        form.setMaximumWidth(QWIDGETSIZE_MAX);
        // The memo may grow, but the form never gets shorter than the space above the buttons.
        form.setMinimumHeight(nextY);
        form.setClientSize(width, height, true);
        form.anchor(memo, true);
        form.anchor(ok, false);
        if (cancel)
            form.anchor(cancel, false);
    } else {
        form.setClientSize(width, height, false);
    }
    form.centreOn(mainForm());
    if (edit)
        edit->setFocus();
    if (combo)
        combo->setFocus();
    // The prompt's mnemonic moves the focus to the line edit or combo box.
    if (QWidget *field = edit ? static_cast<QWidget *>(edit) : combo)
        prompt->setBuddy(field);
    // Only OK reads the field; Cancel, Esc and closing leave AValue at kNulText.
    if (form.showModal() != mrOK)
        return;
    if (edit)
        AValue = fromQString(edit->text());
    else if (combo)
        AValue = fromQString(combo->currentText());
    else if (memo)
        AValue = fromQString(memo->toPlainText());
    else
        for (size_t i = 0; i < radios.buttons.size(); ++i)
            if (radios.buttons[i]->isChecked()) {
                // No checked radio button leaves kNulText.
                AValue = AItems[i];
                break;
            }
}

} // namespace

void InputDialog(const std::string &ACaption, const std::string &APrompt,
                 const std::string &AOKCaption, const std::string &ACancelCaption,
                 const std::string &ADefault, const TStrArray &AItems, int32_t AKind,
                 bool APassword, const TStrArray &ADescriptions, std::string &AValue)
{
    runInputDialog(ACaption, APrompt, AOKCaption, ACancelCaption, ADefault, AItems, AKind,
                   APassword, ADescriptions, false, AValue);
}

void InputEditDialog(const std::string &ACaption, const std::string &APrompt,
                     const std::string &AOKCaption, const std::string &ACancelCaption,
                     const std::string &ADefault, bool APassword, std::string &AValue)
{
    // The edit kind uses neither items nor descriptions.
    InputDialog(ACaption, APrompt, AOKCaption, ACancelCaption, ADefault, {}, kInputKindEdit,
                APassword, {}, AValue);
}

void InputComboDialog(const std::string &ACaption, const std::string &APrompt,
                      const std::string &AOKCaption, const std::string &ACancelCaption,
                      const std::string &ADefault, const TStrArray &AItems, std::string &AValue)
{
    // The list kind is not editable and ignores ADefault: the first item is preselected.
    InputDialog(ACaption, APrompt, AOKCaption, ACancelCaption, ADefault, AItems, kInputKindList,
                false, {}, AValue);
}

void InputEditableComboDialog(const std::string &ACaption, const std::string &APrompt,
                              const std::string &AOKCaption, const std::string &ACancelCaption,
                              const std::string &ADefault, const TStrArray &AItems,
                              std::string &AValue)
{
    // Goes straight to runInputDialog because only this variant presets ADefault.
    runInputDialog(ACaption, APrompt, AOKCaption, ACancelCaption, ADefault, AItems,
                   kInputKindCombo, false, {}, true, AValue);
}

void InputMemoDialog(const std::string &ACaption, const std::string &APrompt,
                     const std::string &AOKCaption, const std::string &ACancelCaption,
                     const std::string &ADefault, std::string &AValue)
{
    InputDialog(ACaption, APrompt, AOKCaption, ACancelCaption, ADefault, {}, kInputKindMemo, false,
                {}, AValue);
}

int32_t QuestionDialog(const std::string &ACaption, const std::string &AText,
                       const std::string &AYesCaption, const std::string &ANoCaption,
                       const std::string &ACancelCaption, const std::string &ACheckBoxCaption,
                       bool AShowGlyphs, int32_t ADefaultButton)
{
    TRunTimeForm form(ACaption);
    TStrArray lines;
    // Lines over 80 characters are wrapped at spaces before the width is measured.
    WrapLines(80, CharSetOf(" "), lines, linesOf(AText));
    int width = std::max(350, form.captionWidth());
    int lineHeight = 0;
    for (const std::string &line : lines) {
        width = std::max(width, form.textWidth(toQString(line)) + 50);
        lineHeight = std::max(lineHeight, form.textHeight());
    }
    form.setFixedWidth(width);
    QStringList shown;
    for (const std::string &line : lines)
        shown << toQString(line);
    const int textHeight = int(lines.size()) * lineHeight;
    form.addLabel(shown.join(QLatin1Char('\n')), kMargin, kMargin, width - 2 * kMargin, textHeight);
    int y = textHeight + kMargin + kGap;
    QCheckBox *check = nullptr;
    // The check box appears unless its caption equals kNulText.
    if (ACheckBoxCaption != kNulText) {
        check = new QCheckBox(toQString(ACheckBoxCaption), &form);
        check->setGeometry(kMargin, y, check->sizeHint().width(), check->sizeHint().height());
        y += check->height() + kGap;
    }
    y += kGap;
    const bool hasCancel = ACancelCaption != kNulText;
    const int buttonWidth =
        std::max(form.textWidth(toQString(ANoCaption)), form.textWidth(toQString(AYesCaption))) + 40;
    // With width 350 and button width 100, rightmost is 236; with Cancel, the shift of 110 puts
    // Yes at 16, No at 126 and Cancel at 236; without it, Yes at 126 and No at 236.
    const int shift = hasCancel ? buttonWidth + kButtonGap : 0;
    const int rightmost = width - kMargin - buttonWidth;
    QPushButton *yes = form.addButton(
        AYesCaption, mrYes, AShowGlyphs ? "icon_ok_small" : nullptr,
        QRect(rightmost - buttonWidth - kButtonGap - shift, y, buttonWidth, kButtonHeight));
    QPushButton *no = form.addButton(ANoCaption, mrNo, AShowGlyphs ? "icon_cancel_small" : nullptr,
                                     QRect(rightmost - shift, y, buttonWidth, kButtonHeight));
    QPushButton *cancel =
        hasCancel ? form.addButton(ACancelCaption, mrCancel,
                                   AShowGlyphs ? "icon_cancel_small" : nullptr,
                                   QRect(rightmost, y, buttonWidth, kButtonHeight))
                  : nullptr;
    // The keyboard starts on the default, where Enter presses the button it is on.
    QPushButton *preset = ADefaultButton == mrCancel && cancel ? cancel
                          : ADefaultButton == mrNo             ? no
                                                               : yes;
    preset->setDefault(true);
    preset->setFocus();
    // Esc and closing answer like the cancel button: Cancel when there is one, else No.
    form.m_escapeResult = hasCancel ? mrCancel : mrNo;
    form.setClientSize(width, y + kButtonHeight + kMargin, false);
    form.centreOn(mainForm());
    int32_t result = form.showModal();
    // A checked box turns Yes into YesToAll and No into NoToAll; Cancel stays Cancel.
    if (result != mrCancel && check && check->isChecked()) {
        if (result == mrYes)
            result = mrYesToAll;
        else if (result == mrNo)
            result = mrNoToAll;
    }
    return result;
}

int32_t QuestionDialogLCL(const std::string &ACaption, const std::string &AText,
                          const std::string &AYesCaption, const std::string &ANoCaption,
                          const std::string &ACancelCaption, int32_t ADefaultButton)
{
    // The platform message box, without glyphs or check box; its text is shown as plain text.
    QMessageBox box(QMessageBox::Question, toQString(ACaption), plainLines(AText));
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(toQString(AYesCaption), QMessageBox::YesRole);
    QPushButton *no = box.addButton(toQString(ANoCaption), QMessageBox::NoRole);
    QPushButton *cancel = nullptr;
    if (ACancelCaption != kNulText) {
        cancel = box.addButton(toQString(ACancelCaption), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        // Without Cancel, Esc answers No.
        box.setEscapeButton(no);
    }
    // Only Yes or No can be the default here; mrCancel as default gives Yes.
    box.setDefaultButton(ADefaultButton == mrNo ? no : yes);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == yes)
        return mrYes;
    if (clicked == no)
        return mrNo;
    // Any other way out, Cancel included, answers mrCancel.
    return mrCancel;
}

bool AskYesNo(const std::string &ACaption, const std::string &AText, const std::string &AYesCaption,
              const std::string &ANoCaption, bool AOwnForm)
{
    // Neither form gets a cancel button here, so the answer is Yes or No, and only Yes gives true.
    const int32_t result =
        AOwnForm
            ? QuestionDialog(ACaption, AText, AYesCaption, ANoCaption, kNulText, kNulText, true)
            : QuestionDialogLCL(ACaption, AText, AYesCaption, ANoCaption, kNulText);
    return result == mrYes;
}

int32_t AskYesNoCancel(const std::string &ACaption, const std::string &AText,
                       const std::string &AYesCaption, const std::string &ANoCaption,
                       const std::string &ACancelCaption, bool AOwnForm)
{
    // AOwnForm chooses the form built here, with glyphs, over the platform message box.
    return AOwnForm ? QuestionDialog(ACaption, AText, AYesCaption, ANoCaption, ACancelCaption,
                                     kNulText, true)
                    : QuestionDialogLCL(ACaption, AText, AYesCaption, ANoCaption, ACancelCaption);
}

int32_t AskWithCheckBox(const std::string &ACaption, const std::string &AText,
                        const std::string &ACheckBoxCaption, const std::string &AYesCaption,
                        const std::string &ANoCaption, const std::string &ACancelCaption,
                        bool AShowGlyphs)
{
    // The only variant with a check box; its answer can be mrYesToAll or mrNoToAll.
    return QuestionDialog(ACaption, AText, AYesCaption, ANoCaption, ACancelCaption,
                          ACheckBoxCaption, AShowGlyphs);
}

} // namespace zarnic
