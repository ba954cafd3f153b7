#pragma once

#include "engine/QRLHotKeyActions.h"

namespace zarnic::QRLHotKeyActionsSpr {

// The engine in the current language: the program creates this one instance.
class THotKeyActionsObjSpr final : public QRLHotKeyActions::THotKeyActionsObj
{
public:
    using THotKeyActionsObj::THotKeyActionsObj;

    // Stores the language number and, when GlobalTexts is filled, copies the library's texts
    // of the engine from it.
    void SetLanguage(int32_t LanguageNumber);
    // The program's share of the engine's texts, from GlobalTexts (entries 975 and above); the
    // main window's language switch calls it right after SetLanguage.
    void fillProgramTexts();
};

} // namespace zarnic::QRLHotKeyActionsSpr
