/*
 * Exercises TQORProgObj, which drives a program's start, language, command line, tray icon and
 * window placement, using the directories that SettingsTestHome provides. Most tests use the
 * ProgObj fixture. It builds the object over a 400×300 main window with one settings tab and one
 * edit, and each test then calls Start after SetCommandLine or calls ProcessCommandLine directly.
 * Hooks such as Services, OnOpenFiles and OnBatchProcess are replaced by lambdas that record what
 * reaches them. The recording classes take the place of the batch save settings and file list.
 * Parameterised tables cover version parsing, start language and on-screen placement.
 */
#include "framework/QORProgObj.h"

#include "SettingsTestHome.h"
#include "framework/QRLConfig.h"
#include "framework/QRLInfoDialogObj.h"
#include "framework/QRLSettingsContainers.h"
#include "framework/ToolkitTexts.h"
#include "platform/QtText.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSystemTrayIcon>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::SettingsTestHome;

// Program name under which the user directory, lang.cfg and start.zns are looked up.
constexpr char kProg[] = "ZarnicProgObjTest";

class ProgObj : public SettingsTestHome
{
protected:
    void SetUp() override
    {
        SettingsTestHome::SetUp();
        m_window.resize(400, 300);
        m_prog = std::make_unique<TQORProgObj>(&m_window);
        m_prog->SetProgName(kProg);
        m_prog->SetProgFileExtSettings("zns");
        // Turned off so that the window sizes the tests set are not replaced by a maximised state
        // on small screens.
        m_prog->EnableAutoMaximizeIfProgIsTooBigForScreen = false;
        // The tab and edit give the settings a [general] section with a "name" key defaulting to
        // "abc". Tests read that key back with SettingsGetString(1, ...).
        m_tab = m_prog->SettingsAddTab(12, "general");
        m_prog->SettingsAddEdit(m_tab, 0, false, "name", "abc", 1);
    }
    void TearDown() override
    {
        // The program object is destroyed before the base tear-down runs, so it no longer exists
        // when the settings home is torn down.
        m_prog.reset();
        // The toolkit's words of a language switched to stay with the application.
        LoadToolkitTexts(0);
        SettingsTestHome::TearDown();
    }

    QMainWindow m_window;
    std::unique_ptr<TQORProgObj> m_prog;
    // Index returned by SettingsAddTab. It stays -1 until SetUp runs.
    int32_t m_tab = -1;
};

// ---- versions and program texts ----

struct VersionCase
{
    const char *Tag;
    const char *Date;
    const char *Version;
    const char *YYMMDD;
    // Expected compilation year. It is empty when the date string holds no recognisable date.
    const char *Year;
};

class ProgVersion : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(ProgVersion, DerivesFromTheCompilationDate)
{
    const VersionCase &row = GetParam();
    TQORProgObj prog;
    prog.SetProgCompilationDate(row.Date);
    EXPECT_EQ(prog.GetProgVersion(), row.Version);
    EXPECT_EQ(prog.GetProgVersionAsYYMMDD(), row.YYMMDD);
    EXPECT_EQ(prog.GetProgCompilationYear(), row.Year);
}

// Year-first and day-first dates both give a two-digit-year version with unpadded month and day,
// e.g. "2024/08/14" gives "24.8.14" and "240814". "2024-8-1" comes back unchanged in both version
// forms while its year is still "2024". A bare "2024" is kept as the version but yields no year.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgVersion,
    ::testing::Values(VersionCase{"yearFirst", "2024/08/14", "24.8.14", "240814", "2024"},
                      VersionCase{"dayFirst", "14.08.2024", "24.8.14", "240814", "2024"},
                      VersionCase{"short", "2024-8-1", "2024-8-1", "2024-8-1", "2024"},
                      VersionCase{"tiny", "2024", "2024", "2024", ""}),
    [](const ::testing::TestParamInfo<VersionCase> &AInfo) { return AInfo.param.Tag; });

// Numeric variants, including a double of 3.0 and a qint64, convert to their value. A string
// holding a number and a boolean both give -1. In these expectations every text index lies 975
// above its id, e.g. 5 gives 980 and 2 gives 977.
TEST(ProgObjTexts, OnlyNumbersNameProgramTexts)
{
    EXPECT_EQ(TQORProgObj::ProgTextIDFromVariant(QVariant(5)), 5);
    EXPECT_EQ(TQORProgObj::ProgTextIDFromVariant(QVariant(3.0)), 3);
    EXPECT_EQ(TQORProgObj::ProgTextIDFromVariant(QVariant(qint64(7))), 7);
    EXPECT_EQ(TQORProgObj::ProgTextIDFromVariant(QVariant(QStringLiteral("5"))), -1);
    EXPECT_EQ(TQORProgObj::ProgTextIDFromVariant(QVariant(true)), -1);
    EXPECT_EQ(TQORProgObj::ProgTextIndexFromVariant(QVariant(5)), 980);

    TQORProgObj prog;
    // A non-numeric caption id adds no tab and returns -1, so the next valid call still gets tab
    // index 0.
    EXPECT_EQ(prog.SettingsAddTabProgText(QVariant(QStringLiteral("x")), "s"), -1);
    EXPECT_EQ(prog.Settings().GetCustomTabCount(), 0);
    EXPECT_EQ(prog.SettingsAddTabProgText(QVariant(2), "s"), 0);
    EXPECT_EQ(prog.Settings().Tabs()[0].CaptionTextID, 977);
    // The string entry is dropped, leaving the two help texts for ids 1 and 3.
    prog.SetInfoHelpTexts(QVariant(1), QVariant(QStringLiteral("no")), QVariant(3));
    EXPECT_EQ(prog.InfoHelpTexts(), (TIntArray{976, 978}));
}

// ---- language ----

struct LanguageCase
{
    const char *Tag;
    const char *Stored;
    TLanguageSet Offered;
    int32_t Expected;
};

class StartLanguage : public SettingsTestHome, public ::testing::WithParamInterface<LanguageCase>
{
};

// The stored code is written to lang.cfg in the user directory before LoadLanguage reads it. It
// applies only when it is in the offered set; otherwise the result is 0. The object and its
// settings must report the same language.
TEST_P(StartLanguage, ComesFromTheLanguageFileWhenOffered)
{
    const LanguageCase &row = GetParam();
    writeFile(userDir(kProg) + "lang.cfg", std::string("lang=") + row.Stored + "\n");
    TQORProgObj prog;
    prog.SetProgName(kProg);
    prog.SetLanguages(row.Offered);
    prog.LoadLanguage();
    EXPECT_EQ(prog.Language(), row.Expected);
    EXPECT_EQ(prog.Settings().Language(), row.Expected);
}

// A region form such as "fr_CA" resolves to the plain language, here 6. "ptbr" without langPTBR
// offered falls back to 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartLanguage,
    ::testing::Values(LanguageCase{"german", "de", {langEN, langDE}, 1},
                      LanguageCase{"ptbrOffered", "ptbr", {langEN, langPTBR}, 3},
                      LanguageCase{"ptbrNotOffered", "ptbr", {langEN, langDE}, 0},
                      LanguageCase{"chinese", "zhsimp", {langEN, langZHSIMP}, 5},
                      LanguageCase{"region", "fr_CA", {langEN, langFR}, 6}),
    [](const ::testing::TestParamInfo<LanguageCase> &AInfo) { return AInfo.param.Tag; });

TEST_F(ProgObj, LinkReferrerNamesProgramKindLanguageAndVersion)
{
    m_prog->ProgID = "ZN";
    m_prog->ApplyLanguage(1);
    // The kind letter passed in follows the lowercased ProgID. The settings' ProgURLRef is built
    // the same way with "e". "de" reflects language 1.
    EXPECT_EQ(m_prog->GetLinkReferrer("m"), "&rf=znmwde240814");
    EXPECT_EQ(m_prog->Settings().ProgURLRef, "&rf=znewde240814");
}

// The toolkit's own words follow each switch; Serbian has no catalogue of Qt's and stays English.
TEST_F(ProgObj, TheToolkitsOwnWordsFollowTheLanguage)
{
    // The lambdas translate again on each call, so each reading sees the catalogues installed by
    // the latest ApplyLanguage.
    const auto undo = [] { return fromQString(QCoreApplication::translate("QLineEdit", "&Undo")); };
    const auto cancel = [] {
        return fromQString(QCoreApplication::translate("QPlatformTheme", "Cancel"));
    };
    // Each row holds a language index and the expected translations of the two toolkit strings.
    // Index 11 keeps the English words while 12 changes them. The final switch to 0 checks that
    // English returns after other catalogues were loaded.
    const std::tuple<int32_t, const char *, const char *> steps[] = {
        {1, "&R\u00fcckg\u00e4ngig", "Abbrechen"},
        {0, "&Undo", "Cancel"},
        {6, "&Annuler", "Annuler"},
        {11, "&Undo", "Cancel"},
        {12, "&Cofnij", "Anuluj"},
        {0, "&Undo", "Cancel"}};
    for (const auto &[language, undoText, cancelText] : steps) {
        m_prog->ApplyLanguage(language);
        EXPECT_EQ(undo(), undoText) << language;
        EXPECT_EQ(cancel(), cancelText) << language;
    }
}

// ---- the start sequence ----

TEST_F(ProgObj, StartRunsItsStepsInOrder)
{
    // Each hook appends its name, so the string records the call order.
    std::string trace;
    // With multiple instances disallowed, Start consults CheckOtherInstance; returning false lets
    // the start go on.
    m_prog->AllowMultipleInstances = false;
    m_prog->Services.CheckOtherInstance = [&trace](TQORProgObj &) {
        trace += "instance ";
        return false;
    };
    m_prog->Services.ShowSplashScreen = [&trace](TQORProgObj &) { trace += "splash "; };
    m_prog->Services.ConfigureInfoDialog = [&trace](TQORProgObj &) { trace += "info "; };
    m_prog->Services.BuildStandardMenus = [&trace](TQORProgObj &) { trace += "menus "; };
    m_prog->Services.BuildProfilesMenu = [&trace](TQORProgObj &) { trace += "profiles "; };
    m_prog->Services.ApplyLanguageToMenus = [&trace](TQORProgObj &, int32_t) {
        trace += "captions ";
    };
    m_prog->OnSettingsLoad = [&trace](TConfigSaver &) { trace += "load "; };
    m_prog->OnOpenFiles = [&trace](const TStrArray &, const TStrArray &) { trace += "open "; };
    // start.zns in the user directory is the settings file Start loads, so the edit's value
    // becomes "stored".
    writeFile(userDir(kProg) + "start.zns", "[general]\nname=stored\n");
    writeFile(path("doc.txt"), "x");
    // An existing file on the command line is what makes Start raise OnOpenFiles.
    m_prog->SetCommandLine({path("doc.txt")});
    ASSERT_TRUE(m_prog->Start());
    // Menu captions are applied twice: once right after the instance check and before the settings
    // load, and again after the menus are built. The file is opened after the splash and info
    // dialog setup but before the menus exist.
    EXPECT_EQ(trace, "instance captions load splash info open menus profiles captions ");
    EXPECT_TRUE(m_prog->Started());
    EXPECT_TRUE(m_prog->Settings().ProgObjInitialized);
    EXPECT_TRUE(m_prog->ShowMainForm);
    EXPECT_EQ(m_prog->SettingsGetString(1, "?"), "stored");
}

TEST_F(ProgObj, ASecondInstanceEndsBeforeLoadingAnything)
{
    bool loaded = false;
    m_prog->AllowMultipleInstances = false;
    m_prog->Services.CheckOtherInstance = [](TQORProgObj &) { return true; };
    m_prog->OnSettingsLoad = [&loaded](TConfigSaver &) { loaded = true; };
    writeFile(userDir(kProg) + "start.zns", "[general]\nname=stored\n");
    m_prog->SetCommandLine({});
    // A second instance makes Start return false and marks the object for closing before settings
    // are read, so the stored file is never loaded.
    EXPECT_FALSE(m_prog->Start());
    EXPECT_TRUE(m_prog->InstanceWillBeClosed);
    EXPECT_FALSE(m_prog->ShowMainForm);
    EXPECT_FALSE(loaded);
}

TEST_F(ProgObj, HideStartsWithoutWindowSplashOrTrayIcon)
{
    bool splash = false;
    m_prog->EnableParameterHide = true;
    m_prog->TrayMinimizeToTrayIcon = true;
    m_prog->Services.ShowSplashScreen = [&splash](TQORProgObj &) { splash = true; };
    // With EnableParameterHide set, "-hide" suppresses both the main form and the splash. The tray
    // icon is still created but stays hidden.
    m_prog->SetCommandLine({"-hide"});
    ASSERT_TRUE(m_prog->Start());
    EXPECT_FALSE(m_prog->ShowMainForm);
    EXPECT_FALSE(splash);
    ASSERT_TRUE(m_prog->TrayIconCreated());
    EXPECT_FALSE(m_prog->TrayIcon()->isVisible());
}

TEST_F(ProgObj, BatchOnlyWhenEnabled)
{
    // Without EnableBatchProcessor the "-batch" switch is ignored, and Start succeeds as a normal
    // start.
    m_prog->SetCommandLine({"-batch"});
    ASSERT_TRUE(m_prog->Start());
    EXPECT_FALSE(m_prog->BatchMode);
}

TEST_F(ProgObj, BatchModeEndsTheStartWithoutWindow)
{
    bool ran = false;
    m_prog->EnableBatchProcessor = true;
    m_prog->OnBatchProcess = [&ran](const TStrArray &, const TStrArray &, const TStrArray &,
                                    const TKeyValueArrayObj &) { ran = true; };
    // "-cl" also enters batch mode. Start then runs OnBatchProcess itself and returns false
    // because no window is shown. A handler that does not throw leaves BatchExitCode at 0.
    m_prog->SetCommandLine({"-cl"});
    EXPECT_FALSE(m_prog->Start());
    EXPECT_TRUE(m_prog->BatchMode);
    EXPECT_TRUE(m_prog->Settings().BatchMode);
    EXPECT_FALSE(m_prog->ShowMainForm);
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_prog->BatchExitCode, 0);
}

// ---- the command line ----

struct Received
{
    // Counts how often each event fired. The arrays keep the arguments of the latest call.
    int OpenEvents = 0;
    int BatchEvents = 0;
    TStrArray Files, Folders, Parameters;
    TKeyValueArrayObj Values;
};

class CommandLine : public ProgObj
{
protected:
    void SetUp() override
    {
        ProgObj::SetUp();
        // Both handlers overwrite Files and Folders, so checks see whichever event ran last.
        m_prog->OnOpenFiles = [this](const TStrArray &AFiles, const TStrArray &AFolders) {
            ++m_got.OpenEvents;
            m_got.Files = AFiles;
            m_got.Folders = AFolders;
        };
        m_prog->OnBatchProcess = [this](const TStrArray &AFiles, const TStrArray &AFolders,
                                        const TStrArray &AParameters,
                                        const TKeyValueArrayObj &AValues) {
            ++m_got.BatchEvents;
            m_got.Files = AFiles;
            m_got.Folders = AFolders;
            m_got.Parameters = AParameters;
            m_got.Values = AValues;
        };
        writeFile(path("a.txt"), "a");
        // The folder name contains "=" so the tests can show that an existing path wins over
        // reading the argument as key=value.
        std::filesystem::create_directories(path("dir=x"));
    }
    Received m_got;
};

TEST_F(CommandLine, FilesAndFoldersReachTheProgram)
{
    // Outside batch mode, only existing files and folders are passed on. "plain", "k=v" and the
    // missing file do not appear, and the trailing slash on the folder is removed.
    m_prog->ProcessCommandLine(
        false, {path("a.txt"), path("dir=x/"), "plain", "k=v", path("missing.txt")});
    EXPECT_EQ(m_got.OpenEvents, 1);
    EXPECT_EQ(m_got.Files, (TStrArray{path("a.txt")}));
    EXPECT_EQ(m_got.Folders, (TStrArray{path("dir=x")})) << "a folder even with \"=\"";
}

TEST_F(CommandLine, SwitchesAloneRaiseNothingOutsideBatchMode)
{
    // Switches and key=value arguments with no file or folder raise no OnOpenFiles.
    m_prog->ProcessCommandLine(false, {"k=v", "-hide"});
    EXPECT_EQ(m_got.OpenEvents, 0);
}

TEST_F(CommandLine, BatchModeHandsOverEverything)
{
    // In batch mode "-batch" itself is consumed, and existing paths are split into files and
    // folders. Other plain arguments, including the missing path, go to Parameters. Key=value
    // pairs split at the first "=", so "x=y=z" gives key "x" with value "y=z", and a repeated key
    // keeps its last value.
    m_prog->ProcessCommandLine(true,
                               {"-batch", path("a.txt"), path("dir=x"), "-hide",
                                path("missing.txt"), "x=y=z", "save-ext=pdf", "save-ext=doc"});
    EXPECT_EQ(m_got.BatchEvents, 1);
    EXPECT_EQ(m_got.Files, (TStrArray{path("a.txt")}));
    EXPECT_EQ(m_got.Folders, (TStrArray{path("dir=x")}));
    EXPECT_EQ(m_got.Parameters, (TStrArray{"-hide", path("missing.txt")}));
    EXPECT_EQ(m_got.Values.GetValue("x", "?"), "y=z");
    EXPECT_EQ(m_got.Values.GetValue("save-ext", "?"), "doc");
    EXPECT_EQ(m_got.Values.GetValue("search-subdirs", "?"), "1") << "defaults are kept";
    // The 18 entries include defaults that no argument set, such as search-subdirs.
    EXPECT_EQ(m_got.Values.GetCount(), 18);
    EXPECT_EQ(m_prog->BatchExitCode, 0);
}

TEST_F(CommandLine, AFailingBatchEndsWithAnErrorStatus)
{
    m_prog->OnBatchProcess = [](const TStrArray &, const TStrArray &, const TStrArray &,
                                const TKeyValueArrayObj &) {
        throw std::runtime_error("disk full");
    };
    ::testing::internal::CaptureStderr();
    // An exception from the handler is caught inside ProcessCommandLine and turned into exit code
    // 1.
    m_prog->ProcessCommandLine(true, {"go"});
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_prog->BatchExitCode, 1);
    EXPECT_NE(errors.find("disk full"), std::string::npos) << errors;
}

TEST_F(CommandLine, SettingsFilesOnTheCommandLineAreLoaded)
{
    writeFile(path("given.zns"), "[general]\nname=given\n");
    // A file with the settings extension "zns" is loaded as settings rather than offered to
    // OnOpenFiles.
    m_prog->ProcessCommandLine(false, {path("given.zns")});
    EXPECT_EQ(m_prog->SettingsGetString(1, "?"), "given");
    EXPECT_EQ(m_got.OpenEvents, 0);
    ::testing::internal::CaptureStderr();
    m_prog->ProcessCommandLine(true, {path("missing.zns")});
    ::testing::internal::GetCapturedStderr();
    // In batch mode a missing settings file sets exit code 1.
    EXPECT_EQ(m_prog->BatchExitCode, 1) << "a batch without its settings fails";
}

// Records what the command line sets on the two batch targets.
class RecordingSaveSettings final : public QObject, public ISaveSettingsContainer
{
public:
    // Each setter appends "key=value ", so one string shows which options a batch set and in what
    // order.
    std::string Trace;
    void SetLanguage(int32_t) override {}
    void ResetToDefaults() override {}
    void SaveSettings(TConfigSaver &, const std::string &, bool) override {}
    void LoadSettings(TConfigSaver &, const std::string &, bool) override {}
    void SetValFolder(const std::string &AValue) override { Trace += "folder=" + AValue + " "; }
    void SetValName(const std::string &AValue) override { Trace += "name=" + AValue + " "; }
    void SetValFormat(const std::string &AValue) override { Trace += "format=" + AValue + " "; }
    void SetOptKeepDateOfOriginalFile(bool AValue) override { flag("date", AValue); }
    void SetOptOpenFileAfterCreating(bool AValue) override { flag("open", AValue); }
    void SetOptDeleteOriginalFile(bool AValue) override { flag("del", AValue); }
    void SetOptKeepSubDirs(bool AValue) override { flag("sub", AValue); }
    // Returning true reports the path as accepted.
    bool SetFromFileName(const std::string &APath) override
    {
        Trace += "path=" + APath + " ";
        return true;
    }

private:
    // Booleans appear as 1 or 0 in the trace.
    void flag(const char *AName, bool AValue)
    {
        Trace += std::string(AName) + "=" + (AValue ? "1 " : "0 ");
    }
};

// Records the file-list calls a batch makes and ignores the settings and display calls. "file "
// marks an added path and "search " a folder search.
class RecordingFileList final : public QObject, public IFileListView
{
public:
    std::string Trace;
    void SaveSettings(TConfigSaver &, bool, bool, const std::string &) override {}
    void LoadSettings(TConfigSaver &, const std::string &, bool, bool) override {}
    void ResetSettings() override {}
    void SetLanguage() override {}
    void SetShowFileSearchProgressDialog(bool) override {}
    void SetShowFileIcons(bool) override {}
    // Only a true value leaves a mark, so the trace shows when subdirectory search is switched on.
    void SetSearchSubDirectories(bool AValue) override { Trace += AValue ? "subdirs " : ""; }
    void SetSaveBaseDir(bool) override {}
    void SetAddHiddenFiles(bool) override {}
    void SetAddOnlyTextFiles(bool) override {}
    void SetAddOnlyBinaryFiles(bool) override {}
    void SetAddFiles(bool) override {}
    void SetAddFolders(bool) override {}
    void SetNameFilterFlags(bool, bool, bool) override {}
    void SetNameFilterText(const std::string &AText) override { Trace += "name=" + AText + " "; }
    void SetExtensionFilter(const std::string &AText, const std::string &, bool) override
    {
        Trace += "ext=" + AText + " ";
    }
    void SetFileTypeFilter(const std::string &) override {}
    void AddPath(const std::string &, bool) override { Trace += "file "; }
    void SearchFolder(const std::string &) override { Trace += "search "; }
    void DisableThreads() override {}
};

TEST_F(CommandLine, FolderFiltersAreReadOnlyWithFolders)
{
    RecordingFileList list;
    m_prog->BatchFileListView = &list;
    // With only a file given, AddPath is the sole call and the filters are not applied.
    m_prog->ProcessCommandLine(true, {path("a.txt"), "filter-ext=txt;csv"});
    EXPECT_EQ(list.Trace, "file ");
    list.Trace.clear();
    // With a folder given, subdirectory search (on by default), the name filter and the extension
    // filter are set before the search. The extension list is trimmed and its ";" separators
    // become ",".
    m_prog->ProcessCommandLine(true, {path("dir=x"), "filter-ext= txt;csv ", "filter-name=a*"});
    EXPECT_EQ(list.Trace, "subdirs name=a* ext=txt,csv search ");
}

TEST_F(CommandLine, SaveOptionsFollowTheKeepRule)
{
    RecordingSaveSettings save;
    m_prog->BatchSaveSettings = &save;
    // Without a loaded settings file every save option is set. Folder and name that are not given
    // become "<keep>", save-format=keep lets save-ext supply the format, and unset flags become 0.
    m_prog->ProcessCommandLine(true, {"save-format=keep", "save-ext=pdf"});
    EXPECT_EQ(save.Trace, "folder=<keep> name=<keep> format=pdf date=0 open=0 del=0 sub=0 ");
    save.Trace.clear();
    // "date=keep" turns the keep-date flag on. The "save" path is trimmed and handed to
    // SetFromFileName after the options.
    m_prog->ProcessCommandLine(true, {"date=keep", "save= /out/report.pdf "});
    EXPECT_EQ(save.Trace, "folder=<keep> name=<keep> format=<keep> date=1 open=0 del=0 sub=0 "
                          "path=/out/report.pdf ");
}

TEST_F(CommandLine, ALoadedSettingsFileKeepsUngivenSaveOptions)
{
    RecordingSaveSettings save;
    m_prog->BatchSaveSettings = &save;
    writeFile(path("job.zns"), "[general]\nname=job\n");
    // After a settings file on the command line, only the options actually given are set, so the
    // trace holds just format and open.
    m_prog->ProcessCommandLine(true, {path("job.zns"), "openfile=1", "save-ext=txt"});
    EXPECT_EQ(save.Trace, "format=txt open=1 ");
}

// ---- tray icon and window placement ----

TEST_F(ProgObj, WithoutATrayCloseAndMinimiseBehaveAsUsual)
{
    // Tests that expect no tray are skipped where the desktop offers one.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    m_prog->TrayMinimizeToTrayIcon = true;
    m_prog->TrayCloseToTrayIcon = true;
    m_prog->SetCommandLine({});
    ASSERT_TRUE(m_prog->Start());
    // The icon object exists even though TrayUsable reports that the tray cannot be used.
    ASSERT_TRUE(m_prog->TrayIconCreated());
    EXPECT_FALSE(m_prog->TrayUsable());
    m_window.show();
    m_window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    // With no usable tray, minimising does not hide the window and closing is not redirected to
    // the tray.
    EXPECT_TRUE(m_window.isVisible()) << "minimised, not hidden behind a missing tray";
    EXPECT_TRUE(m_prog->MainFormCloseQuery());
    EXPECT_TRUE(m_window.close());
}

TEST_F(ProgObj, TrayStartWithoutATrayShowsTheWindow)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    m_prog->SetEnableParameterTray(true);
    m_prog->SetCommandLine({"-tray"});
    ASSERT_TRUE(m_prog->Start());
    // "-tray" with no usable tray falls back to showing the main form.
    EXPECT_TRUE(m_prog->ShowMainForm);
}

TEST_F(ProgObj, PlacementWritesMaximisedOnlyWhenAsked)
{
    m_window.setGeometry(30, 40, 320, 200);
    TConfigSaver document;
    m_prog->SaveWindowSize(document);
    // With default values omitted, the section holds top, left, width and height in that order
    // with CRLF endings and no "maximized" key. After SetSettingsSaveNoDefaultValues(false) that
    // key is written as "0".
    EXPECT_EQ(document.GetText(),
              "[windowsize]\r\ntop=40\r\nleft=30\r\nwidth=320\r\nheight=200\r\n");
    m_prog->SetSettingsSaveNoDefaultValues(false);
    TConfigSaver all;
    m_prog->SaveWindowSize(all);
    EXPECT_EQ(all.ReadString("windowsize", "maximized", "?"), "0");
}

TEST_F(ProgObj, FixedSizeWindowsStoreOnlyTheirPosition)
{
    // A fixed-size window stores no width or height, only its position, which is compared here
    // against the window's own y.
    m_window.setFixedSize(300, 200);
    TConfigSaver document;
    m_prog->SaveWindowSize(document);
    EXPECT_EQ(document.ReadString("windowsize", "width", "none"), "none");
    EXPECT_EQ(document.ReadString("windowsize", "top", "none"), std::to_string(m_window.y()));
}

TEST_F(ProgObj, StoredPlacementIsUsedOnlyOnAScreen)
{
    m_window.move(10, 10);
    TConfigSaver document;
    document.WriteString("windowsize", "top", "5000");
    document.WriteString("windowsize", "left", "20");
    document.WriteString("windowsize", "width", "333");
    document.WriteString("windowsize", "height", "222");
    // A top of 5000 puts the window off every screen, so the size is applied but the position
    // stays at (10, 10). Once top is 25, the same left and top are accepted.
    m_prog->LoadWindowSize(document);
    EXPECT_EQ(m_window.size(), QSize(333, 222)) << "sizes are read back unchanged";
    EXPECT_EQ(m_window.pos(), QPoint(10, 10)) << "an off-screen position is ignored";
    document.WriteString("windowsize", "top", "25");
    m_prog->LoadWindowSize(document);
    EXPECT_EQ(m_window.pos(), QPoint(20, 25));
    EXPECT_TRUE(m_prog->PlacementLoaded());
}

TEST_F(ProgObj, PlacementRoundTripsThroughTheStartFile)
{
    // With auto-save on exit, MainFormCloseQuery writes the placement into start.zns. A second
    // object with the same program name reads that file during Start.
    m_prog->SetSettingsAutoSaveOnExit(true);
    m_window.setGeometry(50, 60, 350, 250);
    ASSERT_TRUE(m_prog->MainFormCloseQuery());
    const std::string text = readFile(userDir(kProg) + "start.zns");
    EXPECT_NE(text.find("[windowsize]"), std::string::npos) << text;

    // A different starting size shows that the 350×250 comes from the file.
    QMainWindow second;
    second.resize(100, 100);
    TQORProgObj prog(&second);
    prog.SetProgName(kProg);
    prog.SetProgFileExtSettings("zns");
    prog.EnableAutoMaximizeIfProgIsTooBigForScreen = false;
    prog.SetCommandLine({});
    ASSERT_TRUE(prog.Start());
    EXPECT_EQ(second.size(), QSize(350, 250));
    EXPECT_EQ(second.pos(), QPoint(50, 60));
}

struct ScreenCase
{
    const char *Tag;
    QRect Window;
    std::vector<QRect> Screens;
    bool OnScreen;
};

class ScreenPlacement : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(ScreenPlacement, TitleAreaMustLieOnAScreen)
{
    const ScreenCase &row = GetParam();
    // PlacementLiesOnScreens takes the window rectangle and the list of screen rectangles. The
    // test name ties the decision to the window's title area.
    EXPECT_EQ(PlacementLiesOnScreens(row.Window, row.Screens), row.OnScreen);
}

const QRect kFullHD(0, 0, 1920, 1080);
const QRect kRightOfIt(1920, 0, 1280, 1024);

// A window left on a screen that is no longer listed counts as off-screen, and so does a title
// above the top edge. x=-750 with width 800 leaves too little on screen, while x=-200 passes.
// y=1040 on a 1080-high screen also fails, as does a zero-size rectangle.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenPlacement,
    ::testing::Values(ScreenCase{"inside", {100, 100, 800, 600}, {kFullHD}, true},
                      ScreenCase{"below", {100, 2000, 800, 600}, {kFullHD}, false},
                      ScreenCase{
                          "secondScreen", {2000, 100, 800, 600}, {kFullHD, kRightOfIt}, true},
                      ScreenCase{"removedScreen", {2000, 100, 800, 600}, {kFullHD}, false},
                      ScreenCase{"titleAbove", {100, -30, 800, 600}, {kFullHD}, false},
                      ScreenCase{"mostlyLeftOff", {-750, 100, 800, 600}, {kFullHD}, false},
                      ScreenCase{"partlyLeftOff", {-200, 100, 800, 600}, {kFullHD}, true},
                      ScreenCase{"bottomEdge", {100, 1040, 800, 600}, {kFullHD}, false},
                      ScreenCase{"empty", {100, 100, 0, 0}, {kFullHD}, false}),
    [](const ::testing::TestParamInfo<ScreenCase> &AInfo) { return AInfo.param.Tag; });

TEST_F(ProgObj, WindowsLargerThanTheScreenStartMaximised)
{
    const QSize screen = m_window.screen()->geometry().size();
    // A window 100 pixels narrower and 40 shorter than the screen still counts as too big, so
    // AutoMaximizeIfTooBig maximises it.
    m_window.resize(screen.width() - 100, screen.height() - 40);
    m_prog->AutoMaximizeIfTooBig();
    EXPECT_TRUE(m_window.windowState() & Qt::WindowMaximized);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

using X11ProgObj = ProgObj;

TEST_F(X11ProgObj, MinimisingWithoutATrayKeepsTheWindowReachable)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    m_prog->TrayMinimizeToTrayIcon = true;
    m_prog->SetCommandLine({});
    ASSERT_TRUE(m_prog->Start());
    m_window.show();
    QApplication::processEvents();
    m_window.showMinimized();
    // Several event passes let the minimise request, and the object's reaction to it, be delivered
    // before the checks.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_FALSE(m_prog->TrayIcon()->isVisible());
    // Clicking the tray icon restores the window from its minimised state.
    m_prog->TrayIconClick();
    EXPECT_FALSE(m_window.windowState() & Qt::WindowMinimized);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST_F(ProgObj, AlwaysOnTopReachesEveryOpenWindowOfTheProgram)
{
    // Connecting the info dialog and menus is what lets findChild find the object named
    // "InfoDialogObj" after Start.
    ConnectInfoDialogAndMenus(*m_prog);
    m_prog->SetCommandLine({});
    ASSERT_TRUE(m_prog->Start());
    m_window.show();
    m_prog->Settings().ShowSettingsWindow(0);
    QWidget *settings = m_prog->Settings().SettingsWindow();
    ASSERT_NE(settings, nullptr);
    auto *info = m_prog->findChild<TInfoDialogObj *>("InfoDialogObj");
    ASSERT_NE(info, nullptr);
    info->Execute(TInfoDialogObj::kFirstPage);
    // Qt hides a visible widget when its window flags change, so every window must be shown again
    // after each toggle. Both directions are checked.
    for (const bool onTop : {true, false}) {
        m_prog->Settings().SetAlwaysOnTop(onTop);
        for (QWidget *window : {static_cast<QWidget *>(&m_window), settings,
                                static_cast<QWidget *>(info->Window())}) {
            EXPECT_EQ(bool(window->windowFlags() & Qt::WindowStaysOnTopHint), onTop)
                << fromQString(window->objectName()) << " on top " << onTop;
            EXPECT_TRUE(window->isVisible()) << fromQString(window->objectName());
        }
    }
    delete info->Window();
}

// A reset acts at once, as unticking the box by hand does.
TEST_F(ProgObj, AResetTakesTheWindowOffTheTopAtOnce)
{
    m_prog->SetCommandLine({});
    ASSERT_TRUE(m_prog->Start());
    m_window.show();
    m_prog->Settings().SetAlwaysOnTop(true);
    ASSERT_TRUE(m_window.windowFlags() & Qt::WindowStaysOnTopHint);
    // ResetSettings both clears the setting and removes the flag from the window.
    m_prog->Settings().ResetSettings();
    EXPECT_FALSE(m_prog->Settings().AlwaysOnTop());
    EXPECT_FALSE(m_window.windowFlags() & Qt::WindowStaysOnTopHint);
}

// A close while lists still run puts the end off until they have run; the window brought back
// calls the end off, whichever way it comes.
struct WindowBackCase
{
    const char *Tag;
    std::function<void(TQORProgObj &)> BringBack;
};

class PendingEnd : public ProgObj, public ::testing::WithParamInterface<WindowBackCase>
{
};

TEST_P(PendingEnd, IsCalledOffWhenTheWindowComesBack)
{
    m_prog->TrayMinimizeToTrayIcon = true;
    // With QuitDeferred returning true, a close hides the window and records a pending quit
    // instead of ending.
    m_prog->QuitDeferred = [] { return true; };
    m_prog->SetCommandLine({});
    ASSERT_TRUE(m_prog->Start());
    m_window.show();
    m_window.close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_prog->QuitRequested());
    ASSERT_FALSE(m_window.isVisible());

    // Either way of bringing the window back must show it and clear the request.
    GetParam().BringBack(*m_prog);
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_FALSE(m_prog->QuitRequested());
    // Closed again, the end waits for the lists once more instead of coming at once.
    m_window.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_prog->QuitRequested());
}

// One row brings the window back through a later start's notification, the other through a tray
// icon click.
INSTANTIATE_TEST_SUITE_P(
    WindowBack, PendingEnd,
    ::testing::Values(WindowBackCase{"laterStart",
                                     [](TQORProgObj &P) { P.InstanceNotificationReceived(); }},
                      WindowBackCase{"trayIcon", [](TQORProgObj &P) { P.TrayIconClick(); }}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

TEST_F(ProgObj, ALaterStartBringsTheHiddenWindowBack)
{
    TStrArray received;
    bool batch = true;
    m_prog->OnNewInstance = [&](const TStrArray &AParams, bool ABatch) {
        received = AParams;
        batch = ABatch;
    };
    // The parameters reach OnNewInstance unchanged.
    m_prog->InstanceParamsReceived({"-batch", "x"}, true);
    EXPECT_EQ(received, (TStrArray{"-batch", "x"}));
    EXPECT_FALSE(batch) << "batch hand-overs count only with the batch processor";
    m_window.hide();
    // A notification from a later start shows the hidden window.
    m_prog->InstanceNotificationReceived();
    EXPECT_TRUE(m_window.isVisible());
}

} // namespace
} // namespace zarnic
