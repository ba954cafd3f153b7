/*
 * Describes each hot-key action type in one table and answers every lookup from it: id to stored
 * name and back, localized description, parameter layout, and a syntax check of the parameter
 * string. Multi-part parameters are split on " > ". Descriptions are read from Texts at call time,
 * so they follow whatever language was last filled in. Lookups with an unknown id or name raise an
 * internal note with an error code and return a neutral value.
 */
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include <array>

namespace zarnic::QRLHotKeyActions {

namespace {

// The check CheckActionSyntax applies to a row's parameter string.
enum class Rule : uint8_t { NotEmpty, TwoParts, ThreeParts, Program, Always, Milliseconds };

struct ActionTypeRow
{
    // Ids are not contiguous (23 is absent), so rows are found by search, not by index.
    int32_t Id;
    const char *Name;
    // Member of Texts holding the localized description; it is read when asked for, not copied.
    std::string THotKeyActionsObjSprRec::*Description;
    Rule Syntax;
    bool CheckPaths;
    // Number of Kinds entries in use; unused ones are 0.
    int32_t PartCount;
    int32_t Kinds[3];
};

using R = THotKeyActionsObjSprRec;

// Part kinds: 2 folder, 3 file or folder, 4 text or name, 5 web address, 6 printer name.
const std::array<ActionTypeRow, 25> kActionTypes = {{
    {1, "OPEN_FILEORDIR", &R::StrOpenFileOrDir, Rule::NotEmpty, true, 1, {3, 0, 0}},
    {2, "COPY_FILEORDIR", &R::StrCopyFileOrDir, Rule::TwoParts, true, 2, {3, 2, 0}},
    {3, "MOVE_FILEORDIR", &R::StrMoveFileOrDir, Rule::TwoParts, true, 2, {3, 2, 0}},
    {4, "RENAME_FILEORDIR", &R::StrRenameFileOrDir, Rule::TwoParts, true, 2, {3, 4, 0}},
    {5, "DELETE_FILEORDIR", &R::StrDeleteFileOrDir, Rule::NotEmpty, true, 1, {3, 0, 0}},
    {6, "PRINT_FILEORDIRCONTENT", &R::StrPrintFileOrDirContent, Rule::TwoParts, true, 2, {3, 6, 0}},
    {7, "OPEN_DIRCONTENT", &R::StrOpenDirContent, Rule::NotEmpty, true, 1, {2, 0, 0}},
    {8, "COPY_DIRCONTENT", &R::StrCopyDirContent, Rule::TwoParts, true, 2, {2, 2, 0}},
    {9, "MOVE_DIRCONTENT", &R::StrMoveDirContent, Rule::TwoParts, true, 2, {2, 2, 0}},
    {10, "DELETE_DIRCONTENT", &R::StrDeleteDirContent, Rule::NotEmpty, true, 1, {2, 0, 0}},
    {11, "CREATE_DIR", &R::StrCreateDir, Rule::TwoParts, true, 2, {2, 4, 0}},
    {12, "CREATE_TEXTFILE", &R::StrCreateTextFile, Rule::ThreeParts, true, 3, {2, 4, 4}},
    {13,
     "CLIPBOARD_COPY_FILEORDIR",
     &R::StrClipboardCopyFileOrDir,
     Rule::NotEmpty,
     true,
     1,
     {3, 0, 0}},
    {14,
     "CLIPBOARD_MOVE_FILEORDIR",
     &R::StrClipboardMoveFileOrDir,
     Rule::NotEmpty,
     true,
     1,
     {3, 0, 0}},
    {15,
     "CLIPBOARD_COPY_DIRCONTENT",
     &R::StrClipboardCopyDirContent,
     Rule::NotEmpty,
     true,
     1,
     {2, 0, 0}},
    {16,
     "CLIPBOARD_MOVE_DIRCONTENT",
     &R::StrClipboardMoveDirContent,
     Rule::NotEmpty,
     true,
     1,
     {2, 0, 0}},
    {17, "CLIPBOARD_TEXT", &R::StrClipboardText, Rule::NotEmpty, false, 1, {4, 0, 0}},
    {18, "CLIPBOARD_PASTE", &R::StrClipboardPaste, Rule::Always, false, 0, {0, 0, 0}},
    {19, "OPEN_URL", &R::StrOpenURL, Rule::NotEmpty, false, 1, {5, 0, 0}},
    {20, "DOWNLOAD_URL", &R::StrDownloadURL, Rule::TwoParts, true, 2, {5, 2, 0}},
    {21, "RUN_PROGRAM", &R::StrRunProgram, Rule::Program, false, 1, {4, 0, 0}},
    {22, "WAIT", &R::StrWait, Rule::Milliseconds, false, 1, {4, 0, 0}},
    {24, "INSERT_TEXT", &R::StrInsertText, Rule::NotEmpty, false, 1, {4, 0, 0}},
    {25, "SIMULATE_KEYBOARD", &R::StrSimulateKeyboard, Rule::NotEmpty, false, 1, {4, 0, 0}},
    {26, "SIMULATE_MOUSE", &R::StrSimulateMouse, Rule::NotEmpty, false, 1, {4, 0, 0}},
}};

// Rows whose Id exceeds this are left out of GetActionDescriptions but still answer every other
// lookup.
constexpr int32_t kHighestEditorType = atWait;
// Blanks on both sides are required; a bare ">" does not split a parameter.
constexpr std::string_view kSeparator = " > ";

// Linear search over all rows; the first row with a matching Id wins, and unknown ids give
// nullptr.
const ActionTypeRow *findRow(int32_t actionType)
{
    for (const ActionTypeRow &row : kActionTypes)
        if (row.Id == actionType)
            return &row;
    return nullptr;
}

// Only the first separator splits, so later " > " stay in the right part. For example, "C:\a >
// D:\b" gives pos 4, and both sides are non-empty after trimming, so it passes. "C:\a > " fails
// because its right side trims to empty.
bool twoPartsFilled(const std::string &param)
{
    const size_t pos = param.find(kSeparator);
    if (pos == std::string::npos)
        return false;
    return !TrimControlAndSpace(std::string_view(param).substr(0, pos)).empty() &&
           !TrimControlAndSpace(std::string_view(param).substr(pos + kSeparator.size())).empty();
}

// Folder and file name must be given; the text after the second separator may be empty.
bool threePartsFilled(const std::string &param)
{
    const size_t first = param.find(kSeparator);
    if (first == std::string::npos)
        return false;
    // The second separator is looked for from the first one's ">" on, so the two may share
    // their blank; the name between them is then empty.
    const size_t second = param.find(kSeparator, first + 1);
    if (second == std::string::npos)
        return false;
    const size_t nameStart = first + kSeparator.size();
    // For example, "a >  > b" has first 1 and second 3, which is below nameStart 4, so name is
    // empty and the check fails.
    const std::string name =
        second > nameStart
            ? TrimControlAndSpace(std::string_view(param).substr(nameStart, second - nameStart))
            : std::string();
    // The text after the second separator is never inspected.
    return !TrimControlAndSpace(std::string_view(param).substr(0, first)).empty() && !name.empty();
}

// A program alone, with no separator, passes if non-empty (untrimmed). With a separator, only the
// part before it must hold something, so " > x" fails.
bool programFilled(const std::string &param)
{
    if (param.empty())
        return false;
    const size_t pos = param.find(kSeparator);
    return pos == std::string::npos ||
           !TrimControlAndSpace(std::string_view(param).substr(0, pos)).empty();
}

} // namespace

std::string THotKeyActionsObj::ActionTypeToName(int32_t ActionType) const
{
    if (const ActionTypeRow *row = findRow(ActionType))
        return row->Name;
    showInternalNote("ERROR HKA102-" + std::to_string(ActionType));
    return "UNKNOWN";
}

// Exact, case-sensitive match. 0 is returned for no match, and no row uses Id 0.
int32_t THotKeyActionsObj::ActionTypeFromName(const std::string &Name) const
{
    for (const ActionTypeRow &row : kActionTypes)
        if (Name == row.Name)
            return row.Id;
    showInternalNote("ERROR HKA104-" + Name);
    return 0;
}

// Same match as ActionTypeFromName but silent, for probing a word without raising a note.
bool THotKeyActionsObj::isActionTypeName(const std::string &name) const
{
    for (const ActionTypeRow &row : kActionTypes)
        if (name == row.Name)
            return true;
    return false;
}

std::string THotKeyActionsObj::GetActionDescription(int32_t ActionType) const
{
    if (const ActionTypeRow *row = findRow(ActionType))
        return Texts.*(row->Description);
    showInternalNote("ERROR HKA103-" + std::to_string(ActionType));
    return {};
}

// Rows come out in table order, which here is also ascending Id.
THotKeyActionDescriptionRecArr THotKeyActionsObj::GetActionDescriptions() const
{
    THotKeyActionDescriptionRecArr descriptions;
    for (const ActionTypeRow &row : kActionTypes)
        if (row.Id <= kHighestEditorType)
            descriptions.push_back({row.Name, row.Id, Texts.*(row.Description)});
    return descriptions;
}

// An unknown type returns the layout exactly as default-constructed.
THotKeyActionParamLayout THotKeyActionsObj::GetActionParamLayout(int32_t ActionType) const
{
    THotKeyActionParamLayout layout;
    const ActionTypeRow *row = findRow(ActionType);
    if (!row) {
        showInternalNote("ERROR HKA10X-" + std::to_string(ActionType));
        return layout;
    }
    layout.CheckPaths = row->CheckPaths;
    layout.PartCount = row->PartCount;
    layout.PartKind1 = row->Kinds[0];
    layout.PartKind2 = row->Kinds[1];
    layout.PartKind3 = row->Kinds[2];
    return layout;
}

bool THotKeyActionsObj::CheckActionSyntax(int32_t ActionType, const std::string &Param) const
{
    const ActionTypeRow *row = findRow(ActionType);
    if (!row) {
        showInternalNote("ERROR HKA101-" + std::to_string(ActionType));
        return false;
    }
    switch (row->Syntax) {
    case Rule::NotEmpty:
        return !Param.empty();
    case Rule::TwoParts:
        return twoPartsFilled(Param);
    case Rule::ThreeParts:
        return threePartsFilled(Param);
    case Rule::Program:
        return programFilled(Param);
    case Rule::Always:
        return true;
    case Rule::Milliseconds:
        // The string passes only if both calls read it as the same number. For example, "250"
        // gives 250 twice and passes, while "abc" falls back to its default in each call, giving 0
        // and 1, and fails.
        return !Param.empty() && StrToIntDefEx(Param, 0) == StrToIntDefEx(Param, 1);
    }
    // Reached only if Syntax holds a value outside the enum's named cases.
    return false;
}

} // namespace zarnic::QRLHotKeyActions
