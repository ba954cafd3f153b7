#pragma once

#include "base/QRLBasic.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {

struct TFMFontRec
{
    std::string Name;
    // "System" for an installed font, else the font file ("a.pfm|a.pfb" for a PFM pair).
    std::string FileName;
    bool Visible = true;
    bool Matches = true;
    std::string NameUpper;
    std::string FileKind;
    // 0 installed, 1 added privately from a file, 2 added publicly from a file.
    int32_t Source = 0;
    TFontStyles Styles = 0;
    bool Monospace = false;
    // 0 serif, 1 sans serif, 2 other.
    int32_t FontClass = 1;
    // 0 thin, 1 average, 2 thick.
    int32_t Weight = 1;
    int32_t InkWidth = 0;
};
using TFMFonts = std::vector<TFMFontRec>;

struct TFMFontStyleRec
{
    bool Bold = false;
    bool Italic = false;
    int32_t StyleNumber = 0;
    int32_t StyleIndex = 0;
};
using TFMFontStyles = std::vector<TFMFontStyleRec>;

struct TFMFontShape
{
    bool Monospace = false;
    int32_t FontClass = 1;
    int32_t Weight = 1;
    int32_t InkWidth = 0;
};

// The shape test: "D" rendered at 50 points and scanned for serifs, stroke weight and
// character width. A name that is not installed is measured in the font Qt falls back to.
void AnalyzeFont(const std::string &Name, TFMFontShape &Shape);

// Makes the fonts of a file available to this program (both sources: Linux has no
// system-wide registration without writing into the user's font folder). The families the
// file holds; empty when it cannot be registered. A PFM pair registers its ".pfb" half.
TStrArray RegisterFontFile(const std::string &FileName);

// The installed fonts and the fonts added from files, classified by shape, with the filters
// of the font dialog. File fonts are unregistered again when the manager is destroyed.
class TFontManager final
{
public:
    TFontManager();
    ~TFontManager();
    TFontManager(const TFontManager &) = delete;
    TFontManager &operator=(const TFontManager &) = delete;

    void LoadSystemFonts();
    // LoadSystemFonts from a given list of family names, in the platform's order.
    void LoadFontList(const TStrArray &Names);
    int32_t AddFont(const std::string &Name, int32_t Source, const std::string &FileName);
    void SetFilterText(const std::string &Text);
    void SetFilters(bool Serif, bool SansSerif, bool Others, bool Thin, bool Average, bool Thick,
                    bool FixedWidth, bool VariableWidth);
    void SetShowSerif(bool Value);
    void SetShowSansSerif(bool Value);
    void SetShowOthers(bool Value);
    void SetShowThin(bool Value);
    void SetShowAverage(bool Value);
    void SetShowThick(bool Value);
    void SetShowFixedWidth(bool Value);
    void SetShowVariableWidth(bool Value);
    void SetFileKindFilter(bool OTF, bool TTF, bool TTC, bool FON, bool PFMPFB, bool Other);
    void SetFontStyles(bool Regular, bool Bold, bool Italic, bool BoldItalic);
    void BeginUpdate();
    void EndUpdate();
    int32_t GetVisibleCount() const;
    int32_t GetItemCount() const;
    // An empty record outside 0 .. GetVisibleCount() - 1.
    TFMFontRec GetVisibleFont(int32_t Index) const;
    int32_t IndexOfFontFile(const std::string &FileName) const;
    void DeleteFontAt(int32_t Index, bool Unregister);
    // True when the font file's registration was removed.
    bool UnregisterFontFile(const std::string &FileName, int32_t Source);
    // True when at least one removal succeeded; every file is attempted.
    bool UnregisterFontFiles(int32_t DefaultSource, const TStrArray &Files);

    TFMFonts Fonts;
    TIntArray VisibleIndexes;
    bool Updating = false;
    bool ShowSerif = true;
    bool ShowSansSerif = true;
    bool ShowOthers = true;
    bool ShowAverage = true;
    bool ShowThick = true;
    bool ShowThin = true;
    bool ShowFixedWidth = true;
    bool ShowVariableWidth = true;
    bool ShowOTF = true;
    bool ShowTTF = true;
    bool ShowTTC = true;
    bool ShowFON = true;
    bool ShowPFMPFB = true;
    bool ShowOtherKinds = true;
    std::string KindFilter;
    bool ShowSystemFonts = true;
    bool ShowFileFonts = true;
    std::string FilterText;
    int32_t StyleCount = 1;
    TFMFontStyles Styles;

private:
    void applyFilters();
    void refilter();
    bool matchesShape(const TFMFontRec &AFont) const;
    void rebuildVisibleIndexes();
    void sortFonts();
    void unregisterAllFileFonts();
    static bool removeRegistration(const std::string &AFileName);
};

} // namespace zarnic
