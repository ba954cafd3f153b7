/*
 * Registers five action types in an action list, in the same order as the CatalogType values, with
 * every caption taken from the global text table. The types differ in how many scopes, parameters
 * and options they set, so editors can be tested against each shape. CONVERT also receives three
 * parameter choices through the index that AddActionType returns.
 */
#pragma once

// A small catalogue of action types with one type of every shape the editors know, captioned
// with texts of the global table.

#include "lang/SprResGlobal.h"
#include "settingsui/QRLActionListObjetcs.h"

namespace zarnic::testing {

enum CatalogType : int32_t { ctComment, ctReplace, ctInsert, ctConvert, ctTrim };

inline void FillActionCatalog(TActionListObj &AList)
{
    // Lets each option set read as one OR of single bits.
    auto bit = [](TActionListOptionType AOption) { return ActionListOptionBit(AOption); };
    // The comment type sets no options and no scope count, only a scope kind and one parameter.
    TActionListActionTypeRecord comment;
    comment.Name = "#";
    comment.ScopeKind = 5;
    comment.Param1Kind = 1;
    comment.TypeTextNumber = kTxtComment;
    comment.Param1TextNumber = kTxtText;
    AList.AddActionType(comment);

    TActionListActionTypeRecord replace;
    replace.Name = "REPLACE";
    replace.ScopeKind = 1;
    replace.ScopeCount = 1;
    replace.Param1Kind = 1;
    replace.Param2Kind = 1;
    // Only REPLACE lets its two parameters swap, and only it accepts an empty second parameter.
    replace.ParamsSwappable = true;
    replace.Options = bit(alOptTypeCase) | bit(alOptTypeRegex) | bit(alOptTypeMatchAll) |
                      bit(alOptTypeRepeat) | bit(alOptTypeScopeAll1) |
                      bit(alOptTypeScopeSelected1) | bit(alOptTypeParam2CanBeEmptyString);
    replace.TypeTextNumber = kTxtReplace;
    replace.Param1TextNumber = kTxtSearchFor;
    replace.Param2TextNumber = kTxtReplaceWith;
    replace.Scope1TextNumber = kTxtLines;
    replace.Scope1AllTextNumber = kTxtAll;
    replace.Scope1SelectedTextNumber = kTxtOnlySelected;
    AList.AddActionType(replace);

    TActionListActionTypeRecord insert;
    insert.Name = "INSERT";
    insert.ScopeKind = 1;
    insert.ScopeCount = 1;
    insert.Param1Kind = 2;
    insert.Param2Kind = 3;
    // INSERT offers just the "all" choice for its one scope, so no "only selected" text is set.
    insert.Options = bit(alOptTypeScopeAll1);
    insert.TypeTextNumber = kTxtInsert;
    insert.Param1TextNumber = kTxtText;
    insert.Param2TextNumber = kTxtPosition;
    insert.Scope1TextNumber = kTxtLines;
    insert.Scope1AllTextNumber = kTxtAll;
    AList.AddActionType(insert);

    TActionListActionTypeRecord convert;
    convert.Name = "CONVERT";
    convert.ScopeKind = 3;
    convert.ScopeCount = 2;
    convert.Param1Kind = 6;
    convert.Param2Kind = 1;
    // Only CONVERT sets PanelOrder, and only it has two scopes, each with its own captions.
    convert.PanelOrder = 1;
    convert.Options = bit(alOptTypeCase) | bit(alOptTypeRegex) | bit(alOptTypeScopeAll1) |
                      bit(alOptTypeScopeAll2) | bit(alOptTypeScopeSelected2);
    convert.TypeTextNumber = kTxtConvert;
    convert.Param1TextNumber = kTxtConvert;
    convert.Param2TextNumber = kTxtSearchFor;
    convert.Scope1TextNumber = kTxtLines;
    convert.Scope1AllTextNumber = kTxtAll;
    convert.Scope2TextNumber = kTxtColumns;
    convert.Scope2AllTextNumber = kTxtAll;
    convert.Scope2SelectedTextNumber = kTxtOnlySelected;
    // The returned index ties the following choices to this type; the third choice also carries
    // the kTxtReplaceWith caption, while the first two carry -1 there.
    const int32_t convertIndex = AList.AddActionType(convert);
    AList.AddParamChoice(convertIndex, {1, "UPPER", "", kTxtUppercase, 1, -1});
    AList.AddParamChoice(convertIndex, {1, "LOWER", "", kTxtLowercase, 1, -1});
    AList.AddParamChoice(convertIndex, {1, "REPLACE", "", kTxtReplace, 3, kTxtReplaceWith});

    TActionListActionTypeRecord trim;
    // TRIM leaves every kind, count and option at the record's own defaults, setting only its name
    // and two captions.
    trim.Name = "TRIM";
    trim.TypeTextNumber = kTxtTrim;
    trim.Scope1AllTextNumber = kTxtAll;
    AList.AddActionType(trim);
}

} // namespace zarnic::testing
