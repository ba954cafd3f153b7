/*
 * Finds and replaces text in the parameters of hot key actions, or swaps the printer named after "
 * > " in print actions. The scope is one hot key or all of them, and within it one action list,
 * that list with its descendants, or every list. ApplyReplacementsFromFile reads search, replace
 * and kind rows from a CSV file and runs ReplaceInActions once per row in file order, logging a
 * timestamped result for each row that changed something. ReplaceInActions collects the target
 * lists through GetChildActionLists, rewrites each action with replacedParam and autosaves each
 * hot key it touched once at the end.
 */
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "docs/QRLDocCSV.h"
#include "engine/StorageFolders.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace zarnic::QRLHotKeyActions {

namespace {

// Kind values stored in results and chosen by ReplaceKindFromNumber.
constexpr int32_t kKindParameters = 0;
constexpr int32_t kKindPrinters = 1;
const char *const kPrinterSeparator = " > ";

// Local wall-clock time as a day count since 30 December 1899, with the time of day as the
// fraction; at the Unix epoch in a UTC zone it yields 25569.0.
double localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff shifts the UTC seconds to local time, for example by +3600 in a zone one hour east
    // of UTC.
    const double seconds = static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
    return seconds / 86400.0 + 25569.0; // days from 30 December 1899 to 1 January 1970
}

// The new parameter of one action, or the old one when the replacement does not apply.
std::string replacedParam(const THotKeyActionRec &action, const std::string &search,
                          const std::string &replace, int32_t kind)
{
    // An empty search leaves the parameter unchanged, so such a row counts nothing.
    if (kind == kKindParameters)
        return search.empty() ? action.Param : ReplaceAll(action.Param, search, replace);
    // The printer kind only touches print actions whose parameter reads "source > printer":
    // "Invoice > Old" with search "Old" and replace "New" becomes "Invoice > New", with both parts
    // trimmed.
    if (action.ActionType != atPrint)
        return action.Param;
    const size_t at = action.Param.find(kPrinterSeparator);
    if (at == std::string::npos)
        return action.Param;
    const std::string source = TrimControlAndSpace(action.Param.substr(0, at));
    // 3 is the length of the separator.
    const std::string printer = TrimControlAndSpace(action.Param.substr(at + 3));
    // The printer must match in full after trimming; a partial match is left alone.
    if (printer != search)
        return action.Param;
    return source + kPrinterSeparator + replace;
}

// Rows of a CSV file through the same table document that the list view saves it with: the
// separator is detected between "," and ";", the double quote is the quote character.
TStrArray2D readCsvRows(const std::string &fileName)
{
    TDocCSV document;
    TStrArray2D rows;
    // A file that cannot be loaded yields no rows.
    if (!document.LoadFromFile(fileName))
        return rows;
    document.GetRows(rows);
    // A final line break leaves one empty row behind; it is no replacement.
    while (!rows.empty() && rows.back().size() <= 1 &&
           (rows.back().empty() || rows.back()[0].empty()))
        rows.pop_back();
    return rows;
}

} // namespace

int32_t THotKeyActionsObj::ReplaceKindFromNumber(int32_t N)
{
    // Only 1 selects printers; every other number, 0 included, falls back to parameters.
    return N == 1 ? kKindPrinters : kKindParameters;
}

int32_t THotKeyActionsObj::AddReplaceResult(THotKeyActionsReplaceResultArr &Results,
                                            const std::string &Search, const std::string &Replace,
                                            int32_t Kind, int32_t Count)
{
    THotKeyActionsReplaceResult result;
    result.Time = localNow();
    result.Search = Search;
    result.Replace = Replace;
    result.Kind = Kind;
    result.Count = Count;
    Results.push_back(std::move(result));
    // Index of the entry just appended.
    return static_cast<int32_t>(Results.size()) - 1;
}

std::string THotKeyActionsObj::GetStartupReplacementsFileName() const
{
    return programDataFolder(false) + "startup_replacements.csv";
}

void THotKeyActionsObj::GetChildActionLists(int32_t HotKeyIndex, int32_t ActionListIndex,
                                            bool IncludeSelf, bool DirectChildrenOnly,
                                            TIntArray &Indexes) const
{
    Indexes.clear();
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return;
    const THotKeyActionListRecArr &lists = HotKeys[HotKeyIndex].ActionLists;
    if (IncludeSelf)
        Indexes.push_back(ActionListIndex);
    // Depth first, so each child is followed by its own descendants: with lists 1 and 3 under 0
    // and list 2 under 1, starting at 0 with IncludeSelf gives 0, 1, 2, 3.
    const auto descend = [&](auto &self, int32_t parent) -> void {
        for (int32_t i = 0; i < static_cast<int32_t>(lists.size()); ++i) {
            // A parent always stands before its children; the check also stops bad cycles.
            if (lists[i].Parent != parent || i <= parent)
                continue;
            Indexes.push_back(i);
            if (!DirectChildrenOnly)
                self(self, i);
        }
    };
    descend(descend, ActionListIndex);
}

int32_t THotKeyActionsObj::ReplaceInActions(int32_t HotKeyIndex, int32_t ActionListIndex,
                                            const std::string &Search, const std::string &Replace,
                                            bool IncludeChildLists, int32_t Kind)
{
    if (Kind != kKindParameters && Kind != kKindPrinters)
        return 0;
    TChangeScope change(*this);
    // -1 stands for every hot key, just as -1 for ActionListIndex stands for every list.
    if (HotKeyIndex != -1 && !IsValidHotKeyIndex(HotKeyIndex))
        return 0;
    TIntArray listIndexes;
    const bool allLists = ActionListIndex == -1;
    if (!allLists) {
        if (IncludeChildLists) {
            GetChildActionLists(HotKeyIndex, ActionListIndex, true, false, listIndexes);
            if (listIndexes.empty())
                return 0;
        } else {
            // Without children the same list index is applied in each visited hot key, and hot
            // keys with fewer lists are skipped by the bounds check below.
            listIndexes.push_back(ActionListIndex);
        }
    }

    int32_t count = 0;
    std::vector<int32_t> changedHotKeys;
    const int32_t first = HotKeyIndex == -1 ? 0 : HotKeyIndex;
    const int32_t last = HotKeyIndex == -1 ? Count() - 1 : HotKeyIndex;
    for (int32_t h = first; h <= last; ++h) {
        THotKeyActionListRecArr &lists = HotKeys[h].ActionLists;
        bool changed = false;
        const auto replaceInList = [&](THotKeyActionListRec &list) {
            for (THotKeyActionRec &action : list.Actions) {
                std::string param = replacedParam(action, Search, Replace, Kind);
                // Unchanged parameters are skipped, so the count is the number of actions
                // rewritten, not of occurrences replaced.
                if (param == action.Param)
                    continue;
                action.Param = std::move(param);
                ++count;
                changed = true;
            }
        };
        if (allLists) {
            for (THotKeyActionListRec &list : lists)
                replaceInList(list);
        } else {
            for (int32_t l : listIndexes)
                if (l >= 0 && l < static_cast<int32_t>(lists.size()))
                    replaceInList(lists[l]);
        }
        if (changed)
            changedHotKeys.push_back(h);
    }
    // Saving after the loop writes each changed hot key once, however many of its actions changed.
    for (int32_t h : changedHotKeys)
        autoSave(h);
    return count;
}

int32_t THotKeyActionsObj::ApplyReplacementsFromFile(int32_t HotKeyIndex, int32_t ActionListIndex,
                                                     const std::string &FileName,
                                                     THotKeyActionsReplaceResultArr &Results)
{
    TChangeScope change(*this);
    std::error_code error;
    // The error_code overload does not throw; a missing path just returns 0.
    if (!std::filesystem::is_regular_file(FileName, error))
        return 0;
    int32_t total = 0;
    for (const TStrArray &row : readCsvRows(FileName)) {
        int32_t number = 0;
        // Only rows of exactly three cells, namely search, replace and a numeric kind, are
        // applied; others are skipped without notice.
        if (row.size() != 3 || row[2].empty() || !TryStrToIntEx(row[2], number))
            continue;
        const int32_t kind = ReplaceKindFromNumber(number);
        // Rows run in file order against the already changed actions, so the rows "a,b,0" then
        // "b,c,0" turn a into c.
        const int32_t n =
            ReplaceInActions(HotKeyIndex, ActionListIndex, row[0], row[1], true, kind);
        // Results is appended to, not cleared, and receives only rows that changed something.
        if (n > 0)
            AddReplaceResult(Results, row[0], row[1], kind, n);
        total += n;
    }
    return total;
}

} // namespace zarnic::QRLHotKeyActions
