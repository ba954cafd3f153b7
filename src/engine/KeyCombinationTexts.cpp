/*
 * Turns key combinations into display texts and file tokens and back, and builds the lists the
 * editor offers. A key is looked up first in the named-key table, then in the fixed ranges of
 * digits, letters, number pad and function keys, and only after that through the caller's keyboard
 * layout, which also answers for the seven punctuation characters that have token names. Modifier
 * texts are picked by a switch on the bit value and read back by searching for each word, so both
 * display texts and tokens parse. No state is shared: every function works from its arguments and
 * the constant tables.
 */
#include "engine/KeyCombinationTexts.h"

#include "base/QRLBasic.h"
#include "platform/KeyboardLayout.h"

#include <algorithm>

namespace zarnic {

namespace {

// The Language value for German; any other value gives the English names.
constexpr int32_t kGerman = 1;

// One key with a fixed name: its virtual key, its display name in each language, and the token
// used in files whatever the language.
struct NamedKey
{
    int32_t vk;
    const char *english;
    const char *german;
    const char *token;
};

// Lookups scan this table in order and stop at the first match. GetKeyDisplayNames uses the
// lookup's result for each key of kSpecialKeys directly, so every key listed there must have an
// entry here.
constexpr NamedKey kNamedKeys[] = {
    {0x08, "BACKSPACE", "BACKSPACE", "BACKSPACE"},
    {0x09, "TAB", "TAB", "TAB"},
    {0x0D, "ENTER", "ENTER", "ENTER"},
    {0x13, "PAUSE", "PAUSE", "PAUSE"},
    {0x14, "CAPSLOCK", "CAPSLOCK", "CAPSLOCK"},
    {0x1B, "ESC", "ESC", "ESC"},
    {0x20, "SPACE", "LEERZEICHEN", "SPACE"},
    {0x21, "PAGE UP", "BILD HOCH", "PAGEUP"},
    {0x22, "PAGE DOWN", "BILD RUNTER", "PAGEDOWN"},
    {0x23, "END", "ENDE", "END"},
    {0x24, "POS1", "POS1", "POS1"},
    {0x25, "ARROW LEFT", "PFEIL LINKS", "ARROWLEFT"},
    {0x26, "ARROW UP", "PFEIL HOCH", "ARROWUP"},
    {0x27, "ARROW RIGHT", "PFEIL RECHTS", "ARROWRIGHT"},
    {0x28, "ARROW DOWN", "PFEIL RUNTER", "ARROWDOWN"},
    {0x2C, "PRINT", "DRUCK", "PRINT"},
    {0x2D, "INS", "EINFG", "INS"},
    {0x2E, "DEL", "ENTF", "DEL"},
};

// The seven characters that have token names, in the editor's order.
struct NamedChar
{
    char ch;
    const char *token;
};
// VirtualKeyFromName compares single characters and tokens against this table, and
// GetKeyDisplayNames lists the characters in this order.
constexpr NamedChar kNamedChars[] = {{'<', "LESSTHAN"}, {'>', "GREATERTHAN"}, {'.', "DOT"},
                                     {':', "COLON"},    {',', "COMMA"},       {';', "SEMICOLON"},
                                     {'#', "HASH"}};

// The editor's special keys, in its order.
constexpr int32_t kSpecialKeys[] = {0x20, 0x0D, 0x1B, 0x08, 0x09, 0x14, 0x2D, 0x2E, 0x24,
                                    0x23, 0x21, 0x22, 0x13, 0x2C, 0x26, 0x28, 0x25, 0x27};

// A linear search; nullptr for a key without a fixed name sends the caller on to fixedName and
// then to the layout.
const NamedKey *namedKey(int32_t vk)
{
    for (const NamedKey &key : kNamedKeys)
        if (key.vk == vk)
            return &key;
    return nullptr;
}

// The names every language shares: digits, letters, the number pad and function keys.
std::string fixedName(int32_t vk)
{
    // 0x30..0x39 and 0x41..0x5A are the ASCII codes of '0'..'9' and 'A'..'Z', so such a key is
    // named by its own character; 0x60..0x69 gives NUM0..NUM9 and 0x70..0x87 gives F1..F24, for
    // example 0x74 gives "F5".
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        return std::string(1, static_cast<char>(vk));
    if (vk >= 0x60 && vk <= 0x69)
        return "NUM" + std::to_string(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)
        return "F" + std::to_string(vk - 0x70 + 1);
    return {};
}

bool contains(const std::string &text, const char *word)
{
    return text.find(word) != std::string::npos;
}

} // namespace

std::string GetCtrlText(int32_t Language)
{
    // Only 1 gives STRG.
    return Language == kGerman ? "STRG" : "CTRL";
}

std::string GetModifierDisplayText(int32_t Modifiers, int32_t Language)
{
    const std::string ctrl = GetCtrlText(Language);
    // The cases follow the bits ALT 1, CTRL 2, SHIFT 4, WIN 8 and always name them in the order
    // CTRL, ALT, SHIFT, WIN. Values without a case, among them 0, 12 and 14, give an empty text.
    switch (Modifiers) {
    case 1:
        return "ALT";
    case 2:
        return ctrl;
    case 3:
        return ctrl + " + ALT";
    case 4:
        return "SHIFT";
    case 5:
        return "ALT + SHIFT";
    case 6:
        return ctrl + " + SHIFT";
    case 7:
        return ctrl + " + ALT + SHIFT";
    case 8:
        return "WIN";
    case 9:
        return "ALT + WIN";
    case 10:
        return ctrl + " + WIN";
    case 11:
        return ctrl + " + ALT + WIN";
    case 13:
        return "ALT + SHIFT + WIN";
    case 15:
        return ctrl + " + ALT + SHIFT + WIN";
    default:
        return {};
    }
}

std::string GetModifierTokenText(int32_t Modifiers)
{
    // The same bits and the same values as the display text, with the words joined without spaces:
    // 7 gives "CTRLALTSHIFT".
    switch (Modifiers) {
    case 1:
        return "ALT";
    case 2:
        return "CTRL";
    case 3:
        return "CTRLALT";
    case 4:
        return "SHIFT";
    case 5:
        return "ALTSHIFT";
    case 6:
        return "CTRLSHIFT";
    case 7:
        return "CTRLALTSHIFT";
    case 8:
        return "WIN";
    case 9:
        return "ALTWIN";
    case 10:
        return "CTRLWIN";
    case 11:
        return "CTRLALTWIN";
    case 13:
        return "ALTSHIFTWIN";
    case 15:
        return "CTRLALTSHIFTWIN";
    default:
        return {};
    }
}

int32_t ModifiersFromText(const std::string &Text)
{
    // Bits, not a sum: a text naming CTRL twice ("STRG", "CTRL") must not turn into SHIFT.
    int32_t modifiers = 0;
    // The words are searched for anywhere in the text, so "CTRL + ALT", "CTRLALT" and "STRG+ALT"
    // all give 3, and "CTRLALTSHIFTWIN" gives 15.
    if (contains(Text, "ALT"))
        modifiers |= 1;
    if (contains(Text, "STRG") || contains(Text, "CTRL"))
        modifiers |= 2;
    if (contains(Text, "SHIFT"))
        modifiers |= 4;
    if (contains(Text, "WIN"))
        modifiers |= 8;
    return modifiers;
}

std::string VirtualKeyToChar(const TKeyboardLayout &Layout, int32_t VK)
{
    // The low byte is the key, and bit 8 asks for the character typed with SHIFT: 0x141 asks the
    // layout for key 0x41 with SHIFT.
    return Layout.textOfKey(VK & 0xFF, (VK & 0x100) != 0);
}

std::string GetKeyDisplayName(const TKeyboardLayout &Layout, int32_t VK, int32_t Language)
{
    // Fixed names come first, then digits, letters, number pad and function keys; only keys
    // outside all of these ask the layout. A shifted key (0x100 and up) is in neither the table
    // nor the ranges, so it always reaches the layout.
    if (const NamedKey *key = namedKey(VK))
        return Language == kGerman ? key->german : key->english;
    std::string name = fixedName(VK);
    return name.empty() ? VirtualKeyToChar(Layout, VK) : name;
}

std::string GetKeyTokenName(const TKeyboardLayout &Layout, int32_t VK)
{
    if (const NamedKey *key = namedKey(VK))
        return key->token;
    std::string name = fixedName(VK);
    if (!name.empty())
        return name;
    // A layout character gets a token only when it is exactly one of the seven named characters.
    // Anything else, an empty text included, gives "", and GetHotKeyToken then ends in a bare
    // dash.
    const std::string text = VirtualKeyToChar(Layout, VK);
    for (const NamedChar &named : kNamedChars)
        if (text.size() == 1 && text[0] == named.ch)
            return named.token;
    return {};
}

int32_t VirtualKeyFromName(const TKeyboardLayout &Layout, const std::string &Name)
{
    // A single character is tried as punctuation through the layout first. Digits and letters then
    // map to themselves, with lowercase folded to uppercase, so "a" gives 0x41; any other single
    // character gives 0.
    if (Name.size() == 1) {
        const char c = Name[0];
        for (const NamedChar &named : kNamedChars)
            if (c == named.ch)
                return Layout.keyOfChar(static_cast<char32_t>(c));
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return c;
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        return 0;
    }
    // Spaces are dropped from the name and from both display names before the comparison, so "PAGE
    // UP", "PAGEUP" and "BILD HOCH" all give 0x21. The comparison is case-sensitive.
    std::string compact = Name;
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    for (const NamedKey &key : kNamedKeys) {
        std::string english = key.english, german = key.german;
        english.erase(std::remove(english.begin(), english.end(), ' '), english.end());
        german.erase(std::remove(german.begin(), german.end(), ' '), german.end());
        if (compact == english || compact == german || compact == key.token)
            return key.vk;
    }
    // The loop skips 0x6A..0x6F, which fixedName leaves without a name, so "NUM3" gives 0x63 and
    // "F12" gives 0x7B.
    for (int32_t vk = 0x60; vk <= 0x87; ++vk)
        if ((vk <= 0x69 || vk >= 0x70) && compact == fixedName(vk))
            return vk;
    for (const NamedChar &named : kNamedChars)
        if (compact == named.token)
            return Layout.keyOfChar(static_cast<char32_t>(named.ch));
    return 0;
}

std::string GetHotKeyDisplayText(const TKeyboardLayout &Layout, int32_t Modifiers, int32_t VK,
                                 int32_t Language)
{
    // Modifiers 3 with key 0x74 give "CTRL + ALT + F5" in English.
    return GetModifierDisplayText(Modifiers, Language) + " + " +
           GetKeyDisplayName(Layout, VK, Language);
}

std::string GetHotKeyToken(const TKeyboardLayout &Layout, int32_t Modifiers, int32_t VK)
{
    // Modifiers 3 with key 0x74 give "CTRLALT-F5".
    return GetModifierTokenText(Modifiers) + "-" + GetKeyTokenName(Layout, VK);
}

bool ParseHotKeyToken(const TKeyboardLayout &Layout, const std::string &Token, int32_t &Modifiers,
                      int32_t &VK)
{
    Modifiers = 0;
    VK = 0;
    // The token is split at its first dash only, and both parts are trimmed, so "CTRLALT - F5"
    // still parses. The check VK >= 1 rejects 0 and any negative value the layout returns.
    const size_t dash = Token.find('-');
    if (dash == std::string::npos)
        return false;
    Modifiers = ModifiersFromText(TrimControlAndSpace(Token.substr(0, dash)));
    VK = VirtualKeyFromName(Layout, TrimControlAndSpace(Token.substr(dash + 1)));
    return Modifiers >= 1 && VK >= 1;
}

void FoldShiftIntoModifiers(int32_t &Modifiers, int32_t &VK)
{
    // Only values 0x100..0x1FF have VK >> 8 equal to 1. For example 0x141 becomes key 0x41 with
    // bit 4 added, so modifiers 2 become 6.
    if ((VK >> 8) != 1)
        return;
    VK &= 0xFF;
    Modifiers |= 4;
}

TStrArray GetModifierDisplayTexts(int32_t Language)
{
    TStrArray texts;
    // The editor's order, single modifiers first. Each text comes from GetModifierDisplayText, so
    // 12 and 14 are never offered.
    for (int32_t modifiers : {2, 1, 4, 8, 3, 6, 10, 5, 9, 7, 11, 13, 15})
        texts.push_back(GetModifierDisplayText(modifiers, Language));
    return texts;
}

TStrArray GetKeyDisplayNames(int32_t Language, bool Letters, bool Digits, bool Punctuation,
                             bool SpecialKeys, bool NumPad, bool FunctionKeys)
{
    TStrArray names;
    // The groups are appended in a fixed order (letters, digits, punctuation, special keys, number
    // pad, function keys), each only when its flag is set. Punctuation is listed as the characters
    // themselves, not their tokens.
    if (Letters)
        for (char c = 'A'; c <= 'Z'; ++c)
            names.emplace_back(1, c);
    if (Digits)
        for (char c = '0'; c <= '9'; ++c)
            names.emplace_back(1, c);
    if (Punctuation)
        for (const NamedChar &named : kNamedChars)
            names.emplace_back(1, named.ch);
    if (SpecialKeys)
        for (int32_t vk : kSpecialKeys) {
            const NamedKey *key = namedKey(vk);
            names.emplace_back(Language == kGerman ? key->german : key->english);
        }
    if (NumPad)
        for (int32_t vk = 0x60; vk <= 0x69; ++vk)
            names.push_back(fixedName(vk));
    if (FunctionKeys)
        for (int32_t vk = 0x70; vk <= 0x87; ++vk)
            names.push_back(fixedName(vk));
    return names;
}

} // namespace zarnic
