#pragma once

#include "platform/Printers.h"

namespace zarnic {

// CUPS through libcups: the server of the user's CUPS settings ($CUPS_SERVER, client.conf).
// The print system converts the file; a type it cannot print is refused at submission.
class TCupsPrinters final : public TPrinters
{
public:
    bool PrintFileShell(const std::string &FileName) override;
    bool PrintFileToShell(const std::string &FileName, const std::string &Printer) override;
    std::string PrintFailureReason() const override;
    TStrArray PrinterNames() const override;
    bool ReadPrinterNames(TStrArray &Names) const override;
    std::string DefaultPrinterName() const override;
};

} // namespace zarnic
