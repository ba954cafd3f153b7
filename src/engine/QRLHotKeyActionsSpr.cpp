/*
 * Fills the engine's text record Texts from the shared GlobalTexts table for the current language.
 * Two tables pair a string member of THotKeyActionsObjSprRec with an entry number. SetLanguage
 * walks the library table and fillProgramTexts walks the program table, each assigning every field
 * in one loop through the member pointer. fillProgramTexts then builds three more texts by joining
 * two entries each. Adding a text means adding one row; the loops need no change.
 */
#include "engine/QRLHotKeyActionsSpr.h"

#include "lang/SprResGlobal.h"

#include <array>

namespace zarnic::QRLHotKeyActionsSpr {

using QRLHotKeyActions::THotKeyActionsObjSprRec;

namespace {

// One row ties a string member of the record to the GlobalTexts entry that supplies it.
struct TextRow
{
    // Pointer to member, applied as Texts.*Field, so one row serves whichever instance the loop is
    // filling.
    std::string THotKeyActionsObjSprRec::*Field;
    // Entry number handed to GlobalText.
    int32_t Number;
};

using R = THotKeyActionsObjSprRec;

// The size in the template argument must equal the rows listed. Any surplus element would be
// value-initialized with a null Field, and the loop would then dereference it.
const std::array<TextRow, 19> kLibraryTexts = {{
    {&R::StrNoWriteAccess, 177},
    {&R::StrSavingFailed, 161},
    {&R::StrError, 8},
    {&R::StrConfirmation, 2},
    {&R::StrFileNotFound, 164},
    {&R::StrDirectoryNotFound, 186},
    {&R::StrOK, 197},
    {&R::StrCancel, 205},
    {&R::StrBack, 524},
    {&R::StrTargetFolder, 283},
    {&R::StrFileNotCreated, 175},
    {&R::StrDirectoryNotCreated, 176},
    {&R::StrFileExists, 169},
    {&R::StrFolderExists, 172},
    {&R::StrFileNotDeleted, 180},
    {&R::StrDirectoryNotDeleted, 183},
    {&R::StrFilesNotDeleted, 181},
    {&R::StrFileNotCopied, 178},
    {&R::StrFilesNotCopied, 179},
}};

// Same rule as the library table: 89 must match the rows given, or trailing rows get a null Field.
const std::array<TextRow, 89> kProgramTexts = {{
    {&R::StrPlaceholderEmpty, 1089},
    {&R::StrParameterErroneous, 1090},
    {&R::StrNoExplorerWindow, 1083},
    {&R::StrHotKeyNotRegistered, 1004},
    {&R::StrHotKeyInUse, 1005},
    {&R::StrFailedToRename, 1094},
    {&R::StrFailedToCopy, 1095},
    {&R::StrFailedToMove, 1096},
    {&R::StrFailedToDelete, 1097},
    {&R::StrErrorReport, 1022},
    {&R::StrURLsMustStartWithHttp, 1093},
    {&R::StrSourceNotOpened, 1091},
    {&R::StrOpenFileOrDir, 1099},
    {&R::StrCopyFileOrDir, 1102},
    {&R::StrRenameFileOrDir, 1153},
    {&R::StrOpenDirContent, 1117},
    {&R::StrCopyDirContent, 1120},
    {&R::StrMoveDirContent, 1123},
    {&R::StrDeleteDirContent, 1126},
    {&R::StrOpenURL, 1129},
    {&R::StrDownloadURL, 1132},
    {&R::StrCreateDir, 1137},
    {&R::StrCreateTextFile, 1160},
    {&R::StrMoveFileOrDir, 1106},
    {&R::StrDeleteFileOrDir, 1110},
    {&R::StrPrintFileOrDirContent, 1113},
    {&R::StrClipboardCopyFileOrDir, 1141},
    {&R::StrClipboardMoveFileOrDir, 1143},
    {&R::StrClipboardText, 1145},
    {&R::StrClipboardCopyDirContent, 1149},
    {&R::StrClipboardMoveDirContent, 1151},
    {&R::StrClipboardPaste, 1147},
    {&R::StrRunProgram, 1163},
    {&R::StrInsertText, 1158},
    {&R::StrSimulateKeyboard, 1169},
    {&R::StrSimulateMouse, 1173},
    {&R::StrWait, 1177},
    {&R::StrOutsideEditsKept, 1202},
    {&R::StrSharedCombination, 1212},
    {&R::StrMoreNotListed, 1229},
    {&R::StrMoreHotKeysNotListed, 1240},
    {&R::StrNotWrittenInto, 1207},
    {&R::StrReasonByteOrderMark, 1208},
    {&R::StrReasonNulBytes, 1209},
    {&R::StrReasonNoSection, 1210},
    {&R::StrChangesDropped, 1211},
    {&R::StrNotAHeader, 1214},
    {&R::StrChangesHeld, 1215},
    {&R::StrChangesHeldWhileRunning, 1230},
    {&R::StrKeptChangesWait, 1231},
    {&R::StrReasonCombinationTaken, 1232},
    {&R::StrReasonKeptUnreadable, 1233},
    {&R::StrSaveWaits, 1216},
    {&R::StrReasonBeingWritten, 1217},
    {&R::StrReasonEmpty, 1218},
    {&R::StrReasonMissing, 1219},
    {&R::StrReasonFolderMissing, 1220},
    {&R::StrReasonOpenBy, 1224},
    {&R::StrReasonFileNotWritable, 1225},
    {&R::StrSavedOwnNameOnly, 1226},
    {&R::StrOtherNamesCut, 1227},
    {&R::StrFileCut, 1228},
    {&R::StrReasonNotAFile, 1234},
    {&R::StrReasonTooLarge, 1235},
    {&R::StrReasonNotWhole, 1236},
    {&R::StrKeptAside, 1237},
    {&R::StrReasonNotInStorage, 1238},
    {&R::StrHoldersElsewhere, 1239},
    {&R::StrHoldersUnreachable, 1241},
    {&R::StrKeptChangeLost, 1242},
    {&R::StrLetGoQuestion, 1243},
    {&R::StrLetGo, 1244},
    {&R::StrKeepIt, 1245},
    {&R::StrReasonHotKeyElsewhere, 1246},
    {&R::StrKeptChangeAsks, 1247},
    {&R::StrKeptPassedOver, 1248},
    {&R::StrKeptSetAside, 1249},
    {&R::StrKeptChangedTo, 1250},
    {&R::StrKeptDeletedIt, 1251},
    {&R::StrKeptIntoNewFile, 1252},
    {&R::StrLetGoAllQuestion, 1253},
    {&R::StrLetAllGo, 1254},
    {&R::StrOneByOne, 1255},
    {&R::StrKeepAll, 1256},
    {&R::StrLetGoFailed, 1257},
    {&R::StrReasonNotRemoved, 1258},
    {&R::StrSavedChangesLost, 1221},
    {&R::StrQuitLosesChanges, 1222},
    {&R::StrQuitAnyway, 1223},
}};

// An entry the table does not reach reads as empty rather than past its end.
std::string joined(int32_t first, const char *separator, int32_t second)
{
    // Concatenates the two entries around the separator. For example, joined(987, "\r\n\r\n", 988)
    // gives entry 987, an empty line, then entry 988.
    return GlobalText(first) + separator + GlobalText(second);
}

} // namespace

void THotKeyActionsObjSpr::SetLanguage(int32_t LanguageNumber)
{
    // The number is stored before the empty check, so it is kept even while no texts are loaded.
    Texts.Language = LanguageNumber;
    // With no texts loaded, every field keeps its previous value rather than being overwritten.
    if (GlobalTexts.empty())
        return;
    for (const TextRow &row : kLibraryTexts)
        Texts.*(row.Field) = GlobalText(row.Number);
}

void THotKeyActionsObjSpr::fillProgramTexts()
{
    // Each row overwrites its field, so a second call after a language change replaces all of
    // these texts.
    for (const TextRow &row : kProgramTexts)
        Texts.*(row.Field) = GlobalText(row.Number);
    // These three texts have no single entry; each is composed of two. The "\r\n\r\n" separator
    // sets the two parts apart as paragraphs.
    Texts.StrNoActionList = joined(987, "\r\n\r\n", 988);
    Texts.StrNoActions = joined(989, "\r\n\r\n", 990);
    // Here the two entries form one line, joined by a single space.
    Texts.StrFailedToPrint = joined(1098, " ", 1092);
}

} // namespace zarnic::QRLHotKeyActionsSpr
