/*
 * Fills TDocumentInfo with metadata and counts read from PDF, RTF, DOCX, ODT, EPUB and HTML files.
 * ReadFile clears the fields and picks a reader by upper-case extension. When that reader fails or
 * the extension is unknown, it sniffs the first bytes for PDF or RTF; runReader records Format
 * only on success, and an exception ends up as text in Error. The ZIP-based formats read their
 * parts through a TEntryReader and the text formats through a bounded, decoded load, so each
 * Entries, Text or Source method also works on data already in memory. XML goes through
 * parseMetadata, which sets the DOM's limits before parsing.
 */
#include "fileinfo/QRLDocumentInfo.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "docs/QRLDocDOM.h"
#include "docs/QRLZIPObjects.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLDocumentInfoPDF.h"

#include <algorithm>

namespace zarnic {

namespace {

// Caps how many bytes of an RTF or HTML file are loaded before decoding.
constexpr int64_t kMaxTextDocument = 64 * 1024 * 1024;
// The metadata sits near the start of its part: hostile parts are parsed only this far, and a
// package part larger than this is not inflated at all.
constexpr int64_t kMaxMetadataNodes = 100000;
constexpr int64_t kMaxMetadataText = 8 * 1024 * 1024;
constexpr int64_t kMaxMetadataEntry = 16 * 1024 * 1024;

// StopAtTag ends the parse where the values the reader needs are all behind it.
void parseMetadata(TDocDOM &Dom, std::string_view Text, std::string StopAtTag = {})
{
    // The limits are set on each DOM right before parsing, because every caller passes in a fresh
    // TDocDOM.
    Dom.MaxNodes = kMaxMetadataNodes;
    Dom.MaxTextBytes = kMaxMetadataText;
    Dom.StopAtTag = std::move(StopAtTag);
    Dom.ParseText(Text);
}

std::string loadText(const std::string &FileName)
{
    auto source = ByteSource::OpenFile(FileName);
    // The detected code page and BOM flag are discarded; only the decoded text is returned.
    int32_t codePage = 0;
    bool bom = false;
    return DecodeTextBytes(source->ReadAll(kMaxTextDocument), codePage, bom);
}

TDocumentInfo::TEntryReader zipEntries(const std::string &FileName)
{
    // The lambda keeps its own copy of the file name and opens the archive anew for each entry.
    // data starts empty, so a reader sees an empty string unless extraction fills it, and treats
    // that as a missing part.
    return [FileName](std::string_view Entry) {
        TZipFileExtractor zip(FileName);
        zip.MaxEntrySize = kMaxMetadataEntry;
        std::string data;
        zip.ExtractFileAsString(Entry, data);
        return data;
    };
}

std::string textByName(const TDocDOM &Dom, std::string_view Name)
{
    // value starts empty and an empty default is passed, so a missing name yields an empty string.
    std::string value;
    Dom.GetTextByName(Name, true, "", value);
    return value;
}

// A control word's signed number after Pos (at most 6 digits); Pos moves behind it and behind
// the space that may end the control word.
bool rtfNumber(std::string_view Text, size_t &Pos, int32_t &Value)
{
    size_t at = Pos;
    const bool negative = at < Text.size() && Text[at] == '-';
    if (negative)
        ++at;
    const size_t digits = at;
    Value = 0;
    // At most six digits are read, so Value stays below 1,000,000 and cannot overflow; a seventh
    // digit is left in the text.
    while (at < Text.size() && at - digits < 6 && Text[at] >= '0' && Text[at] <= '9')
        Value = Value * 10 + (Text[at++] - '0');
    // With no digits, even after a lone '-', the call fails and Pos stays where it was.
    if (at == digits)
        return false;
    if (negative)
        Value = -Value;
    Pos = at < Text.size() && Text[at] == ' ' ? at + 1 : at;
    return true;
}

// Skips one fallback character of a \u escape: "\'hh", another control word or symbol, or one
// UTF-8 character.
size_t skipRtfFallback(std::string_view Text, size_t Pos)
{
    if (Pos >= Text.size())
        return Pos;
    // A plain character is skipped by its UTF-8 length, and by at least one byte, so an invalid
    // byte still moves the position on.
    if (Text[Pos] != '\\')
        return Pos + static_cast<size_t>(std::max(1, utf8::Decode(Text, Pos).Length));
    // "\'hh" takes four bytes, cut short at the end of the text.
    if (Pos + 1 < Text.size() && Text[Pos + 1] == '\'')
        return std::min(Text.size(), Pos + 4);
    size_t at = Pos + 1;
    while (at < Text.size() && ((Text[at] >= 'a' && Text[at] <= 'z') || (Text[at] >= 'A' && Text[at] <= 'Z')))
        ++at;
    // A backslash followed by a non-letter is a two-byte control symbol.
    if (at == Pos + 1)
        return std::min(Text.size(), Pos + 2);
    int32_t ignored = 0;
    // A control word is its letters plus an optional number and the space after it.
    rtfNumber(Text, at, ignored);
    return at;
}

// Text values with their \uN escapes decoded and the fallback characters after each skipped
// (\ucN of them, 1 unless the value says otherwise); other escapes stay as written.
std::string decodeRtfUnicode(std::string_view Text)
{
    std::string out;
    int32_t fallbacks = 1;
    uint32_t high = 0;
    for (size_t i = 0; i < Text.size();) {
        if (Text[i] == '\\' && Text.substr(i + 1, 2) == "uc") {
            size_t at = i + 3;
            int32_t count = 0;
            if (rtfNumber(Text, at, count) && count >= 0) {
                fallbacks = count;
                i = at;
                continue;
            }
        }
        size_t at = i + 2;
        int32_t code = 0;
        if (Text[i] != '\\' || Text.substr(i + 1, 1) != "u" || !rtfNumber(Text, at, code)) {
            out += Text[i++];
            continue;
        }
        for (int32_t k = 0; k < fallbacks && at < Text.size(); ++k)
            at = skipRtfFallback(Text, at);
        i = at;
        const uint32_t unit = static_cast<uint32_t>(code < 0 ? code + 65536 : code) & 0xFFFF;
        // A high surrogate is held back, with no output until the next code.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A pair is joined: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // A low surrogate without a high one is dropped.
            if (high != 0)
                utf8::Encode(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
            high = 0;
            continue;
        }
        // A held high surrogate that is not followed by a low one is dropped.
        high = 0;
        utf8::Encode(unit, out);
    }
    return out;
}

// "{\info" to the first "}}", split at "{": "\title Report", "\creatim\yr2021...",
// "\nofpages3".
void readRTFPart(TDocumentInfo &Info, std::string_view Raw)
{
    // Spaces, backslashes and closing braces are trimmed from both ends, so "\title Report}"
    // becomes "title Report".
    const std::string part = TrimCharSet(Raw, CharSetOf(" \\}"));
    const size_t space = part.find(' ');
    const size_t slash = part.find('\\');
    // Any part that contains a space is taken as key and text. A date written with spaces
    // therefore falls into this branch and is not read.
    if (space != std::string::npos) {
        const std::string key = TrimControlAndSpace(std::string_view(part).substr(0, space));
        const std::string value =
            decodeRtfUnicode(TrimControlAndSpace(std::string_view(part).substr(space + 1)));
        if (key == "title")
            Info.MetaTitle = value;
        else if (key == "subject")
            Info.MetaSubject = value;
        else if (key == "keywords")
            Info.MetaKeywords = value;
        else if (key == "doccomm")
            Info.MetaDescription = value;
        else if (key == "author")
            Info.MetaAuthor = value;
        return;
    }
    // Date parts keep their sub-fields raw, so "creatim\yr2021\mo3" stores "yr2021\mo3".
    if (slash != std::string::npos) {
        const std::string key = TrimControlAndSpace(std::string_view(part).substr(0, slash));
        const std::string value = TrimControlAndSpace(std::string_view(part).substr(slash + 1));
        if (key == "revtim")
            Info.MetaModified = value;
        else if (key == "printim")
            Info.MetaPrinted = value;
        else if (key == "creatim")
            Info.MetaCreated = value;
        return;
    }
    if (part.size() < 2)
        return;
    // Numeric parts split at the first digit after the first character: "nofpages3" gives key
    // "nofpages" and value 3.
    const size_t digit = part.find_first_of("0123456789", 1);
    if (digit == std::string::npos)
        return;
    const std::string key = TrimControlAndSpace(std::string_view(part).substr(0, digit));
    int32_t value = 0;
    // If the rest is not a number as a whole, only its leading run of digits is tried.
    if (!TryStrToIntEx(std::string_view(part).substr(digit), value)) {
        const size_t end = part.find_first_not_of("0123456789", digit);
        if (!TryStrToIntEx(std::string_view(part).substr(digit, end - digit), value))
            return;
    }
    if (key == "version")
        Info.Revision = value;
    else if (key == "nofwords")
        Info.WordCount = value;
    else if (key == "nofpages")
        Info.PageCount = value;
    else if (key == "nofcharsws")
        Info.CharCountWithoutSpaces = value;
    else if (key == "nofchars")
        Info.CharCountWithSpaces = value;
    else if (key == "edmins" && value <= INT32_MAX / 60 && value >= INT32_MIN / 60)
        Info.EditingTime = value * 60;
}

int32_t timesSixty(int32_t Minutes)
{
    // An overflowing product gives 0 instead: TotalTime 90 gives 5400, and 40,000,000 gives 0.
    return Minutes > INT32_MAX / 60 || Minutes < INT32_MIN / 60 ? 0 : Minutes * 60;
}

} // namespace

TDocumentInfo::TDocumentInfo(const std::string &AFileName)
{
    // The fields are cleared even when no name is given, so an empty name leaves a blank record.
    Clear();
    if (!AFileName.empty())
        ReadFile(AFileName);
}

void TDocumentInfo::Clear()
{
    for (std::string *text :
         {&FileName, &MetaApplication, &MetaAuthor, &MetaCreated, &MetaCreatedWith, &MetaKeywords,
          &MetaModified, &MetaPrinted, &MetaTitle, &MetaSubject, &MetaDescription, &Language,
          &PDFVersion, &Error})
        text->clear();
    Format = difUnknow;
    PageCount = ParagraphCount = WordCount = 0;
    CharCountWithSpaces = CharCountWithoutSpaces = EditingTime = Revision = 0;
}

bool TDocumentInfo::runReader(TDocumentInfoFormat Kind, const std::string &AFileName)
{
    bool ok = false;
    switch (Kind) {
    case difPDF: ok = ReadPDF(AFileName); break;
    case difRTF: ok = ReadRTF(AFileName); break;
    case difDOCX: ok = ReadDOCX(AFileName); break;
    case difODT: ok = ReadODT(AFileName); break;
    case difDOC: ok = ReadDOC(AFileName); break;
    case difHTML: ok = ReadHTML(AFileName); break;
    case difEPUB: ok = ReadEPUB(AFileName); break;
    case difUnknow: break;
    }
    // Format changes only on success, so a failed reader leaves the previous value.
    if (ok)
        Format = Kind;
    return ok;
}

bool TDocumentInfo::ReadFile(const std::string &AFileName)
{
    bool result = false;
    // Everything is cleared first; FileName is set only once the path is a regular file.
    Clear();
    if (!IsRegularFilePath(AFileName))
        return false;
    FileName = AFileName;
    const std::string ext = UpperExtension(AFileName);
    TDocumentInfoFormat byExtension = difUnknow;
    if (ext == "RTF")
        byExtension = difRTF;
    else if (ext == "PDF")
        byExtension = difPDF;
    else if (ext == "ODT")
        byExtension = difODT;
    else if (ext == "HTML" || ext == "HTM")
        byExtension = difHTML;
    else if (ext == "EPUB")
        byExtension = difEPUB;
    else if (ext == "DOCX")
        byExtension = difDOCX;
    else if (ext == "DOC")
        byExtension = difDOC;
    try {
        if (byExtension != difUnknow)
            result = runReader(byExtension, AFileName);
        // Sniffing recognises only PDF and RTF, so the other formats depend on their extension.
        if (!result) {
            // A reader that already failed on this file is not run a second time.
            const TDocumentInfoFormat sniffed = DetectDocumentFormat(AFileName);
            if (sniffed != byExtension)
                result = runReader(sniffed, AFileName);
        }
    } catch (const std::exception &e) {
        // A throw leaves whatever the reader had set so far; when the first reader throws, no
        // sniffing is tried.
        Error = "Error [" + ExceptionClassName(e) + "]: " + e.what();
    }
    return result;
}

TDocumentInfoFormat DetectDocumentFormat(const std::string &FileName)
{
    auto source = ByteSource::OpenFile(FileName);
    // A file under 10 bytes is never recognised.
    if (source->Size() < 10)
        return difUnknow;
    const std::string head = source->ReadAt(0, 5);
    if (head.substr(0, 4) == "%PDF")
        return difPDF;
    if (head == "{\\rtf")
        return difRTF;
    return difUnknow;
}

bool TDocumentInfo::ReadRTF(const std::string &AFileName)
{
    return ReadRTFText(loadText(AFileName));
}

bool TDocumentInfo::ReadRTFText(std::string_view Text)
{
    // Without "{\info", the search for the end starts at the beginning of the whole text.
    const size_t info = Text.find("{\\info");
    if (info != std::string_view::npos)
        Text = Text.substr(info);
    const size_t close = Text.find("}}");
    // The text ends just after the first "}}". Without one, only its first byte is kept, and
    // nothing is read from it.
    Text = Text.substr(0, close == std::string_view::npos ? 1 : close + 2);
    // The parts are walked in place, so a text of braces costs no more than its bytes.
    for (size_t from = 0;;) {
        const size_t brace = Text.find('{', from);
        // Each part runs from behind one '{' to the next one, and the last part runs to the end.
        // The method returns true even when no part matched.
        readRTFPart(*this, Text.substr(from, brace == std::string_view::npos ? brace : brace - from));
        if (brace == std::string_view::npos)
            return true;
        from = brace + 1;
    }
}

bool TDocumentInfo::ReadPDF(const std::string &AFileName)
{
    auto source = ByteSource::OpenFile(AFileName);
    return ReadPDFSource(*source);
}

bool TDocumentInfo::ReadPDFSource(ByteSource &Source)
{
    TDocumentInfoPDF pdf({}, true);
    pdf.ReadSource(Source);
    // Only what the reader recognised as a PDF counts, so that another reader may try.
    if (pdf.PDFVersion.empty() && pdf.PageCount == 0 && pdf.MetaTitle.empty() && pdf.MetaAuthor.empty())
        return false;
    PageCount = pdf.PageCount;
    MetaApplication = pdf.MetaApplication;
    MetaAuthor = pdf.MetaAuthor;
    MetaCreated = pdf.MetaCreated;
    MetaKeywords = pdf.MetaKeywords;
    MetaModified = pdf.MetaModified;
    MetaTitle = pdf.MetaTitle;
    MetaSubject = pdf.MetaSubject;
    MetaCreatedWith = pdf.MetaCreatedWith;
    PDFVersion = pdf.PDFVersion;
    // MetaDescription and MetaPrinted are not copied from the PDF reader.
    Language.clear();
    return true;
}

bool TDocumentInfo::ReadDOCX(const std::string &AFileName)
{
    return ReadDOCXEntries(zipEntries(AFileName));
}

bool TDocumentInfo::ReadDOCXEntries(const TEntryReader &Entries)
{
    bool result = false;
    // Either part is enough for success; if core.xml is missing, app.xml is still read.
    const std::string core = Entries("docProps/core.xml");
    if (!core.empty()) {
        TDocDOM dom;
        parseMetadata(dom, core);
        MetaTitle = textByName(dom, "dc:title");
        MetaAuthor = textByName(dom, "dc:creator");
        MetaSubject = textByName(dom, "dc:subject");
        MetaDescription = textByName(dom, "dc:description");
        MetaCreated = textByName(dom, "dcterms:created");
        MetaModified = textByName(dom, "dcterms:modified");
        MetaPrinted = textByName(dom, "cp:lastPrinted");
        MetaKeywords = textByName(dom, "cp:keywords");
        Revision = dom.GetIntByName("cp:revision", 0);
        result = true;
    }
    const std::string app = Entries("docProps/app.xml");
    if (!app.empty()) {
        TDocDOM dom;
        parseMetadata(dom, app);
        // Both application fields come from the same element.
        MetaCreatedWith = MetaApplication = textByName(dom, "Application");
        PageCount = dom.GetIntByName("Pages", 0);
        ParagraphCount = dom.GetIntByName("Paragraphs", 0);
        WordCount = dom.GetIntByName("Words", 0);
        CharCountWithSpaces = dom.GetIntByName("CharactersWithSpaces", 0);
        // "Characters" goes to the count without spaces and "CharactersWithSpaces" to the other
        // count.
        CharCountWithoutSpaces = dom.GetIntByName("Characters", 0);
        // TotalTime is in minutes and is stored as seconds, or as 0 when the product would
        // overflow.
        EditingTime = timesSixty(dom.GetIntByName("TotalTime", 0));
        result = true;
    }
    return result;
}

bool TDocumentInfo::ReadODT(const std::string &AFileName)
{
    return ReadODTEntries(zipEntries(AFileName));
}

bool TDocumentInfo::ReadODTEntries(const TEntryReader &Entries)
{
    const std::string meta = Entries("meta.xml");
    if (meta.empty())
        return false;
    TDocDOM dom;
    // Parsing stops at the closing meta element, because the statistics and texts all lie before
    // it.
    parseMetadata(dom, meta, "/office:meta");
    MetaTitle = textByName(dom, "dc:title");
    MetaKeywords = textByName(dom, "meta:keyword");
    MetaCreated = textByName(dom, "meta:creation-date");
    MetaModified = textByName(dom, "dc:date");
    MetaPrinted = textByName(dom, "meta:print-date");
    MetaSubject = textByName(dom, "dc:subject");
    MetaDescription = textByName(dom, "dc:description");
    MetaAuthor = textByName(dom, "dc:creator");
    MetaCreatedWith = MetaApplication = textByName(dom, "meta:generator");
    Revision = dom.GetIntByName("meta:editing-cycles", 0);
    Language = textByName(dom, "dc:language");
    // The counts come from the attributes of the first statistics element; without that element
    // the counts keep their earlier values.
    if (const TDOMNode *stats = dom.FindFirstNodeByName("meta:document-statistic")) {
        PageCount = stats->GetAttributeInt("meta:page-count", 0);
        ParagraphCount = stats->GetAttributeInt("meta:paragraph-count", 0);
        WordCount = stats->GetAttributeInt("meta:word-count", 0);
        CharCountWithSpaces = stats->GetAttributeInt("meta:character-count", 0);
        CharCountWithoutSpaces = stats->GetAttributeInt("meta:non-whitespace-character-count", 0);
    }
    return true;
}

bool TDocumentInfo::ReadEPUB(const std::string &AFileName)
{
    return ReadEPUBEntries(zipEntries(AFileName));
}

bool TDocumentInfo::ReadEPUBEntries(const TEntryReader &Entries)
{
    const std::string container = Entries("META-INF/container.xml");
    if (container.empty())
        return false;
    TDocDOM containerDom;
    parseMetadata(containerDom, container);
    std::string path;
    // The package path is the full-path attribute of the rootfile element; without it the file is
    // refused.
    containerDom.GetAttributeBySelector("rootfile", "full-path", "", false, path);
    if (path.empty())
        return false;
    // Backslashes in the path are turned into slashes before the entry is looked up.
    const std::string package = Entries(ReplaceAll(path, "\\", "/"));
    if (package.empty())
        return false;
    TDocDOM dom;
    // Parsing stops at the closing metadata element, and a package without a metadata element is
    // refused.
    parseMetadata(dom, package, "/metadata");
    if (!dom.FindFirstNodeByName("metadata"))
        return false;
    MetaTitle = textByName(dom, "dc:title");
    MetaAuthor = textByName(dom, "dc:creator");
    MetaSubject = textByName(dom, "dc:subject");
    MetaDescription = textByName(dom, "dc:description");
    Language = textByName(dom, "dc:language");
    std::string pages;
    dom.GetTextBySelector("meta[property=schema:numberOfPages]", true, "", pages);
    // A missing or non-numeric page count gives 0.
    PageCount = StrToIntDefEx(pages, 0);
    // A plain "description" element is used only when dc:description was empty.
    if (MetaDescription.empty())
        MetaDescription = textByName(dom, "description");
    return true;
}

bool TDocumentInfo::ReadHTML(const std::string &AFileName)
{
    return ReadHTMLText(loadText(AFileName));
}

bool TDocumentInfo::ReadHTMLText(std::string_view Text)
{
    TDocDOM dom;
    // Parsing stops at "body", since the title and meta elements sit in the head.
    parseMetadata(dom, Text, "body");
    // An HTML file always counts as one page and always reads as a success.
    PageCount = 1;
    MetaTitle = textByName(dom, "title");
    dom.GetAttributeBySelector("html", "lang", "", true, Language);
    TDOMNodeArray metas;
    dom.FindNodesByName("meta", true, metas);
    for (const TDOMNode *meta : metas) {
        const std::string name = meta->GetAttribute("name");
        const std::string content = meta->GetAttribute("content");
        if (name.empty() || content.empty())
            continue;
        if (name == "last-modified")
            MetaModified = content;
        else if (name == "keywords")
            MetaKeywords = content;
        else if (name == "description")
            MetaDescription = content;
        else if (name == "dc.creator" && MetaAuthor.empty())
            MetaAuthor = content;
        else if (name == "author")
            MetaAuthor = content;
        else if (name == "application-name")
            MetaApplication = content;
    }
    return true;
}

bool TDocumentInfo::ReadDOC(const std::string &)
{
    return true;
}

} // namespace zarnic
