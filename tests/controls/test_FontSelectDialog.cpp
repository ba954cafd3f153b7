/*
 * Tests the font selection dialog and the font-name edit that opens it. Execute and the edit's
 * button both run a modal loop, so runDialog and the FontNameEdit tests queue their checks with a
 * zero-delay single-shot timer. The timer fires inside that loop, acts on the open window, and
 * then accepts or rejects it. Controls are found by object name (ed_name, lb_fonts, bt_advanced,
 * pa_advanced, ed_filter, ed_sample), so those names are part of what is tested. Other tests cover
 * the side panel's filters, the sample-text placeholder, language texts, accessible names, and the
 * edit's sizing and button placement.
 */
#include "controls/FontListBox.h"
#include "controls/FontNameEditSpr.h"
#include "controls/QRLFontManager.h"
#include "controls/QRLFontSelectDialogSpr.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>

#include <functional>

using namespace zarnic;

namespace {

// Runs AStep on the open window, then closes it with OK or Cancel.
bool runDialog(TFontSelectDialog &ADialog, const std::function<void(QDialog &)> &AStep, bool AOk)
{
    // The lambda copies AStep and AOk but holds ADialog by reference, so it must run before
    // runDialog returns. It does, from the modal loop inside Execute.
    QTimer::singleShot(0, [&ADialog, AStep, AOk] {
        QDialog *window = ADialog.Window();
        ASSERT_NE(window, nullptr);
        AStep(*window);
        if (AOk)
            window->accept();
        else
            window->reject();
    });
    // Execute returns true for accept and false for reject, as the tests below expect.
    return ADialog.Execute();
}

template <typename T> T *child(QDialog &AWindow, const char *AName)
{
    // findChild searches all descendants by objectName. A missing control records a failure and
    // returns null.
    T *found = AWindow.findChild<T *>(AName);
    EXPECT_NE(found, nullptr) << AName;
    return found;
}

QCheckBox *checkNamed(QDialog &AWindow, const QString &ACaption)
{
    // The first check box whose caption matches exactly is returned.
    for (QCheckBox *check : AWindow.findChildren<QCheckBox *>())
        if (check->text() == ACaption)
            return check;
    ADD_FAILURE() << ACaption.toStdString();
    return nullptr;
}

TEST(FontSelectDialog, CancelKeepsTheTypedNameButReportsCancel)
{
    // With the constructor flag false, bt_advanced is not shown, as the step checks.
    TFontSelectDialog dialog(false);
    dialog.FontName = "DejaVu Sans";
    const bool ok = runDialog(dialog, [](QDialog &AWindow) {
        auto *name = child<QLineEdit>(AWindow, "ed_name");
        EXPECT_EQ(name->text(), "DejaVu Sans");
        // The name edit is expected to hold focus unless the window never became active.
        EXPECT_TRUE(name->hasFocus() || !AWindow.isActiveWindow());
        EXPECT_FALSE(child<QPushButton>(AWindow, "bt_advanced")->isVisibleTo(&AWindow));
        name->setText("DejaVu Serif");
    }, false);
    EXPECT_FALSE(ok);
    // Even on Cancel, FontName takes the typed text; only the return value tells the caller that
    // the dialog was cancelled.
    EXPECT_EQ(dialog.FontName, "DejaVu Serif");
    EXPECT_EQ(dialog.Window(), nullptr) << "the window is gone after closing";
}

TEST(FontSelectDialog, ListSelectionFillsTheNameEdit)
{
    TFontSelectDialog dialog(true);
    const bool ok = runDialog(dialog, [](QDialog &AWindow) {
        auto *list = child<TFontListBox>(AWindow, "lb_fonts");
        list->setFocus();
        // Typing into the list does type-ahead; the prefix picks DejaVu Sans Mono, and the chosen
        // entry is copied into the name edit.
        QTest::keyClicks(list, "DejaVu Sans M");
        EXPECT_EQ(child<QLineEdit>(AWindow, "ed_name")->text(), "DejaVu Sans Mono");
    }, true);
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialog.FontName, "DejaVu Sans Mono");
}

TEST(FontSelectDialog, SidePanelFiltersTheList)
{
    TFontSelectDialog dialog(true);
    // The manager's visible count, read before the window opens, is the unfiltered total.
    const int32_t all = dialog.FontManager().GetVisibleCount();
    runDialog(dialog, [&dialog, all](QDialog &AWindow) {
        auto *list = child<TFontListBox>(AWindow, "lb_fonts");
        EXPECT_EQ(list->Count(), all);
        const int width = AWindow.width();
        child<QPushButton>(AWindow, "bt_advanced")->click();
        // Opening the side panel widens the window by 200 pixels and hides the button that opened
        // it.
        EXPECT_EQ(AWindow.width(), width + 200);
        EXPECT_TRUE(child<QWidget>(AWindow, "pa_advanced")->isVisibleTo(&AWindow));
        EXPECT_FALSE(child<QPushButton>(AWindow, "bt_advanced")->isVisibleTo(&AWindow));

        // Unticking Fixed Width removes every monospace font from the visible list.
        checkNamed(AWindow, "Fixed Width")->setChecked(false);
        EXPECT_LT(list->Count(), all);
        for (int32_t i = 0; i < list->Count(); ++i)
            EXPECT_FALSE(dialog.FontManager().GetVisibleFont(i).Monospace);
        checkNamed(AWindow, "Fixed Width")->setChecked(true);
        for (const char *caption : {"Serif", "Sans Serif", "Others"})
            checkNamed(AWindow, caption)->setChecked(false);
        EXPECT_EQ(list->Count(), 0) << "no class ticked, no font";
        for (const char *caption : {"Serif", "Sans Serif", "Others"})
            checkNamed(AWindow, caption)->setChecked(true);

        // The filter is comma-separated. A plain term must occur in the upper-cased name, and a
        // term with a leading minus must not, so every remaining name contains DEJAVU and none
        // contains MONO.
        child<QLineEdit>(AWindow, "ed_filter")->setText("dejavu,-mono");
        EXPECT_GT(list->Count(), 0);
        for (int32_t i = 0; i < list->Count(); ++i) {
            const std::string name = dialog.FontManager().GetVisibleFont(i).NameUpper;
            EXPECT_NE(name.find("DEJAVU"), std::string::npos);
            EXPECT_EQ(name.find("MONO"), std::string::npos);
        }
    }, false);
    // A new window starts with every filter shown again.
    runDialog(dialog, [all](QDialog &AWindow) {
        EXPECT_EQ(child<TFontListBox>(AWindow, "lb_fonts")->Count(), all);
    }, false);
}

TEST(FontSelectDialog, SampleTextStandsForEveryFont)
{
    TFontSelectDialog dialog(true);
    std::string text, name;
    runDialog(dialog, [&](QDialog &AWindow) {
        auto *list = child<TFontListBox>(AWindow, "lb_fonts");
        TFontStyles styles = 0;
        // %name% in the sample text is replaced by the entry's font name, and text without the
        // placeholder is used as it stands. OnData is called directly to read what the list would
        // draw for entries 0 and 1.
        child<QLineEdit>(AWindow, "ed_sample")->setText("Quick %name% fox");
        std::string subtitle;
        list->OnData(list, name, text, subtitle, styles, 0);
        EXPECT_EQ(subtitle, name);
        EXPECT_EQ(text, "Quick " + name + " fox");
        child<QLineEdit>(AWindow, "ed_sample")->setText("no placeholder");
        list->OnData(list, name, text, subtitle, styles, 1);
        EXPECT_EQ(text, "no placeholder");
    }, false);
}

TEST(FontSelectDialog, TextsOfTheLanguageOrEnglish)
{
    // GlobalTexts is shared global state. It is saved, cleared so the English defaults apply, and
    // restored at the end; no ASSERT sits between, so the restore always runs.
    const TStrArray saved = GlobalTexts;
    GlobalTexts.clear();
    {
        TFontSelectDialogSpr dialog(true);
        // With no language texts loaded, the strings use their English defaults. The filter hint
        // has no default and stays empty.
        EXPECT_EQ(dialog.StrCaption, "Select Font");
        EXPECT_EQ(dialog.StrThick, "Thick");
        EXPECT_EQ(dialog.StrFilterHint, "");
    }
    // After SetLanguage(1) the caption comes from GlobalText. Serif keeps its English text.
    SetLanguage(1);
    {
        TFontSelectDialogSpr dialog(true);
        EXPECT_EQ(dialog.StrCaption, GlobalText(kTxtSelectFont));
        EXPECT_NE(dialog.StrCaption, "Select Font");
        EXPECT_EQ(dialog.StrSerif, "Serif") << "no text of its own";
        EXPECT_FALSE(dialog.StrFilterHint.empty());
    }
    GlobalTexts = saved;
}

TEST(FontSelectDialog, EveryControlHasAName)
{
    TFontSelectDialog dialog(true);
    runDialog(dialog, [](QDialog &AWindow) {
        child<QPushButton>(AWindow, "bt_advanced")->click();
        // The side panel is opened first so that its controls are checked too. Every visible
        // widget that can take focus, labels aside, must expose a non-empty accessible name.
        for (QWidget *widget : AWindow.findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(&AWindow) || widget->focusPolicy() == Qt::NoFocus ||
                qobject_cast<QLabel *>(widget))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(face, nullptr);
            EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }, false);
}

TEST(FontNameEdit, TypingReportsAndSettingStaysQuiet)
{
    TFontNameEditSpr edit;
    int changes = 0;
    edit.OnChange = [&changes](QObject *) { ++changes; };
    // SetFontName reports no change. Each typed character of " Mono" reports one, giving five.
    edit.SetFontName("DejaVu Sans");
    EXPECT_EQ(edit.Edit()->text(), "DejaVu Sans");
    EXPECT_EQ(edit.Edit()->toolTip(), "DejaVu Sans");
    EXPECT_EQ(changes, 0);
    QTest::keyClicks(edit.Edit(), " Mono");
    EXPECT_EQ(edit.FontName(), "DejaVu Sans Mono");
    EXPECT_EQ(edit.Edit()->toolTip(), "DejaVu Sans Mono");
    EXPECT_EQ(changes, 5);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(edit.Button())->text(QAccessible::Name).isEmpty());
}

TEST(FontNameEdit, DialogResultOnlyOnOk)
{
    for (const bool ok : {false, true}) {
        TFontNameEditSpr edit;
        edit.SetFontName("DejaVu Sans");
        // The dialog may not be reported as the active modal widget, so the timer falls back to a
        // visible top-level window named FontSelectDialog.
        QTimer::singleShot(0, [ok] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!window)
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (top->objectName() == "FontSelectDialog" && top->isVisible())
                        window = qobject_cast<QDialog *>(top);
            ASSERT_NE(window, nullptr);
            window->findChild<QLineEdit *>("ed_name")->setText("DejaVu Serif");
            ok ? window->accept() : window->reject();
        });
        edit.Button()->click();
        // The edit takes the dialog's name only when the dialog was accepted.
        EXPECT_EQ(edit.FontName(), ok ? "DejaVu Serif" : "DejaVu Sans");
    }
}

TEST(FontNameEdit, AutoSizeKeepsTheHeightAndLeavesTheWidthToTheOwner)
{
    struct Case
    {
        const char *name;
        bool autoSize;
        bool rightToLeft;
    };
    for (const Case &c : {Case{"auto-size", true, false}, Case{"fixed", false, false},
                          Case{"auto-size, right to left", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh form whose vertical layout owns the edit and decides its width.
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        auto *edit = new TFontNameEditSpr;
        column->addWidget(edit);
        EXPECT_TRUE(edit->AutoSize());
        // A new edit starts auto-sized, 100 pixels wide, and exactly as tall as its line edit's
        // size hint.
        EXPECT_EQ(edit->width(), 100);
        const int32_t fit = edit->Edit()->sizeHint().height();
        EXPECT_EQ(edit->height(), fit);
        edit->SetAutoSize(c.autoSize);
        if (c.rightToLeft)
            form.setLayoutDirection(Qt::RightToLeft);
        form.resize(400, 300);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const int32_t width = edit->width();
        // The width comes from the owner's layout, not from the control.
        EXPECT_GT(width, 300);
        // Without auto-size, the layout stretches the control taller than the edit's hint.
        if (c.autoSize)
            EXPECT_EQ(edit->height(), fit);
        else
            EXPECT_GT(edit->height(), fit);

        // A long name neither widens the control nor asks for more width.
        const QSize hint = edit->sizeHint();
        // A 200-character name leaves both the size hint and the laid-out width unchanged.
        edit->SetFontName(std::string(200, 'W'));
        EXPECT_EQ(edit->sizeHint(), hint);
        QApplication::processEvents();
        EXPECT_EQ(edit->width(), width);

        // A screenshot is saved only when ZARNIC_SCREENSHOT_DIR is set, one file per case, named
        // by the two flags.
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            form.grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/font-name-edit-"
                             + QString::number(c.autoSize) + QString::number(c.rightToLeft) + ".png");
        const QRect button = edit->Button()->geometry();
        const QRect text = edit->Edit()->geometry();
        // The button sits on the trailing side, 3 pixels from the edit. Right to left it starts at
        // x 0; a button at 0..29 puts the text's left edge at 29 + 1 + 3 = 33. Left to right its
        // right edge is the last column.
        if (c.rightToLeft) {
            EXPECT_EQ(button.left(), 0);
            EXPECT_EQ(text.left(), button.right() + 1 + 3);
        } else {
            EXPECT_EQ(button.right(), width - 1);
            EXPECT_EQ(button.left(), text.right() + 1 + 3);
        }

        // Switching auto-size back on shrinks a stretched control to the edit's height.
        edit->SetAutoSize(true);
        QApplication::processEvents();
        EXPECT_EQ(edit->height(), fit);
        EXPECT_EQ(edit->width(), width);
    }
}

} // namespace
