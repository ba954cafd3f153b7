#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

namespace zarnic {

class TKeyboardLayout;

// Key combinations as texts: the display text ("CTRL + ALT + F5", German "STRG + ALT + F5"),
// the file token ("CTRLALT-F5") and the editor's item lists. Modifier bits: ALT 1, CTRL 2,
// SHIFT 4, WIN 8; keys are Windows virtual keys, 0x100..0x1FF meaning the key with SHIFT.
// Language 1 is German, every other number English. Punctuation keys depend on the keyboard
// layout, which the caller passes (the engine holds it).

std::string GetModifierDisplayText(int32_t Modifiers, int32_t Language);
std::string GetCtrlText(int32_t Language);
std::string GetModifierTokenText(int32_t Modifiers);
// 0 for a text that names no modifier.
int32_t ModifiersFromText(const std::string &Text);

std::string GetKeyDisplayName(const TKeyboardLayout &Layout, int32_t VK, int32_t Language);
// "" for a key whose character has no token name.
std::string GetKeyTokenName(const TKeyboardLayout &Layout, int32_t VK);
// The text the key types on the layout (bit 8 of VK: with SHIFT); "" when none.
std::string VirtualKeyToChar(const TKeyboardLayout &Layout, int32_t VK);
// 0 for a name it does not know; -1 for a punctuation character the layout cannot type.
int32_t VirtualKeyFromName(const TKeyboardLayout &Layout, const std::string &Name);

std::string GetHotKeyDisplayText(const TKeyboardLayout &Layout, int32_t Modifiers, int32_t VK,
                                 int32_t Language);
std::string GetHotKeyToken(const TKeyboardLayout &Layout, int32_t Modifiers, int32_t VK);
// False (and 0, 0 or what could be read) when the token lacks a modifier or a typeable key.
bool ParseHotKeyToken(const TKeyboardLayout &Layout, const std::string &Token, int32_t &Modifiers,
                      int32_t &VK);

// The combination as the system registers it: a key 0x100..0x1FF (typed with SHIFT) becomes
// the plain key with SHIFT among the modifiers. Other values stay as they are.
void FoldShiftIntoModifiers(int32_t &Modifiers, int32_t &VK);

TStrArray GetModifierDisplayTexts(int32_t Language);
TStrArray GetKeyDisplayNames(int32_t Language, bool Letters, bool Digits, bool Punctuation,
                             bool SpecialKeys, bool NumPad, bool FunctionKeys);

} // namespace zarnic
