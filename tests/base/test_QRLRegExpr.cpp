/*
 * Tests a regular-expression engine in two builds, TRegExprA over std::string and TRegExprW over a
 * 16-bit string, and the convenience functions that apply it to UTF-8 text. Value-parameterized
 * suites expand tables of rows into one test per build and row; each fixture's check template
 * creates the chosen engine, applies modifier letters, sets the expression, then compiles or
 * executes and reads match positions and the last recorded error. Typed tests run the same bodies
 * over both engine types to check behaviour across several calls on one object. str and back
 * convert table text between UTF-8 and the build's string type, so one table serves both builds.
 * Match positions are counted from 1, and -1 marks an absent match or group.
 */
#include "base/QRLRegExprA.h"
#include "base/QRLRegExprW.h"
#include "base/Utf8.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Texts of the tables are UTF-8; the 16-bit build gets them decoded.
template <class E>
typename E::TString str(const std::string &s)
{
    // The branch is chosen at compile time, so the narrow build gets the table bytes unchanged and
    // only the wide build sees them after utf8::ToUtf16.
    if constexpr (std::is_same_v<typename E::TString, std::string>)
        return s;
    else
        return utf8::ToUtf16(s);
}

// Inverse of str, used to compare engine strings such as error texts and substitution results with
// the UTF-8 expectations in the tables.
template <class E>
std::string back(const typename E::TString &s)
{
    if constexpr (std::is_same_v<typename E::TString, std::string>)
        return s;
    else
        return utf8::FromUtf16(s);
}

// A test parameter must be a value, not a type, so this tag carries the build and each TEST_P body
// picks the engine class from it.
enum class Build { A, W };

// The returned letter is both what MatchCase::builds is searched for and the prefix of every
// generated test name.
std::string buildName(Build b)
{
    return b == Build::A ? "A" : "W";
}

// Found by gtest through argument-dependent lookup, so failure output shows "build A" instead of
// the raw enum bytes.
void PrintTo(Build b, std::ostream *os)
{
    *os << "build " << buildName(b);
}

// ---------------------------------------------------------------------------------------------
// Matching: one table run against both builds.

struct MatchCase
{
    // Becomes the suffix of the test name, so it must use only letters, digits and underscores and
    // be unique within a build.
    const char *tag;
    const char *builds; // "AW", "A" or "W"
    std::string pattern;
    const char *modifiers; // letters for ParseModifierLetters, applied to the defaults
    std::string subject;
    // Counted from 1: the "literal" row finds "abc" in "xxabcx" at 3 with length 3.
    int pos; // 0: no match
    int len;
    // Both group fields default to -1, and group 1 is only checked when a row sets either one;
    // "last_repeat_captured" expects 2 and 1 because the last repetition of (a|b) took the "b".
    int group1Pos = -1;
    int group1Len = -1;
    // A row may expect an error and a match at once: "bound_too_big_is_zero" records 122 yet
    // matches empty at 1, because the oversized bound acts as zero.
    int errorCode = 0; // last error recorded, 0: none
};

// Some rows pin down limits and edge cases: ten nested {1,2} loops still match "a", while eleven
// record 1014 and find nothing; a NUL in the subject ends it, so "b" after it is never found.
const std::vector<MatchCase> kMatchCases = {
    {"literal", "AW", "abc", "", "xxabcx", 3, 3},
    {"empty_text", "AW", "^$", "", "", 1, 0},
    {"star_empty_match", "AW", "x*", "", "abc", 1, 0},
    {"alternatives_in_order", "AW", "a|ab", "", "ab", 1, 1},
    {"greedy_plus", "AW", "a+", "", "aaa", 1, 3},
    {"g_off_makes_lazy", "AW", "a+", "-g", "aaa", 1, 1},
    {"last_repeat_captured", "AW", "(a|b)*c", "", "abc", 1, 3, 2, 1},
    {"backref_unset_group", "AW", "(x)?y\\1", "", "y", 0, 0},
    {"backref", "AW", "(a+)b\\1", "", "xaabaa", 2, 5, 2, 2},
    {"backref_nocase", "AW", "(?i)(ab)\\1", "", "abAB", 1, 4},
    {"backref_repeated", "AW", "(a)\\1*", "", "aaaa", 1, 4},
    {"backref_empty_repeated", "AW", "(b*)\\1*x", "", "x", 1, 1, 1, 0},
    {"backref_empty_looped", "AW", "(b*)(\\1)*x", "", "x", 1, 1},
    {"line_start_after_pair", "AW", "^b", "m", "a\r\nb", 4, 1},
    {"line_start_not_inside_pair", "AW", "^\\n", "m", "a\r\n", 0, 0},
    {"line_end_before_pair", "AW", "a$", "m", "a\r\nb", 1, 1},
    {"text_end_only", "AW", "a$", "", "a\n", 0, 0},
    {"dot_s_off", "AW", "a.b", "-s", "a\nb", 0, 0},
    {"dot_s_on", "AW", "a.b", "", "a\nb", 1, 3},
    {"dot_star_s_off_stops_at_pair", "AW", "a.*", "-s", "ab\r\ncd", 1, 2},
    {"brace_at_least", "AW", "a{2,}b", "", "abxaaab", 4, 4},
    {"brace_no_min_literal", "AW", "a{,2}", "", "a{,2}", 1, 5},
    {"brace_x_literal", "AW", "a{x}", "", "a{x}", 1, 4},
    {"star_on_last_char", "AW", "ab*", "", "abbb", 1, 4},
    {"brace_on_last_char", "AW", "ab{2}", "", "ababb", 3, 3},
    {"closing_brackets_literal", "AW", "a]b}", "", "a]b}", 1, 4},
    {"class_bracket_first", "AW", "[]a]+", "", "x]a]", 2, 3},
    {"class_dash_last", "AW", "[a-]+", "", "x-a-", 2, 3},
    {"class_digit_dash", "AW", "[\\d-z]+", "", "y5-z", 2, 3},
    {"class_negated", "AW", "[^abc]+", "", "abxyc", 3, 2},
    {"class_nocase", "AW", "(?i)[a-c]+", "", "xABC", 2, 3},
    {"class_negated_nocase", "AW", "(?i)[^a]", "", "A", 0, 0},
    {"class_big_negated", "AW", "[^a-k]+", "", "abczq", 4, 2},
    {"class_escapes", "AW", "[\\x41\\n]+", "", "xA\nA", 2, 3},
    {"inline_i", "AW", "(?i)abc", "", "ABC", 1, 3},
    {"inline_i_ends_with_group", "AW", "(x(?i)y)z", "", "xYZ", 0, 0},
    {"inline_i_inside_group", "AW", "(x(?i)y)z", "", "xYz", 1, 3},
    {"x_escaped_space", "AW", "a\\ b", "x", "a b", 1, 3},
    {"x_space_class", "AW", "a[ ]b", "x", "a b", 1, 3},
    {"x_spaces_and_comment", "AW", "a b  c # note", "x", "abc", 1, 3},
    {"bound_too_big_is_zero", "AW", "a{123456789}", "", "b", 1, 0, -1, -1, 122},
    {"hex_two_digits", "AW", "\\x41", "", "A", 1, 1},
    {"hex_braced", "AW", "\\x{41}", "", "A", 1, 1},
    {"hex_leading_zeros", "AW", "\\x{0041}", "", "A", 1, 1},
    {"hex_wide", "W", "\\x{123}", "", "\xC4\xA3", 1, 1},
    {"hex_too_big_narrow", "A", "\\x{123}", "", "\x12}", 1, 2, -1, -1, 112},
    {"cyrillic_range_has_yo", "W", "[а-я]", "", "ё", 1, 1},
    {"cyrillic_range_without_r", "W", "[а-я]", "-r", "ё", 0, 0},
    {"cyrillic_range_cp1251", "A", "[\xE0-\xFF]", "", "\xB8", 1, 1},
    {"word_no_underscore_narrow", "A", "\\w", "", "_", 0, 0},
    {"word_underscore_wide", "W", "\\w+", "", "_ä", 1, 2},
    {"nocase_ascii", "AW", "a", "i", "A", 1, 1},
    {"nocase_not_beyond_ascii", "W", "ä", "i", "Ä", 0, 0},
    {"lazy_plus", "AW", "a+?", "", "aaa", 1, 1},
    {"lazy_star_then_literal", "AW", "a*?b", "", "aab", 1, 3},
    {"lazy_loop", "AW", "(ab)*?c", "", "ababc", 1, 5, 3, 2},
    {"counted_loop", "AW", "(ab){2,3}", "", "abababab", 1, 6, 5, 2},
    {"counted_loop_lazy", "AW", "(ab){2,3}?", "", "abababab", 1, 4, 3, 2},
    {"counted_loop_too_few", "AW", "(ab){3}", "", "ababxab", 0, 0},
    {"optional_group", "AW", "x(ab)?y", "", "xy", 1, 2},
    {"plus_group", "AW", "(a|b)+", "", "xabba", 2, 4, 5, 1},
    {"word_boundary", "AW", "\\bfoo\\b", "", "afoo foo", 6, 3},
    {"not_word_boundary", "AW", "\\Bo", "", "foo", 2, 1},
    {"text_anchors", "AW", "\\Aab\\Z", "", "ab", 1, 2},
    {"anchored_misses", "AW", "^ab", "", "xab", 0, 0},
    {"digits", "AW", "\\d+", "", "ab123", 3, 3},
    {"spaces", "AW", "\\s+\\S", "", "a \tb", 2, 3},
    {"required_literal", "AW", "\\d*abc", "", "12ab12abc", 5, 5},
    {"required_literal_absent", "AW", "x*abc", "", "ababab", 0, 0},
    {"nul_ends_subject", "AW", "b", "", std::string("a\0b", 3), 0, 0},
    {"eleven_nested_loops", "AW",
     "(((((((((((a){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}", "", "a", 0,
     0, -1, -1, 1014},
    {"ten_nested_loops", "AW",
     "((((((((((a){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}){1,2}", "", "a", 1, 1},
};

// The template parameter E is the engine class; FindsFirstMatch chooses it from the Build in the
// parameter.
class RegExprMatchTest : public ::testing::TestWithParam<std::tuple<Build, MatchCase>>
{
protected:
    template <class E>
    void check(const MatchCase &c)
    {
        // A fresh engine starts with default modifiers, and the row's letters only adjust these;
        // "-g" clears one default, for example.
        E re;
        uint32_t mods = re.Modifiers;
        // ASSERT stops the row when its modifier letters are rejected, instead of running with a
        // modifier set nobody intended.
        ASSERT_TRUE(E::ParseModifierLetters(str<E>(c.modifiers), mods));
        re.Modifiers = mods;
        // No explicit Compile here: Exec has to compile the program itself, and errors such as 122
        // are recorded during that step.
        re.SetExpression(str<E>(c.pattern));
        const bool found = re.Exec(str<E>(c.subject));
        EXPECT_EQ(found, c.pos > 0);
        if (c.pos > 0) {
            EXPECT_EQ(re.GetMatchPos(0), c.pos);
            EXPECT_EQ(re.GetMatchLen(0), c.len);
        } else {
            // On a miss the engine reports -1, not the 0 the table uses as its no-match marker.
            EXPECT_EQ(re.GetMatchPos(0), -1);
        }
        if (c.group1Pos >= 0 || c.group1Len >= 0) {
            EXPECT_EQ(re.GetMatchPos(1), c.group1Pos);
            EXPECT_EQ(re.GetMatchLen(1), c.group1Len);
        }
        // The message is streamed only for diagnosis, so a failing row shows which error was
        // recorded unexpectedly.
        if (c.errorCode == 0) {
            EXPECT_TRUE(re.NoError()) << re.LastErrorMessage();
        } else {
            EXPECT_FALSE(re.NoError());
            // The expected text comes from ErrorMsg(code) in the current language; the literal
            // wording is checked separately by the error-text suite.
            EXPECT_EQ(re.LastErrorMessage(), back<E>(re.ErrorMsg(c.errorCode)));
        }
    }
};

TEST_P(RegExprMatchTest, FindsFirstMatch)
{
    // The structured binding refers into the parameter tuple that gtest holds for the whole test,
    // so no MatchCase is copied.
    const auto &[build, c] = GetParam();
    if (build == Build::A)
        check<TRegExprA>(c);
    else
        check<TRegExprW>(c);
}

// Each row runs in the builds that its column names.
std::vector<std::tuple<Build, MatchCase>> matchParams()
{
    // Collects all A pairs first, then all W pairs; a row marked "AW" gives two entries and
    // "hex_wide" gives one.
    std::vector<std::tuple<Build, MatchCase>> params;
    for (Build b : {Build::A, Build::W}) {
        for (const MatchCase &c : kMatchCases) {
            // A substring search, so "AW" admits both letters while "A" or "W" admits only its
            // own.
            if (std::string(c.builds).find(buildName(b)) != std::string::npos)
                params.emplace_back(b, c);
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(RegExpr, RegExprMatchTest, ::testing::ValuesIn(matchParams()),
                         [](const auto &info) {
                             // Names look like "A_literal"; because rows are filtered per build, a
                             // W-only tag never collides with an A name.
                             return buildName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).tag;
                         });

// ---------------------------------------------------------------------------------------------
// Compile errors: the last recorded code and whether a program results.

struct CompileCase
{
    const char *tag;
    std::string pattern;
    const char *modifiers;
    // The last code recorded after Compile; 0 means Compile must leave NoError true.
    int errorCode;
    // Some errors still leave a usable program: "nested_brace_literal" records 107 but compiles,
    // while "nothing_to_repeat" records 115 and compiles nothing.
    bool compiles;
    // Counted from 1: "(a" reports 2, the end of the pattern, and "a)" reports 1.
    int errorPos = -1; // -1: not checked
};

// "deep_nesting" builds 5000 open and 5000 close parentheses at run time and expects the same code
// 102 as fifteen groups; "comment_and_modifiers" is the only row that must compile with no error.
const std::vector<CompileCase> kCompileCases = {
    {"unclosed_group", "(a", "", 103, false, 2},
    {"unopened_group", "a)", "", 104, false, 1},
    {"fifteen_groups", "(((((((((((((((a)))))))))))))))", "", 102, false, 15},
    {"deep_nesting", std::string(5000, '(') + "a" + std::string(5000, ')'), "", 102, false},
    {"bad_range", "[z-a]", "", 109, false},
    {"class_trailing_backslash", "[a\\", "", 110, false},
    {"class_unclosed", "[ab", "", 113, false},
    {"nothing_to_repeat", "*a", "", 115, false, 1},
    {"nested_then_nothing", "a**", "", 115, false},
    {"nested_brace_literal", "a*{", "", 107, true},
    {"nested_brace_bound", "a{2}{3}", "", 107, true},
    {"empty_operand", "^*", "", 115, false},
    {"empty_operand_brace", "^{a", "", 106, true},
    {"x_space_before_star", "a *", "x", 115, false},
    {"trailing_backslash", "a\\", "", 116, false},
    {"hex_at_end", "\\x", "", 111, false},
    {"hex_one_digit", "\\x4", "", 111, false},
    {"hex_unclosed", "\\x{4", "", 111, false},
    {"bad_hex_digit", "\\xg1", "", 108, true},
    {"min_above_max", "a{3,2}", "", 124, true},
    {"bound_too_big", "a{123456789,}", "", 122, true},
    {"bound_too_big_below_min", "a{1,123456789}", "", 124, true},
    {"unclosed_comment", "a(?#note", "", 125, false},
    {"unknown_modifier", "(?:a)", "", 127, false},
    {"unclosed_modifier", "(?i", "", 127, false},
    {"comment_and_modifiers", "(?#note)(?i-g)a", "", 0, true},
};

class RegExprCompileTest : public ::testing::TestWithParam<std::tuple<Build, CompileCase>>
{
protected:
    template <class E>
    void check(const CompileCase &c)
    {
        E re;
        uint32_t mods = re.Modifiers;
        ASSERT_TRUE(E::ParseModifierLetters(str<E>(c.modifiers), mods));
        re.Modifiers = mods;
        re.SetExpression(str<E>(c.pattern));
        // Compile is called directly, so Compiled() reflects this expression before any Exec has
        // compiled it again.
        re.Compile();
        EXPECT_EQ(re.Compiled(), c.compiles);
        if (c.errorCode == 0) {
            EXPECT_TRUE(re.NoError()) << re.LastErrorMessage();
            // A clean compile has no error position to check and needs no retry.
            return;
        }
        EXPECT_FALSE(re.NoError());
        EXPECT_EQ(re.LastErrorMessage(), back<E>(re.ErrorMsg(c.errorCode)));
        if (c.errorPos >= 0) {
            EXPECT_EQ(re.ErrorPos(), c.errorPos);
        }
        // A pattern that failed compiles again, and fails again, at every use.
        if (!c.compiles) {
            // The subject "a" could be matched by the readable part of patterns such as "(a" or
            // "a)", so a false result shows that no program survived the failed compile.
            EXPECT_FALSE(re.Exec(str<E>("a")));
        }
    }
};

TEST_P(RegExprCompileTest, RecordsError)
{
    const auto &[build, c] = GetParam();
    if (build == Build::A)
        check<TRegExprA>(c);
    else
        check<TRegExprW>(c);
}

// Unlike the match table, every compile row runs in both builds, so Combine pairs each row with
// each build.
INSTANTIATE_TEST_SUITE_P(RegExpr, RegExprCompileTest,
                         ::testing::Combine(::testing::Values(Build::A, Build::W),
                                            ::testing::ValuesIn(kCompileCases)),
                         [](const auto &info) {
                             return buildName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).tag;
                         });

// ---------------------------------------------------------------------------------------------
// Error texts in both languages.

struct TextCase
{
    int code;
    const char *english;
    const char *german;
};

// Prints only the code, so a failing parameter is named by its number rather than by the two
// texts.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << "error " << c.code;
}

// Codes 103 and 104 share a text, as do 110 and 116; negative codes, gaps such as 117 and the
// codes from 1000 up that the engine tests expect all read "Unknown Error" in English.
const std::vector<TextCase> kTextCases = {
    {0, "No Errors", "Keine Fehler"},
    {100, "Null Argument", "Null Argument"},
    {101, "Regular Expression Too Big", "Regulärer Ausdruck ist zu lang"},
    {102, "Too Many Brackets ()", "Zu viele Klammern"},
    {103, "Unmatched Bracket ()", "Fehlende Klammer ()"},
    {104, "Unmatched Bracket ()", "Fehlende Klammer ()"},
    {105, "Junk On End", "Fehlerhaftes Ende des regulären Ausdrucks"},
    {106, "*+ Operand Could Be Empty", "*+ Operant kann leer sein"},
    {107, "Nested *?+", "Verschachteltes *?+"},
    {108, "Bad Hex Digit", "Falsche HEX Zahl"},
    {109, "Invalid [] Range", "Invalide Menge []"},
    {110, "Trailing \\", "Abschließendes \\"},
    {111, "No Hex Code After \\x", "Kein HEX Code nach \\x"},
    {112, "Hex Code After \\x Too Big", "HEX Code nach \\x zu groß"},
    {113, "Unmatched []", "Fehlende Klammer []"},
    {114, "Internal Urp", "Internal Urp"},
    {115, "Meta Character ?+*{ without reference", "Metazeichen ?+*{ ohne Bezug"},
    {116, "Trailing \\", "Abschließendes \\"},
    {119, "RarseAtom Internal Disaster", "RarseAtom Internal Disaster"},
    {122, "Braces Argument Too Big", "Quantor {} zu groß"},
    {124, "Brace Min Param Greater then Max", "Min-Quantor größer als Max-Quantor"},
    {125, "Unclosed (?#Comment)", "Ungeschlossener (?#Kommentar)"},
    {127, "Urecognized Modifier", "Unbekannter Modifikator"},
    {128, "LinePairedSeparator must countain two different chars or no chars at all",
     "LinePairedSeparator muss zwei verschiedene oder kein Char enthalten"},
    {kRegExprErrorMatchLimit, "Match Limit Exceeded", "Suchlimit überschritten"},
    {-1, "Unknown Error", "Unbekannter Fehler"},
    {117, "Unknown Error", "Unbekannter Fehler"},
    {1000, "Unknown Error", "Unbekannter Fehler"},
    {1001, "Unknown Error", "Unbekannter Fehler"},
    {1002, "Unknown Error", "Unbekannter Fehler"},
    {1003, "Unknown Error", "Unbekannter Fehler"},
    {1004, "Unknown Error", "Unbekannter Fehler"},
    {1005, "Unknown Error", "Unbekannter Fehler"},
    {1006, "Unknown Error", "Unbekannter Fehler"},
    {1007, "Unknown Error", "Unbekannter Fehler"},
    {1013, "Unknown Error", "Unbekannter Fehler"},
    {1014, "Unknown Error", "Unbekannter Fehler"},
    {1015, "Unknown Error", "Unbekannter Fehler"},
};

class RegExprErrorTextTest : public ::testing::TestWithParam<std::tuple<Build, TextCase>>
{
protected:
    template <class E>
    void check(const TextCase &c)
    {
        E re;
        // Error records a code directly, without compiling anything, and leaves the error position
        // at 0.
        re.Error(c.code);
        EXPECT_EQ(re.LastErrorMessage(), c.english);
        EXPECT_EQ(re.ErrorPos(), 0);
        // Language 1 selects the German texts; the code is recorded a second time so the message
        // is read with German selected.
        re.Language = 1;
        re.Error(c.code);
        EXPECT_EQ(re.LastErrorMessage(), c.german);
        // ErrorMsg returns the engine's string type, so the wide build's text passes through back
        // before it is compared.
        EXPECT_EQ(back<E>(re.ErrorMsg(c.code)), c.german);
        // Holds for code 0 as well: recording "No Errors" through Error still makes NoError false.
        EXPECT_FALSE(re.NoError());
    }
};

TEST_P(RegExprErrorTextTest, InEnglishAndGerman)
{
    const auto &[build, c] = GetParam();
    if (build == Build::A)
        check<TRegExprA>(c);
    else
        check<TRegExprW>(c);
}

INSTANTIATE_TEST_SUITE_P(RegExpr, RegExprErrorTextTest,
                         ::testing::Combine(::testing::Values(Build::A, Build::W),
                                            ::testing::ValuesIn(kTextCases)),
                         [](const auto &info) {
                             const int code = std::get<1>(info.param).code;
                             // Test names cannot contain '-', so code -1 becomes "A_minus1" and
                             // "W_minus1".
                             return buildName(std::get<0>(info.param)) + "_" +
                                    (code < 0 ? "minus" + std::to_string(-code)
                                              : std::to_string(code));
                         });

// ---------------------------------------------------------------------------------------------
// Behaviour of the object over several calls, for both builds.

template <class E>
class RegExprEngineTest : public ::testing::Test
{
protected:
    static typename E::TString S(const std::string &s) { return str<E>(s); }
    static std::string B(const typename E::TString &s) { return back<E>(s); }
    // Compares against ErrorMsg(code) in whatever language the engine has, not against a fixed
    // English string.
    void expectError(const E &re, int code)
    {
        EXPECT_FALSE(re.NoError());
        EXPECT_EQ(re.LastErrorMessage(), B(re.ErrorMsg(code)));
    }
};

using Engines = ::testing::Types<TRegExprA, TRegExprW>;
TYPED_TEST_SUITE(RegExprEngineTest, Engines);

TYPED_TEST(RegExprEngineTest, ExecNextWalksEveryMatch)
{
    struct Row
    {
        const char *pattern;
        const char *subject;
        std::vector<std::pair<int, int>> matches;
    };
    // Empty matches advance one position each time, including the position after the last
    // character: "x*" on "abc" yields 1 to 4. After the one-character match at 1 in "xab", the
    // next search starts at 2.
    const std::vector<Row> rows = {
        {"x*", "abc", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},  {"a+", "aab a", {{1, 2}, {5, 1}}},
        {"x*", "xab", {{1, 1}, {2, 0}, {3, 0}, {4, 0}}},  {"^", "", {{1, 0}}},
        {"(?i)ab", "AB ab aB", {{1, 2}, {4, 2}, {7, 2}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        TypeParam re;
        re.SetExpression(this->S(row.pattern));
        std::vector<std::pair<int, int>> got;
        for (bool ok = re.Exec(this->S(row.subject)); ok; ok = re.ExecNext())
            got.emplace_back(re.GetMatchPos(0), re.GetMatchLen(0));
        EXPECT_EQ(got, row.matches);
        // After the last ExecNext fails, both position and length of the whole match read -1.
        EXPECT_EQ(re.GetMatchPos(0), -1);
        EXPECT_EQ(re.GetMatchLen(0), -1);
        // Ending a walk this way records no error, unlike calling ExecNext after a failed Exec,
        // which records 1007.
        EXPECT_TRUE(re.NoError()) << re.LastErrorMessage();
    }
}

// The subject ends at its first 0, whichever way the search finds its start positions, for a
// text searched in place as for a temporary one the engine keeps.
TYPED_TEST(RegExprEngineTest, ZeroEndsTheSubjectForEveryScan)
{
    struct Row
    {
        const char *pattern;
        std::vector<std::pair<int, int>> matches;
    };
    const std::vector<Row> rows = {
        {"b", {{2, 1}}},
        {"c", {}},
        {"ab", {{1, 2}}},
        {"[ab]", {{1, 1}, {2, 1}}},
        {"x*", {{1, 0}, {2, 0}, {3, 0}}},
        {"b$", {{2, 1}}},
        {".*b", {{1, 2}}},
        {"^a", {{1, 1}}},
        {"c|\\x00", {}},
        {"[a-z]+", {{1, 2}}},
    };
    // Six characters with a NUL third; only "ab" counts, so "[ab]" finds 1 and 2, "x*" stops with
    // an empty match at 3, and even "\x00" cannot match the NUL.
    const auto text = this->S(std::string("ab\0abc", 6));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        TypeParam re;
        re.SetExpression(this->S(row.pattern));
        std::vector<std::pair<int, int>> inPlace;
        // The named string is passed as an lvalue, which the comment above calls the in-place
        // search.
        for (bool ok = re.Exec(text); ok; ok = re.ExecNext())
            inPlace.emplace_back(re.GetMatchPos(0), re.GetMatchLen(0));
        std::vector<std::pair<int, int>> kept;
        // An explicit temporary copy is passed instead, the case in which the engine keeps the
        // text itself.
        for (bool ok = re.Exec(typename TypeParam::TString(text)); ok; ok = re.ExecNext())
            kept.emplace_back(re.GetMatchPos(0), re.GetMatchLen(0));
        // Returns a const value; a const temporary cannot bind to a non-const rvalue reference, so
        // it reaches Exec by a different binding than the plain temporary.
        const auto constantCopy = [&]() -> const typename TypeParam::TString { return text; };
        std::vector<std::pair<int, int>> keptConstant;
        for (bool ok = re.Exec(constantCopy()); ok; ok = re.ExecNext())
            keptConstant.emplace_back(re.GetMatchPos(0), re.GetMatchLen(0));
        EXPECT_EQ(inPlace, row.matches);
        EXPECT_EQ(kept, row.matches);
        EXPECT_EQ(keptConstant, row.matches);
    }
}

// Matches that run far into a long subject, up to its end and the 0 behind it, are the same
// whether the search has found that end before the try or not.
TYPED_TEST(RegExprEngineTest, LongRunsReachTheEndOfALongSubject)
{
    struct Row
    {
        const char *pattern;
        std::vector<std::pair<int, int>> matches;
    };
    const std::vector<Row> rows = {
        {"E.*", {{1, 700002}}},
        {"Ex*$", {{300002, 400001}}},
        {"(?m)Ex*$", {{300002, 400001}}},
        {"(?i)ex+", {{1, 300001}, {300002, 400001}}},
        {"Ex{400000}\\b", {{300002, 400001}}},
    };
    // 1 + 300000 + 1 + 400000 = 700002 characters before the NUL, so "E.*" covers 700002 from 1
    // and "Ex*$" covers 400001 from 300002; the "Ex" behind the NUL is never found.
    const auto text = this->S("E" + std::string(300000, 'x') + "E" + std::string(400000, 'x') +
                              std::string("\0Ex", 3));
    for (const Row &row : rows) {
        TypeParam re;
        re.SetExpression(this->S(row.pattern));
        std::vector<std::pair<int, int>> got;
        bool found = re.Exec(text);
        while (found) {
            got.emplace_back(re.GetMatchPos(0), re.GetMatchLen(0));
            found = re.ExecNext();
        }
        EXPECT_EQ(got, row.matches) << row.pattern;
        EXPECT_TRUE(re.NoError()) << row.pattern << ": " << re.LastErrorMessage();
    }
}

// The failed Exec itself records nothing; only the ExecNext that follows it records 1007.
TYPED_TEST(RegExprEngineTest, ExecNextWithoutMatchRecords1007)
{
    TypeParam re;
    re.SetExpression(this->S("z"));
    EXPECT_FALSE(re.Exec(this->S("abc")));
    EXPECT_TRUE(re.NoError());
    EXPECT_FALSE(re.ExecNext());
    this->expectError(re, 1007);
}

TYPED_TEST(RegExprEngineTest, SubstituteTemplates)
{
    TypeParam re;
    re.SetExpression(this->S("(a)(b)"));
    ASSERT_TRUE(re.Exec(this->S("xaby")));
    // "$10" reads as group 10, which is empty, not as group 1 followed by "0", while "${1}0" gives
    // "a0". A backslash takes the next character literally, so "\\n" gives "n". A lone "$", "$x"
    // and an unclosed "${1" stay as written.
    const std::vector<std::pair<const char *, const char *>> rows = {
        {"$2$1", "ba"},     {"${1}0", "a0"}, {"$10", ""},    {"\\$1", "$1"},   {"$x", "$x"},
        {"${}", "ab"},      {"$&", "ab"},    {"${&}", "ab"}, {"$", "$"},       {"${1", "${1"},
        {"a\\", "a\\"},     {"\\\\", "\\"},  {"\\n", "n"},   {"[$0]", "[ab]"}, {"$14|", "|"},
        {"${2}${1}", "ba"}, {"", ""},
    };
    for (const auto &[templ, expected] : rows)
        EXPECT_EQ(this->B(re.Substitute(this->S(templ))), expected) << templ;
    EXPECT_TRUE(re.NoError()) << re.LastErrorMessage();
}

TYPED_TEST(RegExprEngineTest, SubstituteWithoutSubjectRecords1005)
{
    TypeParam re;
    re.SetExpression(this->S("a"));
    // Without an earlier Exec there is no subject, so the result is empty and 1005 is recorded.
    EXPECT_TRUE(re.Substitute(this->S("$&")).empty());
    this->expectError(re, 1005);
}

TYPED_TEST(RegExprEngineTest, EmptyPatternFindsNothing)
{
    TypeParam re;
    re.SetExpression(this->S(""));
    re.Compile();
    // Compiling an empty expression records 1003; the following Exec then records 100 instead.
    this->expectError(re, 1003);
    EXPECT_FALSE(re.Exec(this->S("abc")));
    this->expectError(re, 100);
}

TYPED_TEST(RegExprEngineTest, EmptyPatternDropsOldProgram)
{
    TypeParam re;
    re.SetExpression(this->S("a"));
    EXPECT_TRUE(re.Exec(this->S("a")));
    re.SetExpression(this->S(""));
    // The program built for "a" is not reused once the expression is emptied, so the same subject
    // no longer matches.
    EXPECT_FALSE(re.Exec(this->S("a")));
}

TYPED_TEST(RegExprEngineTest, ModifierChangeRecompiles)
{
    TypeParam re;
    re.SetExpression(this->S("abc"));
    EXPECT_FALSE(re.Exec(this->S("ABC")));
    // Modifier 1 is the one ProgramModifiers reports as kRegExprModifierI; the next Exec
    // recompiles with it, so "ABC" matches.
    re.SetModifier(1, true);
    EXPECT_TRUE(re.Exec(this->S("ABC")));
    EXPECT_EQ(re.ProgramModifiers() & kRegExprModifierI, kRegExprModifierI);
    // Indices 7 and 0 lie outside the valid range and each records 1013.
    re.SetModifier(7, true);
    this->expectError(re, 1013);
    re.SetModifier(0, true);
    this->expectError(re, 1013);
}

TYPED_TEST(RegExprEngineTest, ParseModifierLetters)
{
    uint32_t mods = 0;
    // Letters are accepted in either case and add to the bits already in mods.
    EXPECT_TRUE(TypeParam::ParseModifierLetters(this->S("iM"), mods));
    EXPECT_EQ(mods, kRegExprModifierI | kRegExprModifierM);
    // After '-', letters turn bits off: x is set and then cleared along with i, leaving only M.
    EXPECT_TRUE(TypeParam::ParseModifierLetters(this->S("x-ix"), mods));
    EXPECT_EQ(mods, kRegExprModifierM);
    // Letters before the bad one are still applied: s stays set although "q" makes the call return
    // false.
    EXPECT_FALSE(TypeParam::ParseModifierLetters(this->S("sq"), mods));
    EXPECT_EQ(mods, kRegExprModifierM | kRegExprModifierS);
    EXPECT_TRUE(TypeParam::ParseModifierLetters(this->S(""), mods));
}

TYPED_TEST(RegExprEngineTest, LinePairedSeparator)
{
    TypeParam re;
    re.SetModifier(5, true);
    re.SetExpression(this->S("^b"));
    // Without a pair, the LF after a CR is a line start of its own.
    re.SetLinePairedSeparator(this->S(""));
    EXPECT_FALSE(re.LinePairedAssigned());
    EXPECT_TRUE(re.Exec(this->S("a\r\nb")));
    EXPECT_EQ(re.GetMatchPos(0), 4);
    re.SetExpression(this->S("^\\n"));
    // With no pair set, the LF right after the CR counts as a line start, so "^\n" matches.
    EXPECT_TRUE(re.Exec(this->S("a\r\n")));
    re.SetLinePairedSeparator(this->S("\r\n"));
    // With CR LF as a pair, no line starts between its two characters, and the refusal records no
    // error.
    EXPECT_FALSE(re.Exec(this->S("a\r\n")));
    EXPECT_TRUE(re.NoError());
    // One character, two equal ones and three all record 128, yet LinePairedAssigned still reports
    // true.
    for (const char *bad : {"x", "xx", "abc"}) {
        TypeParam other;
        other.SetLinePairedSeparator(this->S(bad));
        this->expectError(other, 128);
        EXPECT_TRUE(other.LinePairedAssigned());
    }
}

TYPED_TEST(RegExprEngineTest, MatchPosOutsideSlots)
{
    TypeParam re;
    // Before any Exec, slot 0 already reads -1.
    EXPECT_EQ(re.GetMatchPos(0), -1);
    re.SetExpression(this->S("(a)|(b)"));
    ASSERT_TRUE(re.Exec(this->S("b")));
    // Group 1 did not take part in the match through (b), so it reads -1 while group 2 reads 1.
    EXPECT_EQ(re.GetMatchPos(1), -1);
    EXPECT_EQ(re.GetMatchPos(2), 1);
    // Index 15 and negative indexes lie outside the group slots and read -1 instead of failing.
    EXPECT_EQ(re.GetMatchPos(15), -1);
    EXPECT_EQ(re.GetMatchLen(-1), -1);
}

TYPED_TEST(RegExprEngineTest, ExponentialPatternStopsAtStepLimit)
{
    TypeParam re;
    re.SetExpression(this->S("(a|aa)*b"));
    // No "b" at all: the search gives up before trying.
    EXPECT_FALSE(re.Exec(this->S(std::string(10000, 'a'))));
    // The "b" is there but the match fails after exponential backtracking.
    re.SetExpression(this->S("(a|aa)*c"));
    EXPECT_FALSE(re.Exec(this->S(std::string(10000, 'a') + "bc")));
    // Running out of steps is recorded as an error, not just returned as a failed search.
    this->expectError(re, kRegExprErrorMatchLimit);
    EXPECT_EQ(re.GetMatchPos(0), -1);
    // The object stays usable.
    EXPECT_TRUE(re.Exec(this->S("aac")));
}

TYPED_TEST(RegExprEngineTest, LongLoopsNeedNoNativeStack)
{
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += "ab";
    const std::vector<const char *> patterns = {"(ab)*", "(ab)*?$", "(ab){1,}", "(a|b)+",
                                                "(?-s)(a.)*"};
    for (const char *pattern : patterns) {
        SCOPED_TRACE(pattern);
        TypeParam re;
        re.SetExpression(this->S(pattern));
        // 300000 repetitions of "ab" give 600000 characters, and every pattern must cover all of
        // them from position 1; under (?-s) the dot still matches "b".
        ASSERT_TRUE(re.Exec(this->S(text)));
        EXPECT_EQ(re.GetMatchPos(0), 1);
        EXPECT_EQ(re.GetMatchLen(0), int(text.size()));
        EXPECT_TRUE(re.NoError()) << re.LastErrorMessage();
    }
}

// Lists changed between two searches of one compiled program count from the next search on.
TYPED_TEST(RegExprEngineTest, ListChangesTakeEffectAtTheNextSearch)
{
    using String = typename TypeParam::TString;
    struct Row
    {
        const char *tag;
        const char *pattern;
        const char *subject;
        // A pointer to a string member of the engine, so each row can change a different list
        // between the two searches.
        String TypeParam::*list;
        const char *newList;
        // -1 in either column means no match: the "dot" row matches at 1 before ';' becomes a line
        // separator and fails afterwards.
        int before, after;
    };
    const std::vector<Row> rows = {
        {"word_boundary", "\\bfoo", "xfoo", &TypeParam::WordCharacters, "fo", -1, 2},
        {"line_start", "(?m)^b", "a;b", &TypeParam::LineSeparatorChars, ";", -1, 3},
        {"line_end", "(?m)a$", "a;b", &TypeParam::LineSeparatorChars, ";", -1, 1},
        {"dot", "(?-s)a.c", "a;c", &TypeParam::LineSeparatorChars, ";", 1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        TypeParam re;
        re.SetExpression(this->S(row.pattern));
        const String subject = this->S(row.subject);
        re.Exec(subject);
        EXPECT_EQ(re.GetMatchPos(0), row.before);
        // No SetExpression or Compile happens between the two Exec calls, so the second result
        // depends on the list being read at search time.
        re.*row.list = this->S(row.newList);
        re.Exec(subject);
        EXPECT_EQ(re.GetMatchPos(0), row.after);
        EXPECT_TRUE(re.NoError()) << re.LastErrorMessage();
    }
}

// A corrupted program is refused before use.
template <class E>
class Corrupting : public E
{
public:
    // Reaches Program through the derived class and overwrites its first element after a
    // successful compile.
    void corrupt() { this->Program[0] = 0; }
};

TYPED_TEST(RegExprEngineTest, CorruptProgramRecords1004)
{
    Corrupting<TypeParam> re;
    re.SetExpression(this->S("a"));
    re.Compile();
    ASSERT_TRUE(re.Compiled());
    re.corrupt();
    EXPECT_FALSE(re.Exec(this->S("a")));
    // Exec detects the overwritten program and records 1004 instead of running it.
    this->expectError(re, 1004);
}

TEST(RegExprA, GetModifier)
{
    TRegExprA re;
    // Defaults: modifiers 2, 3 and 4 read true, while 1, 5 and 6 read false.
    EXPECT_FALSE(re.GetModifier(1));
    EXPECT_TRUE(re.GetModifier(2));
    EXPECT_TRUE(re.GetModifier(3));
    EXPECT_TRUE(re.GetModifier(4));
    EXPECT_FALSE(re.GetModifier(5));
    EXPECT_FALSE(re.GetModifier(6));
    EXPECT_TRUE(re.NoError());
    // Index 7 reads false and records an error whose English text is "Unknown Error".
    EXPECT_FALSE(re.GetModifier(7));
    EXPECT_EQ(re.LastErrorMessage(), "Unknown Error");
}

TEST(RegExprW, WideMessageConverted)
{
    TRegExprW re;
    re.Language = 1;
    re.SetExpression(u"a{3,2}");
    re.Compile();
    // The wide build's German message comes back as UTF-8 in a std::string.
    EXPECT_EQ(re.LastErrorMessage(), "Min-Quantor größer als Max-Quantor");
    // Counted from 1, position 5 is the "2" in "a{3,2}", the maximum that is smaller than the
    // minimum.
    EXPECT_EQ(re.ErrorPos(), 5);
}

// ---------------------------------------------------------------------------------------------
// Convenience functions

TEST(RegexConvenience, NeedsWideRegex)
{
    EXPECT_FALSE(NeedsWideRegex("ab"));
    EXPECT_TRUE(NeedsWideRegex("a\xC3\xA9"));
    EXPECT_FALSE(NeedsWideRegex("ab\x01"));
    // The literal is split so that "b" is not read as another hex digit of \x01; the expected
    // results differ between a control byte at the end and the same byte before a letter.
    EXPECT_TRUE(NeedsWideRegex("a\x01"
                               "b"));
    // Split again because "e" is a hex digit; tab, LF, CR and \x1A before a letter are all
    // expected to give false.
    EXPECT_FALSE(NeedsWideRegex("a\tb\nc\rd\x1A"
                                "e"));
    EXPECT_FALSE(NeedsWideRegex(""));
    // A single byte above ASCII with nothing after it is expected to give false.
    EXPECT_FALSE(NeedsWideRegex("\xC3"));
}

struct ReplaceCase
{
    const char *tag;
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
};

class RegexReplaceTest : public ::testing::TestWithParam<ReplaceCase>
{
};

TEST_P(RegexReplaceTest, ReplacesEveryMatch)
{
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(RegexReplace(c.text, c.pattern, c.replacement), c.expected);
}

// Patterns that do not compile, "a[" and "(a", leave the text unchanged, and so does an empty
// pattern; empty matches insert the replacement before each character and at the end; multi-byte
// characters, a four-byte one included, and bytes that are not valid UTF-8 survive unchanged.
INSTANTIATE_TEST_SUITE_P(
    RegExpr, RegexReplaceTest,
    ::testing::Values(ReplaceCase{"open_class_at_end", "a[b", "a[", "x", "a[b"},
                      ReplaceCase{"not_compiling", "(ab", "(a", "x", "(ab"},
                      ReplaceCase{"empty_matches", "abc", "x*", "-", "-a-b-c-"},
                      ReplaceCase{"empty_text", "", "^", "x", "x"},
                      ReplaceCase{"swap_groups", "ab", "(a)(b)", "$2$1", "ba"},
                      ReplaceCase{"escaped_dot", "ab", "b", "\\.", "a."},
                      ReplaceCase{"whole_match", "a1b22", "\\d+", "<$&>", "a<1>b<22>"},
                      ReplaceCase{"empty_pattern", "abc", "", "x", "abc"},
                      // A pure ASCII pattern on UTF-8 text must not cut characters in half.
                      ReplaceCase{"dot_on_umlaut", "\xC3\xA4", ".", "x", "x"},
                      ReplaceCase{"dots_keep_neighbours",
                                  "a\xC3\xA4"
                                  "b",
                                  "a.b", "[$&]",
                                  "[a\xC3\xA4"
                                  "b]"},
                      ReplaceCase{"wide_replacement", "ab", "b", "\xC3\xB6", "a\xC3\xB6"},
                      ReplaceCase{"wide_pattern", "x\xC3\xA4y", "\xC3\xA4", "-", "x-y"},
                      ReplaceCase{"emoji_kept",
                                  "a\xF0\x9F\x98\x80"
                                  "b",
                                  "b", "c",
                                  "a\xF0\x9F\x98\x80"
                                  "c"},
                      ReplaceCase{"invalid_bytes_kept",
                                  "\xE4"
                                  "ab",
                                  "b", "c",
                                  "\xE4"
                                  "ac"},
                      ReplaceCase{"line_breaks", "a\r\nb", "\\r\\n", "<br>", "a<br>b"}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(RegexConvenience, CollectGroups)
{
    // With false, every group of every match is returned in order.
    EXPECT_EQ(RegexCollectGroups("a1b2", "([a-z])([0-9])", false), (TStrArray{"a", "1", "b", "2"}));
    // With true, only group 1 of each match is returned.
    EXPECT_EQ(RegexCollectGroups("a1b2", "([a-z])([0-9])", true), (TStrArray{"a", "b"}));
    EXPECT_EQ(RegexCollectGroups("a1b2", "[a-z][0-9]", false), TStrArray{});
    // With no groups and true, each match still contributes an empty string, one per match.
    EXPECT_EQ(RegexCollectGroups("a1b2", "[a-z][0-9]", true), (TStrArray{"", ""}));
    // A match in which group 1 is unset is expected to give an empty list, not a list with a gap.
    EXPECT_EQ(RegexCollectGroups("xy", "(a)?(x)", false), TStrArray{});
    // "." takes a whole multi-byte character, so each such character is returned intact.
    EXPECT_EQ(RegexCollectGroups("\xC3\xA4=1 \xC3\xB6=2", "(.)=(\\d)", false),
              (TStrArray{"\xC3\xA4", "1", "\xC3\xB6", "2"}));
    EXPECT_EQ(RegexCollectGroups("abc", "(a", false), TStrArray{});
}

TEST(RegexConvenience, FirstMatchPos)
{
    // Results count from 1, and 0 means no match or a pattern that does not compile.
    EXPECT_EQ(RegexFirstMatchPos("xxab", "ab"), 3);
    EXPECT_EQ(RegexFirstMatchPos("xx", "ab"), 0);
    // Positions count bytes: after a character encoded in two bytes, "ab" starts at byte 3.
    EXPECT_EQ(RegexFirstMatchPos("\xC3\xA4"
                                 "ab",
                                 "ab"),
              3);
    // Two bytes plus four bytes come before the "a", so it is at byte 7.
    EXPECT_EQ(RegexFirstMatchPos("\xC3\xA4\xF0\x9F\x98\x80"
                                 "ab",
                                 "a"),
              7);
    EXPECT_EQ(RegexFirstMatchPos("\xC3\xA4"
                                 "ab",
                                 "b"),
              4);
    // The W and A variants report the same byte position, 4, for this input.
    EXPECT_EQ(RegexFirstMatchPosW("\xC3\xA4"
                                  "ab",
                                  "b"),
              4);
    EXPECT_EQ(RegexFirstMatchPosA("\xC3\xA4"
                                  "ab",
                                  "b"),
              4);
    EXPECT_EQ(RegexFirstMatchPos("abc", "(a"), 0);
}

TEST(RegexConvenience, MatchesWholeText)
{
    // The third argument true makes the comparison case-sensitive, so "Abc" passes only with
    // false.
    EXPECT_TRUE(RegexMatchesWholeText("Abc", "abc", false));
    EXPECT_FALSE(RegexMatchesWholeText("Abc", "abc", true));
    // The first match "a" is the one tested, so "abc" is not accepted through the second
    // alternative.
    EXPECT_FALSE(RegexMatchesWholeText("abc", "a|abc", true));
    EXPECT_FALSE(RegexMatchesWholeText("abc", "", true));
    // Dots count characters, not bytes: the three-byte text is two characters, so ".." matches and
    // "..." does not.
    EXPECT_TRUE(RegexMatchesWholeText("\xC3\xA4x", "..", true));
    EXPECT_FALSE(RegexMatchesWholeText("\xC3\xA4x", "...", true));
    EXPECT_TRUE(RegexMatchesWholeText("file.TXT", ".*\\.txt", false));
}

} // namespace
} // namespace zarnic
