#pragma once

#include "platform/Clipboard.h"
#include "platform/Downloader.h"
#include "platform/KeyboardInput.h"
#include "platform/Printers.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellOpen.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace zarnic::testing {

// Stand-ins for the executor's platform services. Each call is written to one shared trace
// ("open:/a ", "spawn:prog|arg ", ...); the answers are set beforehand.
struct RecordingActionServices
{
    std::string trace;
    // Returns what was recorded and leaves trace empty, so each assertion sees only the calls
    // since the previous take.
    std::string takeTrace() { return std::exchange(trace, {}); }

    struct Launcher final : TProcessLauncher
    {
        RecordingActionServices &r;
        explicit Launcher(RecordingActionServices &r) : r(r) {}
        // Joins the arguments with "|": {"prog","arg"} records "spawn:prog|arg ", and
        // launchFailure is returned as is, empty unless a test sets it.
        std::string StartProcess(const TStrArray &Argv) override
        {
            std::string line;
            for (const std::string &arg : Argv)
                line += (line.empty() ? "" : "|") + arg;
            r.trace += "spawn:" + line + " ";
            return r.launchFailure;
        }
    } launcher{*this};

    struct Shell final : TShellOpen
    {
        RecordingActionServices &r;
        explicit Shell(RecordingActionServices &r) : r(r) {}
        bool OpenDocument(const std::string &Path) override
        {
            r.trace += "open:" + Path + " ";
            // Documents and URLs share refusedOpens, and a refused call is still recorded.
            return !r.refusedOpens.count(Path);
        }
        bool OpenURL(const std::string &URL) override
        {
            r.trace += "url:" + URL + " ";
            return !r.refusedOpens.count(URL);
        }
    } shell{*this};

    struct Clip final : TClipboard
    {
        RecordingActionServices &r;
        explicit Clip(RecordingActionServices &r) : r(r) {}
        void SetText(const std::string &Text) override
        {
            // Stored so that a later Text() returns what was set.
            r.clipboardText = Text;
            r.trace += "settext:" + Text + " ";
        }
        std::string Text() const override { return r.clipboardText; }
        void CopyFilesToClipboard(const TStrArray &Files, int32_t Effect) override
        {
            std::string list;
            for (const std::string &file : Files)
                list += (list.empty() ? "" : ",") + file;
            // Effect goes into the tag: Effect 2 with {"/a","/b"} records "files2:/a,/b ".
            r.trace += "files" + std::to_string(Effect) + ":" + list + " ";
        }
        bool isAvailable() const override { return true; }
    } clipboard{*this};

    struct Download final : TDownloader
    {
        RecordingActionServices &r;
        explicit Download(RecordingActionServices &r) : r(r) {}
        int32_t DownloadFile(const std::string &URL, const std::string &FileName) override
        {
            r.trace += "get:" + URL + "->" + FileName + " ";
            // With a real downloader the call is still recorded, but answers is ignored.
            if (r.realDownloader)
                return r.realDownloader->DownloadFile(URL, FileName);
            const auto it = r.answers.find(URL);
            // A URL with no answer gets 503 and no file is written.
            if (it == r.answers.end())
                return 503;
            // Only status 200 writes the body to FileName, and it returns 0; any other status,
            // such as 404, is returned unchanged with no file written.
            if (it->second.first == 200)
                std::ofstream(FileName, std::ios::binary) << it->second.second;
            return it->second.first == 200 ? 0 : it->second.first;
        }
    } downloader{*this};

    struct Print final : TPrinters
    {
        RecordingActionServices &r;
        explicit Print(RecordingActionServices &r) : r(r) {}
        bool PrintFileShell(const std::string &FileName) override
        {
            r.trace += "print:" + FileName + " ";
            return answer();
        }
        bool PrintFileToShell(const std::string &FileName, const std::string &Printer) override
        {
            r.trace += "printto:" + Printer + ":" + FileName + " ";
            return answer();
        }
        std::string PrintFailureReason() const override { return reason(); }
        // Clears the reason first, so a failure reason never carries over; the printing callback,
        // when set, decides and may fill the reason, otherwise printerWorks does.
        bool answer()
        {
            reason().clear();
            return r.printing ? r.printing(reason()) : r.printerWorks;
        }
        // Prints run on threads of their own.
        static std::string &reason()
        {
            // thread_local, so PrintFailureReason only sees the reason set on the thread that
            // printed.
            static thread_local std::string text;
            return text;
        }
        // A single printer named "Office", which is also the default.
        TStrArray PrinterNames() const override { return {"Office"}; }
        std::string DefaultPrinterName() const override { return "Office"; }
    } printers{*this};

    struct Keys final : TKeyboardInput
    {
        RecordingActionServices &r;
        explicit Keys(RecordingActionServices &r) : r(r) {}
        void SendKeyInput(uint32_t Flags, uint16_t Key) override
        {
            // Bit 2 of Flags picks the direction: Flags 2 with Key 65 records "up65 ".
            r.trace += std::string(Flags & 2 ? "up" : "down") + std::to_string(Key) + " ";
        }
        bool isAvailable() const override { return r.keyboardAvailable; }
    } keyboard{*this};

    std::string clipboardText;
    std::string launchFailure;
    std::set<std::string> refusedOpens;
    std::map<std::string, std::pair<int32_t, std::string>> answers; // URL -> status, body
    bool printerWorks = true;
    // When set, every print asks it (on the print's thread) for the answer and the reason.
    std::function<bool(std::string &Reason)> printing;
    bool keyboardAvailable = true;
    // Not owned; the test keeps it alive while downloads run.
    TDownloader *realDownloader = nullptr; // when set, downloads go through it
};

} // namespace zarnic::testing
