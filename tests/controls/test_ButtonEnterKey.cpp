/*
 * Checks that, after InstallButtonEnterKeys, Return or keypad Enter on a focused push button
 * clicks it as Space would, in plain windows and dialogs alike. Each row builds a window with a
 * field, an "ok" button and an "other" button, focuses the chosen receiver, sends one key press
 * straight to it and compares the recorded clicks. Shift+Return and disabled buttons press
 * nothing. Return in a field of a dialog still goes to the default button.
 */
#include "controls/ButtonEnterKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace zarnic {
namespace {

// One key-press scenario: where the buttons stand, which control has focus, the key and its
// modifiers, whether "other" is enabled, and the clicks expected.
struct EnterRow
{
    const char *tag;
    bool dialog;          // the buttons stand in a dialog whose default is "ok"
    const char *receiver; // "other", "ok" or "field"
    int key;
    Qt::KeyboardModifiers modifiers;
    bool otherEnabled;
    const char *pressed;
};

// GoogleTest calls this to print a row, so a failure names the row by its tag.
void PrintTo(const EnterRow &ARow, std::ostream *AOut)
{
    *AOut << ARow.tag;
}

class ButtonEnterKey : public ::testing::TestWithParam<EnterRow>
{
};

// The window holds a field, "ok" and "other"; in a dialog "ok" is the default and "other" is
// a button Enter would otherwise hand to it.
TEST_P(ButtonEnterKey, EnterPressesTheFocusedButtonAsSpaceDoes)
{
    const EnterRow &row = GetParam();
    InstallButtonEnterKeys();
    // A second install must not add a second press: each row expects at most one click.
    InstallButtonEnterKeys();
    std::unique_ptr<QWidget> window(row.dialog ? new QDialog : new QWidget);
    auto *layout = new QVBoxLayout(window.get());
    auto *field = new QLineEdit;
    auto *ok = new QPushButton("ok");
    auto *other = new QPushButton("other");
    for (QWidget *control :
         {static_cast<QWidget *>(field), static_cast<QWidget *>(ok), static_cast<QWidget *>(other)})
        layout->addWidget(control);
    if (row.dialog) {
        ok->setDefault(true);
        // With auto default off, the dialog would hand Return on "other" to "ok". The expected
        // "other " shows the hook takes the key first.
        other->setAutoDefault(false);
    }
    other->setEnabled(row.otherEnabled);
    std::string pressed;
    QObject::connect(ok, &QPushButton::clicked, ok, [&] { pressed += "ok "; });
    QObject::connect(other, &QPushButton::clicked, other, [&] { pressed += "other "; });
    window->show();
    QWidget *receiver = std::string(row.receiver) == "ok"      ? static_cast<QWidget *>(ok)
                        : std::string(row.receiver) == "other" ? static_cast<QWidget *>(other)
                                                               : field;
    receiver->setFocus();
    // Lets the focus change take effect before the key is sent.
    QApplication::processEvents();

    QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
    QApplication::sendEvent(receiver, &press);
    EXPECT_EQ(pressed, row.pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonEnterKey,
    ::testing::Values(EnterRow{"ReturnInAPlainWindow", false, "other", Qt::Key_Return,
                               Qt::NoModifier, true, "other "},
                      EnterRow{"KeypadEnterInAPlainWindow", false, "other", Qt::Key_Enter,
                               Qt::KeypadModifier, true, "other "},
                      EnterRow{"ShiftReturnPressesNothing", false, "other", Qt::Key_Return,
                               Qt::ShiftModifier, true, ""},
                      EnterRow{"ADisabledButtonIsNotPressed", false, "other", Qt::Key_Return,
                               Qt::NoModifier, false, ""},
                      EnterRow{"ReturnOnANonDefaultButtonOfADialog", true, "other", Qt::Key_Return,
                               Qt::NoModifier, true, "other "},
                      EnterRow{"ReturnOnTheDefaultButtonOfADialog", true, "ok", Qt::Key_Return,
                               Qt::NoModifier, true, "ok "},
                      EnterRow{"ReturnInAFieldOfADialogStillGoesToTheDefault", true, "field",
                               Qt::Key_Return, Qt::NoModifier, true, "ok "}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

} // namespace
} // namespace zarnic
