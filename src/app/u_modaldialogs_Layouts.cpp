/*
 * Lays out the action editor for one action type and fills it from the action's stored parameter.
 * SplitActionParam turns the stored string into editor values. The per-type item tables (itemsOf)
 * say which headings, choice buttons, fields and button rows appear, and in what order.
 * LayoutForActionType first hides and clears every type control, then walks the table through a
 * Stacking that collects the shown controls and the tab chain. It then appends the options and the
 * note, restacks the client panel and chains the tab order from cb_action to bt_cancel. The note
 * comes from flagsOf and ActionEditorNote, and withSiteLinks turns the site's addresses in it into
 * links.
 */
#include "app/u_modaldialogs.h"

#include "app/u_modaldialogs_Internal.h"
#include "controls/ComboBoxSpr.h"
#include "controls/HTMLPanel.h"
#include "controls/MultiLineButtons.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "engine/QRLHotKeyActions.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zarnic {

using enum QRLHotKeyActions::THotKeyActionType;

namespace {

// Three characters long, which is why every split skips at + 3 to reach the second part.
const char *const kSeparator = " > ";
// Every split starts with this printer; only atPrint replaces it with the stored part after the
// separator.
const char *const kDefaultPrinter = "%DEFAULT_PRINTER%";
// The program's site, where every help page of the notes lies.
const char *const kHelpSite = "www.morvane.example";
// ActionEditorNote uses this when Language is 1, and kHelpSite otherwise.
const char *const kGermanHelpSite = "www.morvane.example/de";

// The panel links by itself only addresses of a short top-level domain and one path part:
// the site's addresses in the note are marked as links here. A sentence's full stop after an
// address stays outside it.
std::string withSiteLinks(const std::string &text)
{
    const std::string site = kHelpSite;
    std::string result;
    size_t from = 0;
    // The next search starts at at + 1, so each occurrence is visited once, including ones inside
    // an address already linked.
    for (size_t at = text.find(site); at != std::string::npos; at = text.find(site, at + 1)) {
        // Skips an occurrence that lies inside the previous address (at < from) or is glued to a
        // preceding character other than a space or a line break; one at the very start of the
        // text counts.
        if (at < from || (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n'))
            continue;
        size_t end = at;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     std::strchr("./_-", text[end]) != nullptr))
            ++end;
        // Trailing dots are given back, so in "see <site>/page." the link ends at "page" and the
        // full stop stays plain text.
        while (end > at && text[end - 1] == '.')
            --end;
        const std::string address = text.substr(at, end - at);
        // Copies the plain text since the last address, then the address in the panel's link form,
        // <a=address>address</a>.
        result += text.substr(from, at - from) + "<a=" + address + ">" + address + "</a>";
        from = end;
    }
    // With no qualifying occurrence, from stays 0 and the whole text comes back unchanged.
    return result + text.substr(from);
}

// ---- Splitting a stored parameter ----

// The choice the part names exactly, else the other choice.
int32_t recognised(const std::string &part, std::initializer_list<int32_t> offered)
{
    // Only an exact, whole-string match counts. A part with extra spaces or a second entry falls
    // through to the other choice.
    for (int32_t choice : offered)
        if (part == dialogs::choicePlaceholder(choice))
            return choice;
    // Anything not offered is read as a literal path or list, which callers then store in Files,
    // Param1 or Param2.
    return chOtherFileOrDir;
}

std::string listLines(const std::string &part)
{
    // Stored lists separate entries with "|". The files box shows one entry per line, so
    // "a.txt|b.txt" becomes two lines.
    return ReplaceAll(part, "|", "\r\n");
}

bool splitAtSeparator(const std::string &param, std::string &a, std::string &b)
{
    // Only the first " > " splits. With none, or an empty param, a and b are left as the caller
    // had them.
    const size_t at = param.empty() ? std::string::npos : param.find(kSeparator);
    if (at == std::string::npos)
        return false;
    a = TrimControlAndSpace(std::string_view(param).substr(0, at));
    b = TrimControlAndSpace(std::string_view(param).substr(at + 3));
    return true;
}

void splitSingle(const std::string &param, int32_t emptyChoice,
                 std::initializer_list<int32_t> offered, TActionEditorValues &values)
{
    // An empty parameter means the type's default choice, and Files stays empty.
    if (param.empty()) {
        values.Choice = emptyChoice;
        return;
    }
    values.Choice = recognised(param, offered);
    // Only a literal value fills Files; a recognised placeholder leaves the list box empty.
    if (values.Choice == chOtherFileOrDir)
        values.Files = listLines(param);
}

void splitTextFile(const std::string &param, TActionEditorValues &values)
{
    // Defaults used when the parameter lacks two separators: "text.txt" in the target folder, with
    // the clipboard as content.
    values.Param2 = "text.txt";
    values.Choice = chTargetDir;
    values.ClipboardText = true;
    const size_t first = param.empty() ? std::string::npos : param.find(kSeparator);
    const size_t second =
        first == std::string::npos ? std::string::npos : param.find(kSeparator, first + 1);
    // Expects "folder > file name > content". With fewer than two separators, the defaults above
    // stand.
    if (second == std::string::npos)
        return;
    const std::string a = TrimControlAndSpace(std::string_view(param).substr(0, first));
    values.Param2 =
        TrimControlAndSpace(std::string_view(param).substr(first + 3, second - first - 3));
    // The content is taken untrimmed, so its leading and trailing spaces survive.
    const std::string c = param.substr(second + 3);
    values.Choice = recognised(a, {chTargetDir, chLastDir, chDirOfLastFile});
    // A literal folder goes to Param1. For example, "D:\Data > a.txt > hi" gives Param1 "D:\Data",
    // Param2 "a.txt", Memo "hi" and ThisText.
    if (values.Choice == chOtherFileOrDir)
        values.Param1 = a;
    // Only the exact %CLIPBOARDTEXT% marker selects the clipboard; any other content, even empty,
    // is taken as this text.
    values.ClipboardText = c == "%CLIPBOARDTEXT%";
    values.ThisText = !values.ClipboardText;
    if (values.ThisText)
        values.Memo = c;
}

// ---- Table of the controls per type ----

enum Control : int32_t {
    // The nine choices keep their numbers.
    cHead1 = chCount,
    cHead2,
    cHead3,
    cDesc1,
    cDesc2,
    cParam1,
    cParam2,
    cFiles,
    cMemo,
    cRow1,
    cRow2,
    cPrinterHead,
    cPrinter,
    cTexts,
};

// Each value is one bit, and its bit position is the index into showButtonRow's button array:
// file, folder, add files, add folders, search.
enum Buttons : int32_t {
    bFile = 1,
    bDir = 2,
    bAddFiles = 4,
    bAddFolders = 8,
    bSearch = 16,
};

// One row of a type's layout. The table's order is the order of the controls on the form and in
// the tab chain.
struct Item
{
    // Either a choice number, below chCount, or a Control value.
    int32_t control;
    int32_t text = 0; // caption text number, 0 for none
    // When set, ":" is appended to the caption.
    bool colon = false;
    // A Buttons mask; only read for cRow1 and cRow2 items.
    int32_t buttons = 0;
    // Stored as the "Tag" property of each button the row shows.
    int32_t field = 0;
};
using Items = std::vector<Item>;

// Used by both open and delete.
Items fileChoices(int32_t head)
{
    return {{cHead1, head},
            {chLastFile, 1046},
            {chLastDir, 1047},
            {chForeLastFile, 1048},
            {chForeLastDir, 1049},
            {chDirOfLastFile, 1052},
            {chTargetDirFiles, 1050},
            {chTargetDirDirs, 1051},
            {chOtherFileOrDir, 1054, true},
            {cFiles},
            {cRow1, 0, false, bAddFiles | bAddFolders | bSearch, fdFiles}};
}

// The source list with its button row, then the target-folder choices with Param2 and a folder
// button. listButtons lets the folder-content types offer only add-folders.
Items copyTo(int32_t head1, int32_t desc1, int32_t head2, int32_t listButtons)
{
    return {{cHead1, head1},
            {cDesc1, desc1},
            {cFiles},
            {cRow1, 0, false, listButtons, fdFiles},
            {cHead2, head2},
            {chTargetDir, 1067},
            {chLastDir, 1065},
            {chForeLastDir, 1066},
            {chDirOfLastFile, 1068},
            {chOtherFileOrDir, 1069, true},
            {cParam2},
            {cRow2, 0, false, bDir, fdParam2}};
}

Items folderContent(int32_t head, int32_t desc)
{
    return {{cHead1, head},
            {cDesc1, desc},
            {chLastDir, 1047},
            {chForeLastDir, 1049},
            {chDirOfLastFile, 1052},
            {chOtherFileOrDir, 1056, true},
            {cFiles},
            {cRow1, 0, false, bAddFolders, fdFiles}};
}

// The file choices without the two fore-last entries.
Items clipboardFiles(int32_t head)
{
    return {{cHead1, head},
            {chLastFile, 1046},
            {chLastDir, 1047},
            {chDirOfLastFile, 1052},
            {chTargetDirFiles, 1050},
            {chTargetDirDirs, 1051},
            {chOtherFileOrDir, 1054, true},
            {cFiles},
            {cRow1, 0, false, bAddFiles | bAddFolders | bSearch, fdFiles}};
}

Items clipboardFolderContent(int32_t head, int32_t desc)
{
    return {{cHead1, head},
            {cDesc1, desc},
            {chLastDir, 1047},
            {chDirOfLastFile, 1052},
            {chOtherFileOrDir, 1056, true},
            {cFiles},
            {cRow1, 0, false, bAddFolders, fdFiles}};
}

Items itemsOf(int32_t type)
{
    // Types with no entry, and atClipboardPaste, get no type controls. Paste still gets its note
    // through its link flag.
    switch (type) {
    case atOpenFileOrDir:
        return fileChoices(1100);
    case atCopyFileOrDir:
        return copyTo(1103, 1086, 1104, bAddFiles | bAddFolders | bSearch);
    case atMoveFileOrDir:
        return copyTo(1107, 1086, 1108, bAddFiles | bAddFolders | bSearch);
    case atRenameFileOrDir:
        return {{cHead1, 1155},
                {chLastFile, 1046},
                {chLastDir, 1047},
                {chDirOfLastFile, 1052},
                {chOtherFileOrDir, 1053, true},
                {cParam1},
                {cRow1, 0, false, bFile | bDir, fdParam1},
                {cHead2, 1156},
                {cDesc1, 1157},
                {cParam2}};
    case atDeleteFileOrDir:
        return fileChoices(1111);
    case atPrint:
        return {{cHead1, 1114},
                {chLastFile, 1046},
                {chForeLastFile, 1048},
                {chLastDir, 1057},
                {chForeLastDir, 1058},
                {chDirOfLastFile, 1059},
                {chTargetDirFiles, 1050},
                {chOtherFileOrDir, 1055, true},
                {cFiles},
                {cRow1, 0, false, bAddFiles | bAddFolders | bSearch, fdFiles},
                {cPrinterHead},
                {cPrinter}};
    case atOpenDirContent:
        return folderContent(1100, 1119);
    case atCopyDirContent:
        return copyTo(1103, 1122, 1104, bAddFolders);
    case atMoveDirContent:
        return copyTo(1107, 1125, 1108, bAddFolders);
    case atDeleteDirContent:
        return folderContent(1111, 1128);
    case atCreateDir:
        return {{cHead1, 1138},
                {chTargetDir, 1062},
                {chLastDir, 1060},
                {chForeLastDir, 1061},
                {chDirOfLastFile, 1063},
                {chOtherFileOrDir, 1064, true},
                {cParam1},
                {cRow1, 0, false, bDir, fdParam1},
                {cHead2, 249},
                {cDesc1, 1140},
                {cParam2}};
    case atCreateTextFile:
        return {{cHead1, 213},
                {chTargetDir, 1062},
                {chLastDir, 1060},
                {chDirOfLastFile, 1063},
                {chOtherFileOrDir, 1064, true},
                {cParam1},
                {cRow1, 0, false, bDir, fdParam1},
                {cHead2, 305},
                {cDesc1, 1162},
                {cParam2},
                {cHead3, 329},
                {cTexts},
                {cMemo}};
    case atClipboardCopyFileOrDir:
        return clipboardFiles(1103);
    case atClipboardMoveFileOrDir:
        return clipboardFiles(1107);
    case atClipboardCopyDirContent:
        return clipboardFolderContent(1103, 1122);
    case atClipboardMoveDirContent:
        return clipboardFolderContent(1107, 1125);
    case atClipboardText:
    case atInsertText:
        return {{cHead1, 593, true}, {cMemo}};
    case atClipboardPaste:
        return {};
    case atOpenURL:
        return {{cHead1, 603}, {cDesc1, 1131}, {cParam1}};
    case atDownloadURL:
        return {{cHead1, 1134},
                {cDesc1, 1136},
                {cFiles},
                {cHead2, 1135},
                {chTargetDir, 1062},
                {chLastDir, 1060},
                {chForeLastDir, 1061},
                {chDirOfLastFile, 1063},
                {chOtherFileOrDir, 1064, true},
                {cParam2},
                {cRow2, 0, false, bDir, fdParam2}};
    case atRunProgram:
        return {{cHead1, 1165}, {cDesc1, 1166}, {cParam1}, {cRow1, 0, false, bFile, fdParam1},
                {cHead2, 1167}, {cDesc2, 1168}, {cParam2}};
    case atWait:
        return {{cHead1, 121}, {cDesc1, 1179}, {cParam1}};
    case atSimulateKeyboard:
        return {{cHead1, 1171}, {cDesc1, 1172}, {cMemo}};
    case atSimulateMouse:
        return {{cHead1, 1175}, {cDesc1, 1176}, {cMemo}};
    default:
        return {};
    }
}

int32_t descriptionOf(int32_t type)
{
    static const int32_t numbers[] = {0,    1101, 1105, 1109, 1154, 1112, 1115, 1118, 1121,
                                      1124, 1127, 1139, 1161, 1142, 1144, 1150, 1152, 1146,
                                      1148, 1130, 1133, 1164, 1178, 0,    1159, 1170, 1174};
    // The type value indexes the array directly, so the entries must follow the type numbering.
    // Types outside the range give text number 0.
    return type >= atOpenFileOrDir && type <= atSimulateMouse ? numbers[type] : 0;
}

// The note's flags: last file, last folder, target folder, placeholders, file-exists choice,
// help-page link.
struct Flags
{
    bool lastFile = false, lastFolder = false, targetFolder = false, placeholders = false,
         fileExists = false, link = false;
};

Flags flagsOf(int32_t type)
{
    // The note is shown when any flag but fileExists is set; fileExists also adds the combo under
    // the options.
    switch (type) {
    case atOpenFileOrDir:
    case atDeleteFileOrDir:
    case atPrint:
    case atCreateDir:
    case atCreateTextFile:
    case atClipboardCopyFileOrDir:
    case atClipboardMoveFileOrDir:
        return {true, true, true, true, false, false};
    case atCopyFileOrDir:
    case atMoveFileOrDir:
        return {true, true, true, true, true, false};
    case atRenameFileOrDir:
        return {true, true, false, true, false, false};
    case atOpenDirContent:
    case atDeleteDirContent:
    case atClipboardCopyDirContent:
    case atClipboardMoveDirContent:
        return {false, true, false, true, false, false};
    case atCopyDirContent:
    case atMoveDirContent:
        return {false, true, true, true, true, false};
    case atClipboardText:
    case atRunProgram:
    case atInsertText:
    case atSimulateKeyboard:
    case atSimulateMouse:
        return {false, false, false, true, false, false};
    case atClipboardPaste:
        return {false, false, false, false, false, true};
    case atDownloadURL:
        return {true, true, true, true, true, true};
    default:
        return {};
    }
}

} // namespace

TActionEditorValues SplitActionParam(int32_t ActionType, const std::string &Param)
{
    // Every field not set by the type's case keeps TActionEditorValues' own default.
    TActionEditorValues values;
    values.Printer = kDefaultPrinter;
    std::string a, b;
    switch (ActionType) {
    case atOpenFileOrDir:
    case atDeleteFileOrDir:
        splitSingle(Param, chLastFile,
                    {chLastFile, chLastDir, chDirOfLastFile, chForeLastFile, chForeLastDir,
                     chTargetDirFiles, chTargetDirDirs},
                    values);
        break;
    case atClipboardCopyFileOrDir:
    case atClipboardMoveFileOrDir:
        splitSingle(Param, chLastFile,
                    {chLastFile, chLastDir, chDirOfLastFile, chTargetDirFiles, chTargetDirDirs},
                    values);
        break;
    case atOpenDirContent:
    case atDeleteDirContent:
        splitSingle(Param, chLastDir, {chLastDir, chDirOfLastFile, chForeLastDir}, values);
        break;
    case atClipboardCopyDirContent:
    case atClipboardMoveDirContent:
        splitSingle(Param, chLastDir, {chLastDir, chDirOfLastFile}, values);
        break;
    case atCopyFileOrDir:
    case atMoveFileOrDir:
    case atCopyDirContent:
    case atMoveDirContent:
    case atDownloadURL:
        // Stored as "list > target". Without a separator, Files stays empty and the target is
        // chTargetDir. For example, "a.txt|b.txt > D:\Out" gives two list lines and, unless
        // "D:\Out" is a placeholder, Param2 "D:\Out".
        values.Choice = chTargetDir;
        if (splitAtSeparator(Param, a, b)) {
            values.Files = listLines(a);
            values.Choice = recognised(b, {chTargetDir, chLastDir, chDirOfLastFile, chForeLastDir});
            if (values.Choice == chOtherFileOrDir)
                values.Param2 = b;
        }
        break;
    case atRenameFileOrDir:
    case atCreateDir:
        // The default choice, used when Param has no separator.
        values.Choice = ActionType == atRenameFileOrDir ? chLastFile : chTargetDir;
        if (splitAtSeparator(Param, a, b)) {
            // The part after the separator is always kept as typed, whatever the first part turns
            // out to be.
            values.Param2 = b;
            values.Choice =
                ActionType == atRenameFileOrDir
                    ? recognised(a, {chLastFile, chLastDir, chDirOfLastFile})
                    : recognised(a, {chTargetDir, chLastDir, chDirOfLastFile, chForeLastDir});
            if (values.Choice == chOtherFileOrDir)
                values.Param1 = a;
        }
        break;
    case atPrint:
        values.Choice = chLastFile;
        // Stored as "files > printer"; without a separator the printer stays the default
        // placeholder.
        if (splitAtSeparator(Param, a, b)) {
            values.Printer = b;
            values.Choice = recognised(a, {chLastFile, chForeLastFile, chLastDir, chForeLastDir,
                                           chDirOfLastFile, chTargetDirFiles});
            if (values.Choice == chOtherFileOrDir)
                values.Files = listLines(a);
        }
        break;
    case atCreateTextFile:
        splitTextFile(Param, values);
        break;
    case atClipboardText:
    case atInsertText:
    case atSimulateKeyboard:
    case atSimulateMouse:
        // These texts are stored whole, with no separator parsing.
        values.Memo = Param;
        break;
    case atOpenURL:
        values.Param1 = Param;
        break;
    case atRunProgram:
        // "program > arguments". Without a separator the whole string, untrimmed, is the program.
        if (splitAtSeparator(Param, a, b)) {
            values.Param1 = a;
            values.Param2 = b;
        } else {
            values.Param1 = Param;
        }
        break;
    case atWait:
        // A blank wait becomes "1000".
        values.Param1 = TrimControlAndSpace(Param);
        if (values.Param1.empty())
            values.Param1 = "1000";
        break;
    default:
        break;
    }
    return values;
}

bool ActionTypeHasLayout(int32_t ActionType)
{
    // Two ranges of the type enumeration, so the check depends on its order. Types between atWait
    // and atInsertText get no layout.
    return (ActionType >= atOpenFileOrDir && ActionType <= atWait) ||
           (ActionType >= atInsertText && ActionType <= atSimulateMouse);
}

std::string ActionEditorNote(int32_t ActionType, int32_t Language)
{
    const Flags flags = flagsOf(ActionType);
    std::string note;
    // Print notes open with their own line before the shared sentences.
    if (ActionType == atPrint)
        note += GlobalText(1116) + "\r\n";
    // The sentences are joined with trailing spaces, in the fixed order last file, last folder,
    // target folder, placeholders.
    if (flags.lastFile)
        note += GlobalText(1072) + " ";
    if (flags.lastFolder)
        note += GlobalText(1073) + " ";
    if (flags.targetFolder)
        note += GlobalText(1074) + " ";
    if (flags.placeholders)
        note += GlobalText(1075);
    // Only atClipboardPaste and atDownloadURL set link in flagsOf, so the else branch serves the
    // download page.
    if (flags.link) {
        const bool german = Language == 1;
        std::string page;
        if (ActionType == atClipboardPaste)
            page = german ? "zarnic-aktionen-zwischenablageeinfuegen"
                          : "zarnic-actions-pastefromclipboard";
        else
            page = german ? "zarnic-aktionen-dateidownload" : "zarnic-actions-downloadfile";
        // The link sentence gets its own line only when other sentences precede it.
        if (!note.empty())
            note += "\r\n";
        // Fills <X> with site + "/" + page. withSiteLinks later marks that address as a link.
        note += ReplaceTextEx(GlobalText(kTxtPleaseReferToX), "<X>",
                              std::string(german ? kGermanHelpSite : kHelpSite) + "/" + page, 0);
    }
    return note;
}

// ---- The layout ----

// What one layout run collects: the controls in their order and the keyboard's order.
struct TActionEditorDialog::Stacking
{
    // Controls in form order; handed to dialogs::restack at the end of a layout run.
    std::vector<QWidget *> shown;
    // The tab chain, which can include controls that are not in shown, such as buttons inside a
    // row panel or radios inside pa_texts.
    std::vector<QWidget *> focusOrder;
    // The last non-empty caption passed to show; showField names the next field after it.
    std::string lastCaption;

    void show(QWidget *control, const std::string &caption)
    {
        // An empty caption leaves a label's or radio's current text as it is, which lets panels
        // and fields pass through unchanged.
        if (auto *label = qobject_cast<QLabel *>(control); label && !caption.empty())
            label->setText(toQString(caption));
        if (auto *radio = dynamic_cast<TRadioButtonML *>(control); radio && !caption.empty()) {
            radio->SetCaption(caption);
            // The radio's accessible name follows its caption, so the name changes with the type's
            // text.
            radio->setAccessibleName(toQString(caption));
        }
        if (!caption.empty())
            lastCaption = caption;
        control->show();
        shown.push_back(control);
    }
    // A field reads the caption above it as its label.
    void showField(QWidget *control)
    {
        // For example, in the rename layout ed_param2 is named after the second heading, the last
        // caption before it. The empty caption passed to show keeps lastCaption for the field
        // after.
        control->setAccessibleName(toQString(lastCaption));
        focusOrder.push_back(control);
        show(control, std::string());
    }
};

// Every layout starts from all type controls hidden, so only what the new type stacks is visible.
// Buttons a row does not ask for stay hidden.
void TActionEditorDialog::hideTypeControls()
{
    for (QWidget *w : std::initializer_list<QWidget *>{la_options,
                                                       cb_actionactive,
                                                       cb_fileexists,
                                                       la_action_head_1,
                                                       la_action_head_2,
                                                       la_action_head_3,
                                                       la_action_desc_1,
                                                       la_action_desc_2,
                                                       pa_texts,
                                                       pa_filedirselect1,
                                                       pa_filedirselect2,
                                                       bt_fileselect1,
                                                       bt_fileselect2,
                                                       bt_dirselect1,
                                                       bt_dirselect2,
                                                       bt_addfiles1,
                                                       bt_addfiles2,
                                                       bt_addfolders1,
                                                       bt_addfolders2,
                                                       bt_searchfolders1,
                                                       bt_searchfolders2,
                                                       la_printer,
                                                       cb_printer,
                                                       ed_param1,
                                                       ed_param2,
                                                       m_param,
                                                       m_files,
                                                       la_note_head,
                                                       hp_note})
        w->hide();
    for (int32_t choice = 0; choice < chCount; ++choice)
        choiceButton(choice)->hide();
    // Clears the fields so one type's text cannot carry over into another type's layout.
    m_param->clear();
    m_files->clear();
    ed_param1->clear();
    ed_param2->clear();
}

void TActionEditorDialog::showButtonRow(Stacking &stacking, int32_t row, int32_t buttons,
                                        int32_t field)
{
    // Any row other than 1 uses the second set of buttons and panel.
    const bool first = row == 1;
    TPaddingButton *all[5] = {
        first ? bt_fileselect1 : bt_fileselect2, first ? bt_dirselect1 : bt_dirselect2,
        first ? bt_addfiles1 : bt_addfiles2, first ? bt_addfolders1 : bt_addfolders2,
        first ? bt_searchfolders1 : bt_searchfolders2};
    // Only the row panel joins shown; its buttons sit inside it and only join the tab chain.
    stacking.show(first ? pa_filedirselect1 : pa_filedirselect2, std::string());
    for (int bit = 0; bit < 5; ++bit) {
        // For example, bAddFiles | bAddFolders | bSearch is 28, bits 2, 3 and 4, which shows add
        // files, add folders and search.
        if ((buttons & (1 << bit)) == 0)
            continue;
        all[bit]->show();
        // The item's field number travels with the button as its "Tag".
        all[bit]->setProperty("Tag", field);
        stacking.focusOrder.push_back(all[bit]);
    }
}

void TActionEditorDialog::stackTypeControls(Stacking &stacking, int32_t actionType)
{
    for (const Item &item : itemsOf(actionType)) {
        // Text number 0 gives an empty caption, which keeps the control's current text.
        const std::string caption =
            item.text == 0 ? std::string() : GlobalText(item.text) + (item.colon ? ":" : "");
        switch (item.control) {
        case cHead1:
            stacking.show(la_action_head_1, caption);
            break;
        case cHead2:
            stacking.show(la_action_head_2, caption);
            break;
        case cHead3:
            stacking.show(la_action_head_3, caption);
            break;
        case cDesc1:
            stacking.show(la_action_desc_1, caption);
            break;
        case cDesc2:
            stacking.show(la_action_desc_2, caption);
            break;
        case cPrinterHead:
            stacking.show(la_printer, GlobalText(kTxtPrinter));
            break;
        case cParam1:
            stacking.showField(ed_param1);
            break;
        case cParam2:
            stacking.showField(ed_param2);
            break;
        case cFiles:
            stacking.showField(m_files);
            break;
        case cMemo:
            stacking.showField(m_param);
            break;
        case cPrinter:
            stacking.showField(cb_printer);
            break;
        case cTexts:
            // The two radios inside pa_texts are chained before the panel itself joins the stack.
            stacking.focusOrder.push_back(rb_clipboardtext);
            stacking.focusOrder.push_back(rb_thistext);
            stacking.show(pa_texts, std::string());
            break;
        case cRow1:
        case cRow2:
            showButtonRow(stacking, item.control == cRow1 ? 1 : 2, item.buttons, item.field);
            break;
        default:
            // Values below chCount are choice numbers, so the choice's radio button is shown with
            // its caption.
            stacking.focusOrder.push_back(choiceButton(item.control));
            stacking.show(choiceButton(item.control), caption);
            break;
        }
    }
}

void TActionEditorDialog::LayoutForActionType(int32_t ActionType, const std::string &Param)
{
    // Updates stay off while controls are hidden, shown and filled, and are turned back on only
    // after restacking.
    setUpdatesEnabled(false);
    // True only while the type controls are hidden, stacked and filled; it is cleared before the
    // options are added.
    m_layingOut = true;
    hideTypeControls();
    Stacking stacking;
    stacking.focusOrder.push_back(cb_action);
    Flags flags;
    // An unknown type shows an error box with its number and no type controls. It still gets the
    // options, but no note, since its flags are all false.
    if (!ActionTypeHasLayout(ActionType)) {
        la_action_desc_top->clear();
        showStringBox("ERROR MD100-" + std::to_string(ActionType));
    } else {
        la_action_desc_top->setText(toQString(GlobalText(descriptionOf(ActionType))));
        flags = flagsOf(ActionType);
        stackTypeControls(stacking, ActionType);
        // The combo is filled before the values are applied, and its selection comes from
        // m_fileExistsMode.
        if (flags.fileExists)
            fillFileExists(ActionType);
        applyValues(ActionType, SplitActionParam(ActionType, Param));
    }
    m_layingOut = false;
    stacking.show(la_options, GlobalText(kTxtOptions));
    stacking.focusOrder.push_back(cb_actionactive);
    stacking.show(cb_actionactive, std::string());
    if (flags.fileExists)
        stacking.showField(cb_fileexists);
    // fileExists is left out: it alone does not need a note.
    showNote(stacking, ActionType,
             flags.lastFile || flags.lastFolder || flags.targetFolder || flags.placeholders ||
                 flags.link);
    dialogs::restack(pa_client, stacking.shown);
    stacking.focusOrder.push_back(bt_save);
    stacking.focusOrder.push_back(bt_cancel);
    // Links each control to the next, from cb_action through the type's controls and the options
    // to bt_cancel.
    for (size_t i = 1; i < stacking.focusOrder.size(); ++i)
        setTabOrder(stacking.focusOrder[i - 1], stacking.focusOrder[i]);
    setUpdatesEnabled(true);
    // Another type needs another height: more, up to the screen's, or less.
    if (m_laidOut)
        fitToContent();
}

void TActionEditorDialog::showNote(Stacking &stacking, int32_t actionType, bool wanted)
{
    // Cleared first, so a type without a note leaves m_note empty.
    m_note.clear();
    if (!wanted)
        return;
    // The note kept in m_note is the HTML with links, the same text the panel shows.
    m_note = withSiteLinks(ActionEditorNote(actionType, m_language));
    stacking.show(la_note_head, GlobalText(kTxtNote));
    hp_note->SetHTML(m_note);
    hp_note->setAccessibleName(toQString(GlobalText(kTxtNote)));
    stacking.show(hp_note, std::string());
}

void TActionEditorDialog::fillFileExists(int32_t actionType)
{
    const bool move = actionType == atMoveFileOrDir || actionType == atMoveDirContent;
    // Only the third entry differs by type: one text for downloads, one for moves and one for the
    // rest.
    const int32_t skip = actionType == atDownloadURL ? 1082 : move ? 1080 : 1079;
    cb_fileexists->Clear();
    // Ids 0 to 3 are fixed in this order, whatever the texts are.
    for (const auto &[text, id] : {std::pair{1076, 0}, {1078, 1}, {skip, 2}, {1077, 3}})
        cb_fileexists->AddItemByTextNumber(text - kLibraryTextCount, "", id);
    cb_fileexists->SetSelectedIntId(m_fileExistsMode);
}

void TActionEditorDialog::applyValues(int32_t actionType, const TActionEditorValues &values)
{
    // A negative Choice checks no button.
    if (values.Choice >= 0)
        choiceButton(values.Choice)->setChecked(true);
    // Stored text uses "\r\n"; the boxes are filled with "\n" line breaks.
    m_files->setPlainText(toQString(ReplaceAll(values.Files, "\r\n", "\n")));
    m_param->setPlainText(toQString(ReplaceAll(values.Memo, "\r\n", "\n")));
    ed_param1->setText(toQString(values.Param1));
    ed_param2->setText(toQString(values.Param2));
    // A radio is only ever checked here, never unchecked, so the flags that are false leave the
    // pair as it stands.
    if (values.ClipboardText)
        rb_clipboardtext->setChecked(true);
    if (values.ThisText)
        rb_thistext->setChecked(true);
    m_shownValues = values;
    // Records the values and the fields' texts just as they were filled.
    m_shownTexts = fieldValues();
    // Only the print layout has a printer to select.
    if (actionType != atPrint)
        return;
    selectPrinter(values.Printer);
}

} // namespace zarnic
