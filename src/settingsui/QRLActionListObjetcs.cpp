/*
 * Parses and builds action lists, where each text line is a type name followed by quoted,
 * space-separated fields. Types, categories and parameter choices are registered first.
 * LoadFromText then looks up each line's type by name and places its fields by what that type
 * declares. AddAction parses parameters, scopes and option letters into the record. Lines naming
 * no known type are counted and, when a comment type exists, kept as comment actions.
 */
#include "settingsui/QRLActionListObjetcs.h"

#include "lang/SprResGlobal.h"

namespace zarnic {

namespace {

// Option types 0 to 5 are the ones written as letters in an action's options text; the bit set
// spans thirteen option types, bit n for type n.
constexpr int32_t kUserOptionCount = 6;
constexpr int32_t kOptionTypeCount = 13;

// "\r" and "\n" written in a part stand for CR and LF; "\\r" and "\\n" for the two characters.
std::string unescapeOne(const std::string &APart, const std::string &AEscape,
                        const std::string &ADoubleEscape, const char *AChar, bool AHasDouble)
{
    // Example: a doubled LF escape (two backslashes, then n) is removed by the split and restored
    // by the rejoin as a single backslash-n. The replace has already run on the pieces, so it
    // stays as two characters.
    if (!AHasDouble)
        return ReplaceAll(APart, AEscape, AChar);
    TStrArray segments;
    Explode(segments, ADoubleEscape, APart);
    for (std::string &segment : segments)
        segment = ReplaceAll(segment, AEscape, AChar);
    std::string result;
    for (size_t i = 0; i < segments.size(); ++i)
        result += (i ? AEscape : std::string()) + segments[i];
    return result;
}

} // namespace

std::string ActionListTextWithCRLF(const std::string &AText)
{
    // Collapses CRLF first so existing pairs are not doubled, then widens each LF: "a\r\nb\nc"
    // becomes "a\r\nb\r\nc". A lone CR stays as it is.
    return ReplaceAll(ReplaceAll(AText, "\r\n", "\n"), "\n", "\r\n");
}

std::string UnescapeActionLineBreaks(const std::string &APart)
{
    // Empty text, or text without either escape, comes back unchanged. The CR pass runs over the
    // whole part before the LF pass, each with its own check for the doubled form.
    if (APart.empty() ||
        (APart.find("\\r") == std::string::npos && APart.find("\\n") == std::string::npos))
        return APart;
    const bool doubleN = APart.find("\\\\n") != std::string::npos;
    std::string result = unescapeOne(APart, "\\r", "\\\\r", "\r",
                                     APart.find("\\\\r") != std::string::npos);
    return unescapeOne(result, "\\n", "\\\\n", "\n", doubleN);
}

namespace {

TIntArray zeroBasedList(const std::string &AText)
{
    return ParseIntList(AText, false, false, -1, 0);
}

// Fills only the field matching the kind: 3 an integer, 4 a list, 5 a float, with 0 as the default
// for the numbers. Other kinds leave all three fields as they were.
void readParam(int32_t AKind, const std::string &AText, int32_t &AInt, double &ANumber,
               TIntArray &AList)
{
    switch (AKind) {
    case 3:
        AInt = StrToIntDefEx(AText, 0);
        break;
    case 4:
        AList = zeroBasedList(AText);
        break;
    case 5:
        ANumber = static_cast<double>(StrToFloatDefEx(AText, true, 0));
        break;
    default:
        break;
    }
}

// Splits Scope into ScopeCount slots, each marked ALL or SELECTED or given a parsed range whose
// text is kept. With two or more slots the text is cut at the first colon: ALL becomes ALL:ALL and
// 3 becomes 3:ALL. Only the first two slots are filled.
void readScopes(const TActionListActionTypeRecord &AType, TActionListActionRecord &AAction)
{
    const int32_t count = AType.ScopeCount;
    if (count <= 0)
        return;
    AAction.ScopeRanges.assign(static_cast<size_t>(count), {});
    AAction.ScopeTexts.assign(static_cast<size_t>(count), {});
    AAction.ScopeAll.assign(static_cast<size_t>(count), false);
    AAction.ScopeSelected.assign(static_cast<size_t>(count), false);
    TStrArray texts{AAction.Scope};
    if (count >= 2) {
        std::string scope = AAction.Scope;
        if (scope == "ALL" || scope == "SELECTED")
            scope += ":" + scope;
        else if (scope.find(':') == std::string::npos)
            scope += ":ALL";
        const size_t colon = scope.find(':');
        texts = {TrimControlAndSpace(scope.substr(0, colon)),
                 TrimControlAndSpace(scope.substr(colon + 1))};
    }
    for (size_t i = 0; i < texts.size() && i < static_cast<size_t>(count); ++i) {
        if (texts[i] == "SELECTED")
            AAction.ScopeSelected[i] = true;
        else if (texts[i] == "ALL")
            AAction.ScopeAll[i] = true;
        else {
            AAction.ScopeRanges[i] = zeroBasedList(texts[i]);
            AAction.ScopeTexts[i] = texts[i];
        }
    }
}

} // namespace

TActionListObj::TActionListObj() : TypeIndex(64)
{
    // Category 0 stands for none.
    Categories.push_back({});
}

// Index 0 is the empty category made by the constructor, so the first added category gets 1.
int32_t TActionListObj::AddCategory(int32_t ATextNumber, int32_t ADisplayKind)
{
    Categories.push_back({ATextNumber, ADisplayKind});
    return static_cast<int32_t>(Categories.size()) - 1;
}

// Every type is appended with its own index, but a repeated name stays mapped to the first type
// that used it.
int32_t TActionListObj::AddActionType(const TActionListActionTypeRecord &AType)
{
    ActionTypes.push_back(AType);
    const int32_t index = static_cast<int32_t>(ActionTypes.size()) - 1;
    if (!TypeIndex.ContainsKey(AType.Name))
        TypeIndex.SetValue(AType.Name, index);
    return index;
}

bool TActionListObj::AddParamChoice(int32_t ATypeIndex, const TActionListParamChoiceRecord &AChoice)
{
    if (!typeAt(ATypeIndex))
        return false;
    ActionTypes[static_cast<size_t>(ATypeIndex)].Choices.push_back(AChoice);
    return true;
}

const TActionListActionTypeRecord *TActionListObj::typeAt(int32_t ATypeIndex) const
{
    if (ATypeIndex < 0 || ATypeIndex >= ActionTypeCount())
        return nullptr;
    return &ActionTypes[static_cast<size_t>(ATypeIndex)];
}

// Replaces the actions but keeps the registered types. The type name itself is never unescaped.
// Returns true when any action resulted, including comment actions made from unknown lines.
bool TActionListObj::LoadFromText(const std::string &Text, bool UnescapeLineBreaks)
{
    Actions.clear();
    UnknownLineCount = 0;
    TStrArray lines;
    ExplodeLines(lines, Text);
    for (const std::string &line : lines) {
        if (line.empty())
            continue;
        TStrArray parts;
        ExplodeQuoted(parts, line, " ", "\"");
        if (parts.empty())
            continue;
        if (IndexOfTypeName(parts[0]) < 0) {
            // Kept as it was written, quotes included, so that nothing of it is lost.
            addUnknownLine(line);
            continue;
        }
        if (UnescapeLineBreaks && parts.size() > 1)
            for (size_t i = 1; i < parts.size(); ++i)
                parts[i] = UnescapeActionLineBreaks(parts[i]);
        AddActionFromParts(parts);
    }
    return !Actions.empty();
}

int32_t TActionListObj::addUnknownLine(const std::string &ALine)
{
    // The line is counted even without a comment type to hold it; it is then dropped and -1
    // returned.
    ++UnknownLineCount;
    const int32_t comment = IndexOfCommentType();
    if (comment < 0)
        return -1;
    return AddAction(comment, ALine, "", "", "");
}

int32_t TActionListObj::AddActionFromParts(const TStrArray &Parts)
{
    if (Parts.empty())
        return -1;
    const int32_t typeIndex = IndexOfTypeName(Parts[0]);
    // Rejoined with quotes so that the comment keeps the line's text.
    if (typeIndex < 0)
        return addUnknownLine(ImplodeQuoted(' ', '"', true, Parts));
    const TActionListActionTypeRecord &type = ActionTypes[static_cast<size_t>(typeIndex)];
    // Fields are positional in the order scope, param1, param2, options. A slot is used only when
    // the type declares that field, so missing trailing fields become empty and surplus parts are
    // ignored. Example: with no scope, an integer Param1 and letter options, NAME 5 -ci gives
    // Param1 5 and options -ci.
    size_t p = 1;
    auto take = [&](bool AWanted) {
        if (!AWanted || p >= Parts.size())
            return std::string();
        return Parts[p++];
    };
    // ScopeKind 5 marks the type IndexOfCommentType picks; like 0, it takes no scope field.
    const std::string scope = take(type.ScopeKind != 0 && type.ScopeKind != 5);
    const std::string param1 = take(type.Param1Kind != 0);
    const std::string param2 = take(type.Param2Kind != 0);
    // The options slot exists only when the type has an option that is neither a scope option nor
    // a flag.
    const std::string options = take(CountOptionTypes(type.Options, true, true) > 0);
    return AddAction(typeIndex, param1, param2, scope, options);
}

int32_t TActionListObj::AddAction(int32_t TypeIndex, const std::string &Param1,
                                  const std::string &Param2, const std::string &Scope,
                                  const std::string &Options)
{
    const TActionListActionTypeRecord *type = typeAt(TypeIndex);
    if (!type)
        return -1;
    TActionListActionRecord action;
    action.TypeIndex = TypeIndex;
    action.Param1 = Param1;
    action.Param2 = Param2;
    action.Scope = Scope;
    // A lone word that is no choice is the second parameter of the first choice.
    if (type->Param1Kind == 6 && type->Param2Kind != 0 && Param2.empty() &&
        !type->Choices.empty() && (type->Options & ActionListOptionBit(alOptTypeFirstOptOmit)) &&
        IndexOfParamChoice(TypeIndex, Param1) < 0) {
        // Example: with a first choice value of A, Param1 foo and an empty Param2 become Param1 A
        // and Param2 foo; the parses below see the swapped values.
        action.Param2 = Param1;
        action.Param1 = type->Choices[0].Value;
    }
    readParam(type->Param1Kind, action.Param1, action.Param1Int, action.Param1Number,
              action.Param1List);
    readParam(type->Param2Kind, action.Param2, action.Param2Int, action.Param2Number,
              action.Param2List);
    action.Category = type->Category;
    readScopes(*type, action);
    action.Options = Options;
    action.OptionBits = OptionsFromText(Options);
    Actions.push_back(std::move(action));
    return ActionCount() - 1;
}

int32_t TActionListObj::OptionsFromText(const std::string &Text)
{
    int32_t bits = 0;
    // Each letter found anywhere sets its bit, in any order and among any other characters: -ci
    // sets bits 0 and 4, giving 17.
    for (int32_t n = 0; n < kUserOptionCount; ++n)
        if (Text.find(OptionLetter(static_cast<TActionListOptionType>(n))) != std::string::npos)
            bits |= int32_t(1) << n;
    return bits;
}

char TActionListObj::OptionLetter(TActionListOptionType OptionType)
{
    static constexpr char kLetters[kUserOptionCount] = {'c', 'r', 'a', 'w', 'i', 'x'};
    const int32_t n = static_cast<int32_t>(OptionType);
    // Scope and flag option types get '\0'.
    return n >= 0 && n < kUserOptionCount ? kLetters[n] : '\0';
}

void TActionListObj::GetOptionTypes(bool OnlyLetterOptions, TActionListOptionTypeArr &Arr)
{
    Arr.clear();
    // Relies on the enum order, with letter options first up to alOptTypeExclude and scope options
    // after them up to alOptTypeScopeSelected2. Flag types are never listed.
    const int32_t last = OnlyLetterOptions ? alOptTypeExclude : alOptTypeScopeSelected2;
    for (int32_t n = 0; n <= last; ++n)
        Arr.push_back(static_cast<TActionListOptionType>(n));
}

int32_t TActionListObj::IndexOfTypeName(const std::string &Name) const
{
    return TypeIndex.GetValueDef(Name, -1);
}

void TActionListObj::GetActionTypeName(int32_t ActionIndex, std::string &Name) const
{
    Name.clear();
    if (ActionIndex < 0 || ActionIndex >= ActionCount())
        return;
    if (const TActionListActionTypeRecord *type =
            typeAt(Actions[static_cast<size_t>(ActionIndex)].TypeIndex))
        Name = type->Name;
}

int32_t TActionListObj::CountOptionTypes(int32_t OptionSet, bool WithoutScopes, bool WithoutFlags)
{
    int32_t count = 0;
    // Scope options run from alOptTypeScopeAll1 to alOptTypeScopeSelected2, and flags are
    // everything from alOptTypeFirstOptOmit up. Either group can be left out of the count.
    for (int32_t n = 0; n < kOptionTypeCount; ++n) {
        if (!(OptionSet & (int32_t(1) << n)))
            continue;
        if (WithoutScopes && n >= alOptTypeScopeAll1 && n <= alOptTypeScopeSelected2)
            continue;
        if (WithoutFlags && n >= alOptTypeFirstOptOmit)
            continue;
        ++count;
    }
    return count;
}

bool TActionListObj::FindParamChoice(int32_t TypeIndex, const std::string &Value,
                                     int32_t &Param2TextNumber, int32_t &Kind) const
{
    // Reset first, so a miss leaves -1 and 0.
    Param2TextNumber = -1;
    Kind = 0;
    const int32_t choice = IndexOfParamChoice(TypeIndex, Value);
    if (choice < 0)
        return false;
    const TActionListParamChoiceRecord &record =
        ActionTypes[static_cast<size_t>(TypeIndex)].Choices[static_cast<size_t>(choice)];
    Param2TextNumber = record.Param2TextNumber;
    Kind = record.Kind;
    return true;
}

int32_t TActionListObj::IndexOfParamChoice(int32_t TypeIndex, const std::string &Value) const
{
    const TActionListActionTypeRecord *type = typeAt(TypeIndex);
    if (!type)
        return -1;
    for (size_t i = 0; i < type->Choices.size(); ++i)
        if (type->Choices[i].Value == Value)
            return static_cast<int32_t>(i);
    return -1;
}

// The first type with ScopeKind 5 serves as the comment type, searched anew on each call.
int32_t TActionListObj::IndexOfCommentType() const
{
    for (size_t i = 0; i < ActionTypes.size(); ++i)
        if (ActionTypes[i].ScopeKind == 5)
            return static_cast<int32_t>(i);
    return -1;
}

bool TActionListObj::ChoiceAllowsParam2(int32_t TypeIndex, const std::string &Value) const
{
    int32_t param2Text = -1;
    int32_t kind = 0;
    if (!FindParamChoice(TypeIndex, Value, param2Text, kind))
        return false;
    // Choice kind 0 defers to the type's Param2Kind, kind 1 forbids a second parameter, and any
    // other kind allows one. An unknown value allows nothing.
    if (kind == 0)
        return ActionTypes[static_cast<size_t>(TypeIndex)].Param2Kind != 0;
    return kind != 1;
}

bool TActionListObj::ChoiceAllowsOptions(int32_t TypeIndex, const std::string &Value) const
{
    int32_t param2Text = -1;
    int32_t kind = 0;
    // Only choices of kind 3 take options.
    return FindParamChoice(TypeIndex, Value, param2Text, kind) && kind == 3;
}

std::string ActionListOptionCaption(const TActionListActionTypeRecord &AType,
                                    TActionListOptionType AOption)
{
    switch (AOption) {
    case alOptTypeCase:
        return GlobalText(kTxtMatchCase) + " (-c)";
    case alOptTypeRegex:
        return GlobalText(kTxtInterpretAsRegularExpression) + " (-r)";
    case alOptTypeMatchAll:
        return GlobalText(kTxtTotalTextMustMatch) + " (-a)";
    case alOptTypeRepeat:
        return GlobalText(kTxtRepeat) + " (-w)";
    case alOptTypeInclude:
        // A type may give its own text number for the include and exclude captions; a negative
        // number keeps the general caption.
        return GlobalText(AType.IncludeTextNumber >= 0 ? AType.IncludeTextNumber : kTxtInclude) +
               " (-i)";
    case alOptTypeExclude:
        return AType.ExcludeTextNumber >= 0 ? GlobalText(AType.ExcludeTextNumber) + " (-x)"
                                            : "Exclude (-x)";
    default:
        return {};
    }
}

} // namespace zarnic
