// The memo window of text settings and the list-item window of list settings.

#include "settingsui/SettingsContainerDialogs.h"
#include "settingsui/SettingsContainerDialogsSpr.h"

#include "controls/AdvancedMemo.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zarnic {
namespace {

using testing::WaitUntil;

// Collects each change the memo window reports as an "index:text" string, so a test can compare
// the latest entry as plain text; index 7 with the text "firstX" is stored as "7:firstX".
struct MemoTrace
{
    std::vector<std::string> texts;
    TSettingsContainerMemoDialogSprChange handler()
    {
        // The lambda captures this, so the trace must outlive every window that holds the handler;
        // as a fixture member it lives for the whole test.
        return [this](QObject *, int32_t AIndex, const std::string &AText) {
            texts.push_back(std::to_string(AIndex) + ":" + AText);
        };
    }
};

class MemoDialog : public ::testing::Test
{
protected:
    // Fixes language 0 before each test, which the expected fallback title "Edit" for an empty
    // caption relies on.
    void SetUp() override { SetLanguage(0); }
    void TearDown() override
    {
        // The QPointer turns null once the window has deleted itself, so this delete runs only for
        // a window still alive and never frees one twice.
        if (m_dialog)
            delete m_dialog.data();
    }
    TSettingsContainerMemoDialogSpr *open(const std::string &ACaption)
    {
        // Opens with index 7 and the initial text "first", so every trace entry starts with "7:";
        // each call overwrites m_dialog, so only the last opened window is deleted in TearDown.
        m_dialog = ShowMemoDialog(7, ACaption, "first", "", 0, m_trace.handler());
        return m_dialog;
    }
    MemoTrace m_trace;
    QPointer<TSettingsContainerMemoDialogSpr> m_dialog;
};

TEST_F(MemoDialog, TypingReachesTheSettingAtOnceAndDiscardBringsTheInitialTextBack)
{
    TSettingsContainerMemoDialogSpr *dialog = open("");
    EXPECT_EQ(dialog->windowTitle(), "Edit");
    // Moving to the end makes the typed letter append, so the reported text is "first" plus "X",
    // "firstX".
    dialog->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog->Memo(), "X");
    // Asserting first keeps back() from being read on an empty vector.
    ASSERT_FALSE(m_trace.texts.empty());
    EXPECT_EQ(m_trace.texts.back(), "7:firstX");
    // Discard reports the initial text again, which undoes the change already passed on while
    // typing.
    dialog->DiscardButton()->click();
    EXPECT_EQ(m_trace.texts.back(), "7:first");
    // The window frees itself once closed.
    EXPECT_TRUE(WaitUntil([this] {
        // The self-deletion is a deferred delete, so posted DeferredDelete events are sent on each
        // poll until the QPointer goes null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_dialog.isNull();
    }));
}

TEST_F(MemoDialog, EnterInsertsALineCtrlEnterConfirmsEscDiscards)
{
    TSettingsContainerMemoDialogSpr *dialog = open("Notes");
    EXPECT_EQ(dialog->windowTitle(), "Notes");
    dialog->Memo()->moveCursor(QTextCursor::End);
    // Plain Return only adds a line break; the window stays visible until Ctrl+Return.
    QTest::keyClick(dialog->Memo(), Qt::Key_Return);
    QTest::keyClicks(dialog->Memo(), "two");
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog->Memo(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m_trace.texts.back(), "7:first\ntwo");
    EXPECT_FALSE(dialog->isVisible());

    // A second window with the same initial text; Escape reports "7:first" again, so the typed "Z"
    // never stays.
    TSettingsContainerMemoDialogSpr *second = open("");
    QTest::keyClicks(second->Memo(), "Z");
    QTest::keyClick(second->Memo(), Qt::Key_Escape);
    EXPECT_EQ(m_trace.texts.back(), "7:first");
    EXPECT_FALSE(second->isVisible());
}

TEST_F(MemoDialog, ClosingTheWindowKeepsWhatWasTyped)
{
    TSettingsContainerMemoDialogSpr *dialog = open("");
    // The text is set directly rather than typed; closing through the frame still reports it, so a
    // close keeps the text instead of discarding it.
    dialog->Memo()->setPlainText("kept");
    dialog->close();
    EXPECT_EQ(m_trace.texts.back(), "7:kept");
}

// Answers the modal list-item window once it shows.
void whenShown(TSettingsContainerVirtualListViewDialog &ADialog,
               const std::function<void(QDialog *)> &AAction)
{
    // Execute is modal and blocks, so a zero-delay timer runs the action from inside its event
    // loop; the wait checks Form for null first, and the dialog, captured by reference, must
    // outlive the timer.
    QTimer::singleShot(0, [&ADialog, AAction] {
        ASSERT_TRUE(WaitUntil([&] { return ADialog.Form() && ADialog.Form()->isVisible(); }));
        AAction(ADialog.Form());
    });
}

// The first argument picks the input: 0 a multi-line memo, 1 a one-line edit, 2 a check box;
// Input(i) follows the order of the AddControl calls.
TSettingsContainerVirtualListViewDialog &filledDialog(TSettingsContainerVirtualListViewDialog &D)
{
    D.StrCaption = "Column values";
    D.StrCancel = "Cancel";
    D.AddControl(0, "Description", "line one");
    D.AddControl(1, "Name", "Alpha");
    D.AddControl(2, "Enabled", "1");
    D.AddControl(2, "Hidden", "yes");
    return D;
}

TEST(ListItemDialog, OkHandsBackWhatWasEnteredAndCancelKeepsTheValues)
{
    TSettingsContainerVirtualListViewDialog dialog;
    filledDialog(dialog);
    whenShown(dialog, [&](QDialog *) {
        // Only "1" checks a box.
        EXPECT_TRUE(qobject_cast<QCheckBox *>(dialog.Input(2))->isChecked());
        EXPECT_FALSE(qobject_cast<QCheckBox *>(dialog.Input(3))->isChecked());
        auto *memo = qobject_cast<QPlainTextEdit *>(dialog.Input(0));
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "line two");
        qobject_cast<QLineEdit *>(dialog.Input(1))->setText("Beta");
        qobject_cast<QCheckBox *>(dialog.Input(3))->setChecked(true);
        // Ctrl+Return in the memo confirms, so Execute returns true with the entered values.
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Controls[0].Value, "line one\nline two");
    EXPECT_EQ(dialog.Controls[1].Value, "Beta");
    EXPECT_EQ(dialog.Controls[2].Value, "1");
    // The box checked during the run hands back "1", so its value goes from "yes" to "1".
    EXPECT_EQ(dialog.Controls[3].Value, "1");

    // The same object runs again with the values of the first run; Escape cancels, so "Gamma" is
    // dropped and "Beta" stays.
    whenShown(dialog, [&](QDialog *AForm) {
        qobject_cast<QLineEdit *>(dialog.Input(1))->setText("Gamma");
        QTest::keyClick(AForm, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Controls[1].Value, "Beta");
}

TEST(ListItemDialog, EveryInputIsNamedAndEnterInAnEditConfirms)
{
    TSettingsContainerVirtualListViewDialog dialog;
    filledDialog(dialog);
    whenShown(dialog, [&](QDialog *AForm) {
        EXPECT_EQ(AForm->windowTitle(), "Column values");
        // Four is the number of AddControl calls in filledDialog.
        for (int32_t i = 0; i < 4; ++i) {
            QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(dialog.Input(i));
            ASSERT_NE(a11y, nullptr);
            EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty()) << i;
        }
        QStringList buttons;
        for (QPushButton *button : AForm->findChildren<QPushButton *>())
            buttons << button->text();
        // Joining the captions checks both the texts and the order in which the buttons are found.
        EXPECT_EQ(buttons.join(","), "Cancel,OK");
        auto *edit = qobject_cast<QLineEdit *>(dialog.Input(1));
        edit->setFocus();
        // Unlike in the memo, plain Enter in a one-line edit confirms the window.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.Execute());
}

} // namespace
} // namespace zarnic
