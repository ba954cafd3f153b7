#pragma once

#include "base/QRLBasic.h"
#include "base/QRLHashTables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {

class TVirtualListView;

// Values 0..5 are user options written as letters; 6..9 let a scope accept "ALL" or
// "SELECTED"; 10..12 are format flags of a type. A set of them is an Int32 with bit n for n.
enum TActionListOptionType : int32_t {
    alOptTypeCase,
    alOptTypeRegex,
    alOptTypeMatchAll,
    alOptTypeRepeat,
    alOptTypeInclude,
    alOptTypeExclude,
    alOptTypeScopeAll1,
    alOptTypeScopeAll2,
    alOptTypeScopeSelected1,
    alOptTypeScopeSelected2,
    alOptTypeFirstOptOmit,
    alOptTypeParam1CanBeEmptyString,
    alOptTypeParam2CanBeEmptyString
};
using TActionListOptionTypeArr = std::vector<TActionListOptionType>;

constexpr int32_t ActionListOptionBit(TActionListOptionType AOption)
{
    return int32_t(1) << static_cast<int32_t>(AOption);
}

struct TActionListCategoryRecord
{
    int32_t TextNumber = -1;
    // 1: the types of the category are offered in a drop-down list, else as radio buttons.
    int32_t DisplayKind = 0;
};
using TActionListCategoryRecordArr = std::vector<TActionListCategoryRecord>;

struct TActionListParamChoiceRecord
{
    int32_t ParamNumber = 1;
    std::string Value;
    std::string Caption;
    int32_t CaptionTextNumber = -1;
    // 0: the second parameter as the type says, no options; 1: no second parameter, no
    // options; 2: a second parameter, no options; 3: a second parameter and options.
    int32_t Kind = 0;
    int32_t Param2TextNumber = -1;
};
using TActionListParamChoiceRecordArr = std::vector<TActionListParamChoiceRecord>;

// Parameter kinds: 0 none, 1 one-line text, 2 multi-line text, 3 integer, 4 integer list,
// 5 number, 6 choice. Scope kinds: 0 none, 1 and 2 one scope, 3 and 4 two scopes, 5 comment.
struct TActionListActionTypeRecord
{
    std::string Name;
    int32_t Category = 0;
    int32_t ScopeCount = 0;
    int32_t ScopeKind = 0;
    int32_t Param1Kind = 0;
    int32_t Param2Kind = 0;
    TActionListParamChoiceRecordArr Choices;
    bool ParamsSwappable = false;
    int32_t Options = 0;
    int32_t PanelOrder = 0;
    int32_t TypeTextNumber = -1;
    int32_t Param1TextNumber = -1;
    int32_t Param2TextNumber = -1;
    int32_t Scope1TextNumber = -1;
    int32_t Scope1AllTextNumber = -1;
    int32_t Scope1SelectedTextNumber = -1;
    int32_t Scope2TextNumber = -1;
    int32_t Scope2AllTextNumber = -1;
    int32_t Scope2SelectedTextNumber = -1;
    int32_t IncludeTextNumber = -1;
    int32_t ExcludeTextNumber = -1;
};
using TActionListActionTypeRecordArr = std::vector<TActionListActionTypeRecord>;

struct TActionListActionRecord
{
    int32_t TypeIndex = -1;
    int32_t Category = 0;
    std::string Param1;
    std::string Param2;
    int32_t Param1Int = 0;
    int32_t Param2Int = 0;
    double Param1Number = 0;
    double Param2Number = 0;
    TIntArray Param1List;
    TIntArray Param2List;
    std::string Scope;
    TIntArray2D ScopeRanges;
    TStrArray ScopeTexts;
    TBooleanArray ScopeAll;
    TBooleanArray ScopeSelected;
    std::string Options;
    int32_t OptionBits = 0;
};
using TActionListActionRecordArr = std::vector<TActionListActionRecord>;

// The action types a program offers for an action-list setting, and the actions parsed from
// the setting's text (one action per line).
class TActionListObj final
{
public:
    TActionListObj();

    // Setting up the types; the name index follows. A name already taken keeps its first type.
    int32_t AddCategory(int32_t ATextNumber, int32_t ADisplayKind);
    int32_t AddActionType(const TActionListActionTypeRecord &AType);
    // False for a type index outside the types.
    bool AddParamChoice(int32_t ATypeIndex, const TActionListParamChoiceRecord &AChoice);

    // True when at least one action resulted. A line whose type is unknown is kept whole as a
    // comment action and counted in UnknownLineCount.
    bool LoadFromText(const std::string &Text, bool UnescapeLineBreaks);
    // -1 for a type index outside the types.
    int32_t AddAction(int32_t TypeIndex, const std::string &Param1, const std::string &Param2,
                      const std::string &Scope, const std::string &Options);
    // -1 when nothing was added.
    int32_t AddActionFromParts(const TStrArray &Parts);
    static int32_t OptionsFromText(const std::string &Text);
    // The letter of a user option, the character code 0 for other values.
    static char OptionLetter(TActionListOptionType OptionType);
    static void GetOptionTypes(bool OnlyLetterOptions, TActionListOptionTypeArr &Arr);
    int32_t IndexOfTypeName(const std::string &Name) const;
    void GetActionTypeName(int32_t ActionIndex, std::string &Name) const;
    static int32_t CountOptionTypes(int32_t OptionSet, bool WithoutScopes, bool WithoutFlags);
    bool FindParamChoice(int32_t TypeIndex, const std::string &Value, int32_t &Param2TextNumber,
                         int32_t &Kind) const;
    int32_t IndexOfParamChoice(int32_t TypeIndex, const std::string &Value) const;
    int32_t IndexOfCommentType() const;
    bool ChoiceAllowsParam2(int32_t TypeIndex, const std::string &Value) const;
    bool ChoiceAllowsOptions(int32_t TypeIndex, const std::string &Value) const;
    int32_t ActionCount() const { return static_cast<int32_t>(Actions.size()); }
    int32_t ActionTypeCount() const { return static_cast<int32_t>(ActionTypes.size()); }
    void ClearActions() { Actions.clear(); }

    TActionListActionRecordArr Actions;
    TActionListCategoryRecordArr Categories;
    TActionListActionTypeRecordArr ActionTypes;
    TStrIntHashTable TypeIndex;
    // Lines of the last LoadFromText whose type was unknown (kept as comments when a comment
    // type exists, else left out).
    int32_t UnknownLineCount = 0;

private:
    int32_t addUnknownLine(const std::string &ALine);
    const TActionListActionTypeRecord *typeAt(int32_t ATypeIndex) const;
};

// Undoes the line-break escapes of a part of an action line: "\r" and "\n" give CR and LF,
// "\\r" and "\\n" the two characters backslash and letter.
std::string UnescapeActionLineBreaks(const std::string &APart);
// A list text as typed in a text view (lines ended by LF) with the CR LF line ends that stored
// lists have.
std::string ActionListTextWithCRLF(const std::string &AText);

// The caption of a user option of a type, in the current language ("Match Case (-c)").
std::string ActionListOptionCaption(const TActionListActionTypeRecord &AType,
                                    TActionListOptionType AOption);

// "Add Option <X>" (AAdd) or "Remove Option <X>" for option value 0..5 with its letter and word,
// in the current language.
std::string ActionListOptionMenuCaption(bool AAdd, int32_t AOption);
// Whether a cell of a row of that type may be edited: column 1 scope, 2 and 3 the parameters,
// 4 the options; other columns are left as they are (ADefault).
bool ActionListCellEditable(const TActionListActionTypeRecord &AType, int32_t AColumn,
                            bool ADefault);
// The folder of the list files: ABaseFolder (the program's data folder when empty) + AFolder.
std::string ActionListFolder(const std::string &ABaseFolder, const std::string &AFolder);
// Writes the scope cells of rows whose type shows a fixed text (no scope, comment) anew in the
// current language.
void RefreshActionListScopeCells(TVirtualListView &ListView, const TActionListObj &ActionList);

// Rows of a list view with five text cells (name, scope, parameter 1, parameter 2, options)
// whose data value is the type index. The row operations work on the selected rows, or on all
// rows when none is selected.
void FillActionListRows(TVirtualListView &ListView, TActionListObj &ActionList,
                        const std::string &Text, bool ClearFirst);
void ActionListRowsToText(const TVirtualListView &ListView, const TActionListObj *ActionList,
                          bool OnlySelected, std::string &Text);
bool AnyRowHasSwappableParams(const TVirtualListView &ListView, const TActionListObj &ActionList);
int32_t SwapParamsOfRows(TVirtualListView &ListView, const TActionListObj &ActionList);
// States[0]: options that can be set on the rows; States[1]: options set on some row.
void GetRowsOptionState(const TVirtualListView &ListView, const TActionListObj &ActionList,
                        bool OnlyMissing, std::array<int32_t, 2> &States);
void AddOptionToRows(TVirtualListView &ListView, const TActionListObj &ActionList,
                     TActionListOptionType OptionType);
void RemoveOptionFromRows(TVirtualListView &ListView, const TActionListObj &ActionList,
                          TActionListOptionType OptionType);

} // namespace zarnic
