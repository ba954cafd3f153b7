#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// The parts of an old file name, the parts of a new one and the settings for forming it, kept
// for the owner; forming the new name is the owner's business.
class TFileNameCreatorObj final
{
public:
    TFileNameCreatorObj();

    void Reset();

    const std::string &FileNameOld() const { return m_fileNameOld; }
    // Also splits the name into FolderOld, NameOld and ExtensionOld.
    void SetFileNameOld(const std::string &AValue);
    // The three new parts are stored without blanks and control characters at either end.
    const std::string &FolderNew() const { return m_folderNew; }
    void SetFolderNew(const std::string &AValue);
    const std::string &FolderOld() const { return m_folderOld; }
    const std::string &NameNew() const { return m_nameNew; }
    void SetNameNew(const std::string &AValue);
    const std::string &NameOld() const { return m_nameOld; }
    const std::string &ExtensionOld() const { return m_extensionOld; }
    const std::string &ExtensionNew() const { return m_extensionNew; }
    void SetExtensionNew(const std::string &AValue);

    int32_t FileNumber = 1;
    int32_t FileCount = 1;
    bool ExtensionAlwaysLowerCase = true;
    bool KeepSubDirs = false;

    // Stored with a trailing "/".
    const std::string &KeepSubDirsBaseDir() const { return m_keepSubDirsBaseDir; }
    void SetKeepSubDirsBaseDir(const std::string &AValue);

    bool RemoveDisallowedChars = true;
    std::string DisallowedCharReplacement = "_";

private:
    std::string m_fileNameOld;
    std::string m_folderNew;
    std::string m_folderOld;
    std::string m_nameNew;
    std::string m_nameOld;
    std::string m_extensionOld;
    std::string m_extensionNew;
    std::string m_keepSubDirsBaseDir;
};

// Puts the keep token of a preset ("<keep>", "<beibehalten>", "<preservar>", "<conserver>")
// into the form of the language; other languages use "<keep>".
std::string TranslateKeepToken(const std::string &Text, int32_t LanguageNumber);

} // namespace zarnic
