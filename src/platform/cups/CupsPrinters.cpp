#include "platform/cups/CupsPrinters.h"

#include <sys/stat.h>

#include <cups/cups.h>

namespace zarnic {

namespace {

bool isRegularFile(const std::string &fileName)
{
    struct stat st
    {
    };
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string titleOf(const std::string &fileName)
{
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

bool printTo(const std::string &fileName, const std::string &printer)
{
    if (printer.empty() || !isRegularFile(fileName))
        return false;
    const int job =
        cupsPrintFile(printer.c_str(), fileName.c_str(), titleOf(fileName).c_str(), 0, nullptr);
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

TStrArray TCupsPrinters::PrinterNames() const
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests(&dests);
    TStrArray names;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names.emplace_back(dests[i].name);
    cupsFreeDests(count, dests);
    return names;
}

bool TCupsPrinters::ReadPrinterNames(TStrArray &Names) const
{
    Names = PrinterNames();
    // An empty list is only an answer when the server gave it.
    return !Names.empty() || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string TCupsPrinters::DefaultPrinterName() const
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests(&dests);
    std::string name;
    if (const cups_dest_t *dest = cupsGetDest(nullptr, nullptr, count, dests))
        name = dest->name;
    cupsFreeDests(count, dests);
    return name;
}

} // namespace zarnic
