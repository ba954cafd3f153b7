/*
 * Defines the program's settings schema and the code that reads it back. Four register functions
 * add the items tab by tab to whatever component is passed, and each item takes the next id in
 * turn, so the enum's values hold only while the calls and items keep their order. ApplySettings
 * then reads the stored values by those ids, clamps or checks them and copies them onto the HotKey
 * engine. The other helpers derive the storage folders and the Action column texts from the same
 * ids, so registration must come before any of these reads.
 */
#pragma once

#include "base/QRLBasic.h"
#include "engine/QRLHotKeyActions.h"

#include <cstdint>
#include <string>

#include <QVariant>

// The functions take the program component (TQORProgObj) as a template argument, so that the
// schema can be registered with anything that offers its settings operations.
namespace zarnic {

// The program's own settings: four pages registered with the program component, read back by
// id and copied onto the HotKey engine.
namespace ProgramSettings {

// Ids of the items that code reads; every registered item's id is its place in the order.
enum TProgramSettingID : int32_t {
    // The values follow from the registration order, and tabs take no id. In the general tab the
    // first label gets 0, this radio group 1, its two items 2 and 3, the next label 4 and the
    // first check box 5, which is why sidActionsAsDescription is 5. Adding or moving an item in a
    // register function shifts every later id here.
    sidHotKeyOrder = 1,
    sidActionsAsDescription = 5,
    sidAbortAfterError = 6,
    sidForceDirs = 7,
    sidErrorRegistration = 9,
    sidErrorParameters = 10,
    sidErrorPlaceholders = 11,
    sidErrorNotFound = 12,
    sidErrorFileOperations = 13,
    sidErrorDetailedReport = 14,
    sidTrayAfterClosing = 16,
    sidWindowPosition = 18,
    sidWindowWidth = 22,
    sidWindowHeight = 23,
    sidWindowItemHeight = 24,
    sidWindowAutoWidth = 25,
    sidWindowAutoHeight = 26,
    sidTargetDirOnlyIfRequired = 28,
    sidWindowCenterText = 29,
    sidLoadAppDir = 33,
    sidLoadOtherDirs = 34,
    sidOtherDirs = 35,
    sidStorageType = 38,
    sidShowStorageLocation = 42,
    sidBackupBeforeSaving = 43,
    sidBackupDir = 44,
    sidSyntaxCheckAtStartup = 47,
    sidPathCheckAtStartup = 48,
    sidPrinterCheckAtStartup = 49,
    sidReplacementsAtStartup = 51,
    sidEditReplacements = 52,
    // One past the button registered last with id 52, so it equals the number of registered items.
    sidItemCount = 53,
};

// Chooser sizes in pixels as read from the settings, kept within what a screen can show; a
// text that was no number (read as 0) gives the default.
int32_t SaneWindowWidth(int32_t Value);
int32_t SaneWindowHeight(int32_t Value);
int32_t SaneItemHeight(int32_t Value);
// The "|"-separated folders of the "otherdirs" text, trimmed, empty parts left out.
void AppendOtherFolders(const std::string &Text, TStrArray &Folders);

namespace detail {

// Passed for items whose id no code reads. Such items still take the next id in turn, which is
// what leaves the gaps in the enum.
constexpr int32_t kNextFreeID = -1;

// Program text n as the component's program-text operations take it.
inline QVariant progText(int32_t number)
{
    // Worked: progText(1000) gives 25 and progText(976) gives 1. The offset 975 is the same value
    // as kFirstProgramText in ProgramTexts.h.
    return QVariant(number - 975);
}

inline QRLHotKeyActions::THotKeyStorageType storageType(int32_t value)
{
    using namespace QRLHotKeyActions;
    // Any value from hstOneFile to hstFilePerName is taken as that storage type, and anything else
    // falls back to hstOneFile.
    return value >= hstOneFile && value <= hstFilePerName ? static_cast<THotKeyStorageType>(value)
                                                          : hstOneFile;
}

template <typename Prog>
void registerGeneral(Prog &p)
{
    const int32_t tab = p.SettingsAddTab(15, "general");
    p.SettingsAddLabelProgText(tab, progText(976), true, false, 0, 0, kNextFreeID);
    // The default 1 selects the item registered below with value 1, "name". ApplySettings reads
    // the group with the same fallback 1.
    p.SettingsAddRadioGroup(tab, "hotkeyorder", 1, sidHotKeyOrder);
    p.SettingsAddRadioItemProgText(tab, sidHotKeyOrder, 1, "name", progText(1000), false, 0, 0,
                                   kNextFreeID);
    p.SettingsAddRadioItemProgText(tab, sidHotKeyOrder, 2, "keycombination", progText(1001), false,
                                   0, 0, kNextFreeID);
    // Items added by a number rather than a program text take the next id like the rest; this
    // label is id 4.
    p.SettingsAddLabel(tab, 727, true, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1023), false, "actions_as_description", true,
                                  sidActionsAsDescription);
    p.SettingsAddCheckBoxProgText(tab, progText(1024), false, "abort_actionlist_aftererror", true,
                                  sidAbortAfterError);
    p.SettingsAddCheckBoxProgText(tab, progText(1025), false, "forcedirs_ifrequired", true,
                                  sidForceDirs);
    p.SettingsAddLabelProgText(tab, progText(1006), true, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1017), false, "errormsg_hotkeyregistrationfailed",
                                  true, sidErrorRegistration);
    p.SettingsAddCheckBoxProgText(tab, progText(1019), false, "errormsg_erroneousparameters", true,
                                  sidErrorParameters);
    p.SettingsAddCheckBoxProgText(tab, progText(1018), false, "errormsg_emtpyplaceholders", true,
                                  sidErrorPlaceholders);
    p.SettingsAddCheckBoxProgText(tab, progText(1016), false, "errormsg_fileorfoldernotfound", true,
                                  sidErrorNotFound);
    p.SettingsAddCheckBoxProgText(tab, progText(1020), false, "errormsg_fileoperations", true,
                                  sidErrorFileOperations);
    p.SettingsAddCheckBoxProgText(tab, progText(1021), false, "errormsg_detailedreport", true,
                                  sidErrorDetailedReport);
    p.SettingsAddLabel(tab, 27, true, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1007), false, "showintrayafterclosing", false,
                                  sidTrayAfterClosing);
}

template <typename Prog>
void registerHotKeyWindow(Prog &p)
{
    const int32_t tab = p.SettingsAddTabProgText(progText(1008), "hotkeywindow");
    p.SettingsAddLabel(tab, 644, true, false, 0, 0, kNextFreeID);
    // The default 2 is the "mouse" item, and ApplySettings also falls back to 2, so the two must
    // change together.
    p.SettingsAddRadioGroup(tab, "hotkeywindow_position", 2, sidWindowPosition);
    p.SettingsAddRadioItemProgText(tab, sidWindowPosition, 1, "screencenter", progText(1011), false,
                                   0, 0, kNextFreeID);
    p.SettingsAddRadioItemProgText(tab, sidWindowPosition, 2, "mouse", progText(1012), false, 0, 0,
                                   kNextFreeID);
    p.SettingsAddLabel(tab, 254, true, false, 0, 0, kNextFreeID);
    // The default texts "320", "460" and "30" match the fallbacks of SaneWindowWidth,
    // SaneWindowHeight and SaneItemHeight and of the reads in ApplySettings. An untouched field
    // and one read as 0 therefore give the same size.
    p.SettingsAddEdit(tab, 664, false, "hotkeywindow_size_width", "320", sidWindowWidth);
    p.SettingsAddEdit(tab, 665, false, "hotkeywindow_size_height", "460", sidWindowHeight);
    p.SettingsAddEdit(tab, 652, false, "hotkeywindow_item_height", "30", sidWindowItemHeight);
    p.SettingsAddCheckBoxProgText(tab, progText(1009), false, "hotkeywindow_auto_width", true,
                                  sidWindowAutoWidth);
    p.SettingsAddCheckBoxProgText(tab, progText(1010), false, "hotkeywindow_auto_height", true,
                                  sidWindowAutoHeight);
    p.SettingsAddLabel(tab, 27, true, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1036), false,
                                  "hotkeywindow_targetdir_onlyifrequired", true,
                                  sidTargetDirOnlyIfRequired);
    p.SettingsAddCheckBoxProgText(tab, progText(1037), false, "hotkeywindow_centertext", false,
                                  sidWindowCenterText);
}

template <typename Prog>
void registerHotKeyStorage(Prog &p)
{
    const int32_t tab = p.SettingsAddTabProgText(progText(1026), "hotkeystorage");
    p.SettingsAddLabelProgText(tab, progText(1027), true, false, 0, 0, kNextFreeID);
    p.SettingsAddLabelProgText(tab, progText(1030), false, false, 0, 0, kNextFreeID);
    p.SettingsAddLabelProgText(tab, progText(1031), false, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBox(tab, 835, false, "load_appdir", true, sidLoadAppDir);
    p.SettingsAddCheckBoxProgText(tab, progText(1028), false, "load_otherdirs", false,
                                  sidLoadOtherDirs);
    // Holds the "|"-separated folder text that AppendOtherFolders splits. StorageLocations reads
    // it only while load_otherdirs is on.
    p.SettingsAddEditNoLabel(tab, "otherdirs", "", sidOtherDirs);
    p.SettingsAddLabelProgText(tab, progText(1029), false, false, 0, 0, kNextFreeID);
    p.SettingsAddLabel(tab, 27, true, false, 0, 0, kNextFreeID);
    using namespace QRLHotKeyActions;
    // The group's values are the THotKeyStorageType members themselves, so detail::storageType can
    // cast the stored int straight back. The default is hstOneFile.
    p.SettingsAddRadioGroup(tab, "hotkeystorage_type", hstOneFile, sidStorageType);
    p.SettingsAddRadioItemProgText(tab, sidStorageType, hstOneFile, "onefile", progText(1032),
                                   false, 0, 0, kNextFreeID);
    p.SettingsAddRadioItemProgText(tab, sidStorageType, hstFilePerKeyCombination,
                                   "singlefile_keycombination", progText(1033), false, 0, 0,
                                   kNextFreeID);
    p.SettingsAddRadioItemProgText(tab, sidStorageType, hstFilePerName, "singlefile_hotkeyname",
                                   progText(1034), false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1035), false, "show_hotkeystoragelocation", false,
                                  sidShowStorageLocation);
    p.SettingsAddCheckBoxProgText(tab, progText(1038), false, "backup_hotkeyfile_beforesaving",
                                  false, sidBackupBeforeSaving);
    // Holds the backup folder, which ApplySettings copies to BackupHotKeyFileBeforeSavingDir with
    // an empty default.
    p.SettingsAddEditNoLabel(tab, "backup_hotkeyfile_beforesaving_dir", "", sidBackupDir);
    p.SettingsAddLabelProgText(tab, progText(1039), false, false, 0, 0, kNextFreeID);
}

template <typename Prog>
void registerCheckFunction(Prog &p)
{
    const int32_t tab = p.SettingsAddTabProgText(progText(1040), "checkfunction");
    p.SettingsAddLabelProgText(tab, progText(1041), true, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1042), false, "syntaxcheck_at_startup", false,
                                  sidSyntaxCheckAtStartup);
    p.SettingsAddCheckBoxProgText(tab, progText(1043), false, "pathcheck_at_startup", false,
                                  sidPathCheckAtStartup);
    p.SettingsAddCheckBoxProgText(tab, progText(1044), false, "printercheck_at_startup", false,
                                  sidPrinterCheckAtStartup);
    p.SettingsAddLabelProgText(tab, progText(1191), true, false, 0, 0, kNextFreeID);
    p.SettingsAddCheckBoxProgText(tab, progText(1192), false, "replacements_at_startup", false,
                                  sidReplacementsAtStartup);
    // This button is the last item, id 52, which makes sidItemCount 53.
    p.SettingsAddButtonProgText(tab, progText(1193), sidEditReplacements, false, 0);
}

} // namespace detail

// Registers the 53 items (ids 0 to 52) in their order. Call once, before the first load; the
// registry throws when an id is taken already.
template <typename Prog>
void RegisterSettings(Prog &P)
{
    // The call order fixes the ids: general takes 0 to 16, the HotKey window 17 to 29, storage 30
    // to 45 and the check tab 46 to 52. Reordering these calls renumbers every item after the
    // first one moved.
    detail::registerGeneral(P);
    detail::registerHotKeyWindow(P);
    detail::registerHotKeyStorage(P);
    detail::registerCheckFunction(P);
}

// The settings as they stand, onto the engine and the component (the tray choice). The one
// path for a load and for every change in the settings window, which updates the stored value
// before it reports the change, so a change ends exactly as a start with that value would.
template <typename Prog>
void ApplySettings(Prog &P, QRLHotKeyActions::THotKeyActionsObj &Engine)
{
    // All reads go through a const view of P; the only write to the component is the tray choice
    // at the end.
    const Prog &p = P;
    // Sizes pass through the Sane functions, so a stored 0 gives the default and 9000 gives 4000.
    Engine.ActionListWindowWidth = SaneWindowWidth(p.SettingsGetInt(sidWindowWidth, 320));
    Engine.ActionListWindowHeight = SaneWindowHeight(p.SettingsGetInt(sidWindowHeight, 460));
    Engine.ActionListWindowItemHeight = SaneItemHeight(p.SettingsGetInt(sidWindowItemHeight, 30));
    Engine.ActionListWindowAutoWidth = p.SettingsGetBool(sidWindowAutoWidth, true);
    Engine.ActionListWindowAutoHeight = p.SettingsGetBool(sidWindowAutoHeight, true);
    Engine.ActionListWindowCenterText = p.SettingsGetBool(sidWindowCenterText, false);
    // Each fallback here repeats the default registered for the same check box, so a changed
    // default must change in both places.
    Engine.AbortActionListAfterFirstError = p.SettingsGetBool(sidAbortAfterError, true);
    Engine.ShowErrorMessageFileFolderNotFound = p.SettingsGetBool(sidErrorNotFound, true);
    Engine.ShowErrorMessageHotKeyRegistrationFailed = p.SettingsGetBool(sidErrorRegistration, true);
    Engine.ShowErrorMessageErroneousParameter = p.SettingsGetBool(sidErrorParameters, true);
    Engine.ShowErrorMessageEmptyPlaceholders = p.SettingsGetBool(sidErrorPlaceholders, true);
    Engine.ShowErrorMessageFileOperations = p.SettingsGetBool(sidErrorFileOperations, true);
    Engine.ShowErrorMessageDetailedReport = p.SettingsGetBool(sidErrorDetailedReport, true);
    Engine.ShowTargetDirOnlyIfRequired = p.SettingsGetBool(sidTargetDirOnlyIfRequired, true);
    Engine.ForceDirsIfRequired = p.SettingsGetBool(sidForceDirs, true);
    Engine.ActionListWindowPosition = p.SettingsGetInt(sidWindowPosition, 2);
    // The order setting is the radio value, 1 or 2 as registered, narrowed to int8_t for the
    // engine.
    Engine.SetHotKeyOrder(static_cast<int8_t>(p.SettingsGetInt(sidHotKeyOrder, 1)));
    Engine.HotKeyStorageType =
        detail::storageType(p.SettingsGetInt(sidStorageType, QRLHotKeyActions::hstOneFile));
    Engine.BackupHotKeyFileBeforeSaving = p.SettingsGetBool(sidBackupBeforeSaving, false);
    Engine.BackupHotKeyFileBeforeSavingDir = p.SettingsGetString(sidBackupDir, "");
    P.TrayCloseToTrayIcon = p.SettingsGetBool(sidTrayAfterClosing, false);
}

// The folders the settings name for HotKey files: the program folder (33) and the other
// folders (34, 35).
template <typename Prog>
TStrArray StorageLocations(const Prog &P, const std::string &ProgramFolder)
{
    TStrArray folders;
    // Worked: with load_appdir on, load_otherdirs on and otherdirs " /a | | /b ", the result is
    // ProgramFolder, "/a", "/b". With both switches off the result is empty.
    if (P.SettingsGetBool(sidLoadAppDir, true))
        folders.push_back(ProgramFolder);
    if (P.SettingsGetBool(sidLoadOtherDirs, false))
        AppendOtherFolders(P.SettingsGetString(sidOtherDirs, ""), folders);
    return folders;
}

// Hands them to the engine; with none the engine keeps its locations.
template <typename Prog>
void ApplyStorageLocationSettings(const Prog &P, QRLHotKeyActions::THotKeyActionsObj &Engine,
                                  const std::string &ProgramFolder)
{
    const TStrArray folders = StorageLocations(P, ProgramFolder);
    // An empty list leaves the engine's current locations in place; it does not clear them.
    if (!folders.empty())
        Engine.SetHotKeyStorageLocations(folders);
}

// Texts of the Action column by type id 0 to 22: descriptions or stored names (setting 5).
template <typename Prog>
TStrArray ActionDisplayNames(const Prog &P, const QRLHotKeyActions::THotKeyActionsObj &Engine)
{
    // Index 0 and any id outside 1 to 22 stay empty, and entries the engine gives with such ids
    // are skipped.
    TStrArray names(23);
    const bool descriptions = P.SettingsGetBool(sidActionsAsDescription, true);
    for (const auto &entry : Engine.GetActionDescriptions())
        if (entry.ID >= 1 && entry.ID <= 22)
            names[entry.ID] = descriptions ? entry.Description : entry.Name;
    return names;
}

} // namespace ProgramSettings
} // namespace zarnic
