/*
 * Turns an action list into rows of a list view and back, and runs row operations on those rows.
 * FillActionListRows parses the text through TActionListObj, adds one row per action whose type is
 * known, and then empties the object's actions, so the rows alone hold the list. Each row's data
 * value is its type index, and every other function here uses it to look up the row's type.
 * ActionListRowsToText builds one quoted line per row with rowLine. The swap and option functions
 * work on consideredItems, edit the cells in place and repaint the viewport.
 */
#include "settingsui/QRLActionListObjetcs.h"

#include "base/SmallHelpers.h"
#include "controls/VirtualListView.h"
#include "engine/StorageFolders.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QItemSelectionModel>

namespace zarnic {

namespace {

// The cell order matches the five cells FillActionListRows writes, and cellCount is the size that
// cell() grows a row to.
enum Cell : size_t { cellName, cellScope, cellParam1, cellParam2, cellOptions, cellCount };

// A type flag: when the first choice of a choice parameter is selected, rowLine leaves that value
// out of the line.
constexpr int32_t kOmitFirst = ActionListOptionBit(alOptTypeFirstOptOmit);

// The items of the rows in display order: the selected ones, or all when AAllWithoutSelection
// and nothing is selected.
TIntArray rowItems(const TVirtualListView &AList, bool AOnlySelected, bool AAllWithoutSelection)
{
    // Without a selection model, no row counts as selected.
    const QItemSelectionModel *selection = AList.selectionModel();
    const bool anySelected = selection && selection->hasSelection();
    // There are three cases. If AOnlySelected is false, all rows are used. If something is
    // selected, only the selected rows are used. If nothing is selected, all rows are used when
    // AAllWithoutSelection is set, and no rows at all otherwise.
    const bool selectedOnly = AOnlySelected && (anySelected || !AAllWithoutSelection);
    TIntArray items;
    for (int32_t row = 0; row < AList.RowCount(); ++row) {
        if (selectedOnly && !(selection && selection->isRowSelected(row)))
            continue;
        // Rows are walked in display order and mapped to item indexes; an index outside Items is
        // dropped.
        const int32_t item = AList.RowToItemIndex(row);
        if (item >= 0 && item < AList.GetItemCount())
            items.push_back(item);
    }
    return items;
}

TIntArray consideredItems(const TVirtualListView &AList)
{
    // The selected rows, or every row when none is selected; all row operations below use this
    // set.
    return rowItems(AList, true, true);
}

std::string &cell(TVirtualListViewItem &AItem, Cell ACell)
{
    // Grows a short row to five cells so that the returned reference is valid; writing through it
    // can therefore add empty cells to the row.
    if (AItem.StrCells.size() < cellCount)
        AItem.StrCells.resize(cellCount);
    return AItem.StrCells[ACell];
}

std::string cellOf(const TVirtualListViewItem &AItem, Cell ACell)
{
    // Reading never resizes the row: a missing cell reads as empty, so const rows can be read.
    return ACell < AItem.StrCells.size() ? AItem.StrCells[ACell] : std::string();
}

const TActionListActionTypeRecord *typeOfItem(const TActionListObj &AList,
                                              const TVirtualListViewItem &AItem)
{
    // Data is the type index set by FillActionListRows; -1 or any index outside the types gives
    // null, and callers skip such rows.
    if (AItem.Data < 0 || AItem.Data >= AList.ActionTypeCount())
        return nullptr;
    return &AList.ActionTypes[static_cast<size_t>(AItem.Data)];
}

bool takesOptions(const TActionListObj &AList, const TVirtualListViewItem &AItem,
                  const TActionListActionTypeRecord &AType)
{
    // A type whose first parameter is not a choice (kind 6) takes options by its type alone. For a
    // choice, the current text of the parameter 1 cell decides, through ChoiceAllowsOptions.
    return AType.Param1Kind != 6 || AList.ChoiceAllowsOptions(AItem.Data, cellOf(AItem, cellParam1));
}

std::string scopeCell(const TActionListActionTypeRecord &AType, const TActionListActionRecord &A)
{
    // Scope kind 0 shows the type's "all" text when its number indexes GlobalTexts, and the fixed
    // word All otherwise. Kind 5 shows the comment text, and other kinds show the parsed scope.
    if (AType.ScopeKind == 0) {
        const int32_t n = AType.Scope1AllTextNumber;
        return n >= 0 && static_cast<size_t>(n) < GlobalTexts.size() ? GlobalText(n) : "All";
    }
    if (AType.ScopeKind == 5)
        return GlobalText(kTxtComment);
    return A.Scope;
}

std::string rowLine(const TActionListActionTypeRecord &AType, TStrArray ACells)
{
    // ACells is a copy, so short rows are padded here without touching the view.
    ACells.resize(cellCount);
    // Example: if the first choice value is "x" and the omit flag is set, cells "x" and "abc"
    // become "abc" and empty, so the line carries only "abc" where the choice would be.
    if (AType.Param1Kind == 6 && AType.Param2Kind != 0 && !AType.Choices.empty() &&
        (AType.Options & kOmitFirst) && ACells[cellParam1] == AType.Choices[0].Value) {
        ACells[cellParam1] = ACells[cellParam2];
        ACells[cellParam2].clear();
    }
    const auto has = [&AType](TActionListOptionType AOption) {
        return (AType.Options & ActionListOptionBit(AOption)) != 0;
    };
    // The name always leads; the scope follows only for kinds that have one.
    TStrArray parts{ACells[cellName]};
    if (AType.ScopeKind != 0 && AType.ScopeKind != 5)
        parts.push_back(ACells[cellScope]);
    const std::string &param1 = ACells[cellParam1];
    const std::string &param2 = ACells[cellParam2];
    const std::string &options = ACells[cellOptions];
    // An empty parameter is written only when its type allows empty strings and a later part
    // follows. Otherwise it is dropped, and the following parts move left one place.
    if (AType.Param1Kind != 0 &&
        (!param1.empty() ||
         (has(alOptTypeParam1CanBeEmptyString) && (!param2.empty() || !options.empty()))))
        parts.push_back(param1);
    if (AType.Param2Kind != 0 &&
        (!param2.empty() || (has(alOptTypeParam2CanBeEmptyString) && !options.empty())))
        parts.push_back(param2);
    if (!options.empty())
        parts.push_back(options);
    // Parts are joined with spaces, with '"' as the quote character given to ImplodeQuoted.
    return ImplodeQuoted(' ', '"', true, parts);
}

} // namespace

void FillActionListRows(TVirtualListView &ListView, TActionListObj &ActionList,
                        const std::string &Text, bool ClearFirst)
{
    // Unescaping is off, so line-break escapes stay in the cells as typed.
    ActionList.LoadFromText(Text, false);
    ListView.BeginUpdate();
    if (ClearFirst)
        ListView.DeleteAllItems();
    // After clearing, IDs start at 1; otherwise they start at a free ID so that appended rows
    // don't clash. Each action uses firstID + i, so a skipped action leaves a gap in the IDs.
    const int32_t firstID = ClearFirst ? 1 : ListView.GetFreeID(1);
    for (int32_t i = 0; i < ActionList.ActionCount(); ++i) {
        const TActionListActionRecord &action = ActionList.Actions[static_cast<size_t>(i)];
        // Actions without a type get no row.
        if (action.TypeIndex < 0)
            continue;
        const TActionListActionTypeRecord &type =
            ActionList.ActionTypes[static_cast<size_t>(action.TypeIndex)];
        // The row's data value is the type index, which is the key every row operation uses.
        ListView.AddItemWithData(firstID + i, action.TypeIndex,
                                 {type.Name, scopeCell(type, action), action.Param1,
                                  action.Param2, action.Options},
                                 {}, false);
    }
    ListView.EndUpdate();
    // The parsed actions are dropped; from here on the rows are the only copy of the list.
    ActionList.ClearActions();
}

void ActionListRowsToText(const TVirtualListView &ListView, const TActionListObj *ActionList,
                          bool OnlySelected, std::string &Text)
{
    // Text is emptied first, so a null ActionList yields an empty text.
    Text.clear();
    if (!ActionList)
        return;
    // There is no fallback to all rows: with OnlySelected set and nothing selected, the text stays
    // empty.
    for (int32_t item : rowItems(ListView, OnlySelected, false)) {
        const TVirtualListViewItem &row = ListView.Items[static_cast<size_t>(item)];
        // Rows with data -1 or an unknown type are left out of the text.
        if (row.Data == -1)
            continue;
        // Each line ends with CR LF, the line end of stored lists.
        if (const TActionListActionTypeRecord *type = typeOfItem(*ActionList, row))
            Text += rowLine(*type, row.StrCells) + "\r\n";
    }
}

bool AnyRowHasSwappableParams(const TVirtualListView &ListView, const TActionListObj &ActionList)
{
    for (int32_t item : consideredItems(ListView)) {
        const TActionListActionTypeRecord *type =
            typeOfItem(ActionList, ListView.Items[static_cast<size_t>(item)]);
        if (type && type->ParamsSwappable)
            return true;
    }
    return false;
}

int32_t SwapParamsOfRows(TVirtualListView &ListView, const TActionListObj &ActionList)
{
    // Counts the swapped rows; a row whose type is not swappable is left alone.
    int32_t changed = 0;
    for (int32_t item : consideredItems(ListView)) {
        TVirtualListViewItem &row = ListView.Items[static_cast<size_t>(item)];
        const TActionListActionTypeRecord *type = typeOfItem(ActionList, row);
        if (!type || !type->ParamsSwappable)
            continue;
        std::swap(cell(row, cellParam1), cell(row, cellParam2));
        ++changed;
    }
    // Repaints only when a cell changed.
    if (changed)
        ListView.viewport()->update();
    return changed;
}

void GetRowsOptionState(const TVirtualListView &ListView, const TActionListObj &ActionList,
                        bool OnlyMissing, std::array<int32_t, 2> &States)
{
    // Only considered rows whose type takes options count toward either state.
    States = {0, 0};
    std::string letters;
    for (int32_t item : consideredItems(ListView)) {
        const TVirtualListViewItem &row = ListView.Items[static_cast<size_t>(item)];
        const TActionListActionTypeRecord *type = typeOfItem(ActionList, row);
        if (!type || !takesOptions(ActionList, row, *type))
            continue;
        const std::string options = cellOf(row, cellOptions);
        // The row's letters without the dash: "-cr" gives "cr". A string already contained in
        // letters, or an empty one, is not appended again.
        const std::string rowLetters = ReplaceAll(options, "-", "");
        if (letters.find(rowLetters) == std::string::npos)
            letters += rowLetters;
        // Without OnlyMissing, every option bit of the type counts, format and scope bits
        // included.
        if (!OnlyMissing) {
            States[0] |= type->Options;
            continue;
        }
        // With OnlyMissing, a bit counts when the type has it and its letter is absent from the
        // row. Values 6..12 have no letter, so they always count when the type has them. Example:
        // for a type with case and regex, the row "-c" adds only the regex bit.
        for (int32_t n = 0; n <= alOptTypeParam2CanBeEmptyString; ++n) {
            const char letter = TActionListObj::OptionLetter(static_cast<TActionListOptionType>(n));
            if ((type->Options & (int32_t(1) << n)) &&
                (letter == '\0' || options.find(letter) == std::string::npos))
                States[0] |= int32_t(1) << n;
        }
    }
    // Bits 0..5 are set for each letter found in any considered row.
    for (int32_t n = 0; n <= alOptTypeExclude; ++n)
        if (letters.find(TActionListObj::OptionLetter(static_cast<TActionListOptionType>(n))) !=
            std::string::npos)
            States[1] |= int32_t(1) << n;
}

void AddOptionToRows(TVirtualListView &ListView, const TActionListObj &ActionList,
                     TActionListOptionType OptionType)
{
    // Only the six letter options can be added; any other value returns at once.
    const char letter = TActionListObj::OptionLetter(OptionType);
    if (letter == '\0')
        return;
    for (int32_t item : consideredItems(ListView)) {
        TVirtualListViewItem &row = ListView.Items[static_cast<size_t>(item)];
        const TActionListActionTypeRecord *type = typeOfItem(ActionList, row);
        // Rows whose type lacks the option, or that take no options, are left unchanged; so are
        // rows that already have the letter.
        if (!type || !(type->Options & ActionListOptionBit(OptionType)) ||
            !takesOptions(ActionList, row, *type))
            continue;
        std::string &options = cell(row, cellOptions);
        if (options.find(letter) != std::string::npos)
            continue;
        // An empty cell becomes "-c", while a filled cell just gains the letter: "-c" plus r gives
        // "-cr".
        options += options.empty() ? std::string("-") + letter : std::string(1, letter);
    }
    ListView.viewport()->update();
}

// Every considered row loses the letter, whatever its type.
void RemoveOptionFromRows(TVirtualListView &ListView, const TActionListObj & /*ActionList*/,
                          TActionListOptionType OptionType)
{
    const char letter = TActionListObj::OptionLetter(OptionType);
    if (letter == '\0')
        return;
    for (int32_t item : consideredItems(ListView)) {
        std::string &options = cell(ListView.Items[static_cast<size_t>(item)], cellOptions);
        if (options.find(letter) == std::string::npos)
            continue;
        // Every copy of the letter is removed, and a lone dash left behind is cleared, so "-c"
        // minus c gives an empty cell.
        options = ReplaceAll(options, std::string(1, letter), "");
        if (options == "-")
            options.clear();
    }
    ListView.viewport()->update();
}

std::string ActionListOptionMenuCaption(bool AAdd, int32_t AOption)
{
    static const char *const kWords[] = {"-c (case)", "-r (regex)", "-a (match all)", "",
                                         "-i (include)", "-x (exclude)"};
    // Only values 0..5 get a caption; other values give an empty string.
    if (AOption < 0 || AOption > 5)
        return std::string();
    // Option 3 takes its word from the translated repeat text in lower case; the other options use
    // fixed words.
    const std::string word =
        AOption == 3 ? "-w (" + fromQString(toQString(GlobalText(kTxtRepeat)).toLower()) + ")"
                     : kWords[AOption];
    return ReplaceAll(GlobalText(AAdd ? kTxtAddOptionX : kTxtRemoveOptionX), "<X>", word);
}

bool ActionListCellEditable(const TActionListActionTypeRecord &AType, int32_t AColumn,
                            bool ADefault)
{
    switch (AColumn) {
    case 1:
        return AType.ScopeKind != 0 && AType.ScopeKind != 5;
    case 2:
        return AType.Param1Kind != 0;
    case 3:
        return AType.Param2Kind != 0;
    case 4:
        // The options cell is editable when CountOptionTypes, asked without scopes and flags,
        // finds at least one option of the type.
        return TActionListObj::CountOptionTypes(AType.Options, true, true) > 0;
    default:
        return ADefault;
    }
}

std::string ActionListFolder(const std::string &ABaseFolder, const std::string &AFolder)
{
    // If the data folder is empty too, the result is just AFolder + "/". Example: "/data" and
    // "lists" give "/data/lists/".
    const std::string base = ABaseFolder.empty() ? programDataFolder(true) : ABaseFolder;
    return (base.empty() ? base : WithTrailingSlash(base)) + AFolder + "/";
}

void RefreshActionListScopeCells(TVirtualListView &ListView, const TActionListObj &ActionList)
{
    for (TVirtualListViewItem &item : ListView.Items) {
        // Goes over all items, selected or not; rows with fewer than two cells or no known type
        // are skipped.
        if (item.Data < 0 || item.Data >= ActionList.ActionTypeCount() || item.StrCells.size() < 2)
            continue;
        const TActionListActionTypeRecord &type = ActionList.ActionTypes[item.Data];
        // Only kinds 0 and 5 show a fixed text, and scopeCell reads no action data for them, so an
        // empty record is enough.
        if (type.ScopeKind == 0 || type.ScopeKind == 5)
            item.StrCells[cellScope] = scopeCell(type, TActionListActionRecord());
    }
    ListView.viewport()->update();
}

} // namespace zarnic
