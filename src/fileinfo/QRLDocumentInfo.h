#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

enum TDocumentInfoFormat : int32_t {
    difUnknow,
    difPDF,
    difRTF,
    difDOCX,
    difODT,
    difDOC,
    difHTML,
    difEPUB
};

// The metadata of one document file: RTF, PDF, DOCX, ODT, EPUB and HTML (DOC is accepted
// without reading anything). No exception leaves ReadFile: a failure is kept in Error and the
// fields read before it stay. Format names the reader that gave the result.
class TDocumentInfo final
{
public:
    // Returns the bytes of an entry of a document package; empty when there is no such entry.
    using TEntryReader = std::function<std::string(std::string_view EntryName)>;

    explicit TDocumentInfo(const std::string &AFileName = {});

    void Clear();
    bool ReadFile(const std::string &AFileName);

    bool ReadRTF(const std::string &AFileName);
    bool ReadPDF(const std::string &AFileName);
    bool ReadDOCX(const std::string &AFileName);
    bool ReadODT(const std::string &AFileName);
    bool ReadEPUB(const std::string &AFileName);
    bool ReadHTML(const std::string &AFileName);
    bool ReadDOC(const std::string &AFileName);

    // The readers on data already in memory: the text of an RTF or HTML file, the bytes of a
    // PDF, the entries of a package.
    bool ReadRTFText(std::string_view Text);
    bool ReadHTMLText(std::string_view Text);
    bool ReadPDFSource(ByteSource &Source);
    bool ReadDOCXEntries(const TEntryReader &Entries);
    bool ReadODTEntries(const TEntryReader &Entries);
    bool ReadEPUBEntries(const TEntryReader &Entries);

    std::string FileName;
    TDocumentInfoFormat Format = difUnknow;
    std::string MetaApplication;
    std::string MetaAuthor;
    std::string MetaCreated;
    std::string MetaCreatedWith;
    std::string MetaKeywords;
    std::string MetaModified;
    std::string MetaPrinted;
    std::string MetaTitle;
    std::string MetaSubject;
    std::string MetaDescription;
    std::string Language;
    int32_t PageCount = 0;
    int32_t ParagraphCount = 0;
    int32_t WordCount = 0;
    int32_t CharCountWithSpaces = 0;
    int32_t CharCountWithoutSpaces = 0;
    int32_t EditingTime = 0;
    int32_t Revision = 0;
    std::string PDFVersion;
    std::string Error;
    int32_t Tag = 0;

private:
    bool runReader(TDocumentInfoFormat Kind, const std::string &AFileName);
};

TDocumentInfoFormat DetectDocumentFormat(const std::string &FileName);

} // namespace zarnic
