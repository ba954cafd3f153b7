#pragma once

#include "base/QRLBasic.h"
#include "lang/SprConsts.h"
#include "lang/SprTextIds.h"

#include <cstdint>
#include <string>

namespace zarnic {

// Entries 0 to 974 belong to the library; the program's hook appends its own behind them.
inline constexpr int32_t kLibraryTextCount = 975;

using TLanguageChangeCallback = void (*)(int32_t ANewLanguage);

// The texts of the current language, indexed by text number (kTxt... constants). Empty until
// the first SetLanguage.
extern TStrArray GlobalTexts;
// The number given to the last SetLanguage; 0 before the first call.
extern int32_t GlobalLanguage;
// Called at the end of every switch, once the library's part of the table is complete.
extern TLanguageChangeCallback LanguageChangeCallback;

// Entry ATextNumber of GlobalTexts; empty outside the table.
std::string GlobalText(int32_t ATextNumber);

// Refills GlobalTexts for a language. A number that is no language number gives the English
// texts and is still stored and passed on to the hook.
void SetLanguage(int32_t ALanguage);

// True for an entry whose stored words stand in visual order in that language (the Arabic
// texts 786 and 974 are kept as the maker stored them): it reads correctly only in a
// left-to-right paragraph, whatever the direction of the language.
bool IsVisualOrderText(int32_t ALanguage, int32_t ATextNumber);

void FillInvariantTexts();
void FillTextsEN();
void FillDerivedTexts();

void FillTextsDE();
void FillTextsDA();
void FillTextsPTBR();
void FillTextsES();
void FillTextsZHSIMP();
void FillTextsFR();
void FillTextsRU();
void FillTextsNL();
void FillTextsIT();
void FillTextsJA();
void FillTextsSR();
void FillTextsPL();
void FillTextsAR();
void FillTextsKO();
void FillTextsBG();
void FillTextsHU();

} // namespace zarnic
