#pragma once

#include "base/QRLBasic.h"

#include <string>

namespace zarnic {

// Printing files and the names of the installed printers.
class TPrinters
{
public:
    virtual ~TPrinters() = default;

    // Hands the file to the default printer; false when there is none or the print system
    // refused the job.
    virtual bool PrintFileShell(const std::string &FileName) = 0;
    // Hands the file to the named printer; false when it refused the job or does not exist.
    virtual bool PrintFileToShell(const std::string &FileName, const std::string &Printer) = 0;
    // Why the last print of the calling thread that failed was refused, in a sentence; "" when
    // not known.
    virtual std::string PrintFailureReason() const { return {}; }
    // Empty when the print system cannot be reached.
    virtual TStrArray PrinterNames() const = 0;
    // False when the print system did not answer, so that Names says nothing about what is
    // installed.
    virtual bool ReadPrinterNames(TStrArray &Names) const
    {
        Names = PrinterNames();
        return true;
    }
    // "" when there is no default printer.
    virtual std::string DefaultPrinterName() const = 0;
};

} // namespace zarnic
