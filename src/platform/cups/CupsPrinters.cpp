/*
 * Prints files and lists printers through libcups, which is loaded once per process on first use.
 * If the library or any of its six functions is missing, every call reports failure or an empty
 * list. Destinations holds one cupsGetDests snapshot and frees it when it goes out of scope, so
 * PrinterNames and DefaultPrinterName each query the server afresh. Printing goes through printTo,
 * which stores the reason for a failure in a thread-local string. PrintFailureReason returns that
 * string only on the same thread, so the caller must ask from the thread that printed.
 */
#include "platform/cups/CupsPrinters.h"

#include "base/SharedLibrary.h"
#include "base/SmallHelpers.h"

#include <cups/cups.h>

namespace zarnic {

namespace {

// libcups and what it pulls in (TLS, Kerberos, Avahi) are loaded when printers are first asked
// for, not at program start.
struct CupsLibrary
{
    decltype(&cupsGetDests) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetDest) getDest = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsPrintFile) printFile = nullptr;
    bool loaded = false;
};

const CupsLibrary &cups()
{
    // The function-local static is built once and is thread-safe since C++11. The && chain stops
    // at the first symbol that does not resolve, so loaded is true only when all six resolved.
    static const CupsLibrary library = [] {
        CupsLibrary lib;
        const TSharedLibrary so("libcups.so.2");
        lib.loaded = so.Resolve("cupsGetDests", lib.getDests) &&
                     so.Resolve("cupsFreeDests", lib.freeDests) &&
                     so.Resolve("cupsGetDest", lib.getDest) &&
                     so.Resolve("cupsLastError", lib.lastError) &&
                     so.Resolve("cupsLastErrorString", lib.lastErrorString) &&
                     so.Resolve("cupsPrintFile", lib.printFile);
        return lib;
    }();
    return library;
}

// The destinations of the server, freed when it goes.
class Destinations
{
public:
    Destinations()
    {
        if (cups().loaded)
            count = cups().getDests(&dests);
    }
    ~Destinations()
    {
        if (dests)
            cups().freeDests(count, dests);
    }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    cups_dest_t *dests = nullptr;
    int count = 0;
};

std::string titleOf(const std::string &fileName)
{
    // The job title is the base name: "/tmp/a.pdf" gives "a.pdf", and a name without a slash stays
    // as it is.
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Prints run on several threads at once; libcups keeps its last error per thread as well.
thread_local std::string t_failureReason;

std::string serverError(const char *fallback)
{
    // libcups statuses above IPP_STATUS_OK_EVENTS_COMPLETE are errors. A success status or an
    // empty error text yields the fallback, so an empty fallback gives an empty reason.
    const bool failed = cups().lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
    const char *text = failed ? cups().lastErrorString() : nullptr;
    return text && *text ? text : fallback;
}

bool printTo(const std::string &fileName, const std::string &printer)
{
    t_failureReason.clear();
    if (!cups().loaded) {
        t_failureReason = "The print system (CUPS) is not installed.";
        return false;
    }
    if (printer.empty()) {
        t_failureReason = serverError("There is no default printer.");
        return false;
    }
    // A missing or non-regular file fails with no reason set, so PrintFailureReason is empty
    // afterwards.
    if (!IsRegularFilePath(fileName))
        return false;
    const int job = cups().printFile(printer.c_str(), fileName.c_str(),
                                     titleOf(fileName).c_str(), 0, nullptr);
    // cupsPrintFile returns the job id, or 0 when the submission failed.
    if (job <= 0)
        t_failureReason = serverError("");
    return job > 0;
}

} // namespace

bool TCupsPrinters::PrintFileShell(const std::string &FileName)
{
    return printTo(FileName, DefaultPrinterName());
}

bool TCupsPrinters::PrintFileToShell(const std::string &FileName, const std::string &Printer)
{
    return printTo(FileName, Printer);
}

std::string TCupsPrinters::PrintFailureReason() const
{
    return t_failureReason;
}

TStrArray TCupsPrinters::PrinterNames() const
{
    const Destinations all;
    TStrArray names;
    for (int i = 0; i < all.count; ++i)
        if (!all.dests[i].instance)
            names.emplace_back(all.dests[i].name);
    return names;
}

bool TCupsPrinters::ReadPrinterNames(TStrArray &Names) const
{
    // The check below relies on cupsLastError still holding the result of the cupsGetDests call
    // made inside PrinterNames.
    Names = PrinterNames();
    // An empty list is only an answer when the server gave it.
    return !Names.empty() ||
           (cups().loaded && cups().lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE);
}

std::string TCupsPrinters::DefaultPrinterName() const
{
    const Destinations all;
    std::string name;
    // With a null name and instance, cupsGetDest picks the default destination from the list, or
    // returns null when no default is set.
    if (all.dests)
        if (const cups_dest_t *dest = cups().getDest(nullptr, nullptr, all.count, all.dests))
            name = dest->name;
    return name;
}

} // namespace zarnic
