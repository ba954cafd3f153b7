/*
 * Writes rows as a one-sheet Office Open XML workbook and reads the first sheet of one back.
 * BuildParts assembles the package entries in zip order and calls BuildSheetXml, which records
 * each linked cell in HyperlinkTargets for the sheet's relationship entry. WriteZipPackage zips
 * the entries into memory through libzip and hands the finished bytes to ReplaceFileContents.
 * LoadFromFile finds the sheet and shared-strings entries through the workbook's relationships. It
 * then places each non-empty cell value into a rectangular Rows table, failing once the table
 * would pass MaxCellCount.
 */
#include "docs/QRLDocXLSXMinimal.h"

#include "docs/FileSaver.h"
#include "docs/QRLDocDOM.h"
#include "docs/QRLZIPObjects.h"
#include "docs/ZipLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>

namespace zarnic {

namespace {

constexpr std::string_view kDeclLower = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr std::string_view kDeclStandalone =
    R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)";
constexpr std::string_view kDeclUpperStandalone =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr std::string_view kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kNsRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kNsPackageRel =
    "http://schemas.openxmlformats.org/package/2006/relationships";

std::string esc(std::string_view Text)
{
    // escAttr passes true and is used for attribute values; esc is used for element text.
    return EscapeXmlText(Text, false);
}
std::string escAttr(std::string_view Text)
{
    return EscapeXmlText(Text, true);
}

// Plain decimal numbers only: "$FF" or " 12" are integers to the converter but not to a sheet.
bool isDecimalNumber(std::string_view Text, bool AllowFraction)
{
    // With fractions, "-12.5e+3" passes, but "12." fails because a dot needs a digit after it.
    // ".5" and "+1" fail because a leading digit is required.
    size_t i = 0;
    if (i < Text.size() && Text[i] == '-')
        ++i;
    const size_t digitsStart = i;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9')
        ++i;
    if (i == digitsStart)
        return false;
    if (!AllowFraction)
        return i == Text.size();
    if (i < Text.size() && Text[i] == '.') {
        const size_t f = ++i;
        while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9')
            ++i;
        if (i == f)
            return false;
    }
    if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
            ++i;
        const size_t e = i;
        while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9')
            ++i;
        if (i == e)
            return false;
    }
    return i == Text.size();
}

bool isWholeNumber(std::string_view Text)
{
    int32_t v = 0;
    // Besides the digit check, TryStrToIntEx must accept the text into an int32_t.
    return isDecimalNumber(Text, false) && TryStrToIntEx(Text, v);
}

// Deleters for unique_ptr: a source is released with zip_source_free, and an archive is dropped
// with zip_discard, which writes nothing.
struct SourceFreer
{
    void operator()(zip_source_t *Source) const { LibZip().zip_source_free(Source); }
};
struct ArchiveDiscarder
{
    void operator()(zip_t *Archive) const { LibZip().zip_discard(Archive); }
};

// Joins the texts of the t elements below Node, leaving out phonetic runs.
// Writers may put any namespace prefix on the elements ("x:c"); only the local name counts.
std::string_view localName(std::string_view Name)
{
    // "x:c" gives "c"; a name without a colon is returned as is.
    const size_t colon = Name.rfind(':');
    return colon == std::string_view::npos ? Name : Name.substr(colon + 1);
}

// Depth first: a child's subtree is searched before its later siblings, so the result is the first
// match in document order, or nullptr.
TDOMNode *findLocal(TDOMNode *Node, std::string_view Local)
{
    for (TDOMNode *child : Node->Children) {
        if (child->NodeType == dntText)
            continue;
        if (localName(child->Name) == Local)
            return child;
        if (TDOMNode *found = findLocal(child, Local))
            return found;
    }
    return nullptr;
}

// Matches in document order; the subtree of a match is not searched.
void findAllLocal(TDOMNode *Node, std::string_view Local, TDOMNodeArray &Out)
{
    for (TDOMNode *child : Node->Children) {
        if (child->NodeType == dntText)
            continue;
        if (localName(child->Name) == Local)
            Out.push_back(child);
        else
            findAllLocal(child, Local, Out);
    }
}

std::string innerText(TDOMNode *Node, std::string_view Local)
{
    std::string inner;
    // Empty when no such element exists.
    if (TDOMNode *found = findLocal(Node, Local))
        found->GetInnerXml(inner);
    return DecodeXmlText(inner);
}

void collectRunTexts(TDOMNode *Node, std::string &Out)
{
    for (TDOMNode *child : Node->Children) {
        // Phonetic rPh subtrees are skipped whole; a t element contributes its decoded inner XML
        // and is not searched further.
        if (child->NodeType == dntText || localName(child->Name) == "rPh")
            continue;
        if (localName(child->Name) == "t") {
            std::string inner;
            child->GetInnerXml(inner);
            Out += DecodeXmlText(inner);
        } else {
            collectRunTexts(child, Out);
        }
    }
}

// A relationship target, relative to the workbook's folder unless it starts at the root.
std::string packagePath(std::string_view Target)
{
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "../x/y.xml" becomes "x/y.xml"
    // and "/xl/a.xml" becomes "xl/a.xml". A ".." at the top is dropped.
    std::string joined = !Target.empty() && Target[0] == '/' ? std::string(Target.substr(1))
                                                             : "xl/" + std::string(Target);
    TStrArray pieces, parts;
    ExplodeByChar(pieces, '/', joined);
    for (const std::string &part : pieces) {
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string path;
    for (const std::string &part : parts)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

// The parts of the first sheet the workbook lists and of the shared strings; the usual names
// where the workbook or its relationships do not say.
void findSheetParts(TZipFileExtractor &Zip, std::string &SheetPart, std::string &StringsPart)
{
    SheetPart = "xl/worksheets/sheet1.xml";
    StringsPart = "xl/sharedStrings.xml";
    std::string workbookText, relsText;
    // Without the workbook's relationships the default names stand and the workbook itself is not
    // read.
    Zip.ExtractFileAsString("xl/_rels/workbook.xml.rels", relsText);
    if (relsText.empty())
        return;
    Zip.ExtractFileAsString("xl/workbook.xml", workbookText);
    TDocDOM workbook, rels;
    workbook.ParseText(workbookText);
    rels.ParseText(relsText);
    std::string sheetId;
    // The first sheet's prefixed attribute with local name id (such as r:id) gives the
    // relationship Id; the unprefixed sheetId has no colon and is not taken.
    if (TDOMNode *sheets = findLocal(workbook.Root, "sheets"))
        if (TDOMNode *sheet = findLocal(sheets, "sheet"))
            for (const auto &item : sheet->Attributes.Items)
                if (item.Key.find(':') != std::string::npos && localName(item.Key) == "id")
                    sheetId = item.Value;
    TDOMNodeArray relations;
    findAllLocal(rels.Root, "Relationship", relations);
    // A relationship whose Id matches sets the sheet part; any other whose Type ends in
    // "/sharedStrings" (14 characters) sets the strings part, the last such one winning.
    for (TDOMNode *relation : relations) {
        const std::string target = DecodeXmlText(relation->GetAttribute("Target"));
        if (target.empty())
            continue;
        if (!sheetId.empty() && relation->GetAttribute("Id") == sheetId)
            SheetPart = packagePath(target);
        else if (std::string type = relation->GetAttribute("Type");
                 type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0)
            StringsPart = packagePath(target);
    }
}

} // namespace

bool WriteZipPackage(const std::string &FileName, const TStrStrArray &Parts,
                     bool StoreFirstUncompressed, std::string &Error)
{
    // Without the library loaded, its own load error is reported.
    if (!LibZip().Loaded) {
        Error = LibZip().Error;
        return false;
    }
    zip_error_t error;
    LibZip().zip_error_init(&error);
    // An empty buffer source is the archive's destination, so the whole archive is built in memory
    // before any file is touched.
    std::unique_ptr<zip_source_t, SourceFreer> target(
        LibZip().zip_source_buffer_create(nullptr, 0, 0, &error));
    LibZip().zip_error_fini(&error);
    if (!target) {
        Error = "out of memory";
        return false;
    }
    LibZip().zip_error_init(&error);
    std::unique_ptr<zip_t, ArchiveDiscarder> archive(
        LibZip().zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    // Error takes the open error text whether or not opening worked; every later path overwrites
    // it.
    Error = LibZip().zip_error_strerror(&error);
    LibZip().zip_error_fini(&error);
    if (!archive)
        return false;
    // zip_close releases the archive's reference to its source; this extra reference keeps target
    // alive to be read back, and the unique_ptr frees it at the end.
    LibZip().zip_source_keep(target.get());
    for (size_t i = 0; i < Parts.size(); ++i) {
        const TStrStr &part = Parts[i];
        // The buffer is not copied (freep 0), so each part's text must outlive zip_close; Parts is
        // held by const reference for the whole call.
        zip_source_t *source =
            LibZip().zip_source_buffer(archive.get(), part.Str2.data(), part.Str2.size(), 0);
        if (!source) {
            Error = LibZip().zip_strerror(archive.get());
            return false;
        }
        const zip_int64_t index =
            LibZip().zip_file_add(archive.get(), part.Str1.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add did not take is still the caller's to free.
            LibZip().zip_source_free(source);
            Error = LibZip().zip_strerror(archive.get());
            return false;
        }
        // Only the first entry can be stored uncompressed, and only when asked; SaveToFile here
        // passes false, so every entry is deflated.
        const auto method = i == 0 && StoreFirstUncompressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        // No file stands behind a part: an ordinary file's mode, writable by its owner only.
        if (LibZip().zip_set_file_compression(archive.get(), zip_uint64_t(index), method, 0) < 0 ||
            !SetZipEntryMode(archive.get(), zip_uint64_t(index), S_IFREG | 0644)) {
            Error = LibZip().zip_strerror(archive.get());
            return false;
        }
    }
    if (LibZip().zip_close(archive.get()) < 0) {
        Error = LibZip().zip_strerror(archive.get());
        return false;
    }
    // A successful zip_close has freed the archive, so the discarder must not run on it.
    archive.release();
    std::string bytes;
    // The finished archive is read back out of the memory source in 64 KiB chunks.
    if (LibZip().zip_source_open(target.get()) < 0) {
        Error = "the archive cannot be read back";
        return false;
    }
    char buf[65536];
    zip_int64_t n = 0;
    while ((n = LibZip().zip_source_read(target.get(), buf, sizeof buf)) > 0)
        bytes.append(buf, size_t(n));
    LibZip().zip_source_close(target.get());
    // A negative count from zip_source_read is a read failure, not the end of data.
    if (n < 0) {
        Error = "the archive cannot be read back";
        return false;
    }
    // Error and the result come from ReplaceFileContents.
    const SaveResult saved = ReplaceFileContents(FileName, bytes);
    Error = saved.Error;
    return saved.Ok;
}

// "AB12": the first digit is at 2, so Row = 11; letters "AB" give (65 - 64) * 26 + (66 - 65) = 27.
// "A1" gives column 0, row 0, and "AAA" gives 676 + 26 + 0 = 702. One to three letters are
// accepted; a zero row or a reference starting with a digit fails.
bool TDocXLSXMinimal::ParseCellRef(std::string_view Ref, int32_t &Col, int32_t &Row)
{
    Col = 0;
    Row = 0;
    if (Ref.size() < 2)
        return false;
    const size_t digit = Ref.find_first_of("0123456789");
    if (digit == 0 || digit == std::string_view::npos)
        return false;
    int32_t number = 0;
    if (!TryStrToIntEx(Ref.substr(digit), number))
        return false;
    Row = number - 1;
    const std::string_view letters = Ref.substr(0, digit);
    auto at = [&](size_t I) { return int32_t(static_cast<unsigned char>(letters[I])); };
    switch (letters.size()) {
    case 1:
        Col = at(0) - 65;
        break;
    case 2:
        Col = (at(0) - 64) * 26 + (at(1) - 65);
        break;
    case 3:
        Col = (at(0) - 64) * 676 + (at(1) - 64) * 26 + (at(2) - 65);
        break;
    default:
        return false;
    }
    return Row >= 0 && Col >= 0;
}

// The cellXfs entries are indexed from 0: 0 default, 1 left, 2 centre, 3 right, 4 justify, 5 the
// 0.00% number format. BuildSheetXml writes an alignment's enum value as the style index and 5 for
// percentages, so this order and count="6" must stay in step with those.
void TDocXLSXMinimal::BuildStylesXml(std::string &Text) const
{
    Text =
        std::string(kDeclStandalone) + "<styleSheet xmlns=\"" + std::string(kNsMain) + "\">" +
        R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.00%"/></numFmts>)"
        R"(<fonts count="1"><font /> </fonts>)"
        R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
        R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
        R"(<cellStyleXfs count="1"><xf /></cellStyleXfs>)"
        R"(<cellXfs count="6"><xf />)"
        R"(<xf applyAlignment="1"><alignment horizontal="left"/></xf>)"
        R"(<xf applyAlignment="1"><alignment horizontal="center"/></xf>)"
        R"(<xf applyAlignment="1"><alignment horizontal="right"/></xf>)"
        R"(<xf applyAlignment="1"><alignment horizontal="justify"/></xf>)"
        R"(<xf numFmtId="164" applyNumberFormat="1"/></cellXfs></styleSheet>)";
}

void TDocXLSXMinimal::BuildSheetXml(std::string &Text)
{
    // Entry i of HyperlinkTargets becomes rId(i + 1) both here and in the sheet's relationship
    // entry built by BuildParts.
    HyperlinkTargets.clear();
    // Column entries follow the first row's length; cells past it in longer rows get no col
    // element.
    const size_t cols = Rows.empty() ? 0 : Rows[0].size();
    Text = std::string(kDeclLower) + "<worksheet xmlns=\"" + std::string(kNsMain) +
           "\" xmlns:r=\"" + std::string(kNsRel) + "\">";
    if (FrozenRows > 0 || FrozenColumns > 0 || Zoom > 0) {
        const std::string zoom = std::to_string(Zoom);
        Text += "<sheetViews><sheetView tabSelected=\"1\" zoomScale=\"" + zoom +
                "\" zoomScaleNormal=\"" + zoom + "\" workbookViewId=\"0\">";
        // The pane's top-left cell is the first one past the frozen rows and columns.
        if (FrozenRows > 0 || FrozenColumns > 0)
            Text += "<pane xSplit=\"" + std::to_string(FrozenColumns) + "\" ySplit=\"" +
                    std::to_string(FrozenRows) + "\" topLeftCell=\"" +
                    CellName(FrozenColumns + 1, FrozenRows + 1) +
                    "\" activePane=\"bottomRight\" state=\"frozen\"/>";
        Text += "</sheetView></sheetViews>";
    }
    // When a cols block is written, rows also carry their number and a span of their own cell
    // count.
    const bool colBlock = DynamicColumnWidths || ColumnSpecification.HasWidths() ||
                          ColumnSpecification.HasAlignments();
    if (colBlock) {
        Text += "<cols>";
        for (size_t c = 0; c < cols; ++c) {
            const std::string n = std::to_string(c + 1);
            Text += "<col min=\"" + n + "\" max=\"" + n + "\"";
            // Dynamic is the default when DynamicColumnWidths is set; a column inside
            // ColumnSpecification may override the type and give a fixed width.
            TCSWidthType type = DynamicColumnWidths ? csWidthDynamic : csWidthDefault;
            double width = 0;
            if (int32_t(c) < ColumnSpecification.Count())
                ColumnSpecification.GetWidth(int32_t(c), type, width);
            if (type == csWidthDynamic) {
                int64_t widest = 0;
                // With Hyperlinks on, WidestTextInColumn does the measuring; otherwise it is the
                // longest raw cell in characters.
                if (Hyperlinks)
                    widest = WidestTextInColumn(int32_t(c), Rows);
                else
                    for (const TStrArray &row : Rows)
                        if (c < row.size())
                            widest = std::max(widest, UTF8CharCount(row[c]));
                // The widest text plus 10%, truncated, and never under 12: 20 characters give 22,
                // and 5 give 12.
                const auto w = std::max<int64_t>(int64_t(double(widest) * 1.1), 12);
                Text += " width=\"" + std::to_string(w) + "\" customWidth=\"1\"";
            } else if (type == csWidthFixed) {
                // A fixed width is scaled by 5 and truncated: 4.5 gives 22.
                Text += " width=\"" + std::to_string(int64_t(width * 5.0)) + "\" customWidth=\"1\"";
            }
            Text += "/>";
        }
        Text += "</cols>";
    }
    TCSDataTypeArr types;
    TCSAlignmentArr aligns;
    GetDataTypes(types);
    GetAlignments(aligns);
    Text += "<sheetData>";
    for (size_t r = 0; r < Rows.size(); ++r) {
        const TStrArray &row = Rows[r];
        const std::string rowNumber = std::to_string(r + 1);
        if (colBlock)
            Text += "<row r=\"" + rowNumber + "\" spans=\"1:" + std::to_string(row.size()) + "\">";
        else
            Text += "<row>";
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string ref = ColumnLetters(int32_t(c) + 1) + rowNumber;
            std::string text = row[c];
            std::string type;
            std::string style;
            std::string before, target, after, linkText, rest;
            bool isLink = false;
            // Only the first link in a cell is taken. `A <a href="T">B</a> C` becomes the inline
            // text "A B C", with "T" recorded against the cell's reference.
            if (Hyperlinks && text.find("<a href=\"") != std::string::npos &&
                text.find("\">") != std::string::npos && text.find("</a>") != std::string::npos &&
                SplitAtMarkers(text, "<a href=\"", "\">", before, target, after, false)) {
                const size_t end = after.find("</a>");
                if (end != std::string::npos) {
                    isLink = true;
                    type = "inlineStr";
                    text = before + after.substr(0, end) + after.substr(end + 4);
                    HyperlinkTargets.push_back({ref, target});
                }
            }
            if (!isLink) {
                // Columns past the type list use csDataDefault and are written as inline text.
                const TCSDataType dt = c < types.size() ? types[c] : csDataDefault;
                switch (dt) {
                case csDataDynamic:
                    // Only whole numbers that fit an int32_t become numbers: "42" does, "1.5" and
                    // "" stay text.
                    type = !text.empty() && isWholeNumber(text) ? "n" : "inlineStr";
                    break;
                case csDataNumber:
                    type = isDecimalNumber(text, true) ? "n" : "inlineStr";
                    break;
                case csDataPercentage: {
                    std::string value;
                    // On success the formatted value is written with style 5, the percentage
                    // format.
                    if (TryFormatNumber(text, value)) {
                        type = "n";
                        text = value;
                        style = "5";
                    } else {
                        type = "inlineStr";
                    }
                    break;
                }
                case csDataBoolean: {
                    // "true", "false", "1" and "0" become booleans; anything else stays text.
                    std::string mapped = text == "true" ? "1" : text == "false" ? "0" : text;
                    if (mapped == "0" || mapped == "1") {
                        type = "b";
                        text = mapped;
                    } else {
                        type = "inlineStr";
                    }
                    break;
                }
                case csDataFormula:
                    // The text is written as the cell's formula, with no cached value.
                    type = "str";
                    break;
                default:
                    type = "inlineStr";
                }
            }
            // A percentage cell already has style 5, so its column alignment is not applied.
            if (style.empty() && c < aligns.size() && aligns[c] != csAlignDefault)
                style = std::to_string(int32_t(aligns[c]));
            Text += "<c r=\"" + ref + "\"";
            if (!type.empty())
                Text += " t=\"" + type + "\"";
            if (!style.empty())
                Text += " s=\"" + style + "\"";
            Text += ">";
            // The element follows the type: inline text in is/t, a formula in f, and numbers and
            // booleans in v.
            if (type == "inlineStr")
                Text += "<is><t>" + esc(text) + "</t></is>";
            else if (type == "str")
                Text += "<f>" + esc(text) + "</f>";
            else
                Text += "<v>" + esc(text) + "</v>";
            Text += "</c>";
        }
        Text += "</row>";
    }
    Text += "</sheetData>";
    if (Hyperlinks && !HyperlinkTargets.empty()) {
        Text += "<hyperlinks>";
        for (size_t i = 0; i < HyperlinkTargets.size(); ++i)
            Text += "<hyperlink ref=\"" + HyperlinkTargets[i].Str1 + "\" r:id=\"rId" +
                    std::to_string(i + 1) + "\"/>";
        Text += "</hyperlinks>";
    }
    Text += "</worksheet>";
}

void TDocXLSXMinimal::BuildParts(TStrStrArray &Parts)
{
    Parts.clear();
    // The styles entry, its content-type override and its workbook relationship are all added only
    // when NeedsStyles is true.
    const bool styles = ColumnSpecification.NeedsStyles();
    const std::string ns(kNsPackageRel);
    const std::string relBase = std::string(kNsRel) + "/";
    std::string types =
        std::string(kDeclLower) +
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml" />)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
        R"(<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>)";
    if (styles)
        types +=
            R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)";
    types += "</Types>";
    Parts.push_back({"[Content_Types].xml", types});

    // Package relationships: rId1 the workbook, rId2 core properties, rId3 app properties.
    Parts.push_back(
        {"_rels/.rels", std::string(kDeclStandalone) + "<Relationships xmlns=\"" + ns + "\">" +
                            "<Relationship Id=\"rId1\" Type=\"" + relBase +
                            "officeDocument\" Target=\"xl/workbook.xml\"/>"
                            "<Relationship Id=\"rId2\" Type=\"" +
                            ns +
                            "/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                            "<Relationship Id=\"rId3\" Type=\"" +
                            relBase +
                            "extended-properties\" Target=\"docProps/app.xml\"/></Relationships>"});

    Parts.push_back(
        {"docProps/core.xml",
         std::string(kDeclStandalone) +
             R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")"
             R"( xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/")"
             R"( xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
             R"(</cp:coreProperties>)"});

    Parts.push_back(
        {"docProps/app.xml",
         std::string(kDeclStandalone) +
             R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties")"
             R"( xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)"
             R"(<TotalTime>0</TotalTime><DocSecurity>0</DocSecurity><TitlesOfParts>)"
             R"(<vt:vector size="1" baseType="lpstr"><vt:lpstr>)" +
             esc(SheetName) + "</vt:lpstr></vt:vector></TitlesOfParts></Properties>"});

    // rId1 here is the sheet, matching r:id="rId1" on the sheet element in xl/workbook.xml; styles
    // take rId2.
    std::string workbookRels = std::string(kDeclStandalone) + "<Relationships xmlns=\"" + ns +
                               "\"><Relationship Id=\"rId1\" Type=\"" + relBase +
                               "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (styles)
        workbookRels +=
            "<Relationship Id=\"rId2\" Type=\"" + relBase + "styles\" Target=\"styles.xml\"/>";
    workbookRels += "</Relationships>";
    Parts.push_back({"xl/_rels/workbook.xml.rels", workbookRels});

    Parts.push_back(
        {"xl/workbook.xml", std::string(kDeclLower) + "<workbook xmlns=\"" + std::string(kNsMain) +
                                "\" xmlns:r=\"" + std::string(kNsRel) +
                                "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" +
                                escAttr(SheetName) +
                                "\" sheetId=\"1\" r:id=\"rId1\" /></sheets></workbook>"});
    if (styles) {
        std::string text;
        BuildStylesXml(text);
        Parts.push_back({"xl/styles.xml", text});
    }
    std::string sheet;
    BuildSheetXml(sheet);
    Parts.push_back({"xl/worksheets/sheet1.xml", sheet});
    if (Hyperlinks && !HyperlinkTargets.empty()) {
        std::string rels =
            std::string(kDeclUpperStandalone) + "<Relationships xmlns=\"" + ns + "\">";
        for (size_t i = 0; i < HyperlinkTargets.size(); ++i)
            rels += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" + relBase +
                    "hyperlink\" Target=\"" +
                    escAttr(ReplaceAll(HyperlinkTargets[i].Str2, " ", "%20")) +
                    "\" TargetMode=\"External\"/>";
        rels += "</Relationships>";
        Parts.push_back({"xl/worksheets/_rels/sheet1.xml.rels", rels});
    }
}

bool TDocXLSXMinimal::SaveToFile(const std::string &FileName)
{
    TStrStrArray parts;
    BuildParts(parts);
    return WriteZipPackage(FileName, parts, false, LastError);
}

bool TDocXLSXMinimal::LoadFromFile(const std::string &FileName)
{
    // Rows is emptied first, so any failure below leaves no rows behind.
    Rows.clear();
    LastError.clear();
    std::error_code ec;
    // A missing path or anything that is not a regular file gives false with LastError left empty.
    if (!std::filesystem::is_regular_file(FileName, ec))
        return false;
    TZipFileExtractor zip(FileName);
    std::string sheetPart, stringsPart;
    findSheetParts(zip, sheetPart, stringsPart);
    std::string sheetText, stringsText;
    zip.ExtractFileAsString(sheetPart, sheetText);
    // An absent or empty sheet entry gives false; shared strings are optional.
    if (sheetText.empty())
        return false;
    zip.ExtractFileAsString(stringsPart, stringsText);

    TStrArray shared;
    if (!stringsText.empty()) {
        TDocDOM dom;
        dom.ParseText(stringsText);
        stringsText.clear();
        TDOMNodeArray items;
        // Each si item, in document order, is the shared string at that index; a t="s" cell holds
        // the index.
        findAllLocal(dom.Root, "si", items);
        shared.reserve(items.size());
        for (TDOMNode *si : items) {
            std::string text;
            collectRunTexts(si, text);
            shared.push_back(std::move(text));
        }
    }

    TDocDOM dom;
    dom.ParseText(sheetText);
    sheetText.clear();
    TDOMNode *sheetData = findLocal(dom.Root, "sheetData");
    if (!sheetData)
        return false;
    TDOMNodeArray rows;
    findAllLocal(sheetData, "row", rows);
    // The highest column index placed so far, not a count: each row of Rows holds widest + 1
    // cells.
    int32_t widest = 0;
    // Rows and cells without a reference follow the one before them, as other readers place them.
    int32_t previousRow = -1;
    for (TDOMNode *rowNode : rows) {
        // A missing, zero or non-numeric r makes the row follow the one before it.
        const int32_t rowNumber = StrToIntDefEx(rowNode->GetAttribute("r"), 0);
        int32_t rowIndex = rowNumber > 0 ? rowNumber - 1 : previousRow + 1;
        int32_t previousCol = -1;
        TDOMNodeArray cells;
        findAllLocal(rowNode, "c", cells);
        for (TDOMNode *cell : cells) {
            int32_t col = previousCol + 1, row = rowIndex;
            // A cell without r takes the next column. One whose r does not parse is skipped but
            // still advances the column, and a parsed reference also moves the row.
            const bool hasRef = cell->Attributes.IndexOfKeyIgnoreCase("r") >= 0;
            const bool placed = !hasRef || ParseCellRef(cell->GetAttribute("r"), col, row);
            previousCol = placed ? col : previousCol + 1;
            if (placed)
                rowIndex = row;
            const std::string t = cell->GetAttribute("t");
            std::string value;
            // Cells of any other type get no value and are skipped.
            if (t == "inlineStr") {
                if (TDOMNode *is = findLocal(cell, "is"))
                    collectRunTexts(is, value);
            } else if (t == "s" || t.empty() || t == "n" || t == "b" || t == "str" || t == "e" ||
                       t == "d") {
                value = innerText(cell, "v");
                if (t == "s") {
                    // An index that is not a number or lies outside the shared strings gives an
                    // empty value, which is skipped.
                    const int32_t index = StrToIntDefEx(value, -1);
                    value = index >= 0 && size_t(index) < shared.size() ? shared[size_t(index)]
                                                                        : std::string();
                }
            }
            // Empty values never grow the table, so blank cells only appear as padding.
            if (value.empty() || !placed || col < 0 || row < 0)
                continue;
            // With 1000 rows so far and a cell in column 4000, 1000 × 4001 = 4,001,000 passes the
            // default 4,000,000, so everything read is dropped and the load fails.
            const int64_t needRows = std::max<int64_t>(int64_t(Rows.size()), int64_t(row) + 1);
            const int64_t needCols = std::max<int64_t>(widest, col) + 1;
            if (needRows * needCols > MaxCellCount) {
                Rows.clear();
                LastError = "the sheet is too large";
                return false;
            }
            // Rows skipped over get their cells too, so the table stays a rectangle.
            if (size_t(row) >= Rows.size())
                Rows.resize(size_t(row) + 1, TStrArray(size_t(widest) + 1));
            // A new widest column widens every row, keeping all rows the same length.
            if (col >= widest) {
                for (TStrArray &r : Rows)
                    r.resize(size_t(col) + 1);
                widest = col;
            }
            TStrArray &target = Rows[size_t(row)];
            if (target.size() <= size_t(col))
                target.resize(size_t(widest) + 1);
            // A later cell with the same reference overwrites an earlier one.
            target[size_t(col)] = std::move(value);
        }
        // The row's last placed position becomes the base for a following row without a number.
        previousRow = rowIndex;
    }
    return true;
}

} // namespace zarnic
