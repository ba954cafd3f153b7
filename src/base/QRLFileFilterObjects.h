#pragma once

#include "base/QRLBasic.h"
#include "base/QRLHashTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

class TRegExprW;

// Decides whether an extension belongs to a selection: a current list bounded by a general
// list, a blacklist ("*" and "?" allowed in all three) and a set of file categories.
// Extensions are compared in their stored form: UTF-8 upper case, without dots.
class TFileExtensionFilterObj final
{
public:
    TFileExtensionFilterObj(std::string_view CurrentText, std::string_view GeneralText,
                            std::string_view BlacklistText);
    ~TFileExtensionFilterObj();
    TFileExtensionFilterObj(const TFileExtensionFilterObj &) = delete;
    TFileExtensionFilterObj &operator=(const TFileExtensionFilterObj &) = delete;

    void SetExtensionLists(std::string_view CurrentText, std::string_view GeneralText,
                           std::string_view BlacklistText);
    // A current text of two or more bytes starting with "-" is a blacklist.
    void ParseExtensionLists(std::string_view CurrentText, std::string_view GeneralText,
                             std::string_view BlacklistText);
    void ReapplyExtensionLists();
    void SetCurrentExtensions(std::string_view Text);
    // Items are taken exactly as they stand: no trimming, case change or dot removal.
    void AddCurrentExtensions(std::string_view Text, std::string_view Separator, bool ClearFirst);
    void AssignExtensionLists(const TFileExtensionFilterObj &Source);
    void RebuildTables();
    // With OnlyGeneral, items outside a non-empty general list are dropped.
    void ParseExtensionList(std::string_view Text, TStrArray &List, bool OnlyGeneral);
    void SetFilterFileType(std::string_view Value);
    bool GetAllowAll() const;
    // Ext must be in the stored form (upper case, no dot).
    bool IsExtensionAllowed(std::string_view Ext, bool OnlyGeneral);
    std::string GetOpenDialogFilter() const;
    std::string GetCurrentExtensionsText(std::string_view Separator) const;
    std::string GetGeneralExtensionsText(std::string_view Separator) const;
    std::string GetBlacklistText(std::string_view Separator) const;
    bool CurrentEqualsGeneral() const;

    bool AllowAll() const { return GetAllowAll(); }

    bool AllowAllExtensions = true;
    bool AllowAllFileTypes = true;
    bool ContainsGeneralAllowedExtensions = false;
    bool ContainsCurrentAllowedExtensions = false;
    bool ContainsBlacklistedExtensions = false;
    bool GeneralHasWildcards = false;
    bool CurrentHasWildcards = false;
    bool BlacklistHasWildcards = false;
    TStrArray CurrentExtensions;
    TStrArray GeneralExtensions;
    TStrArray BlacklistedExtensions;
    TStrIntHashTable AllowedExtensionSet{117};
    TStrIntHashTable GeneralExtensionSet{117};
    TStrIntHashTable BlacklistedExtensionSet{117};
    std::string InitialCurrentText;
    std::string InitialGeneralText;
    std::string InitialBlacklistText;
    std::string FilterFileType = "all";
    TIntArray AllowedCategories;
    TStrIntHashTable FileTypeCache{117};
    std::string StrAllFiles = "All Files";
    std::string StrDocuments = "Documents";
    std::string StrFiles = "Files";
    std::string StrFonts = "Fonts";
    std::string StrImages = "Images";
    std::string StrVideos = "Videos";
    std::string StrAudioFiles = "Audio Files";
    std::string StrTextFiles = "Text Files";
    std::string StrArchives = "Archives";
    std::string StrOthers = "Others";
};

// Tests a file name against search terms separated by "/": substrings, wildcard patterns or
// regular expressions; a leading "-" inverts the result.
class TFileNameFilterObj final
{
public:
    TFileNameFilterObj(std::string_view Text, bool IsRegex, bool MatchCase, bool MatchAll);
    ~TFileNameFilterObj();
    TFileNameFilterObj(const TFileNameFilterObj &) = delete;
    TFileNameFilterObj &operator=(const TFileNameFilterObj &) = delete;

    void SetFilterText(std::string_view Text, bool IsRegex, bool MatchCase, bool MatchAll);
    void SetFilter(std::string_view Text, bool IsRegex, bool MatchCase, bool MatchAll);
    void SetFilterStr(std::string_view Value);
    void Assign(const TFileNameFilterObj &Source);
    void Reapply() {}
    // False when no term compiles; the filter then works with plain terms.
    bool CompileRegexList(std::string_view Text);
    void FreeRegexList();
    // FileName may carry a folder and an extension; both are left out of the test.
    bool Matches(std::string_view FileName);

    bool AllowAllNames = true;
    std::string FilterStr;
    std::string InitialFilterStr;
    TStrArray Terms;
    TStrArray UpperTerms;
    bool FilterStrIsRegex = false;
    bool FilterStrMatchCase = false;
    bool FilterStrMatchAll = false;
    std::vector<std::unique_ptr<TRegExprW>> Expressions;
    bool HasTerms = false;
    bool FilterInverse = false;

private:
    bool matchesRegex(const std::string &Name);
    bool matchesPlain(const std::string &Name) const;
};

// MaxSize -1: no upper limit.
class TFileSizeFilterObj final
{
public:
    TFileSizeFilterObj(int64_t MinSize, int64_t MaxSize);

    bool IsSizeAllowed(int64_t Size) const;

    bool AllowAllSizes = true;
    int64_t MinSize = 0;
    int64_t MaxSize = -1;
};

} // namespace zarnic
