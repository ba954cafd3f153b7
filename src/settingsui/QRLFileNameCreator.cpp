/*
 * Holds the parts of an old file name and the trimmed parts of a new one, and maps the keep token
 * of a preset between its language forms. Setting the old name splits it into folder, name and
 * extension. The new parts are stored trimmed and the base folder with a trailing slash, and Reset
 * clears them all.
 */
#include "settingsui/QRLFileNameCreator.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"

namespace zarnic {

TFileNameCreatorObj::TFileNameCreatorObj()
{
    Reset();
}

void TFileNameCreatorObj::Reset()
{
    m_fileNameOld.clear();
    m_folderNew.clear();
    m_folderOld.clear();
    m_nameNew.clear();
    m_nameOld.clear();
    m_extensionOld.clear();
    m_extensionNew.clear();
    m_keepSubDirsBaseDir.clear();
    // Reset leaves ExtensionAlwaysLowerCase, RemoveDisallowedChars and DisallowedCharReplacement
    // at their current values.
    FileNumber = 1;
    FileCount = 1;
    KeepSubDirs = false;
}

void TFileNameCreatorObj::SetFileNameOld(const std::string &AValue)
{
    m_fileNameOld = AValue;
    // The parts are taken as the split leaves them, also when it fails.
    SplitPathNameExt(AValue, m_folderOld, m_nameOld, m_extensionOld);
}

void TFileNameCreatorObj::SetFolderNew(const std::string &AValue)
{
    m_folderNew = TrimControlAndSpace(AValue);
}

void TFileNameCreatorObj::SetNameNew(const std::string &AValue)
{
    m_nameNew = TrimControlAndSpace(AValue);
}

void TFileNameCreatorObj::SetExtensionNew(const std::string &AValue)
{
    m_extensionNew = TrimControlAndSpace(AValue);
}

void TFileNameCreatorObj::SetKeepSubDirsBaseDir(const std::string &AValue)
{
    // The comparison is with the stored value, which ends in a slash: giving "a/" again returns
    // early, while "a" is stored again with the same result.
    if (AValue == m_keepSubDirsBaseDir)
        return;
    m_keepSubDirsBaseDir = WithTrailingSlash(AValue);
}

std::string TranslateKeepToken(const std::string &Text, int32_t LanguageNumber)
{
    // A text without '<' can hold no token, so it is returned as is.
    if (Text.find('<') == std::string::npos)
        return Text;
    std::string result = Text;
    // All forms are first made "<keep>" and then turned into the form of language 1, 4 or 6. For
    // example, "<conserver>/x" for language 1 gives "<beibehalten>/x".
    for (const char *token : {"<beibehalten>", "<preservar>", "<conserver>"})
        result = ReplaceAll(result, token, "<keep>");
    switch (LanguageNumber) {
    case 1:
        return ReplaceAll(result, "<keep>", "<beibehalten>");
    case 4:
        return ReplaceAll(result, "<keep>", "<preservar>");
    case 6:
        return ReplaceAll(result, "<keep>", "<conserver>");
    default:
        return result;
    }
}

} // namespace zarnic
