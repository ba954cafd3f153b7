/*
 * Tests the save dialog helpers: file-type names, titles and filters built from an extension,
 * ExecuteSaveDialog driven through Qt's own file dialog, the overwrite questions with and without
 * a remember box, DeleteFileReporting, and the settings page's save button. Each modal window
 * blocks the call under test, so a test first queues its answer with whenModalOpens, which polls
 * from the event loop until the expected modal is active and then types or presses keys as a
 * person would. The fixture declares a person present so dialogs open; a test without it checks
 * that nothing is shown. A last group needs a real X server and can keep screenshots.
 */
#include "framework/SaveDialog.h"

#include "framework/QRLConfig.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSettingsObject.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"

#include "DialogButtons.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::buttonNamed;
using testing::press;

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

bool isFileDialog(QWidget *AWidget)
{
    return qobject_cast<QFileDialog *>(AWidget) != nullptr;
}

// Any active modal window that is not a file dialog counts as a question, message boxes included.
bool isQuestion(QWidget *AWidget)
{
    return !isFileDialog(AWidget);
}

// Answers the next modal window that passes AIsIt as a person would, once it is open; gives up
// with a failure after 30 s.
void whenModalOpens(std::function<bool(QWidget *)> AIsIt, std::function<void(QWidget *)> AAnswer,
                    QDeadlineTimer ADeadline = QDeadlineTimer(30000))
{
    // Each try is posted with a zero timeout, so it runs in whatever event loop is turning,
    // including the modal dialog's own; the deadline is passed on unchanged, so 30 s bounds all
    // tries together rather than each one.
    QTimer::singleShot(0, [AIsIt, AAnswer, ADeadline] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible() && AIsIt(dialog)) {
            AAnswer(dialog);
            return;
        }
        if (ADeadline.hasExpired()) {
            ADD_FAILURE() << "no dialog opened";
            return;
        }
        whenModalOpens(AIsIt, AAnswer, ADeadline);
    });
}

// Types a name into the file dialog's name field and confirms it with Enter.
void typeAndConfirm(QWidget *ADialog, const QString &AName)
{
    // "fileNameEdit" is the name field of Qt's non-native file dialog; ASSERT_NE returns only from
    // this function, not from the calling test.
    auto *edit = ADialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(AName);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Every control a person can reach with Tab is announced by a name.
void expectNamedControls(QWidget *AWindow)
{
    for (QWidget *control : AWindow->findChildren<QWidget *>()) {
        // Only shown controls that take Tab focus are checked, so labels and hidden parts are
        // skipped.
        if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

std::string germanOrder(const std::string &ANoun, const std::string &AQualifier, int32_t ALanguage)
{
    // Joins with a hyphen in language 1 and a space in any other, so "CSV" and "File" become
    // "CSV-File".
    return ALanguage == 1 ? AQualifier + "-" + ANoun : AQualifier + " " + ANoun;
}

class SaveDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Language 0 gives the English texts expected below, and the presence check lets
        // interactive dialogs open; TearDown resets both hooks so tests outside this fixture see
        // the defaults.
        SetLanguage(0);
        SetPersonPresentCheck([] { return true; });
    }
    void TearDown() override
    {
        SetPersonPresentCheck(nullptr);
        SetWordCombiner(nullptr);
    }

    std::string save(const std::string &AExtension, bool AConfirm = true,
                     const std::string &AFilterDescription = "")
    {
        // Offers the name "Settings" in the temporary folder, with overwrite confirmation on
        // unless a test turns it off and a filter description only when given.
        return ExecuteSaveDialog("Settings", AExtension, tmp.root(), AConfirm, "",
                                 AFilterDescription, 0);
    }

    std::string make(const std::string &AName, const std::string &AContent)
    {
        writeBytes(tmp.path(AName), AContent);
        return tmp.path(AName);
    }

    TempFolder tmp;
};

// ---- Names, titles and filters ----

struct NameCase
{
    const char *tag;
    // A callable, so the text is built only when the test runs, after SetUp has set the language.
    std::function<std::string()> call;
    std::string expected;
};

class SaveDialogTexts : public ::testing::TestWithParam<NameCase>
{
protected:
    void SetUp() override { SetLanguage(0); }
};

TEST_P(SaveDialogTexts, AreComposedFromTheExtension)
{
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// "TXT" gives the same name as "txt"; only a to z are raised, so the "é" stays as it is; a list of
// extensions gives a title without a type and one "description|pattern" pair per extension, and an
// empty part still yields a pair with an empty name.
INSTANTIATE_TEST_SUITE_P(
    English, SaveDialogTexts,
    ::testing::Values(
        NameCase{"text_file_alone", [] { return GetFileTypeDisplayName("txt", false, 0); },
                 "Text File"},
        NameCase{"text_files_alone", [] { return GetFileTypeDisplayName("TXT", true, 0); },
                 "Text Files"},
        NameCase{"csv_generic", [] { return GetFileTypeDisplayName("csv", false, 0); }, "CSV File"},
        NameCase{"png_images", [] { return GetFileTypeDisplayName("png", true, 0); }, "PNG Images"},
        NameCase{"audio_keeps_generic", [] { return GetFileTypeDisplayName("mp3", true, 0); },
                 "MP3 Files"},
        NameCase{"web_page", [] { return GetFileTypeDisplayName("htm", false, 0); },
                 "HTM Web Page"},
        NameCase{"only_a_to_z_upper", [] { return GetFileTypeDisplayName("\xC3\xA9x", false, 0); },
                 "\xC3\xA9X File"},
        NameCase{"title_one", [] { return GetSaveDialogTitle("txt", 0); }, "Save as Text File"},
        NameCase{"title_several", [] { return GetSaveDialogTitle("csv,txt", 0); }, "Save as"},
        NameCase{"filter_one", [] { return GetSaveDialogFilter("CSV", 0); },
                 "CSV Files (*.csv)|*.csv"},
        NameCase{"filter_several", [] { return GetSaveDialogFilter("csv,txt", 0); },
                 "CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt"},
        NameCase{"filter_empty_part_stays", [] { return GetSaveDialogFilter("csv,", 0); },
                 "CSV Files (*.csv)|*.csv| Files (*.)|*."}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(SaveDialogWords, TheInstalledCombinerGivesTheLanguagesWordOrder)
{
    SetLanguage(0);
    // The combiner is used here for language 1; with it removed, language 1 falls back to the
    // space-joined form.
    SetWordCombiner(germanOrder);
    EXPECT_EQ(GetFileTypeDisplayName("csv", false, 1), "CSV-File");
    EXPECT_EQ(GetSaveDialogTitle("xlsx", 1), "Save as XLSX-Spreadsheet");
    SetWordCombiner(nullptr);
    EXPECT_EQ(GetFileTypeDisplayName("csv", false, 1), "CSV File");
}

// ---- The dialog ----

struct TypedCase
{
    const char *tag;
    const char *extension;
    const char *typed;    // nullptr: Esc
    int filter;           // index of the filter chosen before typing
    const char *expected; // relative to the folder; nullptr: the none value
};

class SaveDialogTyped : public SaveDialog, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(SaveDialogTyped, ReturnsTheChosenFullName)
{
    const TypedCase c = GetParam();
    whenModalOpens(isFileDialog, [c](QWidget *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        // Down keys pick the filter before the name is typed, so a name without an extension takes
        // the chosen filter's.
        for (int i = 0; i < c.filter; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        if (c.typed)
            typeAndConfirm(dialog, QString::fromUtf8(c.typed));
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    const std::string result = save(c.extension);
    EXPECT_EQ(result, c.expected ? tmp.path(c.expected) : kNulText);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveDialogTyped,
    ::testing::Values(
        TypedCase{"without_extension_gets_it", "csv", "report", 0, "report.csv"},
        TypedCase{"with_extension", "csv", "report.csv", 0, "report.csv"},
        TypedCase{"other_extension_kept", "csv", "notes.txt", 0, "notes.txt"},
        TypedCase{"upper_case_extension_is_lowered", "CSV", "report", 0, "report.csv"},
        TypedCase{"default_name_confirmed", "csv", "Settings", 0, "Settings.csv"},
        TypedCase{"second_filter_gives_its_extension", "csv,txt", "report", 1, "report.txt"},
        TypedCase{"cancel", "csv", nullptr, 0, nullptr}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST_F(SaveDialog, IsSetUpFromTheArguments)
{
    whenModalOpens(isFileDialog, [this](QWidget *dialog) {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        // The extension is given as "CSV", yet the suffix comes out lower case, and the given
        // description "Report" replaces the built name in the filter.
        EXPECT_EQ(fileDialog->windowTitle(), "Save as CSV File...");
        EXPECT_EQ(fileDialog->nameFilters(), QStringList{"Report (*.csv)"});
        EXPECT_EQ(fileDialog->defaultSuffix(), "csv");
        EXPECT_EQ(fileDialog->viewMode(), QFileDialog::Detail);
        EXPECT_EQ(fileDialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(QDir(fileDialog->directory()).canonicalPath(),
                  QDir(toQString(tmp.root())).canonicalPath());
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(),
                  "Settings");
        expectNamedControls(dialog);
        // A combo box is named by its entry; its label reaches a screen reader as a relation.
        for (const char *combo : {"lookInCombo", "fileTypeCombo"}) {
            QWidget *control = dialog->findChild<QComboBox *>(QLatin1String(combo));
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(control)
                             ->relations(QAccessible::Label)
                             .isEmpty())
                << combo;
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(save("CSV", true, "Report"), kNulText);
}

TEST_F(SaveDialog, RefusesAFolderThatDoesNotExistAndCreatesNone)
{
    int messages = 0;
    whenModalOpens(isFileDialog, [&messages](QWidget *dialog) {
        // Answers are nested: the error box's answer is queued before the bad name is typed, and
        // the retry is queued inside that answer, so each waits for the window that follows it.
        whenModalOpens([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                       [&messages, dialog](QWidget *box) {
                           ++messages;
                           EXPECT_EQ(box->windowTitle(), "Error");
                           EXPECT_TRUE(qobject_cast<QMessageBox *>(box)->text().startsWith(
                               "Directory not found."));
                           QTest::keyClick(box, Qt::Key_Return);
                           // Still open for a better name.
                           whenModalOpens(isFileDialog, [](QWidget *again) {
                               typeAndConfirm(again, QStringLiteral("report"));
                           });
                       });
        typeAndConfirm(dialog, QStringLiteral("missing/report"));
    });
    // After the retry the file lands in the temporary folder, with one message and no "missing"
    // folder made.
    EXPECT_EQ(save("csv"), tmp.path("report.csv"));
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(std::filesystem::exists(tmp.path("missing")));
}

struct OverwriteCase
{
    const char *tag;
    bool confirm;
    const char *press; // in the question; nullptr: Enter; "" no question expected
    bool chosen;
};

class SaveDialogOverwrite : public SaveDialog, public ::testing::WithParamInterface<OverwriteCase>
{
};

TEST_P(SaveDialogOverwrite, AsksAndNeverTouchesTheOldFile)
{
    const OverwriteCase c = GetParam();
    const std::string old = make("old.csv", "old bytes");
    int questions = 0;
    whenModalOpens(isFileDialog, [c, &questions](QWidget *dialog) {
        // A question is expected except in the row whose press is "", where confirmation is off.
        if (!c.press || *c.press)
            whenModalOpens(isQuestion, [c, &questions](QWidget *question) {
                ++questions;
                EXPECT_EQ(question->windowTitle(), "Confirmation");
                if (c.press)
                    press(question, c.press);
                else
                    QTest::keyClick(question, Qt::Key_Return);
            });
        typeAndConfirm(dialog, QStringLiteral("old"));
    });
    // Yes keeps the chosen name; No or Enter gives the none value.
    EXPECT_EQ(save("csv", c.confirm), c.chosen ? old : kNulText);
    EXPECT_EQ(questions, (!c.press || *c.press) ? 1 : 0);
    // The caller's safe save replaces it; until then it is there as it was.
    EXPECT_EQ(readBytes(old), "old bytes");
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveDialogOverwrite,
                         ::testing::Values(OverwriteCase{"yes", true, "Yes", true},
                                           OverwriteCase{"no", true, "No", false},
                                           OverwriteCase{"enter_means_no", true, nullptr, false},
                                           OverwriteCase{"not_asked_without_confirm", false, "",
                                                         true}),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST(SaveDialogWithoutPerson, ReturnsAtOnceAndAsksNothing)
{
    SetLanguage(0);
    TempFolder tmp;
    writeBytes(tmp.path("old.csv"), "old");
    // No presence check is installed here, so dialogs are not possible and each call answers at
    // once: the save dialog gives none, the existing file is not confirmed for overwrite and the
    // missing one is.
    ASSERT_FALSE(InteractiveDialogsPossible()); // offscreen, as in a batch run
    EXPECT_EQ(ExecuteSaveDialog("Settings", "csv", tmp.root(), true, "", "", 0), kNulText);
    EXPECT_FALSE(ConfirmOverwriteFile(tmp.path("old.csv")));
    EXPECT_TRUE(ConfirmOverwriteFile(tmp.path("new.csv")));
    EXPECT_EQ(AskOverwriteRemember(tmp.path("old.csv"), "Copy"), mrNo);
    EXPECT_EQ(AskOverwriteRemember(tmp.path("new.csv"), "Copy"), mrYes);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- The overwrite question with the remember box ----

struct RememberCase
{
    const char *tag;
    bool tick;         // with Space on the focused box
    const char *press; // nullptr: Enter; "": Esc
    int32_t expected;
};

class OverwriteRemember : public SaveDialog, public ::testing::WithParamInterface<RememberCase>
{
};

TEST_P(OverwriteRemember, GivesTheModalResult)
{
    const RememberCase c = GetParam();
    const std::string old = make("a.txt", "old");
    // No is the default button, so Enter declines; Yes has no icon, and every control must be
    // named.
    whenModalOpens(isQuestion, [c, old](QWidget *question) {
        EXPECT_EQ(question->windowTitle(), "Confirmation - Copy");
        auto *box = question->findChild<QCheckBox *>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Remember decision for further conflicts");
        EXPECT_TRUE(buttonNamed(question, "No")->isDefault());
        EXPECT_TRUE(buttonNamed(question, "Yes")->icon().isNull());
        expectNamedControls(question);
        if (c.tick) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            EXPECT_TRUE(box->isChecked());
        }
        if (!c.press)
            QTest::keyClick(question, Qt::Key_Return);
        else if (!*c.press)
            QTest::keyClick(question, Qt::Key_Escape);
        else
            press(question, c.press);
    });
    EXPECT_EQ(AskOverwriteRemember(old, "Copy"), c.expected);
    EXPECT_EQ(readBytes(old), "old");
}

// Enter and Esc both give mrNo; with the box ticked, Yes and No become mrYesToAll and mrNoToAll.
INSTANTIATE_TEST_SUITE_P(Answers, OverwriteRemember,
                         ::testing::Values(RememberCase{"yes", false, "Yes", mrYes},
                                           RememberCase{"no", false, "No", mrNo},
                                           RememberCase{"enter_means_no", false, nullptr, mrNo},
                                           RememberCase{"escape_means_no", false, "", mrNo},
                                           RememberCase{"yes_remembered", true, "Yes", mrYesToAll},
                                           RememberCase{"no_remembered", true, "No", mrNoToAll}),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST_F(SaveDialog, MissingFilesAreNeitherQuestionedNorDeleted)
{
    // A missing target needs no question and counts as deleted.
    EXPECT_EQ(AskOverwriteRemember(tmp.path("none.txt"), ""), mrYes);
    EXPECT_TRUE(ConfirmOverwriteFile(tmp.path("none.txt")));
    EXPECT_TRUE(DeleteFileReporting(tmp.path("none.txt")));
}

TEST_F(SaveDialog, DeleteFileReportingRemovesAFileAndReportsWhatStays)
{
    const std::string file = make("gone.txt", "x");
    EXPECT_TRUE(DeleteFileReporting(file));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A folder cannot be removed as a file: DeleteFileReporting shows a critical box naming it and
    // returns false, and the folder stays.
    std::filesystem::create_directory(tmp.path("folder"));
    whenModalOpens([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                   [this](QWidget *box) {
                       auto *message = qobject_cast<QMessageBox *>(box);
                       EXPECT_EQ(message->icon(), QMessageBox::Critical);
                       EXPECT_EQ(message->text().toStdString(),
                                 "This file could not be deleted:\n\n" + tmp.path("folder") +
                                     "\n\nPossibly, the file is blocked by another application.");
                       QTest::keyClick(box, Qt::Key_Return);
                   });
    EXPECT_FALSE(DeleteFileReporting(tmp.path("folder")));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path("folder")));
}

// The settings page's "save to file" button asks through this dialog.
TEST_F(SaveDialog, SettingsAreSavedToTheChosenFileOnlyWhenAllowed)
{
    TSettingsObj settings;
    settings.ProgName = "Zarnic";
    settings.SetProgFileExtSettings("zns");
    // Writes one own section; the check below expects it with CRLF line ends.
    settings.OnSaveSettings = [](TConfigSaver &ADocument) {
        ADocument.WriteString("own", "key", "v");
    };
    const std::string target = tmp.path("mine.zns");
    whenModalOpens(isFileDialog, [target](QWidget *dialog) {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        EXPECT_EQ(fileDialog->windowTitle(), "Save Settings");
        EXPECT_EQ(fileDialog->nameFilters(), QStringList{"Zarnic Settings (*.zns)"});
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(),
                  "Settings");
        // The name is typed without ".zns", which the dialog adds from its suffix.
        typeAndConfirm(dialog, toQString(target.substr(0, target.size() - 4)));
    });
    settings.ExecuteSaveTabButton("bt_save_save_file");
    EXPECT_EQ(readBytes(target), "[own]\r\nkey=v\r\n");

    // Second round: the file now exists, the question is answered No, and its content stays
    // "kept".
    writeBytes(target, "kept");
    whenModalOpens(isFileDialog, [target](QWidget *dialog) {
        whenModalOpens(isQuestion, [](QWidget *question) { press(question, "No"); });
        typeAndConfirm(dialog, toQString(target));
    });
    settings.ExecuteSaveTabButton("bt_save_save_file");
    EXPECT_EQ(readBytes(target), "kept");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// On the real X server: the dialog and the question as the user sees them. With
// ZARNIC_SCREENSHOT_DIR set, the pictures are kept there for a look.
// Waits until the window is on the screen.
bool shown(QWidget *AWindow)
{
    // Polls until the window has a native handle that the server reports as exposed.
    return testing::WaitUntil(
        [AWindow] { return AWindow->windowHandle() && AWindow->windowHandle()->isExposed(); });
}

void keepPicture(QWidget *AWindow, const char *AName)
{
    const QPixmap picture = AWindow->grab();
    ASSERT_FALSE(picture.isNull());
    // The grab is checked every time; the picture is written only when the variable is set.
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        picture.save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/" + AName);
}

TEST(SaveDialogX11, ShowsTheDialogAndTheQuestionWithNamedControls)
{
    SetLanguage(0);
    TempFolder tmp;
    writeBytes(tmp.path("Settings.zns"), "[General]");
    // On a real display dialogs are possible, unlike the offscreen run of the test without a
    // person.
    ASSERT_TRUE(InteractiveDialogsPossible());
    whenModalOpens(isFileDialog, [](QWidget *dialog) {
        // A person can type the name at once.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(shown(dialog));
        // Focus can arrive after the window appears, so it is waited for before the check.
        testing::WaitUntil([name] { return QApplication::focusWidget() == name; });
        EXPECT_EQ(QApplication::focusWidget(), name);
        expectNamedControls(dialog);
        keepPicture(dialog, "save-dialog.png");
        whenModalOpens(isQuestion, [](QWidget *question) {
            EXPECT_TRUE(shown(question));
            expectNamedControls(question);
            keepPicture(question, "save-dialog-overwrite.png");
            QTest::keyClick(question, Qt::Key_Escape);
        });
        // "Settings" with the filter's suffix names the file written above, so the overwrite
        // question opens; Escape there makes the dialog give the none value.
        typeAndConfirm(dialog, QStringLiteral("Settings"));
    });
    EXPECT_EQ(ExecuteSaveDialog("Settings", "zns", tmp.root(), true, "Save Settings",
                                "Zarnic Settings", 0),
              kNulText);

    whenModalOpens(isQuestion, [](QWidget *question) {
        EXPECT_TRUE(shown(question));
        expectNamedControls(question);
        keepPicture(question, "overwrite-remember.png");
        QTest::keyClick(question, Qt::Key_Escape);
    });
    // Escape on the remember question gives mrNo.
    EXPECT_EQ(AskOverwriteRemember(tmp.path("Settings.zns"), "Copy"), mrNo);
}

} // namespace
} // namespace zarnic
