/*
 * Sorts the arguments of a start into settings files to load, existing folders, existing files,
 * bare parameters and key=value pairs. Outside batch mode only the files and folders go on, to
 * OnOpenFiles. In batch mode they fill BatchFileListView, the pairs (over the batch key defaults)
 * fill BatchSaveSettings, and then OnBatchProcess runs. Every batch failure is written to standard
 * error and sets BatchExitCode to 1.
 */
#include "framework/QORProgObj.h"

#include "base/SmallHelpers.h"
#include "framework/QRLSettingsContainers.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

bool isExistingFile(const std::string &APath)
{
    // The error_code overloads make a filesystem error count as no file instead of throwing; an
    // empty path is never a file.
    std::error_code error;
    return !APath.empty() && fs::exists(APath, error) && !fs::is_directory(APath, error);
}

std::string trimmedValue(const TKeyValueArrayObj &AValues, const std::string &AKey)
{
    return TrimControlAndSpace(AValues.GetValue(AKey, ""));
}

// "txt;csv/log" becomes "txt,csv,log", the "," separated list that SetExtensionFilter is given
// below.
std::string typeList(std::string AText)
{
    for (char &ch : AText)
        if (ch == '-' || ch == '/' || ch == ';')
            ch = ',';
    return AText;
}

// Empty and "keep" leave the container's value as it is.
std::string keepRule(const TKeyValueArrayObj &AValues, const std::string &AKey)
{
    const std::string value = trimmedValue(AValues, AKey);
    // Both map to the marker "<keep>", which applyBatchTargets also tests to fall back from
    // save-format to save-ext.
    return value.empty() || value == "keep" ? std::string("<keep>") : value;
}

} // namespace

void TQORProgObj::reportBatchError(const std::string &AText)
{
    // Processing goes on after an error, and nothing resets the code to 0, so one failure marks
    // the whole run.
    std::cerr << m_progName << ": " << AText << std::endl;
    BatchExitCode = 1;
}

void TQORProgObj::ProcessCommandLine(bool ABatchMode, const TStrArray &AParams)
{
    TKeyValueArrayObj values;
    values.AddAll(m_batchKeyDefaults);
    TKeyValueArrayObj given;
    bool loaded = false;
    TStrArray files, folders, parameters;
    for (const std::string &param : AParams) {
        // Tested before the existence checks, so a settings file is loaded, not listed as a file;
        // with several, loaded reflects only the last.
        if (HasFileExt(param, m_progFileExtSettings)) {
            std::error_code error;
            const std::string path = fs::absolute(param, error).string();
            // When the absolute path cannot be formed, the argument is used as given.
            loaded = m_settings->LoadSettings(error ? param : path, false);
            if (!loaded && ABatchMode)
                reportBatchError("the settings file could not be loaded: " + param);
        } else if (IsExistingDirectory(param)) {
            folders.push_back(WithoutTrailingSlash(param));
        } else if (isExistingFile(param)) {
            files.push_back(param);
        } else if (param == "-batch" || param == "-cl") {
            // The batch switches are neither files nor parameters.
            continue;
        } else if (const size_t equals = param.find('='); equals == std::string::npos) {
            parameters.push_back(param);
        } else {
            const std::string key = param.substr(0, equals);
            const std::string value = param.substr(equals + 1);
            values.SetValue(key, value);
            // given holds only keys named on this command line, so applyBatchTargets can tell them
            // from defaults.
            given.AppendToValue(key, value);
        }
    }
    if (!ABatchMode) {
        // Parameters and pairs are dropped here; nothing is called when there are no files or
        // folders.
        if (OnOpenFiles && (!files.empty() || !folders.empty()))
            OnOpenFiles(files, folders);
        return;
    }
    // Filled first, so the handler finds the list and save container ready.
    applyBatchTargets(files, folders, values, given, loaded);
    if (!OnBatchProcess)
        return;
    // A failing batch must not look like a successful one to whoever started it.
    try {
        OnBatchProcess(files, folders, parameters, values);
    } catch (const std::exception &error) {
        reportBatchError(error.what());
    } catch (...) {
        reportBatchError("the batch processing failed");
    }
}

void TQORProgObj::applyBatchTargets(const TStrArray &AFiles, const TStrArray &AFolders,
                                    const TKeyValueArrayObj &AValues,
                                    const TKeyValueArrayObj &AGiven, bool ALoaded)
{
    // Only the exact value "1" switches an option on; a missing key reads as off.
    auto isOne = [&AValues](const char *AKey) { return AValues.GetValue(AKey, "") == "1"; };
    if (IFileListView *view = BatchFileListView) {
        view->SetShowFileSearchProgressDialog(false);
        view->SetShowFileIcons(false);
        for (const std::string &file : AFiles)
            view->AddPath(file, false);
        // The filter settings apply only to the folder search; files named directly are added
        // unfiltered.
        if (!AFolders.empty()) {
            const std::string name = trimmedValue(AValues, "filter-name");
            const std::string ext = typeList(trimmedValue(AValues, "filter-ext"));
            const std::string type = typeList(trimmedValue(AValues, "filter-type"));
            const std::string addFiles = trimmedValue(AValues, "add-files");
            const std::string addFolders = trimmedValue(AValues, "add-folders");
            view->SetNameFilterFlags(isOne("filter-name-regex"), isOne("filter-name-matchcase"),
                                     isOne("filter-name-matchall"));
            view->SetSearchSubDirectories(isOne("search-subdirs"));
            view->SetAddHiddenFiles(isOne("filter-hiddenfiles"));
            view->SetAddOnlyTextFiles(isOne("filter-onlytextfiles"));
            view->SetAddOnlyBinaryFiles(isOne("filter-onlybinaryfiles"));
            view->SetSaveBaseDir(isOne("keep-subdirs"));
            if (!name.empty())
                view->SetNameFilterText(name);
            if (!ext.empty())
                view->SetExtensionFilter(ext, ",", true);
            if (!type.empty())
                view->SetFileTypeFilter(type);
            if (!addFiles.empty())
                view->SetAddFiles(addFiles == "1");
            if (!addFolders.empty())
                view->SetAddFolders(addFolders == "1");
            for (const std::string &folder : AFolders)
                view->SearchFolder(folder);
        }
    }
    ISaveSettingsContainer *save = BatchSaveSettings;
    if (!save)
        return;
    // Without a loaded settings file every save option is set from values; after one, only options
    // named on the command line override it, e.g. just "save-name=x" calls only SetValName.
    auto applies = [&](std::initializer_list<const char *> AKeys) {
        if (!ALoaded)
            return true;
        for (const char *key : AKeys)
            if (AGiven.ContainsKey(key))
                return true;
        return false;
    };
    if (applies({"save-folder"}))
        save->SetValFolder(keepRule(AValues, "save-folder"));
    if (applies({"save-name"}))
        save->SetValName(keepRule(AValues, "save-name"));
    if (applies({"save-ext", "save-format"})) {
        // save-format wins; save-ext is used only when the format is empty or "keep".
        std::string format = keepRule(AValues, "save-format");
        if (format == "<keep>")
            format = keepRule(AValues, "save-ext");
        save->SetValFormat(format);
    }
    if (applies({"date"}))
        save->SetOptKeepDateOfOriginalFile(AValues.GetValue("date", "auto") == "keep");
    if (applies({"openfile"}))
        save->SetOptOpenFileAfterCreating(isOne("openfile"));
    if (applies({"delfile"}))
        save->SetOptDeleteOriginalFile(isOne("delfile"));
    if (applies({"keep-subdirs"}))
        save->SetOptKeepSubDirs(isOne("keep-subdirs"));
    if (applies({"save"}))
        if (const std::string path = trimmedValue(AValues, "save"); !path.empty())
            save->SetFromFileName(path);
}

} // namespace zarnic
