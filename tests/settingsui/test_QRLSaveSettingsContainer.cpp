/*
 * Checks the save-settings panel TSaveSettingsContainer and its language-aware variant
 * TSaveSettingsContainerSpr. A storage profile fills the folder, name and format preset lists,
 * while the values already chosen stay. Setters change controls silently, and only user actions
 * call OnChange. The options round-trip through a TDocINI section, and hidden options are neither
 * written nor read. Further tests cover the folder dialog, which WhenModalOpens drives, reading a
 * file name into the three boxes, placeholder translation, switching language, label layout and
 * accessible names.
 */
#include "settingsui/QRLSaveSettingsContainer.h"

#include "controls/MultiLineButtons.h"
#include "docs/QRLDocINI.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/RowPrinter.h"
#include "../common/WhenModalOpens.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Item texts joined with "|"; an empty combo gives "".
std::string items(const QComboBox *ACombo)
{
    std::string text;
    for (int i = 0; i < ACombo->count(); ++i)
        text += (i ? "|" : "") + fromQString(ACombo->itemText(i));
    return text;
}

struct ProfileCase
{
    const char *tag;
    TSaveSettingsContainerStorageProfile profile;
    int folderCount;
    std::string name;
    std::string formats;
    bool customFormat;
};

class SaveSettingsProfiles : public ::testing::TestWithParam<ProfileCase>
{
};

// The name presets for file-based profiles, where "%name%-1" at index 1 is the one selected.
const std::string kNamesFromFile =
    "<keep>|%name%-1|%name%|%num%|%abs0num%|%abs0num%-%abs%|%folder1%-%num%|%yyyy%-%mm%-%tt%|"
    "%hh%-%ii%-%ss%|%date% %time%|%name%_%date%_%time%";

TEST_P(SaveSettingsProfiles, FillThePresetLists)
{
    const ProfileCase &c = GetParam();
    TSaveSettingsContainer panel;
    panel.SetValName("mine");
    panel.SetStorageProfile(c.profile);
    EXPECT_EQ(panel.StorageProfile(), c.profile);
    EXPECT_EQ(panel.FolderCombo()->count(), c.folderCount);
    // Profiles with a folder count of 3 list the same three presets, while the others list no
    // folders.
    if (c.folderCount) {
        EXPECT_EQ(items(panel.FolderCombo()), "<keep>|%folder%/new|%folder%/%yyyy%-%mm%-%tt%");
    }
    // The test takes an odd profile value to mean the file-name presets; the others get only date
    // and time names.
    if (c.profile % 2) {
        EXPECT_EQ(items(panel.NameCombo()), kNamesFromFile);
        EXPECT_EQ(panel.NameCombo()->currentIndex(), 1);
    } else {
        EXPECT_EQ(items(panel.NameCombo()), "%yyyy%-%mm%-%tt%|%hh%-%ii%-%ss%|%date% %time%");
    }
    // File-based profiles put "<keep>" first; either way index 0 is selected, and only profiles
    // that include text formats make the format box editable.
    EXPECT_EQ(items(panel.FormatCombo()), c.formats);
    EXPECT_EQ(panel.FormatCombo()->currentIndex(), 0);
    EXPECT_EQ(panel.AllowCustomFormat(), c.customFormat);
    EXPECT_EQ(panel.FormatCombo()->isEditable(), c.customFormat);
    // The values are the owner's and stay.
    EXPECT_EQ(panel.ValName(), "mine");
    EXPECT_EQ(panel.ValFolder(), "<keep>");
}

// The full image list, 29 entries; with "<keep>" in front it makes the 30 items that
// spImgAllFromFile gives.
std::string imageFormats()
{
    return "JPG - JPEG-Image|PNG - Portable Network Graphics|BMP - Bitmap|DIP - Bitmap|"
           "GIF - Graphics Interchange Format|TIF - Tagged Image File Format|"
           "TIFF - Tagged Image File Format|ICO - Windows Icon|ICNS - MacOS Icon|"
           "CUR - Windows Cursor|PSD - Photoshop Document|PDD - Photoshop Document|"
           "JFIF - JPEG-Image|JPEG - JPEG-Image|JPE - JPEG-Image|JIF - JPEG-Image|"
           "MNG - Multiple-Image Network Graphics|JNG - JPEG Network Graphics|"
           "PGM - Portable Gray Map|PPM - Portable Pixel Map|PAM - Portable Arbitrary Map|"
           "PFM - Portable Float Map|JP2 - JPEG2000|J2K - JPEG2000|J2C - JPEG2000|"
           "JPX - JPEG2000|JPC - JPEG2000|DDS - DirectDraw Surface|TGA - TrueVision Targa Image";
}

const ProfileCase kProfileCases[] = {
    {"imgDefFromFile", spImgDefFromFile, 3, "", "<keep>|JPG|PNG|BMP", false},
    {"imgDefNew", spImgDefNew, 0, "", "JPG|PNG|BMP", false},
    {"imgAllFromFile", spImgAllFromFile, 3, "", "<keep>|" + imageFormats(), false},
    {"imgAllNew", spImgAllNew, 0, "", imageFormats(), false},
    {"textDefFromFile", spTextDefFromFile, 3, "", "<keep>|TXT|DAT", true},
    {"textDefNew", spTextDefNew, 0, "", "TXT|DAT", true},
    {"textAndImgFromFile", spTextAndImgDefFromFile, 3, "", "<keep>|TXT|DAT|JPG|PNG|BMP", true},
    {"textAndImgNew", spTextAndImgDefNew, 0, "", "TXT|DAT|JPG|PNG|BMP", true},
    {"sheetFromFile", spTextImgSpreadsheetDefFromFile, 3, "",
     "<keep>|TXT|DAT|XLSX|ODS|JPG|PNG|BMP", true},
    {"sheetNew", spTextImgSpreadsheetDefNew, 0, "", "TXT|DAT|XLSX|ODS|JPG|PNG|BMP", true},
    {"docFromFile", spTextDocImgSpreadsheetDefFromFile, 3, "",
     "<keep>|TXT|DAT|DOCX|ODT|XLSX|ODS|JPG|PNG|BMP", true},
    {"docNew", spTextDocImgSpreadsheetDefNew, 0, "", "TXT|DAT|DOCX|ODT|XLSX|ODS|JPG|PNG|BMP",
     true},
};

INSTANTIATE_TEST_SUITE_P(All, SaveSettingsProfiles, ::testing::ValuesIn(kProfileCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

TEST(SaveSettingsContainer, StartsWithKeepInEveryBoxAndTheDocumentedValues)
{
    TSaveSettingsContainer panel;
    EXPECT_EQ(panel.ValFolder(), "<keep>");
    EXPECT_EQ(panel.ValName(), "%name%-1");
    EXPECT_EQ(panel.ValFormat(), "<keep>");
    // A fresh panel saves as a new file, each box lists only "<keep>", and the panel is 150 by 250
    // and takes no focus.
    EXPECT_TRUE(panel.SaveAsNewFileButton()->isChecked());
    EXPECT_FALSE(panel.OptOverwriteFile());
    EXPECT_EQ(panel.width(), 150);
    EXPECT_EQ(panel.height(), 250);
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    for (QComboBox *combo : {panel.FolderCombo(), panel.NameCombo(), panel.FormatCombo()})
        EXPECT_EQ(items(combo), "<keep>");
    EXPECT_EQ(panel.FolderCombo()->maxVisibleItems(), 16);
}

TEST(SaveSettingsContainer, SameOrCustomProfileChangesNoList)
{
    TSaveSettingsContainer panel;
    panel.SetStorageProfile(spImgAllFromFile);
    // The all-images profile lets the format box show 25 items, where the folder box shows 16.
    EXPECT_EQ(panel.FormatCombo()->maxVisibleItems(), 25);
    panel.FormatCombo()->setCurrentIndex(3);
    // Setting the same profile again keeps the user's index 3, so lists are refilled only on a
    // change; spCustom leaves the 30 items in place and turns custom formats off.
    panel.SetStorageProfile(spImgAllFromFile);
    EXPECT_EQ(panel.FormatCombo()->currentIndex(), 3);
    panel.SetStorageProfile(spCustom);
    EXPECT_EQ(panel.StorageProfile(), spCustom);
    EXPECT_EQ(panel.FormatCombo()->count(), 30);
    EXPECT_FALSE(panel.AllowCustomFormat());
}

TEST(SaveSettingsContainer, UserChangesSetValuesAndReportWhileSettersStayQuiet)
{
    TSaveSettingsContainer panel;
    int changes = 0;
    panel.OnChange = [&](QObject *) { ++changes; };
    // Setters change the controls but do not call OnChange.
    panel.SetValFolder("/tmp/out");
    panel.SetOptDeleteOriginalFile(true);
    panel.SetOptOverwriteFile(true);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(panel.OverwriteFileButton()->isChecked());
    EXPECT_TRUE(panel.DeleteOriginalFileBox()->isChecked());
    EXPECT_EQ(fromQString(panel.FolderCombo()->currentText()), "/tmp/out");

    // Typing in the name box sets ValName and calls OnChange.
    panel.NameCombo()->lineEdit()->selectAll();
    QTest::keyClicks(panel.NameCombo()->lineEdit(), "report");
    EXPECT_EQ(panel.ValName(), "report");
    EXPECT_GT(changes, 0);
    panel.SetStorageProfile(spImgAllFromFile);
    changes = 0;
    // Index 2 is PNG because "<keep>" sits at 0; the format change, the radio click and the box
    // click give exactly three calls, one each.
    panel.FormatCombo()->setCurrentIndex(2);
    EXPECT_EQ(panel.ValFormat(), "PNG");
    panel.SaveAsNewFileButton()->click();
    EXPECT_FALSE(panel.OptOverwriteFile());
    panel.KeepDateBox()->click();
    EXPECT_TRUE(panel.OptKeepDateOfOriginalFile());
    EXPECT_EQ(changes, 3);
}

TEST(SaveSettingsContainer, SettingsSectionRoundTripsAndSkipsHiddenOptions)
{
    TSaveSettingsContainer panel;
    panel.SetValFolder("%folder%/new");
    panel.SetOptOpenFileAfterCreating(true);
    panel.SetShowDeleteOriginalFile(false);
    TDocINI ini;
    // Written before saving, so the test can see whether a hidden option's key is touched.
    ini.WriteString("save", "delete_original_file", "1");
    // With true, overwrite_file, still off, is not written, while open_file_after_creating,
    // switched on, is; with false every option is written as 0 or 1.
    panel.SaveSettings(ini, "save", true);
    EXPECT_EQ(ini.ReadString("save", "folder", "?"), "%folder%/new");
    EXPECT_EQ(ini.ReadString("save", "name", "?"), "%name%-1");
    EXPECT_EQ(ini.ReadString("save", "format", "?"), "<keep>");
    EXPECT_EQ(ini.ReadString("save", "open_file_after_creating", "?"), "1");
    EXPECT_EQ(ini.ReadString("save", "overwrite_file", "?"), "?");
    // A hidden option's key is left as it stood.
    EXPECT_EQ(ini.ReadString("save", "delete_original_file", "?"), "1");

    TSaveSettingsContainer other;
    other.SetShowDeleteOriginalFile(false);
    // The hidden delete option ignores the stored "1" and stays off.
    other.LoadSettings(ini, "save", true);
    EXPECT_EQ(other.ValFolder(), "%folder%/new");
    EXPECT_TRUE(other.OptOpenFileAfterCreating());
    EXPECT_FALSE(other.OptDeleteOriginalFile());

    panel.SaveSettings(ini, "all", false);
    EXPECT_EQ(ini.ReadString("all", "overwrite_file", "?"), "0");
    EXPECT_EQ(ini.ReadString("all", "keep_file_date", "?"), "0");
    EXPECT_EQ(ini.ReadString("all", "save_only_in_case_of_change", "?"), "0");
}

TEST(SaveSettingsContainer, UnreadableOptionValuesFollowTheLoadMode)
{
    TDocINI ini;
    ini.WriteString("s", "overwrite_file", "abc");
    TSaveSettingsContainer panel;
    panel.DefaultOptOverwriteFile = true;
    panel.SetOptOverwriteFile(true);
    // "abc" is not a 0 or 1: loading with false turns the option off, and loading with true
    // restores its default, which is on here.
    panel.LoadSettings(ini, "s", false);
    EXPECT_FALSE(panel.OptOverwriteFile());
    panel.LoadSettings(ini, "s", true);
    EXPECT_TRUE(panel.OptOverwriteFile());
    // A missing key leaves the option without defaults and resets it with them.
    panel.SetOptKeepDateOfOriginalFile(true);
    panel.LoadSettings(ini, "s", false);
    EXPECT_TRUE(panel.OptKeepDateOfOriginalFile());
    panel.LoadSettings(ini, "s", true);
    EXPECT_FALSE(panel.OptKeepDateOfOriginalFile());
}

TEST(SaveSettingsContainer, OverwriteSwitchedOffChecksSaveAsNewAndStaysOff)
{
    TSaveSettingsContainer panel;
    // Switching overwrite off checks save-as-new, so the radios never stand with neither checked
    // after this pair of calls.
    panel.SetOptOverwriteFile(true);
    panel.SetOptOverwriteFile(false);
    EXPECT_TRUE(panel.SaveAsNewFileButton()->isChecked());
    EXPECT_FALSE(panel.OverwriteFileButton()->isChecked());
    // Any later click reads the buttons back; the option must not come back on.
    panel.KeepDateBox()->click();
    EXPECT_FALSE(panel.OptOverwriteFile());

    TDocINI ini;
    ini.WriteString("s", "overwrite_file", "1");
    // A stored 1 checks the overwrite radio and a stored 0 checks save-as-new again, and after a
    // later click the option is still saved as 0.
    panel.LoadSettings(ini, "s", false);
    EXPECT_TRUE(panel.OverwriteFileButton()->isChecked());
    ini.WriteString("s", "overwrite_file", "0");
    panel.LoadSettings(ini, "s", false);
    EXPECT_FALSE(panel.OverwriteFileButton()->isChecked());
    EXPECT_TRUE(panel.SaveAsNewFileButton()->isChecked());
    panel.KeepDateBox()->click();
    TDocINI out;
    panel.SaveSettings(out, "s", false);
    EXPECT_EQ(out.ReadString("s", "overwrite_file", "?"), "0");
}

TEST(SaveSettingsContainer, ResetOptionsLeavesHiddenOptions)
{
    TSaveSettingsContainer panel;
    panel.SetOptDeleteOriginalFile(true);
    panel.SetOptOpenFileAfterCreating(true);
    panel.SetShowDeleteOriginalFile(false);
    // The hidden delete option stays on, while the visible open option goes back to off.
    panel.ResetOptions();
    EXPECT_TRUE(panel.OptDeleteOriginalFile());
    EXPECT_FALSE(panel.OptOpenFileAfterCreating());
}

using testing::WhenModalOpens;

void clickButton(QWidget *ADialog, const QString &ACaption)
{
    // Clicks the first push button whose text matches exactly, and records a failure without
    // stopping if none does.
    for (QPushButton *button : ADialog->findChildren<QPushButton *>())
        if (button->text() == ACaption) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << ACaption.toStdString();
}

TEST(SaveSettingsFolderButton, OpensTheFolderDialogAtTheFolderAndTakesTheChoice)
{
    SetLanguage(0);
    testing::TempFolder temp;
    std::filesystem::create_directory(temp.path("out"));
    TSaveSettingsContainerSpr panel;
    int changes = 0;
    panel.OnChange = [&](QObject *) { ++changes; };
    panel.SetValFolder(temp.path("out"));
    QString shown;
    // The dialog shows the current folder in "ed_path"; Cancel leaves the folder unchanged and
    // calls no OnChange.
    WhenModalOpens([&](QWidget *ADialog) {
        if (auto *edit = ADialog->findChild<QLineEdit *>("ed_path"))
            shown = edit->text();
        clickButton(ADialog, "Cancel");
    });
    panel.FolderButton()->click();
    EXPECT_EQ(fromQString(shown), temp.path("out"));
    EXPECT_EQ(changes, 0);

    // A placeholder folder still opens the dialog; entering a real path and pressing OK sets the
    // value and the combo text and calls OnChange once.
    panel.SetValFolder("%folder%/new");
    WhenModalOpens([&](QWidget *ADialog) {
        auto *edit = ADialog->findChild<QLineEdit *>("ed_path");
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(temp.root()));
        clickButton(ADialog, "OK");
    });
    panel.FolderButton()->click();
    EXPECT_EQ(panel.ValFolder(), temp.root());
    EXPECT_EQ(fromQString(panel.FolderCombo()->currentText()), temp.root());
    EXPECT_EQ(changes, 1);
}

struct FileNameCase
{
    const char *tag;
    std::string path;
    bool result;
    std::string folder, name, format;
};

class SaveSettingsFromFileName : public ::testing::TestWithParam<FileNameCase>
{
};

TEST_P(SaveSettingsFromFileName, FillsFolderNameAndFormat)
{
    TSaveSettingsContainer panel;
    // The name is split at its last dot; a path with no extension, or with a dot only in a folder,
    // returns false and leaves the defaults, and a bare name keeps the folder at "<keep>".
    EXPECT_EQ(panel.SetFromFileName(GetParam().path), GetParam().result);
    EXPECT_EQ(panel.ValFolder(), GetParam().folder);
    EXPECT_EQ(panel.ValName(), GetParam().name);
    EXPECT_EQ(panel.ValFormat(), GetParam().format);
}

const FileNameCase kFileNameCases[] = {
    {"fullPath", "/home/ann/out/report.final.pdf", true, "/home/ann/out", "report.final", "pdf"},
    {"nameOnly", "report.txt", true, "<keep>", "report", "txt"},
    {"noExtension", "/home/ann/report", false, "<keep>", "%name%-1", "<keep>"},
    {"dotInFolderOnly", "/home/a.b/report", false, "<keep>", "%name%-1", "<keep>"},
    {"empty", "", false, "<keep>", "%name%-1", "<keep>"},
};

INSTANTIATE_TEST_SUITE_P(Paths, SaveSettingsFromFileName, ::testing::ValuesIn(kFileNameCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

struct PlaceholderCase
{
    const char *tag;
    std::string text;
    int32_t language;
    std::string expected;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(Placeholders, AreTranslated)
{
    EXPECT_EQ(TSaveSettingsContainerSpr::TranslatePlaceholders(GetParam().text, GetParam().language),
              GetParam().expected);
}

// Folder words of any language become "%folder%" with "new", even for language 1, while date
// letters follow the target: 0 gives yyyy and dd, 1 gives jjjj and tt, so "%yy%%d%" becomes
// "%jj%%t%".
const PlaceholderCase kPlaceholderCases[] = {
    {"germanFolderToEnglish", "%ordner%/neu", 0, "%folder%/new"},
    {"spanishFolderToGerman", "%carpeta%/nuevo", 1, "%folder%/new"},
    {"germanDateToEnglish", "%jjjj%-%mm%-%tt%", 0, "%yyyy%-%mm%-%dd%"},
    {"germanDateStaysGerman", "%jjjj%-%mm%-%tt%", 1, "%jjjj%-%mm%-%tt%"},
    {"englishDateToGerman", "%yy%%d%", 1, "%jj%%t%"},
    {"keepToSpanish", "<beibehalten>", 4, "<preservar>"},
    {"keepAndFolder", "<conserver>/%dossier%1", 0, "<keep>/%folder%1"},
    {"empty", "", 1, ""},
    {"plainText", "report", 1, "report"},
};

INSTANTIATE_TEST_SUITE_P(Languages, Placeholders, ::testing::ValuesIn(kPlaceholderCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

class SaveSettingsLanguage : public ::testing::Test
{
protected:
    // Returns to language 0 even when a test stops early, so no later test starts in German.
    void TearDown() override { SetLanguage(0); }
};

TEST_F(SaveSettingsLanguage, CaptionsAndPresetsFollowTheLanguage)
{
    SetLanguage(0);
    TSaveSettingsContainerSpr panel;
    // capFormatAndFileExt selects the caption "Format/File Extension:" for the format label.
    panel.CaptionFormatSpr = capFormatAndFileExt;
    panel.SetLanguage(0);
    EXPECT_EQ(panel.CaptionFormat(), "Format/File Extension:");
    EXPECT_EQ(fromQString(panel.FormatLabel()->text()), "Format/File Extension:");
    EXPECT_EQ(panel.CaptionFolder(), "Folder:");
    EXPECT_EQ(panel.SaveAsNewFileButton()->Caption(), "Save as new File:");
    EXPECT_EQ(panel.OverwriteFileButton()->Caption(), "Overwrite original File");

    // With a file-based profile in German, "<keep>" values and items become "<beibehalten>" and
    // the date folder preset uses jjjj and tt, while "%folder%" stays and name index 1 is kept.
    panel.SetStorageProfile(spTextDefFromFile);
    SetLanguage(1);
    panel.SetLanguage(1);
    EXPECT_EQ(panel.LanguageNumber(), 1);
    EXPECT_EQ(panel.ValFolder(), "<beibehalten>");
    EXPECT_EQ(fromQString(panel.FolderCombo()->currentText()), "<beibehalten>");
    EXPECT_EQ(fromQString(panel.FolderCombo()->itemText(2)), "%folder%/%jjjj%-%mm%-%tt%");
    EXPECT_EQ(fromQString(panel.FormatCombo()->itemText(0)), "<beibehalten>");
    EXPECT_EQ(panel.NameCombo()->currentIndex(), 1);
    EXPECT_NE(panel.CaptionFolder(), "Folder:");
    // Back in English, the date preset returns to yyyy and dd and the format value reads "<keep>"
    // again.
    SetLanguage(0);
    panel.SetLanguage(0);
    EXPECT_EQ(fromQString(panel.FolderCombo()->itemText(2)), "%folder%/%yyyy%-%mm%-%dd%");
    EXPECT_EQ(panel.ValFormat(), "<keep>");
}

TEST(SaveSettingsLayout, HidingTheRadioButtonsRemovesTheIndent)
{
    TSaveSettingsContainer panel;
    // Rows are indented while the radio buttons show; hiding the overwrite option hides both
    // radios and drops the indent to 0.
    EXPECT_GT(panel.RowIndent(), 0);
    panel.SetShowOverwriteFile(false);
    EXPECT_EQ(panel.RowIndent(), 0);
    EXPECT_TRUE(panel.OverwriteFileButton()->isHidden());
    EXPECT_TRUE(panel.SaveAsNewFileButton()->isHidden());
    // The labels share one width, so that the boxes line up.
    panel.SetCaptionName("A much longer name:");
    // After a caption change, this gives all three labels the same minimum width.
    panel.UpdateHorizontalLayout();
    EXPECT_EQ(panel.FolderLabel()->minimumWidth(), panel.NameLabel()->minimumWidth());
    EXPECT_EQ(panel.FormatLabel()->minimumWidth(), panel.NameLabel()->minimumWidth());
}

TEST(SaveSettingsAccessibility, EveryControlHasAName)
{
    SetLanguage(0);
    TSaveSettingsContainerSpr panel;
    panel.SetLanguage(0);
    panel.show();
    const QList<QWidget *> controls = {
        panel.OverwriteFileButton(), panel.SaveAsNewFileButton(), panel.FolderCombo(),
        panel.FolderButton(), panel.NameCombo(), panel.FormatCombo(),
        panel.SaveOnlyInCaseOfChangeBox(), panel.KeepDateBox(), panel.DeleteOriginalFileBox(),
        panel.OpenFileAfterCreatingBox()};
    for (QWidget *control : controls) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << control->metaObject()->className();
    }
    // The folder button is named "Select Folder", the folder label is the combo's buddy, and the
    // boxes carry short names.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel.FolderButton())->text(QAccessible::Name),
              "Select Folder");
    EXPECT_EQ(panel.FolderLabel()->buddy(), panel.FolderCombo());
    EXPECT_EQ(panel.FolderCombo()->accessibleName(), "Folder");
    EXPECT_EQ(panel.NameCombo()->lineEdit()->accessibleName(), "Name");
    // Switching custom formats off and on again still leaves the format box's line edit named
    // "Format".
    panel.SetAllowCustomFormat(false);
    panel.SetAllowCustomFormat(true);
    EXPECT_EQ(panel.FormatCombo()->lineEdit()->accessibleName(), "Format");
}

} // namespace
} // namespace zarnic
