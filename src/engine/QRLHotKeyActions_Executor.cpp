/*
 * Runs a hotkey's action list one action at a time. RunActionList refuses a second run while one
 * is going, then hands a copy of the list to an ActionRunner. The runner's loop skips inactive
 * actions, expands each parameter's placeholders, checks its syntax and sends it to one handler
 * per action type. The handlers share the runner's error count, its file-exists mode and a run
 * state that collects created files and folders and clipboard items; the clipboard items are set
 * before a paste and once the loop reaches its end. Every wait goes through sleepFor.
 */
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/SmallHelpers.h"
#include "docs/QRLTextFiles.h"
#include "engine/ExecutorFileHelpers.h"
#include "engine/PrintJobs.h"
#include "engine/QRLDirCopyObjects.h"
#include "engine/QRLKeyboardSimulator.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/Clipboard.h"
#include "platform/Downloader.h"
#include "platform/EventLoopWait.h"
#include "platform/KeyboardInput.h"
#include "platform/Printers.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellOpen.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace ef = ExecutorFiles;

// Joins message lines, report entries and clipboard texts.
const char *const kLineBreak = "\r\n";
// Separates the parts of a parameter, such as sources and target; the blanks around the sign are
// part of it.
const std::string kSeparator = " > ";
// Waits in milliseconds, all passed to sleepFor.
constexpr int32_t kWaitAfterAction = 100;
constexpr int32_t kWaitAfterForceDirs = 100;
constexpr int32_t kWaitBeforeSecondDelete = 250;
constexpr int32_t kWaitAfterPrint = 1000;
// Code page handed to WriteTextFile for new text files.
constexpr int32_t kCodePageUtf8 = 65001;

// Splits at the first separator only and trims both halves: "a.txt > /tmp" gives "a.txt" and
// "/tmp", "a > b > c" gives "a" and "b > c", and text with no separator becomes the trimmed first
// part with an empty second.
void splitTwo(const std::string &param, std::string &first, std::string &second)
{
    const size_t pos = param.find(kSeparator);
    if (pos == std::string::npos) {
        first = TrimControlAndSpace(param);
        second.clear();
        return;
    }
    first = TrimControlAndSpace(param.substr(0, pos));
    second = TrimControlAndSpace(param.substr(pos + kSeparator.size()));
}

// Local time formatted as a 14-digit stamp such as 20240131235959 and converted by
// StampToDateTime; the 16-byte buffer holds those 14 digits and the terminator. Each call reads
// the clock anew.
double nowDateTime()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
    return StampToDateTime(stamp, 0);
}

// A stored command line in words: blanks separate words outside double quotes; a pair of
// quotes groups, and a doubled quote inside quotes stands for one quote character.
TStrArray splitCommandLine(const std::string &text)
{
    TStrArray words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A quote marks the word as started, so "" alone yields an empty word. Example: say ""hi""
        // inside quotes gives say "hi". An unclosed quote keeps the rest of the text, blanks
        // included, in one word.
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                word += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Strips one outer pair of quotes only when both ends are quotes; a lone quote character (size 1)
// is returned as it is.
std::string unquoted(const std::string &text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

// One run of an action list; lives as long as the run.
class ActionRunner
{
public:
    explicit ActionRunner(THotKeyActionsObj &engine) : e(engine) {}

    // If Begins is given and answers false, nothing runs. When Begins did run, the first active
    // action skips the ending check once; std::exchange clears the flag, so every later action
    // checks.
    bool run(THotKeyActionListRec &list, const std::function<bool()> &begins)
    {
        bool endChecked = false;
        if (begins) {
            if (!begins())
                return false;
            endChecked = true;
        }
        for (THotKeyActionRec &action : list.Actions) {
            if (!list.Active || !action.Active)
                continue;
            // The program was told to end at once: nothing further runs.
            if (!std::exchange(endChecked, false) && EventLoopsEnding()) {
                e.RunningActionType = 0;
                return false;
            }
            // With abort-after-first-error, an error left by the previous action stops the list
            // before the next one starts.
            if (m_errors > 0 && e.AbortActionListAfterFirstError) {
                e.RunningActionType = 0;
                return false;
            }
            m_type = action.ActionType;
            m_mode = action.FileFolderExists;
            // Where nobody can answer the overwrite question, an existing target is an error.
            if (m_mode == 0 && !e.canAsk(e.askOverwriteRemember))
                m_mode = 3;
            // The previous action's errors move to m_total, so m_errors counts only the current
            // action.
            m_total += m_errors;
            m_errors = 0;
            e.RunningActionType = m_type;
            takeParam(action);
            // A placeholder that failed to expand skips the action without a syntax check.
            if (m_errors > 0)
                continue;
            // The syntax is checked on the expanded parameter; a failure may show a box and counts
            // one error.
            if (!e.CheckActionSyntax(m_type, m_param)) {
                if (e.ShowErrorMessageErroneousParameter)
                    e.showErrorBox(e.Texts.StrError,
                                   e.Texts.StrParameterErroneous + kLineBreak + kLineBreak +
                                       e.GetActionDescription(m_type) + kLineBreak +
                                       e.ActionTypeToName(m_type) + kLineBreak + m_param);
                ++m_errors;
                continue;
            }
            perform(action);
            // Set by abortCheck or by a program that could not start; the run ends at once,
            // without the clipboard step.
            if (m_aborted) {
                e.RunningActionType = 0;
                return false;
            }
        }
        clipboardStep();
        e.RunningActionType = 0;
        // True when the most recently started action counted no error; totalErrors gives the sum
        // over the run.
        return m_errors == 0;
    }

    int32_t totalErrors() const { return m_total + m_errors; }

private:
    // The list is the run's own, so an action's text is moved, or let go once it is expanded,
    // instead of being held twice; only running a program reads the stored text again.
    void takeParam(THotKeyActionRec &action)
    {
        bool changed = false;
        // expandPlaceholders returns the number of errors it met and tells through changed whether
        // the text was altered.
        m_errors += e.expandPlaceholders(action.Param, m_state, true, m_param, changed);
        // Running a program keeps the stored text, because runProgram splits it into words before
        // expanding.
        if (m_type == atRunProgram) {
            if (!changed)
                m_param = action.Param;
        } else if (!changed) {
            m_param = std::move(action.Param);
        } else {
            std::string().swap(action.Param);
        }
        // Date placeholders are filled from the clock at the moment this action starts.
        if (e.ReplaceConstantsTime)
            ExpandDatePlaceholdersIn(m_param, false, nowDateTime());
    }

    void perform(const THotKeyActionRec &action)
    {
        // Every action type whose value lies between these two clipboard types fails with one
        // message when no desktop clipboard is usable.
        if (m_type >= atClipboardCopyFileOrDir && m_type <= atClipboardPaste && !clipboardUsable())
            return noClipboard();
        switch (m_type) {
        case atOpenFileOrDir:
        case atOpenDirContent:
            return openItems();
        case atCopyFileOrDir:
        case atMoveFileOrDir:
        case atCopyDirContent:
        case atMoveDirContent:
            return copyOrMove();
        case atRenameFileOrDir:
            return renameItem();
        case atDeleteFileOrDir:
        case atDeleteDirContent:
            return deleteItems();
        case atPrint:
            return printItems();
        case atCreateDir:
            return createFolder();
        case atCreateTextFile:
            return createTextFile();
        case atClipboardCopyFileOrDir:
        case atClipboardMoveFileOrDir:
        case atClipboardCopyDirContent:
        case atClipboardMoveDirContent:
            return collectClipboardFiles();
        case atClipboardText:
            // The text is only collected here; clipboardStep puts all collected texts on the
            // clipboard together.
            m_state.ClipTexts.push_back(m_param);
            return wait();
        case atClipboardPaste:
            return paste();
        case atOpenURL:
            // A missing shell service counts the same as a URL that did not open.
            if (!e.m_services.Shell || !e.m_services.Shell->OpenURL(m_param))
                error(aeSourceNotOpened, m_param);
            return wait();
        case atDownloadURL:
            return download();
        case atRunProgram:
            return runProgram(action.Param);
        case atWait:
            return waitAction();
        case atInsertText:
        case atSimulateKeyboard:
        case atSimulateMouse:
            return notImplemented();
        default:
            // An unknown type counts one error without a message.
            ++m_errors;
        }
    }

    // ---- Common steps ----

    void error(int32_t kind, const std::string &path)
    {
        // A copy or download the program's end stopped is no error to tell anyone about.
        if (!EventLoopsEnding())
            e.ShowActionError(m_type, m_param, kind, path);
        // Counted even when no message is shown, so the run still reports failure.
        ++m_errors;
    }

    // Once set, m_aborted stays set; run sees it after perform returns and ends the list.
    bool abortCheck()
    {
        if ((m_errors > 0 && e.AbortActionListAfterFirstError) || EventLoopsEnding())
            m_aborted = true;
        return m_aborted;
    }

    void wait() { e.sleepFor(kWaitAfterAction); }

    // With ForceDirsIfRequired a missing folder is created with its parents; the error code is
    // ignored and a second isFolder check decides. A failed creation yields two errors,
    // not-created and then not-found. An empty folder name is never created and ends as not-found.
    bool prepareTarget(const std::string &folder)
    {
        if (e.ForceDirsIfRequired && !ef::isFolder(folder)) {
            std::error_code ec;
            if (!folder.empty())
                std::filesystem::create_directories(folder, ec);
            if (!ef::isFolder(folder))
                error(aeFolderNotCreated, folder);
            e.sleepFor(kWaitAfterForceDirs);
        }
        if (ef::isFolder(folder))
            return true;
        error(aeFileOrFolderNotFound, m_param);
        return false;
    }

    // ExpandSourceItems turns the parameter into a list in the mode each caller chooses; on
    // failure it counts one error and shows nothing here.
    bool items(const std::string &sources, int32_t mode, bool checkExistence, TStrArray &result)
    {
        if (e.ExpandSourceItems(m_type, sources, mode, checkExistence, result)) {
            // Every check and every act works on the path as the file system resolves it.
            for (std::string &item : result)
                if (!item.empty())
                    item = ef::resolvedPath(item);
            return true;
        }
        ++m_errors;
        return false;
    }

    // Whether an existing target file F is to be replaced, by the action's file-exists mode.
    bool mayOverwrite(const std::string &file)
    {
        switch (m_mode) {
        case 1:
            return true;
        case 2:
            return false;
        case 3:
            error(aeFileExists, file);
            return false;
        // A to-all answer changes m_mode for the rest of this action only, since run resets it
        // when the next action starts; any other answer skips just this file.
        case 0:
            switch (e.askOverwriteQuestion(file, e.GetActionDescription(m_type))) {
            case mrYes:
                return true;
            case mrNoToAll:
                m_mode = 2;
                return false;
            case mrYesToAll:
                m_mode = 1;
                return true;
            default:
                return false;
            }
        default:
            return false;
        }
    }

    // ---- Actions ----

    void openItems()
    {
        TStrArray list;
        // Mode 0 takes the named files and folders, mode 1 the content of the named folders.
        if (!items(m_param, m_type == atOpenFileOrDir ? 0 : 1, false, list))
            return;
        for (const std::string &item : list) {
            if (!item.empty() && (ef::isFile(item) || ef::isFolder(item))) {
                if (!e.m_services.Shell || !e.m_services.Shell->OpenDocument(item))
                    error(aeSourceNotOpened, item);
            } else {
                error(aeFileOrFolderNotFound, item);
            }
            if (abortCheck())
                return;
        }
        wait();
    }

    void copyOrMove()
    {
        const bool move = m_type == atMoveFileOrDir || m_type == atMoveDirContent;
        const int32_t failKind = move ? aeMoveFailed : aeCopyFailed;
        std::string sources, target;
        // The target is resolved before it is checked or created, so comparisons with the resolved
        // sources match.
        splitTwo(m_param, sources, target);
        if (!target.empty())
            target = ef::resolvedPath(target);
        if (!prepareTarget(target))
            return wait();
        TStrArray list;
        const bool content = m_type == atCopyDirContent || m_type == atMoveDirContent;
        if (!items(sources, content ? 1 : 0, false, list))
            return;
        // Each item keeps its own name under the target: item /a/b.txt with target /t becomes
        // /t/b.txt.
        const std::string base = WithTrailingSlash(target);
        for (const std::string &item : list) {
            // The link test comes first, so a link to a folder is never treated as the folder it
            // points to.
            if (!item.empty() && ef::isLink(item) && ef::isFolder(item))
                copyFolderLink(item, base + ef::ownName(item), move, failKind);
            else if (!item.empty() && ef::isFolder(item))
                copyFolder(item, base + ef::ownName(item), move, failKind);
            else if (!item.empty() && ef::isFile(item))
                copyFile(item, base + ef::ownName(item), move, failKind);
            else
                error(aeFileOrFolderNotFound, item);
            if (abortCheck())
                return;
        }
        wait();
    }

    void copyFolder(const std::string &item, const std::string &dest, bool move, int32_t failKind)
    {
        // Copying a folder onto itself is refused; in skip mode 2 it passes silently.
        if (ef::sameEntry(item, dest)) {
            if (m_mode != 2)
                error(aeFolderExists, dest);
            return;
        }
        // A destination inside the source would copy the folder into itself, so it fails before
        // any file is touched.
        if (ef::isSameOrInside(dest, item)) {
            error(failKind, item + kLineBreak + dest);
            return;
        }
        QRLDirCopyObjects::TDirCopyObj copier(item, dest, move, 0, 0);
        copier.Sleep = [this](int32_t ms) { e.sleepFor(ms); };
        // Ask mode 0 becomes copier mode 3 with AskOverwrite as its callback; modes 1 and 2 pass
        // through; error mode 3 runs CheckConflicts first, and a false result reports the folder
        // as existing without copying anything.
        switch (m_mode) {
        case 0:
            copier.OverwriteMode = 3;
            copier.OnExists = [this](QRLDirCopyObjects::TDirCopyObj *sender,
                                     const std::string &name,
                                     bool &overwrite) { e.AskOverwrite(sender, name, overwrite); };
            break;
        case 1:
            copier.OverwriteMode = 1;
            break;
        case 2:
            copier.OverwriteMode = 2;
            break;
        default:
            copier.OverwriteMode = 0;
            if (!copier.CheckConflicts()) {
                error(aeFolderExists, item + kLineBreak + dest);
                return;
            }
        }
        const bool ok = copier.Execute();
        // AskOverwrite sets the copier's mode to 1 or 2 on a to-all answer, and that answer is
        // taken over for the rest of the action.
        if (m_mode == 0 && copier.OverwriteMode != 3)
            m_mode = copier.OverwriteMode; // a remembered answer holds for the whole action
        if (ok) {
            m_state.RunFolders.push_back(dest);
            return;
        }
        error(failKind, item + kLineBreak + dest);
        // The copy failure is reported first, then the per-file report if it is enabled.
        detailedReport(copier);
    }

    // A link to a folder goes as the link itself, never as the folder it points to.
    void copyFolderLink(const std::string &item, const std::string &dest, bool move,
                        int32_t failKind)
    {
        // Any entry at the destination blocks, even a link that points nowhere; skip mode 2 passes
        // silently.
        if (ef::existsAtAll(dest)) {
            if (m_mode != 2)
                error(aeFolderExists, dest);
            return;
        }
        // A move renames the link itself; a copy makes a new link.
        const bool ok = move ? ef::moveFile(item, dest) : ef::copyLink(item, dest);
        if (ok)
            m_state.RunFolders.push_back(dest);
        else
            error(failKind, item + kLineBreak + dest);
    }

    void copyFile(const std::string &item, const std::string &dest, bool move, int32_t failKind)
    {
        // A file put onto itself: replacing it would destroy the source.
        if (ef::sameEntry(item, dest)) {
            if (m_mode != 2)
                error(aeFileExists, dest);
            return;
        }
        // An existing target file is replaced only when mayOverwrite allows it, which may ask or
        // count an error.
        if (ef::isFile(dest) && !mayOverwrite(dest))
            return;
        const bool ok = move ? ef::moveFile(item, dest) : CopyFileWithOptions(item, dest, false, 7);
        if (ok)
            m_state.RunFiles.push_back(dest);
        else
            error(failKind, item + kLineBreak + dest);
    }

    void detailedReport(const QRLDirCopyObjects::TDirCopyObj &copier)
    {
        // Shown only when enabled and when at least one file was not copied or not deleted.
        if (!e.ShowErrorMessageDetailedReport ||
            copier.NotCopied.size() + copier.NotDeleted.size() == 0)
            return;
        std::string report;
        // Each group starts with a singular or plural heading, lists one entry per line, and ends
        // with a blank line.
        auto group = [&](const TStrArray &list, const std::string &one, const std::string &many) {
            if (list.empty())
                return;
            report += list.size() == 1 ? one : many;
            for (const std::string &entry : list)
                report += entry + kLineBreak;
            report += kLineBreak;
        };
        group(copier.NotCopied, e.Texts.StrFileNotCopied, e.Texts.StrFilesNotCopied);
        group(copier.NotDeleted, e.Texts.StrFileNotDeleted, e.Texts.StrFilesNotDeleted);
        e.showReport(e.Texts.StrErrorReport, report, e.Texts.StrOK);
    }

    void renameItem()
    {
        std::string source, name;
        splitTwo(m_param, source, name);
        if (!source.empty())
            source = ef::resolvedPath(source);
        const bool folder = ef::isFolder(source);
        if (!folder && !ef::isFile(source)) {
            error(aeFileOrFolderNotFound, source);
            return wait();
        }
        // The trailing slash is removed so folderOf yields the parent: source /data/old/ with name
        // new gives /data/new.
        const std::string path = WithoutTrailingSlash(source);
        const std::string dest = WithTrailingSlash(ef::folderOf(path)) + name;
        // Only an existing entry of the same kind is reported here as existing.
        if (folder ? ef::isFolder(dest) : ef::isFile(dest)) {
            error(folder ? aeFolderExists : aeFileExists, dest);
            return wait();
        }
        // A new name is a name: it never moves the entry into another folder.
        if (!ef::isPlainName(name) || !ef::renameNoReplace(path, dest)) {
            error(aeRenameFailed, source + kLineBreak + dest);
            return wait();
        }
        (folder ? m_state.RunFolders : m_state.RunFiles).push_back(dest);
        wait();
    }

    void deleteItems()
    {
        TStrArray list;
        if (!items(m_param, m_type == atDeleteFileOrDir ? 0 : 1, false, list))
            return;
        for (const std::string &item : list) {
            if (!item.empty() && ef::resolvedPath(item) == "/") {
                error(aeDeleteFailed, item); // the root, however it is spelt
            } else if (!item.empty() && ef::existsAtAll(item)) {
                // A failed removal is tried once more after kWaitBeforeSecondDelete before it
                // counts as an error.
                if (!removeEntry(item)) {
                    e.sleepFor(kWaitBeforeSecondDelete);
                    if (!removeEntry(item))
                        error(aeDeleteFailed, item);
                }
            } else {
                error(aeFileOrFolderNotFound, item);
            }
            if (abortCheck())
                return;
        }
        wait();
    }

    bool removeEntry(const std::string &path) const
    {
        // An injected remover takes precedence over the file helper.
        return e.m_services.RemoveEntry ? e.m_services.RemoveEntry(path) : ef::removeEntry(path);
    }

    void printItems()
    {
        std::string sources, printer;
        splitTwo(m_param, sources, printer);
        TStrArray list;
        // Mode 2 is the print mode handed to ExpandSourceItems.
        if (!items(sources, 2, false, list))
            return;
        // Once the print system has not answered, the files after it wait for nothing: none of
        // them is sent, and one box tells them all.
        TStrArray held;
        // Shared, because a late-failure callback may run after this method has returned and must
        // still see whether the files held back were already told.
        const auto heldTold = std::make_shared<bool>(false);
        for (const std::string &item : list) {
            if (item.empty() || !ef::isFile(item)) {
                error(aeFileOrFolderNotFound, item);
            } else if (!held.empty()) {
                held.push_back(item);
            } else {
                // A print that went on on its own holds back its own file and, through the branch
                // above, every file after it.
                if (!printFile(item, printer, heldTold))
                    held.push_back(item);
                e.sleepFor(kWaitAfterPrint);
            }
            // break rather than return, so files held back so far are still reported.
            if (abortCheck())
                break;
        }
        // With a single held file, its own late failure reports it; with more, one box lists them
        // all, counts one error, and the flag keeps the late failure silent.
        if (held.size() > 1) {
            *heldTold = true;
            std::string files = held.front();
            for (size_t i = 1; i < held.size(); ++i)
                files += kLineBreak + held[i];
            error(aePrintFailed, withReason(files, kPrintSystemDidNotAnswer));
        }
        if (abortCheck())
            return;
        wait();
    }

    // The print system may take long or never answer: the list waits a little for its answer,
    // then the print goes on on its own and reports a failure when it comes, unless the box of
    // the files held back has told it by then. False when it went on on its own.
    bool printFile(const std::string &item, const std::string &printer,
                   const std::shared_ptr<bool> &told)
    {
        TPrinters *printers = e.m_services.Printers;
        // Without a printer service the file fails at once; true lets the list go on with the next
        // file.
        if (!printers) {
            error(aePrintFailed, item);
            return true;
        }
        // An empty printer name and %DEFAULT_PRINTER% both select the default printer.
        const bool toDefault = printer.empty() || printer == "%DEFAULT_PRINTER%";
        // Captures by value, since the print may still run after this method has returned.
        auto print = [printers, toDefault, printer, item] {
            TPrintAnswer answer;
            answer.Ok = toDefault ? printers->PrintFileShell(item)
                                  : printers->PrintFileToShell(item, printer);
            if (!answer.Ok)
                answer.Reason = printers->PrintFailureReason();
            return answer;
        };
        THotKeyActionsObj &engine = e;
        // The engine is captured by reference and the action's type, parameter and file by value,
        // for a report that may come after the runner is gone.
        auto lateFailure = [&engine, type = m_type, param = m_param, item,
                            told](const std::string &reason) {
            if (!*told)
                engine.ShowActionError(type, param, aePrintFailed, withReason(item, reason));
        };
        TPrintAnswer answer;
        // Start waits up to PrintAnswerWaitMs; when it answers in time, answer is filled in,
        // otherwise lateFailure may report later.
        const bool answered =
            e.m_printJobs->Start(print, e.PrintAnswerWaitMs, e.PrintGiveUpMs, lateFailure, answer);
        if (answered && !answer.Ok)
            error(aePrintFailed, withReason(item, answer.Reason));
        return answered;
    }

    static std::string withReason(const std::string &item, const std::string &reason)
    {
        // The reason, when there is one, goes on its own line below the file.
        return reason.empty() ? item : item + kLineBreak + reason;
    }

    void createFolder()
    {
        std::string parent, name;
        splitTwo(m_param, parent, name);
        // The parent must already exist; it is never created here.
        if (!ef::isFolder(parent)) {
            error(aeFileOrFolderNotFound, m_param);
            return wait();
        }
        const std::string dest = WithTrailingSlash(parent) + name;
        std::error_code ec;
        // The folder is made only when isRelativePathInside accepts the name; create_directories
        // also makes any missing folders in between. An existing folder counts as success and is
        // recorded.
        if (ef::isRelativePathInside(name))
            std::filesystem::create_directories(dest, ec);
        if (ef::isRelativePathInside(name) && ef::isFolder(dest))
            m_state.RunFolders.push_back(dest);
        else
            error(aeFolderNotCreated, dest);
        wait();
    }

    void createTextFile()
    {
        // The parameter has three parts and only the first two separators split it: "/t > a.txt >
        // hello > world" gives folder /t, name a.txt and text "hello > world". Unlike splitTwo,
        // the parts are not trimmed.
        const size_t first = m_param.find(kSeparator);
        const size_t second = m_param.find(kSeparator, first + 1);
        const size_t nameStart = first + kSeparator.size();
        const std::string folder = m_param.substr(0, first);
        const std::string name =
            second > nameStart ? m_param.substr(nameStart, second - nameStart) : std::string();
        const std::string_view text = std::string_view(m_param).substr(second + kSeparator.size());
        if (!prepareTarget(folder))
            return wait();
        const std::string file = WithTrailingSlash(folder) + name;
        // Written only when the name passes the check and no folder already has that path.
        if (ef::isRelativePathInside(name) && !ef::isFolder(file) &&
            WriteTextFile(text, file, kCodePageUtf8, false, false, kNulText))
            m_state.RunFiles.push_back(file);
        else
            error(aeFileNotCreated, file);
        wait();
    }

    void collectClipboardFiles()
    {
        const bool content =
            m_type == atClipboardCopyDirContent || m_type == atClipboardMoveDirContent;
        TStrArray list;
        // Sources must exist here. Copy types go to the copy list and move types to the cut list;
        // nothing reaches the clipboard before clipboardStep.
        if (items(m_param, content ? 1 : 0, true, list)) {
            TStrArray &target =
                m_type == atClipboardCopyFileOrDir || m_type == atClipboardCopyDirContent
                    ? m_state.ClipCopyFiles
                    : m_state.ClipCutFiles;
            target.insert(target.end(), list.begin(), list.end());
        }
        wait();
    }

    // Without a desktop the clipboard is this process's own: nobody could paste from it.
    bool clipboardUsable() const
    {
        return e.m_services.Clipboard && e.m_services.Clipboard->isAvailable();
    }

    void noClipboard()
    {
        // One message and one error for each clipboard action while no clipboard is usable.
        e.showErrorBox(e.Texts.StrError + " - " + e.GetActionDescription(m_type),
                       "There is no desktop clipboard (no X11 display): nothing can be put on "
                       "the clipboard or pasted.");
        ++m_errors;
        wait();
    }

    void paste()
    {
        // The items collected so far are put on the clipboard before the keys are sent.
        clipboardStep();
        TKeyboardInput *keyboard = e.m_services.Keyboard;
        if (keyboard && keyboard->isAvailable()) {
            QRLKeyboardSimulator::TKeyboardSimulator simulator(*keyboard, 250, 100);
            simulator.Sleep = [this](int32_t ms) { e.sleepFor(ms); };
            simulator.PressKey(4, 86);
        } else {
            ++m_errors; // no X11 session: nothing can be typed, which must not pass as done
        }
        wait();
    }

    void download()
    {
        std::string addresses, target;
        splitTwo(m_param, addresses, target);
        // The target folder may be created here when ForceDirsIfRequired is set.
        if (!prepareTarget(target))
            return wait();
        TOldNewStrArray pairs;
        // Each pair holds a source address in OldStr and the resulting file path in NewStr.
        if (!e.ParseDownloadParam(m_type, addresses, target, pairs)) {
            ++m_errors;
            return;
        }
        const std::string base = WithTrailingSlash(target);
        for (const TOldNewStr &pair : pairs) {
            const std::string &file = pair.NewStr;
            // The name must stay inside the target folder.
            if (!ef::isPlainName(file.substr(base.size()))) {
                error(aeFileNotCreated, file);
            } else if (!ef::isFile(file) || mayOverwrite(file)) {
                // Zero is success, a negative result means the file was not created, and a
                // positive code is reported with the address. A missing downloader yields a fixed
                // positive code.
                const int32_t result =
                    e.m_services.Downloader
                        ? e.m_services.Downloader->DownloadFile(pair.OldStr, file)
                        : 503;
                if (result < 0)
                    error(aeFileNotCreated, file);
                else if (result > 0)
                    error(aeSourceNotOpened,
                          pair.OldStr + " [CODE=" + std::to_string(result) + "]");
            }
            if (abortCheck())
                return;
        }
        wait();
    }

    // The stored command line is split into words first and the placeholders are expanded
    // inside each word, so a placeholder's value never adds words or commands.
    void runProgram(const std::string &stored)
    {
        TStrArray words;
        // The part before the separator is one word however many blanks it has, trimmed and with
        // one pair of outer quotes removed: /opt/my app/run > -x "a b" gives /opt/my app/run, -x
        // and a b.
        const size_t pos = stored.find(kSeparator);
        if (pos != std::string::npos) {
            words.push_back(unquoted(TrimControlAndSpace(stored.substr(0, pos))));
            const TStrArray args = splitCommandLine(stored.substr(pos + kSeparator.size()));
            words.insert(words.end(), args.begin(), args.end());
        } else {
            words = splitCommandLine(stored);
        }
        for (std::string &word : words) {
            e.ExpandPlaceholders(word, m_state, false);
            if (e.ReplaceConstantsTime)
                ExpandDatePlaceholdersIn(word, false, nowDateTime());
        }
        // StartProcess returns an empty string on success and a message otherwise; a missing
        // launcher counts as a failure with its own message.
        const std::string failure = e.m_services.Launcher
                                        ? e.m_services.Launcher->StartProcess(words)
                                        : std::string("no process launcher");
        if (!failure.empty()) {
            // The run ends where the program could not be started.
            e.showErrorBox(e.Texts.StrError + " - " + e.GetActionDescription(m_type), failure);
            ++m_errors;
            m_aborted = true;
            return;
        }
        wait();
    }

    void waitAction()
    {
        int32_t ms = 0;
        // "1500" waits 1500 ms and then the usual short wait; text that is not a number counts one
        // error and skips only the first wait.
        if (TryStrToIntEx(TrimControlAndSpace(m_param), ms))
            e.sleepFor(ms < 0 ? 0 : ms); // a negative time waits not at all
        else
            ++m_errors;
        wait();
    }

    void notImplemented()
    {
        static const char *const kNames[] = {"INSERT_TEXT", "SIMULATE_KEYBOARD", "SIMULATE_MOUSE"};
        // The index requires atInsertText, atSimulateKeyboard and atSimulateMouse to have
        // consecutive values in that order.
        e.showInternalNote(std::string("ERROR - NOT IMPLEMENTED: HOTKEY_ACTION_") +
                           kNames[m_type - atInsertText]);
        ++m_errors;
        wait();
    }

    // The run state is not cleared afterwards, so after a paste the end of the run puts the same
    // items on the clipboard again.
    void clipboardStep()
    {
        TClipboard *clipboard = e.m_services.Clipboard;
        if (!clipboard)
            return;
        if (!m_state.ClipTexts.empty()) {
            std::string text;
            for (size_t i = 0; i < m_state.ClipTexts.size(); ++i)
                text += (i ? kLineBreak : "") + m_state.ClipTexts[i];
            clipboard->SetText(text);
        }
        if (!m_state.ClipCutFiles.empty())
            clipboard->CopyFilesToClipboard(m_state.ClipCutFiles, 2);
        if (!m_state.ClipCopyFiles.empty())
            clipboard->CopyFilesToClipboard(m_state.ClipCopyFiles, 1);
    }

    THotKeyActionsObj &e;
    // Files and folders created and clipboard items collected over the whole run.
    TActionRunState m_state;
    // Errors of the current action only; run moves them into m_total when the next action starts.
    int32_t m_errors = 0;
    int32_t m_total = 0; // of the actions before the current one
    int32_t m_type = 0;
    // File-exists mode as mayOverwrite reads it: 0 asks, 1 overwrites, 2 skips, 3 counts an error.
    // It may change within an action after a to-all answer.
    int32_t m_mode = 0;
    // The current action's expanded parameter.
    std::string m_param;
    bool m_aborted = false;
};

// List is taken by value, so the runner may move texts out of it without touching the engine's own
// lists.
bool THotKeyActionsObj::RunActionList(THotKeyActionListRec List,
                                      const std::function<bool()> &Begins)
{
    // A HotKey pressed while a run waits must not start a second run inside the first.
    if (m_runInProgress)
        return false;
    m_runInProgress = true;
    bool result = false;
    try {
        // The waits let the windows run, and an edit there may move the engine's arrays: the
        // run works on its own copy of the list, which List already is.
        ActionRunner runner(*this);
        result = runner.run(List, Begins);
        LastRunErrorCount = runner.totalErrors();
    } catch (const std::exception &error) {
        RunningActionType = 0;
        LastRunErrorCount = 1;
        showErrorBox(Texts.StrError, error.what());
    }
    // The flag is cleared and runFinished is called on both the normal and the exception path.
    m_runInProgress = false;
    if (runFinished)
        runFinished();
    return result;
}

// The copier's callback for an existing file. Overwrite defaults to false, and a to-all answer
// switches the sender's mode so that it stops asking; copyFolder then reads that mode back.
void THotKeyActionsObj::AskOverwrite(QRLDirCopyObjects::TDirCopyObj *Sender,
                                     const std::string &TargetName, bool &Overwrite) const
{
    Overwrite = false;
    switch (askOverwriteQuestion(TargetName, GetActionDescription(RunningActionType))) {
    case mrYes:
        Overwrite = true;
        break;
    case mrNoToAll:
        if (Sender)
            Sender->OverwriteMode = 2;
        break;
    case mrYesToAll:
        Overwrite = true;
        if (Sender)
            Sender->OverwriteMode = 1;
        break;
    default:
        break;
    }
}

void THotKeyActionsObj::sleepFor(int32_t milliseconds) const
{
    // Zero or negative waits return at once; an injected sleep takes precedence over
    // SleepKeepingEventsAlive.
    if (milliseconds <= 0)
        return;
    if (m_services.Sleep)
        m_services.Sleep(milliseconds);
    else
        SleepKeepingEventsAlive(milliseconds);
}

} // namespace zarnic::QRLHotKeyActions
