/*
 * Tests the modal dialog helpers by answering each dialog through its own widgets. Each test first
 * registers a callback with whenDialogOpens, then makes the blocking call. The callback inspects
 * the open dialog, checking its layout, focus, texts and widgets, and then answers it with a
 * button press, a key click or a close. Once that answer ends the call, the test checks the result
 * that was returned or written to the out-parameter. The callback has to be set before the call,
 * because the call only returns once the dialog has been answered.
 */
#include "framework/QRLRunTimeDialogs.h"

#include "controls/AdvancedMemo.h"
#include "controls/ButtonEnterKey.h"

#include "DialogButtons.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::buttonNamed;
using testing::press;
using testing::whenDialogOpens;

// Answers the next modal dialog as a person would, through its widgets, once it is open.
struct QuestionCase
{
    // Suffix for the name of each instantiated test, returned by the lambda at the end of
    // INSTANTIATE_TEST_SUITE_P.
    const char *tag;
    // True passes "Cancel" as the third caption; false passes kNulText instead.
    bool withCancel;
    // Ticks the "For all files" check box before answering, which turns Yes and No into their "to
    // all" results.
    bool tick;
    const char *press; // nullptr: Esc
    // The value QuestionDialog must return for this row.
    int32_t expected;
};

// Empty fixture, because each QuestionCase row carries everything the test needs.
class QuestionAnswers : public ::testing::TestWithParam<QuestionCase>
{
};

TEST_P(QuestionAnswers, GiveThePartsResult)
{
    // Copied so the callback can capture the row by value and keep it until the dialog opens.
    const QuestionCase c = GetParam();
    whenDialogOpens([c](QWidget *dialog) {
        // Every row that ticks also passes the "For all files" caption, so findChild finds a check
        // box to tick.
        if (c.tick)
            dialog->findChild<QCheckBox *>()->setChecked(true);
        if (c.press)
            press(dialog, c.press);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The same question is asked in every row; only the Cancel caption changes with withCancel.
    EXPECT_EQ(QuestionDialog("Replace", "The file exists. Replace it?", "Yes", "No",
                             c.withCancel ? "Cancel" : kNulText, "For all files", true),
              c.expected);
}

// Ticking turns Yes into mrYesToAll and No into mrNoToAll, but Cancel stays mrCancel. Esc gives
// mrCancel when a Cancel caption exists, and mrNo when kNulText is passed for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionAnswers,
    ::testing::Values(QuestionCase{"yesTicked", true, true, "Yes", mrYesToAll},
                      QuestionCase{"noTicked", true, true, "No", mrNoToAll},
                      QuestionCase{"cancelTicked", true, true, "Cancel", mrCancel},
                      QuestionCase{"yesPlain", false, false, "Yes", mrYes},
                      QuestionCase{"escWithCancel", true, true, nullptr, mrCancel},
                      QuestionCase{"escWithoutCancel", false, false, nullptr, mrNo}),
    [](const auto &info) { return std::string(info.param.tag); });

// Enter presses the button the keyboard is on, and the keyboard starts on the default: Enter
// right away gives the default answer, Enter after a move to the other button gives that one.
TEST(QuestionDialog, EnterAnswersWithTheButtonTheKeyboardIsOn)
{
    // Called before any dialog opens, because the Return expectations below depend on it.
    InstallButtonEnterKeys();
    // Four runs: the preset is mrNo or mrYes, and focus is either left where it starts or moved
    // first.
    for (const int32_t preset : {mrNo, mrYes})
        for (const bool moved : {false, true}) {
            whenDialogOpens([moved, preset](QWidget *dialog) {
                if (moved)
                    buttonNamed(dialog, preset == mrNo ? "Yes" : "No")->setFocus();
                QWidget *focused = dialog->focusWidget();
                EXPECT_TRUE(focused != nullptr);
                // If nothing has focus, the key goes to the dialog, so the EXPECT above reports
                // the problem and the run goes on.
                QTest::keyClick(focused ? focused : dialog, Qt::Key_Return);
                // Closes a dialog that Enter left open, so QuestionDialog returns and the loop
                // does not block on it.
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "Enter left the question open";
                    QTest::keyClick(dialog, Qt::Key_Escape);
                }
            });
            // Example: with preset mrYes and focus moved to "No", the expected answer is mrNo.
            const int32_t other = preset == mrNo ? mrYes : mrNo;
            EXPECT_EQ(QuestionDialog("Replace", "The file exists. Replace it?", "Yes", "No",
                                     kNulText, kNulText, false, preset),
                      moved ? other : preset)
                << "preset " << preset << (moved ? ", moved" : "");
        }
}

// Where the safe answer is the third button, the keyboard starts on it: Enter and Esc give it.
TEST(QuestionDialog, TheCancelButtonMayBeTheDefault)
{
    InstallButtonEnterKeys();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        whenDialogOpens([key](QWidget *dialog) {
            // "Keep All" is the third caption, and the preset mrCancel selects it, so it must be
            // both the default button and the focused one.
            QPushButton *keep = buttonNamed(dialog, "Keep All");
            ASSERT_TRUE(keep);
            EXPECT_TRUE(keep->isDefault());
            EXPECT_EQ(dialog->focusWidget(), keep);
            // Return and Esc are sent to the focused widget, so both the Enter route and the Esc
            // route are checked.
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the key left the question open";
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        // Both keys must give mrCancel, the result of the third button.
        EXPECT_EQ(QuestionDialog("Kept", "Let them go?", "Let All Go", "One by One", "Keep All",
                                 kNulText, true, mrCancel),
                  mrCancel)
            << key;
    }
}

TEST(QuestionDialog, ButtonsSitRightAlignedAndAnEmptyCancelCaptionStillShowsOne)
{
    whenDialogOpens([](QWidget *dialog) {
        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        // Three buttons appear, because an empty Cancel caption "" is not kNulText.
        EXPECT_EQ(buttons.size(), 3);
        const QFontMetrics canvas(dialog->font());
        // Each button, the blank one included, is as wide as the wider of "Yes" and "No" plus 40
        // pixels.
        const int bw =
            std::max(canvas.horizontalAdvance("No"), canvas.horizontalAdvance("Yes")) + 40;
        const int w = dialog->width();
        // Short text keeps the fixed width of 350.
        EXPECT_EQ(w, 350);
        QPushButton *yes = buttonNamed(dialog, "Yes");
        QPushButton *no = buttonNamed(dialog, "No");
        QPushButton *cancel = buttonNamed(dialog, "");
        ASSERT_TRUE(yes && no && cancel);
        // Cancel sits 14 pixels from the right edge and is 27 pixels high.
        EXPECT_EQ(cancel->geometry(), QRect(w - 14 - bw, cancel->y(), bw, 27));
        // Buttons are 10 pixels apart. If bw were 62, Cancel would sit at x=274, No at 202 and Yes
        // at 130.
        EXPECT_EQ(no->x(), w - 14 - bw - bw - 10);
        EXPECT_EQ(yes->x(), w - 14 - 3 * bw - 20);
        // The dialog ends 14 pixels below the button row.
        EXPECT_EQ(dialog->height(), yes->y() + 27 + 14);
        EXPECT_TRUE(yes->isDefault());
        // kNulText as the check-box caption gives no check box.
        EXPECT_FALSE(dialog->findChild<QCheckBox *>());
        // The blank third button answers mrCancel.
        cancel->click();
    });
    EXPECT_EQ(QuestionDialog("Caption", "Short text", "Yes", "No", "", kNulText, false), mrCancel);
}

TEST(QuestionDialog, LongLinesAreWrappedAtEightyCharacters)
{
    // Thirty copies of "word " make 150 characters, so at least one line break is needed.
    const std::string word = "word ";
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += word;
    whenDialogOpens([](QWidget *dialog) {
        const QLabel *label = dialog->findChild<QLabel *>();
        ASSERT_TRUE(label);
        // No wrapped line may exceed 80 characters.
        for (const QString &line : label->text().split('\n'))
            EXPECT_LE(line.size(), 80);
        EXPECT_GE(label->text().count('\n'), 1);
        press(dialog, "No");
    });
    // The shortest form of the call, with only the caption, text and two button captions.
    EXPECT_EQ(QuestionDialog("Caption", text, "Yes", "No"), mrNo);
}

TEST(QuestionDialogLCL, ButtonsGiveYesNoCancel)
{
    // The Yes, No and Cancel captions must map to mrYes, mrNo and mrCancel through the platform
    // message box.
    for (const auto &[caption, expected] : std::vector<std::pair<QString, int32_t>>{
             {"Ja", mrYes}, {"Nein", mrNo}, {"Abbrechen", mrCancel}}) {
        // An init-capture copies the binding, because structured bindings cannot be captured
        // directly before C++20.
        whenDialogOpens([caption = caption](QWidget *dialog) {
            EXPECT_TRUE(qobject_cast<QMessageBox *>(dialog));
            press(dialog, caption);
        });
        EXPECT_EQ(QuestionDialogLCL("Frage", "Weiter?", "Ja", "Nein", "Abbrechen"), expected);
    }
    // Esc on the yes/no question must give false.
    whenDialogOpens([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(AskYesNo("Frage", "Weiter?", "Ja", "Nein", false));
}

TEST(AskYesNoCancel, PassesTheAnswerOfEitherFormThrough)
{
    // Runs each answer through both forms: ownForm true must not be a QMessageBox, false must be
    // one.
    for (const bool ownForm : {true, false}) {
        for (const auto &[caption, expected] : std::vector<std::pair<QString, int32_t>>{
                 {"Ja", mrYes}, {"Nein", mrNo}, {"Abbrechen", mrCancel}}) {
            whenDialogOpens([caption = caption, ownForm](QWidget *dialog) {
                EXPECT_EQ(qobject_cast<QMessageBox *>(dialog) == nullptr, ownForm);
                // Neither form shows a check box, since no check-box caption is passed.
                EXPECT_FALSE(dialog->findChild<QCheckBox *>()) << "no check box";
                press(dialog, caption);
            });
            EXPECT_EQ(AskYesNoCancel("Frage", "Speichern?", "Ja", "Nein", "Abbrechen", ownForm),
                      expected)
                << caption.toStdString() << (ownForm ? " own form" : " platform dialog");
        }
    }
}

TEST(InputDialog, CancelledOrClosedGivesTheNoneValueAndAnEmptyConfirmGivesEmpty)
{
    // Starts as "stale" so the test proves that Cancel overwrites the value with kNulText instead
    // of leaving it as it was.
    std::string value = "stale";
    whenDialogOpens([](QWidget *dialog) { press(dialog, "Cancel"); });
    InputEditDialog("Profile", "Name of the profile:", "OK", "Cancel", "Default", false, value);
    EXPECT_EQ(value, kNulText);

    // Closing the window must give the same result as Cancel.
    whenDialogOpens([](QWidget *dialog) { dialog->close(); });
    InputEditDialog("Profile", "Name:", "OK", "Cancel", "Default", false, value);
    EXPECT_EQ(value, kNulText);

    whenDialogOpens([](QWidget *dialog) {
        QLineEdit *edit = dialog->findChild<QLineEdit *>();
        EXPECT_EQ(edit->text(), "Default");
        // The sixth argument, true, masks the field as a password.
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->clear();
        // Confirming an emptied field writes the empty text.
        press(dialog, "OK");
    });
    InputEditDialog("Profile", "Name:", "OK", "Cancel", "Default", true, value);
    EXPECT_EQ(value, "");

    whenDialogOpens([](QWidget *dialog) {
        // End moves the cursor past "one" so the typed text is appended; Return confirms without
        // clicking OK.
        QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_End);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), " two");
        QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    InputEditDialog("Profile", "Name:", "OK", "Cancel", "one", false, value);
    EXPECT_EQ(value, "one two");
}

TEST(InputDialog, LayoutFollowsThePromptAndShowsNoCancelForAnEmptyCaption)
{
    // Sixty W's form the widest prompt line, and that line sets the dialog width.
    const std::string longLine(60, 'W');
    whenDialogOpens([longLine](QWidget *dialog) {
        const QFontMetrics canvas(dialog->font());
        // Width is the widest prompt line plus 50; the leading blanks of "  First line" do not
        // decide it.
        const int w = canvas.horizontalAdvance(QString::fromStdString(longLine)) + 50;
        EXPECT_EQ(dialog->width(), w);
        // Unlike QuestionDialog, an empty Cancel caption here leaves only the OK button.
        EXPECT_EQ(dialog->findChildren<QPushButton *>().size(), 1);
        QPushButton *ok = buttonNamed(dialog, "OK");
        // OK is 85 by 27 pixels, 14 pixels from the right edge.
        EXPECT_EQ(ok->geometry(), QRect(w - 14 - 85, ok->y(), 85, 27));
        QLineEdit *edit = dialog->findChild<QLineEdit *>();
        // The edit sits below two lines of text, so the trailing "\n\n" of the prompt adds no
        // lines.
        EXPECT_EQ(edit->geometry().topLeft(), QPoint(14, 2 * canvas.height() + 14 + 8));
        // The edit spans the width minus a 14-pixel margin on each side.
        EXPECT_EQ(edit->width(), w - 28);
        EXPECT_EQ(ok->y(), edit->y() + edit->height() + 14);
        // The bottom margin is 2 pixels less than the 14 used at the sides.
        EXPECT_EQ(dialog->height(), ok->y() + 27 + 14 - 2);
        ok->click();
    });
    std::string value;
    InputEditDialog("Caption", "  First line\n" + longLine + "\n\n", "OK", "", "x", false, value);
    // OK without any edit returns the preset "x".
    EXPECT_EQ(value, "x");
}

TEST(InputDialog, ListsStartAtTheFirstItemAndOnlyTheEditableOneTakesNewText)
{
    const TStrArray items{"alpha", "beta"};
    std::string value;
    whenDialogOpens([](QWidget *dialog) {
        QComboBox *combo = dialog->findChild<QComboBox *>();
        // InputComboDialog gives a fixed list that starts at the first item, even though the
        // preset is "beta".
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->currentText(), "alpha");
        // On a non-editable combo, Qt's setCurrentText only selects a matching item; "gamma" is
        // not one, so "alpha" stays.
        combo->setCurrentText("gamma");
        press(dialog, "OK");
    });
    InputComboDialog("Pick", "Choose:", "OK", "Cancel", "beta", items, value);
    EXPECT_EQ(value, "alpha");

    whenDialogOpens([](QWidget *dialog) {
        QComboBox *combo = dialog->findChild<QComboBox *>();
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->currentText(), "alpha");
        // The kInputKindCombo entry yields an editable combo, so typed text that is not an item is
        // returned.
        combo->setEditText("gamma");
        press(dialog, "OK");
    });
    InputDialog("Pick", "Choose:", "OK", "Cancel", "beta", items, kInputKindCombo, false, {},
                value);
    EXPECT_EQ(value, "gamma");
}

TEST(InputDialog, TheEditableComboStartsAtItsPresetAndEnterConfirms)
{
    const TStrArray items{"gamma", "beta", "alpha"};
    struct Case
    {
        const char *tag;
        const char *preset;
        const char *typed; // replaces the selected preset
        int key;
        std::string expected;
    };
    // Rows cover a preset that is in the list, a preset that is not, typing over the preset, and
    // Esc, which gives kNulText.
    const std::vector<Case> cases = {
        {"an item", "beta", "", Qt::Key_Return, "beta"},
        {"a text of no item", "/elsewhere", "", Qt::Key_Return, "/elsewhere"},
        {"typed over the preset", "beta", "delta", Qt::Key_Return, "delta"},
        {"Esc", "beta", "", Qt::Key_Escape, kNulText},
    };
    for (const Case &c : cases) {
        // Starts as "unchanged" so the Esc row proves the value is overwritten.
        std::string value = "unchanged";
        whenDialogOpens([c](QWidget *dialog) {
            QComboBox *combo = dialog->findChild<QComboBox *>();
            EXPECT_TRUE(combo->isEditable()) << c.tag;
            EXPECT_EQ(combo->currentText(), c.preset) << c.tag;
            // The preset starts selected, so typed characters replace it instead of being
            // appended.
            EXPECT_EQ(combo->lineEdit()->selectedText(), c.preset) << c.tag;
            // The prompt label names the combo as its buddy.
            EXPECT_EQ(dialog->findChild<QLabel *>()->buddy(), combo) << c.tag;
            // A screen reader names the field by the label it is labelled by.
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(combo);
            ASSERT_TRUE(field);
            QStringList labels;
            // Collects the names of every object that stands in a Label relation to the combo.
            for (const auto &[other, relation] : field->relations(QAccessible::Label))
                labels << other->text(QAccessible::Name);
            EXPECT_EQ(labels, QStringList{"Target Folder:"}) << c.tag;
            QTest::keyClicks(combo->lineEdit(), c.typed);
            // The key goes to the combo's line edit; Return confirms and Esc cancels.
            QTest::keyClick(combo->lineEdit(), Qt::Key(c.key));
        });
        InputEditableComboDialog("Target Folder", "Target Folder:", "OK", "Cancel", c.preset,
                                 items, value);
        EXPECT_EQ(value, c.expected) << c.tag;
    }
}

TEST(InputDialog, RadioListPreselectsAWholeLineAndGivesNoneWhenNothingIsChecked)
{
    // Each item is a "heading || text" line, and the buttons show only the part after "||".
    const TStrArray items{"Folders || Desktop", "Folders || Home", "Other || Elsewhere"};
    std::string value;
    whenDialogOpens([](QWidget *dialog) {
        const QList<QRadioButton *> radios = dialog->findChildren<QRadioButton *>();
        ASSERT_EQ(radios.size(), 3);
        // Radio buttons are found by the object names rb0, rb1 and rb2, one per item in order.
        QRadioButton *home = dialog->findChild<QRadioButton *>("rb1");
        ASSERT_TRUE(home);
        EXPECT_EQ(home->text(), "Home");
        // The preset matches the whole second line, so rb1 starts checked.
        EXPECT_TRUE(home->isChecked());
        dialog->findChild<QRadioButton *>("rb2")->setChecked(true);
        press(dialog, "OK");
    });
    InputDialog("Folder", "Where?", "OK", "Cancel", "Folders || Home", items, kInputKindRadioList,
                false, {"Places on this computer"}, value);
    // The result is the whole line of the checked item, not its shown text.
    EXPECT_EQ(value, "Other || Elsewhere");

    whenDialogOpens([](QWidget *dialog) {
        for (QRadioButton *radio : dialog->findChildren<QRadioButton *>())
            EXPECT_FALSE(radio->isChecked());
        // Headings and description stand above the buttons without covering them.
        QRadioButton *first = dialog->findChild<QRadioButton *>("rb0");
        for (QLabel *label : dialog->findChildren<QLabel *>())
            EXPECT_FALSE(label->geometry().intersects(first->geometry()));
        press(dialog, "OK");
    });
    // The preset "Home" matches only part of a line, so nothing starts checked, and OK then gives
    // kNulText.
    InputDialog("Folder", "Where?", "OK", "Cancel", "Home", items, kInputKindRadioList, false,
                {"Places on this computer"}, value);
    EXPECT_EQ(value, kNulText);
}

TEST(TextBox, SwitchesToTheMemoAtTheMaximumLength)
{
    whenDialogOpens([](QWidget *dialog) {
        EXPECT_FALSE(dialog->findChild<TAdvancedMemo *>());
        // Up to 399 characters, the string is shown in quotes in a label, under the title
        // "String".
        EXPECT_EQ(dialog->findChild<QLabel *>()->text(), QString("\"%1\"").arg(QString(399, 'a')));
        EXPECT_EQ(dialog->windowTitle(), "String");
        press(dialog, "OK");
    });
    ShowStringBox(std::string(399, 'a'));

    whenDialogOpens([](QWidget *dialog) {
        TAdvancedMemo *memo = dialog->findChild<TAdvancedMemo *>();
        ASSERT_TRUE(memo);
        // At 400 characters the string moves into a TAdvancedMemo.
        EXPECT_EQ(memo->toPlainText(), QString(400, 'a'));
        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 1);
        // The single button shows only an icon.
        EXPECT_EQ(buttons[0]->text(), "");
        EXPECT_FALSE(buttons[0]->icon().isNull());
        // The memo grows with the window and the button keeps to the corner.
        const QRect memoBefore = memo->geometry();
        // The distance from the button's right edge to the window's right edge must not change
        // when the window is resized.
        const int rightGap = dialog->width() - buttons[0]->geometry().right();
        dialog->resize(dialog->width() + 100, dialog->height() + 50);
        EXPECT_EQ(memo->width(), memoBefore.width() + 100);
        EXPECT_EQ(memo->height(), memoBefore.height() + 50);
        EXPECT_EQ(dialog->width() - buttons[0]->geometry().right(), rightGap);
        buttons[0]->click();
    });
    ShowStringBox(std::string(400, 'a'));
}

TEST(MessageDialog, ShowsMarkupAsPlainText)
{
    whenDialogOpens([](QWidget *dialog) {
        const QLabel *label = dialog->findChild<QLabel *>();
        // Markup and line breaks are shown as plain text; the dialog is 330 wide.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog->width(), 330);
        press(dialog, "OK");
    });
    ShowMessageBox("<b>not bold</b>\r\nsecond line", "Error");
}

TEST(RunTimeDialogs, NoPersonToAskOffscreen)
{
    // Expected to run on the offscreen platform, where no dialog can be answered by a person.
    EXPECT_FALSE(InteractiveDialogsPossible());
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(RunTimeDialogsX11, OnARealDisplayAPersonCanBeAskedAndTheDialogIsShown)
{
    // Expected to run on a real X11 display, where dialogs are possible.
    EXPECT_TRUE(InteractiveDialogsPossible());
    whenDialogOpens([](QWidget *dialog) {
        EXPECT_TRUE(dialog->isVisible());
        // The question stays on top and has no close button.
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        dialog->findChild<QCheckBox *>()->setChecked(true);
        press(dialog, "No");
    });
    // Ticking the check box and pressing No gives mrNoToAll.
    EXPECT_EQ(
        AskWithCheckBox("Replace", "Replace the file?", "For all", "Yes", "No", "Cancel", true),
        mrNoToAll);
}

} // namespace
} // namespace zarnic
