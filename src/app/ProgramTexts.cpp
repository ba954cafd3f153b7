#include "app/ProgramTexts.h"

#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "lang/SprTextTables.h"

#include <array>

namespace zarnic {

namespace {

// Languages whose program texts are offered; any other keeps the English ones even when a
// data file exists for it.
constexpr std::array<int32_t, 6> kProgramLanguages = {1, 4, 6, 7, 12, 14};

void writeProgramTexts(std::string_view code)
{
    for (const SprTextTables::TTextEntry &e : SprTextTables::ProgramTextsOfLanguage(code))
        if (e.Number >= kFirstProgramText && e.Number <= kLastProgramText)
            GlobalTexts[static_cast<size_t>(e.Number)].assign(e.Text);
}

} // namespace

void AppendProgramTexts(int32_t ALanguage)
{
    GlobalTexts.resize(static_cast<size_t>(kLastProgramText) + 1);
    for (size_t i = kFirstProgramText; i < GlobalTexts.size(); ++i)
        GlobalTexts[i].clear();
    writeProgramTexts("EN");
    for (const int32_t language : kProgramLanguages)
        if (language == ALanguage)
            writeProgramTexts(LanguageCodeFromNumber(ALanguage));
    // The product words stay English in every language.
    GlobalTexts[kPtxtHotKey] = "HotKey";
    GlobalTexts[kPtxtHotKeys] = "HotKeys";
}

} // namespace zarnic
