#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

namespace zarnic {

class TConfigSaver;

// What the settings object and the command line need from the option containers, the
// save-settings container and the file list view. Those live in higher folders and implement
// these interfaces; the settings object finds them among its registered controls by a cast.

class ISettingsContainer
{
public:
    virtual ~ISettingsContainer() = default;

    virtual void CreateControls() = 0;
    virtual void SetLanguage(int32_t ALanguage) = 0;
    virtual void UpdateLanguageDefaults() = 0;
    virtual void SaveToINI(TConfigSaver &ADocument, bool AOnlyNonDefault) = 0;
    virtual void LoadFromINI(const TConfigSaver &ADocument, bool ALoadDefaultIfNoKey,
                             bool AFirstLoad) = 0;
    virtual void SetURLAppendix(const std::string &AAppendix) = 0;
    virtual void SetURLAppendixForURLPart(const std::string &APart) = 0;
};

class ISaveSettingsContainer
{
public:
    virtual ~ISaveSettingsContainer() = default;

    virtual void SetLanguage(int32_t ALanguage) = 0;
    virtual void ResetToDefaults() = 0;
    virtual void SaveSettings(TConfigSaver &ADocument, const std::string &ASection,
                              bool AOnlyNonDefault) = 0;
    virtual void LoadSettings(TConfigSaver &ADocument, const std::string &ASection,
                              bool ALoadDefaultIfNoKey) = 0;

    // "<keep>" leaves the value as it is.
    virtual void SetValFolder(const std::string &AValue) = 0;
    virtual void SetValName(const std::string &AValue) = 0;
    virtual void SetValFormat(const std::string &AValue) = 0;
    virtual void SetOptKeepDateOfOriginalFile(bool AValue) = 0;
    virtual void SetOptOpenFileAfterCreating(bool AValue) = 0;
    virtual void SetOptDeleteOriginalFile(bool AValue) = 0;
    virtual void SetOptKeepSubDirs(bool AValue) = 0;
    // False when the path cannot be split into folder, name and format.
    virtual bool SetFromFileName(const std::string &APath) = 0;
};

class IFileListView
{
public:
    virtual ~IFileListView() = default;

    virtual void SaveSettings(TConfigSaver &ADocument, bool ASaveColumnWidths, bool AOnlyNonDefault,
                              const std::string &ASection) = 0;
    virtual void LoadSettings(TConfigSaver &ADocument, const std::string &ASection, bool AFirstLoad,
                              bool ALoadDefaultIfNoKey) = 0;
    virtual void ResetSettings() = 0;
    virtual void SetLanguage() = 0;

    virtual void SetShowFileSearchProgressDialog(bool AValue) = 0;
    virtual void SetShowFileIcons(bool AValue) = 0;
    virtual void SetSearchSubDirectories(bool AValue) = 0;
    virtual void SetSaveBaseDir(bool AValue) = 0;
    virtual void SetAddHiddenFiles(bool AValue) = 0;
    virtual void SetAddOnlyTextFiles(bool AValue) = 0;
    virtual void SetAddOnlyBinaryFiles(bool AValue) = 0;
    virtual void SetAddFiles(bool AValue) = 0;
    virtual void SetAddFolders(bool AValue) = 0;
    // The name filter: flags first, then the text (the text is parsed with the flags).
    virtual void SetNameFilterFlags(bool AIsRegex, bool AMatchCase, bool AMatchAll) = 0;
    virtual void SetNameFilterText(const std::string &AText) = 0;
    virtual void SetExtensionFilter(const std::string &AText, const std::string &ASeparator,
                                    bool AClearFirst) = 0;
    virtual void SetFileTypeFilter(const std::string &ACategories) = 0;
    virtual void AddPath(const std::string &APath, bool AFlag) = 0;
    virtual void SearchFolder(const std::string &AFolder) = 0;
    virtual void DisableThreads() = 0;
};

} // namespace zarnic
