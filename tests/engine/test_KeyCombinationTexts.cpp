/*
 * Checks how a key combination, given as a modifier bit mask and a virtual-key code, becomes
 * English or German display text and a file token, and how those texts are read back. Each
 * ComboRow goes through both display languages and the token round trip. Each row picks one of two
 * fixed layouts. The other tests walk every modifier mask and a wide set of key codes to check
 * that display and token names map back to the same values. They also check that names are read
 * strictly. The layouts are shared constants, so no state carries from one test to another.
 */
#include "engine/KeyCombinationTexts.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

using namespace zarnic;
using zarnic::testing::FixedKeyboardLayout;

namespace {

using zarnic::testing::PrintTo;

// The rows choose between these two layouts through ComboRow::german; the constructor flag is all
// that tells them apart here.
const FixedKeyboardLayout kUs(false);
const FixedKeyboardLayout kDe(true);

// One combination with every text expected of it. When the modifiers have no text, the modifier
// part is empty, giving " + A" for display and "-A" for the token.
struct ComboRow
{
    const char *tag;
    bool german; // keyboard layout
    // Bit mask as the rows use it: ALT 1, CTRL 2, SHIFT 4, WIN 8. So 3 shows as CTRL + ALT, 13 as
    // ALT + SHIFT + WIN, and 15 as all four.
    int32_t modifiers;
    int32_t vk;
    const char *english;
    const char *germanText;
    // Expected GetHotKeyToken result: the modifier words run together, then a dash, then the key's
    // token name. For a key without a token name, the part after the dash is empty.
    const char *token;
    bool parses; // the token reads back to the same combination
};

class KeyCombinationTexts : public ::testing::TestWithParam<ComboRow>
{
};

// Language 0 gives the English words and 1 the German. The token is then parsed with the same
// layout. When the row says it parses, the token must give back exactly the row's modifiers and
// key.
TEST_P(KeyCombinationTexts, DisplayTextTokenAndBack)
{
    const ComboRow &row = GetParam();
    const TKeyboardLayout &layout = row.german ? kDe : kUs;
    EXPECT_EQ(GetHotKeyDisplayText(layout, row.modifiers, row.vk, 0), row.english);
    EXPECT_EQ(GetHotKeyDisplayText(layout, row.modifiers, row.vk, 1), row.germanText);
    // Languages other than German use the English words.
    EXPECT_EQ(GetHotKeyDisplayText(layout, row.modifiers, row.vk, 6), row.english);
    const std::string token = GetHotKeyToken(layout, row.modifiers, row.vk);
    EXPECT_EQ(token, row.token);
    // Both values start at -1, so a parse that claims success without writing both values fails
    // the equality checks.
    int32_t modifiers = -1, vk = -1;
    EXPECT_EQ(ParseHotKeyToken(layout, token, modifiers, vk), row.parses);
    if (row.parses) {
        EXPECT_EQ(modifiers, row.modifiers);
        EXPECT_EQ(vk, row.vk);
    }
}

// Test names come from the tags. The same display text can come from different codes on the two
// layouts, as less_than_us and less_than_de show. Keys without a token name give "CTRL-", which
// does not parse. Masks 12 and 14, and mask 0, give no modifier text at all, so their display
// starts with " + ".
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyCombinationTexts,
    ::testing::Values(
        ComboRow{"ctrl_alt_f5", false, 3, 0x74, "CTRL + ALT + F5", "STRG + ALT + F5", "CTRLALT-F5",
                 true},
        ComboRow{"all_four", false, 15, 0x41, "CTRL + ALT + SHIFT + WIN + A",
                 "STRG + ALT + SHIFT + WIN + A", "CTRLALTSHIFTWIN-A", true},
        ComboRow{"alt_shift_win_page_up", false, 13, 0x21, "ALT + SHIFT + WIN + PAGE UP",
                 "ALT + SHIFT + WIN + BILD HOCH", "ALTSHIFTWIN-PAGEUP", true},
        ComboRow{"space", false, 10, 0x20, "CTRL + WIN + SPACE", "STRG + WIN + LEERZEICHEN",
                 "CTRLWIN-SPACE", true},
        ComboRow{"arrow", false, 9, 0x25, "ALT + WIN + ARROW LEFT", "ALT + WIN + PFEIL LINKS",
                 "ALTWIN-ARROWLEFT", true},
        ComboRow{"num_pad", false, 6, 0x67, "CTRL + SHIFT + NUM7", "STRG + SHIFT + NUM7",
                 "CTRLSHIFT-NUM7", true},
        ComboRow{"f24", false, 8, 0x87, "WIN + F24", "WIN + F24", "WIN-F24", true},
        ComboRow{"digit", false, 1, 0x39, "ALT + 9", "ALT + 9", "ALT-9", true},
        ComboRow{"less_than_us", false, 2, 0x1BC, "CTRL + <", "STRG + <", "CTRL-LESSTHAN", true},
        ComboRow{"less_than_de", true, 2, 0xE2, "CTRL + <", "STRG + <", "CTRL-LESSTHAN", true},
        ComboRow{"greater_than_de", true, 1, 0x1E2, "ALT + >", "ALT + >", "ALT-GREATERTHAN", true},
        ComboRow{"hash_us", false, 2, 0x133, "CTRL + #", "STRG + #", "CTRL-HASH", true},
        ComboRow{"hash_de", true, 2, 0xBF, "CTRL + #", "STRG + #", "CTRL-HASH", true},
        ComboRow{"semicolon_de", true, 4, 0x1BC, "SHIFT + ;", "SHIFT + ;", "SHIFT-SEMICOLON", true},
        ComboRow{"plus_has_no_token", false, 2, 0x1BB, "CTRL + +", "STRG + +", "CTRL-", false},
        ComboRow{"umlaut_has_no_token", true, 2, 0xBA, "CTRL + \xC3\xBC", "STRG + \xC3\xBC",
                 "CTRL-", false},
        ComboRow{"shift_win_has_no_text", false, 12, 0x41, " + A", " + A", "-A", false},
        ComboRow{"ctrl_shift_win_has_no_text", false, 14, 0x41, " + A", " + A", "-A", false},
        ComboRow{"no_modifier", false, 0, 0x74, " + F5", " + F5", "-F5", false}),
    [](const auto &info) { return std::string(info.param.tag); });

// Masks 12 and 14 are skipped because, as the ComboRow table shows, they produce no modifier text
// to read back.
TEST(KeyCombinationTexts, EveryModifierTextReadsBack)
{
    for (int32_t modifiers = 1; modifiers <= 15; ++modifiers) {
        if (modifiers == 12 || modifiers == 14)
            continue;
        SCOPED_TRACE(modifiers);
        EXPECT_EQ(ModifiersFromText(GetModifierDisplayText(modifiers, 0)), modifiers);
        EXPECT_EQ(ModifiersFromText(GetModifierDisplayText(modifiers, 1)), modifiers);
        EXPECT_EQ(ModifiersFromText(GetModifierTokenText(modifiers)), modifiers);
    }
    // Run-together words are read too: ALT 1 + SHIFT 4 + WIN 8 gives 13.
    EXPECT_EQ(ModifiersFromText("ALTSHIFTWIN"), 13);
    EXPECT_EQ(ModifiersFromText(""), 0);
    // Lower-case words are not recognized. A modifier named in both languages counts once: "STRG
    // CTRL" gives 2, not 4.
    EXPECT_EQ(ModifiersFromText("ctrl"), 0);
    EXPECT_EQ(ModifiersFromText("STRG CTRL"), 2);
}

TEST(KeyCombinationTexts, EveryKeyNameReadsBack)
{
    // Each of these codes must come back unchanged from its English display name, its German
    // display name and its token name, all read through the US layout.
    std::vector<int32_t> keys = {0x08, 0x09, 0x0D, 0x13, 0x14, 0x1B};
    for (int32_t vk = 0x20; vk <= 0x28; ++vk)
        keys.push_back(vk);
    for (int32_t vk : {0x2C, 0x2D, 0x2E})
        keys.push_back(vk);
    for (int32_t vk = 0x30; vk <= 0x39; ++vk)
        keys.push_back(vk);
    for (int32_t vk = 0x41; vk <= 0x5A; ++vk)
        keys.push_back(vk);
    for (int32_t vk = 0x60; vk <= 0x69; ++vk)
        keys.push_back(vk);
    for (int32_t vk = 0x70; vk <= 0x87; ++vk)
        keys.push_back(vk);
    for (int32_t vk : keys) {
        SCOPED_TRACE(vk);
        EXPECT_EQ(VirtualKeyFromName(kUs, GetKeyDisplayName(kUs, vk, 0)), vk);
        EXPECT_EQ(VirtualKeyFromName(kUs, GetKeyDisplayName(kUs, vk, 1)), vk);
        EXPECT_EQ(VirtualKeyFromName(kUs, GetKeyTokenName(kUs, vk)), vk);
    }
    // Every name in this editor list must resolve to a positive code on both layouts. That code's
    // language-0 display name must be the same text, and its token name must lead back to the same
    // code.
    for (const std::string &name : GetKeyDisplayNames(1, false, false, true, false, false, false))
        for (const FixedKeyboardLayout *layout : {&kUs, &kDe}) {
            SCOPED_TRACE(name);
            const int32_t vk = VirtualKeyFromName(*layout, name);
            EXPECT_GT(vk, 0);
            EXPECT_EQ(GetKeyDisplayName(*layout, vk, 0), name);
            EXPECT_EQ(VirtualKeyFromName(*layout, GetKeyTokenName(*layout, vk)), vk);
        }
}

// Spaced and run-together forms in either language all read as 33 (0x21, the PAGE UP code from the
// ComboRow table). Mixed or lower-case words, a lone "+", an empty name, NUM10 and F25 give 0. A
// lower-case letter still reads as its code.
TEST(KeyCombinationTexts, NamesAreReadStrictly)
{
    for (const char *name : {"PAGE UP", "PAGEUP", "BILD HOCH", "BILDHOCH"})
        EXPECT_EQ(VirtualKeyFromName(kUs, name), 33) << name;
    EXPECT_EQ(VirtualKeyFromName(kUs, "Page Up"), 0);
    EXPECT_EQ(VirtualKeyFromName(kUs, "f5"), 0);
    EXPECT_EQ(VirtualKeyFromName(kUs, "a"), 0x41);
    EXPECT_EQ(VirtualKeyFromName(kUs, "+"), 0);
    EXPECT_EQ(VirtualKeyFromName(kUs, ""), 0);
    EXPECT_EQ(VirtualKeyFromName(kUs, "NUM10"), 0);
    EXPECT_EQ(VirtualKeyFromName(kUs, "F25"), 0);
}

struct TokenRow
{
    const char *tag;
    const char *token;
    bool parses;
    int32_t modifiers;
    int32_t vk;
};

class ParseHotKeyTokens : public ::testing::TestWithParam<TokenRow>
{
};

TEST_P(ParseHotKeyTokens, ReadsWhatFilesHold)
{
    const TokenRow &row = GetParam();
    int32_t modifiers = -1, vk = -1;
    EXPECT_EQ(ParseHotKeyToken(kUs, row.token, modifiers, vk), row.parses);
    EXPECT_EQ(modifiers, row.modifiers);
    EXPECT_EQ(vk, row.vk);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ParseHotKeyTokens,
    ::testing::Values(TokenRow{"german_words", "STRGALT-BILDRUNTER", true, 3, 34},
                      TokenRow{"blanks_around_parts", " CTRL\t- F5 ", true, 2, 0x74},
                      TokenRow{"display_text_form", "CTRL + ALT - PAGE UP", true, 3, 33},
                      TokenRow{"no_dash", "CTRLALTF5", false, 0, 0},
                      TokenRow{"empty_key", "CTRL-", false, 2, 0},
                      TokenRow{"unknown_key", "CTRL-FOO", false, 2, 0},
                      TokenRow{"no_modifier", "-F5", false, 0, 0x74},
                      TokenRow{"untypeable", "CTRL-\xC3\xBC", false, 2, 0}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(ParseHotKeyTokens, KeyTheLayoutCannotTypeIsRejected)
{
    class Untypeable final : public TKeyboardLayout
    {
        int32_t keyOfChar(char32_t) const override { return -1; }
        std::string textOfKey(int32_t, bool) const override { return {}; }
    } layout;
    int32_t modifiers = 0, vk = 0;
    EXPECT_FALSE(ParseHotKeyToken(layout, "CTRL-HASH", modifiers, vk));
    EXPECT_EQ(vk, -1);
}

TEST(KeyCombinationTexts, EditorLists)
{
    EXPECT_EQ(GetModifierDisplayTexts(1),
              (TStrArray{"STRG", "ALT", "SHIFT", "WIN", "STRG + ALT", "STRG + SHIFT", "STRG + WIN",
                         "ALT + SHIFT", "ALT + WIN", "STRG + ALT + SHIFT", "STRG + ALT + WIN",
                         "ALT + SHIFT + WIN", "STRG + ALT + SHIFT + WIN"}));
    const TStrArray all = GetKeyDisplayNames(0, true, true, true, true, true, true);
    ASSERT_EQ(all.size(), 26u + 10 + 7 + 18 + 10 + 24);
    EXPECT_EQ(all[36], "<");
    EXPECT_EQ(all[43], "SPACE");
    EXPECT_EQ(all.back(), "F24");
    const TStrArray special = GetKeyDisplayNames(1, false, false, false, true, false, false);
    EXPECT_EQ(special.front(), "LEERZEICHEN");
    EXPECT_EQ(special.back(), "PFEIL RECHTS");
}

} // namespace
