/*
 * Writes one table of Rows into an OpenDocument spreadsheet package and reads one back. BuildParts
 * assembles the mimetype, content.xml and manifest parts, adding settings.xml only when
 * HasViewSettings holds, and SaveToFile zips them through WriteZipPackage. LoadFromFile pulls
 * content.xml from the zip, parses it into a DOM and turns each table row into a string row,
 * expanding repeat counts. Along the way it caps the result at MaxColumnCount, MaxRowCount and
 * MaxCellCount. Written cells carry their values only in office:*-value attributes, which is why
 * reading falls back to those attributes when a cell has no paragraph.
 */
#include "docs/QRLDocODSMinimal.h"

#include "docs/QRLDocDOM.h"
#include "docs/QRLDocXLSXMinimal.h"
#include "docs/QRLZIPObjects.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace zarnic {

namespace {

constexpr std::string_view kDecl = R"(<?xml version="1.0" encoding="UTF-8"?>)";
constexpr std::string_view kNsOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
// Used both as the content of the mimetype part and as the media type of the manifest's root
// entry.
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";

std::string esc(std::string_view Text)
{
    return EscapeXmlText(Text, false);
}
// Used for every attribute value, such as the sheet name, link targets and cell values; esc is
// used for element text.
std::string escAttr(std::string_view Text)
{
    return EscapeXmlText(Text, true);
}

// The point as decimal separator whatever the locale says.
std::string generalNumber(double Value)
{
    // std::to_chars ignores the locale, and 15 significant digits round away binary noise: 13
    // characters give 13 * 0.2 = 2.6000000000000001, written as "2.6".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

bool isWholeNumber(std::string_view Text)
{
    // Accepts only an optional leading minus followed by digits, so "", "-", "+5" and "1.0" are
    // all rejected before the integer parse is tried.
    size_t i = !Text.empty() && Text[0] == '-' ? 1 : 0;
    if (i == Text.size())
        return false;
    for (; i < Text.size(); ++i)
        if (Text[i] < '0' || Text[i] > '9')
            return false;
    // The digits must also pass TryStrToIntEx into an int32_t; a digit string that it rejects
    // stays text.
    int32_t v = 0;
    return TryStrToIntEx(Text, v);
}

// Text content of a paragraph with the space, tab and line-break elements expanded.
void appendParagraphText(const TDOMNode *Node, std::string &Out)
{
    for (const TDOMNode *child : Node->Children) {
        if (child->NodeType == dntText) {
            Out += DecodeXmlText(child->Text);
        } else if (child->Name == "text:s") {
            // text:s stands for a run of spaces; its count defaults to 1 and is clamped to
            // 1..1000, so text:c="0" still gives one space.
            const int32_t count = child->GetAttributeInt("text:c", 1);
            Out.append(size_t(std::clamp(count, 1, 1000)), ' ');
        } else if (child->Name == "text:tab") {
            Out += '\t';
        } else if (child->Name == "text:line-break") {
            Out += '\n';
        } else if (child->Name.rfind("office:annotation", 0) != 0) {
            appendParagraphText(child, Out);
        }
    }
}

// Stops at each text:p or text:h without descending into it, since appendParagraphText walks the
// paragraph's children itself.
void collectParagraphs(const TDOMNode *Node, TDOMNodeArray &Out)
{
    for (TDOMNode *child : Node->Children) {
        if (child->NodeType == dntText || child->Name == "office:annotation")
            continue;
        if (child->Name == "text:p" || child->Name == "text:h")
            Out.push_back(child);
        else
            collectParagraphs(child, Out);
    }
}

// Paragraphs are joined with '\n', so two text:p elements "a" and "b" give "a\nb".
std::string cellText(TDOMNode *Cell)
{
    TDOMNodeArray paragraphs;
    collectParagraphs(Cell, paragraphs);
    std::string text;
    if (!paragraphs.empty()) {
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                text += '\n';
            appendParagraphText(paragraphs[i], text);
        }
        return text;
    }
    // This writer keeps values in attributes only; take them from there.
    for (const char *name : {"office:string-value", "office:value", "office:date-value",
                             "office:boolean-value", "office:time-value"})
        if (Cell->HasAttribute(name))
            return DecodeXmlText(Cell->GetAttribute(name));
    return text;
}

// Surrounding whitespace is trimmed. A missing or unparsable attribute gives 1, and zero or a
// negative count is raised to 1, so " 3 " gives 3 and "0" gives 1.
int64_t repeatCount(const TDOMNode *Node, const char *Attribute)
{
    const std::string text = Node->GetAttribute(Attribute);
    return std::max(1, StrToIntDefEx(TrimCharSet(text, CharSetOf(" \t\r\n")), 1));
}

// A merged cell's covered cells hold their places as empty cells.
void collectCells(TDOMNode *Node, TDOMNodeArray &Out)
{
    // Covered cells are collected too, so the columns after a merged cell keep their positions.
    for (TDOMNode *child : Node->Children) {
        if (child->Name == "table:table-cell" || child->Name == "table:covered-table-cell")
            Out.push_back(child);
        else if (child->NodeType != dntText)
            collectCells(child, Out);
    }
}

} // namespace

void TDocODSMinimal::BuildContentXml(std::string &Text) const
{
    // The column count comes from the first row only; column styles and table:table-column
    // elements are written for that many columns.
    const size_t cols = Rows.empty() ? 0 : Rows[0].size();
    Text = std::string(kDecl) + "<office:document-content office:version=\"1.2\" xmlns:office=\"" +
           std::string(kNsOffice) +
           "\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
           " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"";
    // The xlink namespace is declared only with Hyperlinks, the only case in which text:a elements
    // with xlink:href are written.
    if (Hyperlinks)
        Text += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    Text += " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">";
    std::string columns;
    if (DynamicColumnWidths || ColumnSpecification.HasWidths() ||
        ColumnSpecification.HasAlignments()) {
        Text += "<office:automatic-styles>";
        for (size_t c = 0; c < cols; ++c) {
            const std::string name = "col" + std::to_string(c + 1);
            // A column beyond the specification keeps this type; GetWidth may replace the type and
            // the width for columns the specification covers.
            TCSWidthType type = DynamicColumnWidths ? csWidthDynamic : csWidthDefault;
            double width = 0;
            if (int32_t(c) < ColumnSpecification.Count())
                ColumnSpecification.GetWidth(int32_t(c), type, width);
            Text += "<style:style style:name=\"" + name +
                    "\" style:family=\"table-column\"><style:table-column-properties";
            if (type == csWidthDynamic) {
                // The width is 0.2 cm per character with a floor of 2.5 cm: 20 characters give 4
                // cm, while 10 characters give 2 cm, which is raised to 2.5 cm.
                int64_t widest = 0;
                if (Hyperlinks)
                    widest = WidestTextInColumn(int32_t(c), Rows);
                else
                    for (const TStrArray &row : Rows)
                        if (c < row.size())
                            widest = std::max(widest, UTF8CharCount(row[c]));
                Text += " style:column-width=\"" +
                        generalNumber(std::max(double(widest) * 0.2, 2.5)) +
                        "cm\" style:use-optimal-column-width=\"true\"";
            } else if (type == csWidthFixed) {
                Text += " style:column-width=\"" + generalNumber(width) + "cm\"";
            }
            Text += "/></style:style>";
            columns += "<table:table-column table:style-name=\"" + name + "\"";
            // The array is indexed directly by the alignment value, and the range check below
            // keeps the index inside it.
            static const char *const alignStyles[] = {"", "cellalleft", "cellalcenter",
                                                      "cellalright", "cellaljustify"};
            const TCSAlignment align = ColumnSpecification.GetAlignment(int32_t(c), csAlignDefault);
            if (align > csAlignDefault && align <= csAlignJustify)
                columns +=
                    std::string(" table:default-cell-style-name=\"") + alignStyles[align] + "\"";
            columns += "/>";
        }
        // All four alignment cell styles are written whenever any alignment is set, and columns
        // refer to them by name.
        if (ColumnSpecification.HasAlignments())
            for (const auto &[name, align] :
                 {std::pair{"cellalleft", "start"}, std::pair{"cellalcenter", "center"},
                  std::pair{"cellalright", "end"}, std::pair{"cellaljustify", "justify"}})
                Text += std::string("<style:style style:name=\"") + name +
                        "\" style:family=\"table-cell\"><style:paragraph-properties "
                        "fo:text-align=\"" +
                        align + "\"/></style:style>";
        Text += "</office:automatic-styles>";
    }
    // The column elements were gathered in the loop above, because automatic-styles has to come
    // before office:body while table:table-column belongs inside the table.
    Text += "<office:body><office:spreadsheet><table:table table:name=\"" + escAttr(SheetName) +
            "\">" + columns;
    TCSDataTypeArr types;
    // Column c takes types[c]; columns beyond the list are treated as csDataDefault and written as
    // strings.
    GetDataTypes(types);
    for (const TStrArray &row : Rows) {
        Text += "<table:table-row>";
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string &cell = row[c];
            std::string before, target, after;
            // All three markers must be present. SplitAtMarkers then splits `see <a
            // href="C:\x.txt">file</a>.` into "see ", the target "C:/x.txt" (backslashes turned
            // into slashes), the link text "file" and the tail ".".
            if (Hyperlinks && cell.find("<a href=\"") != std::string::npos &&
                cell.find("\">") != std::string::npos && cell.find("</a>") != std::string::npos) {
                const size_t end =
                    SplitAtMarkers(cell, "<a href=\"", "\">", before, target, after, false)
                        ? after.find("</a>")
                        : std::string::npos;
                // When the split fails or no "</a>" follows the target, the whole cell is written
                // as a plain string value. The continue skips data typing for linked cells either
                // way.
                if (end != std::string::npos)
                    Text += "<table:table-cell office:value-type=\"string\"><text:p>" +
                            esc(before) + "<text:a xlink:href=\"" +
                            escAttr(ReplaceAll(target, "\\", "/")) + "\">" +
                            esc(after.substr(0, end)) + "</text:a>" + esc(after.substr(end + 4)) +
                            "</text:p></table:table-cell>";
                else
                    Text += "<table:table-cell office:value-type=\"string\" "
                            "office:string-value=\"" +
                            escAttr(cell) + "\"/>";
                continue;
            }
            std::string type = "string", value = cell;
            switch (c < types.size() ? types[c] : csDataDefault) {
            // Only whole numbers become floats here, so "1.5" stays a string under dynamic typing.
            case csDataDynamic:
                if (isWholeNumber(cell))
                    type = "float";
                break;
            case csDataNumber: {
                long double v = 0;
                // The cell becomes a float only if it parses; the written value then comes from
                // TryFormatNumber.
                if (TryStrToFloatEx(cell, v)) {
                    type = "float";
                    TryFormatNumber(cell, value);
                }
                break;
            }
            case csDataPercentage: {
                std::string formatted;
                if (TryFormatNumber(cell, formatted)) {
                    type = "percentage";
                    value = formatted;
                }
                break;
            }
            // The value is written as it stands; only its validity as an ISO date with '-'
            // separators is checked.
            case csDataDate:
                if (IsValidIsoDate(cell, "-"))
                    type = "date";
                break;
            case csDataBoolean: {
                // "1" and "0" map to true and false. Other text, such as "yes", stays a string.
                const std::string mapped = cell == "1" ? "true" : cell == "0" ? "false" : cell;
                if (mapped == "true" || mapped == "false") {
                    type = "boolean";
                    value = mapped;
                }
                break;
            }
            default:
                break;
            }
            // Float and percentage cells share office:value, and dates and booleans get their own
            // attributes.
            const char *attribute = type == "string"    ? "office:string-value"
                                    : type == "date"    ? "office:date-value"
                                    : type == "boolean" ? "office:boolean-value"
                                                        : "office:value";
            // Cells have no text:p, so readers see only the attribute; LoadFromFile's cellText
            // reads it back from there.
            Text += "<table:table-cell office:value-type=\"" + type + "\" " + attribute + "=\"" +
                    escAttr(value) + "\"/>";
        }
        Text += "</table:table-row>";
    }
    Text += "</table:table></office:spreadsheet></office:body></office:document-content>";
}

void TDocODSMinimal::BuildManifestXml(std::string &Text) const
{
    Text = std::string(kDecl) +
           "<manifest:manifest "
           "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
           "<manifest:file-entry manifest:media-type=\"" +
           std::string(kMimeType) +
           "\" manifest:version=\"1.2\" manifest:full-path=\"/\"/>"
           "<manifest:file-entry manifest:media-type=\"text/xml\" "
           "manifest:full-path=\"content.xml\"/>";
    // settings.xml is listed only under the same condition that makes BuildParts add it.
    if (HasViewSettings())
        Text += "<manifest:file-entry manifest:media-type=\"text/xml\" "
                "manifest:full-path=\"settings.xml\"/>";
    Text += "</manifest:manifest>";
}

void TDocODSMinimal::BuildSettingsXml(std::string &Text) const
{
    // Value is inserted without escaping; callers pass numbers, or the sheet name already passed
    // through esc.
    auto item = [](const char *Name, const char *Type, const std::string &Value) {
        return std::string("<config:config-item config:name=\"") + Name + "\" config:type=\"" +
               Type + "\">" + Value + "</config:config-item>";
    };
    // A split mode of 2 together with positions equal to the frozen counts freezes that many
    // columns or rows; zero counts leave mode 0.
    const std::string fc = std::to_string(FrozenColumns), fr = std::to_string(FrozenRows);
    Text = std::string(kDecl) + "<office:document-settings xmlns:office=\"" +
           std::string(kNsOffice) +
           "\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
           " xmlns:ooo=\"http://openoffice.org/2004/office\" office:version=\"1.2\">"
           "<office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
           "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
           "<config:config-item-map-named config:name=\"Tables\">"
           "<config:config-item-map-entry config:name=\"" +
           escAttr(SheetName) + "\">" + item("CursorPositionX", "int", "0") +
           item("CursorPositionY", "int", "0") +
           item("HorizontalSplitMode", "short", FrozenColumns > 0 ? "2" : "0") +
           item("VerticalSplitMode", "short", FrozenRows > 0 ? "2" : "0") +
           item("HorizontalSplitPosition", "int", fc) + item("VerticalSplitPosition", "int", fr) +
           item("PositionLeft", "int", "0") + item("PositionRight", "int", fc) +
           item("PositionTop", "int", "0") + item("PositionBottom", "int", fr) +
           item("ZoomType", "short", "0") + item("ZoomValue", "int", std::to_string(Zoom)) +
           "</config:config-item-map-entry></config:config-item-map-named>" +
           item("ActiveTable", "string", esc(SheetName)) +
           "</config:config-item-map-entry></config:config-item-map-indexed>"
           "</config:config-item-set></office:settings></office:document-settings>";
}

// The mimetype part goes first, since an OpenDocument package expects it as the first zip entry.
// Each Build method assigns Text rather than appending to it, so the buffer can be reused.
void TDocODSMinimal::BuildParts(TStrStrArray &Parts) const
{
    Parts.clear();
    std::string text;
    Parts.push_back({"mimetype", std::string(kMimeType)});
    BuildContentXml(text);
    Parts.push_back({"content.xml", text});
    BuildManifestXml(text);
    Parts.push_back({"META-INF/manifest.xml", text});
    if (HasViewSettings()) {
        BuildSettingsXml(text);
        Parts.push_back({"settings.xml", text});
    }
}

bool TDocODSMinimal::SaveToFile(const std::string &FileName)
{
    TStrStrArray parts;
    BuildParts(parts);
    return WriteZipPackage(FileName, parts, true, LastError);
}

// Total is the number of cells already committed to Rows. Returns false once those cells plus this
// row's would exceed MaxCellCount.
bool TDocODSMinimal::readRowCells(TDOMNode *Row, TStrArray &Cells, int64_t Total) const
{
    TDOMNodeArray cells;
    collectCells(Row, cells);
    for (TDOMNode *cell : cells) {
        const std::string text =
            cell->Name == "table:covered-table-cell" ? std::string() : cellText(cell);
        // Repeats are clipped to the columns left below MaxColumnCount: a cell repeated 1000 times
        // with 10 columns left adds 10. Once the row is full, further cells add nothing.
        const int64_t k = repeatCount(cell, "table:number-columns-repeated");
        const int64_t room = int64_t(MaxColumnCount) - int64_t(Cells.size());
        const int64_t add = std::min(k, std::max<int64_t>(room, 0));
        if (Total + int64_t(Cells.size()) + add > MaxCellCount)
            return false;
        Cells.insert(Cells.end(), size_t(add), text);
    }
    return true;
}

bool TDocODSMinimal::LoadFromFile(const std::string &FileName)
{
    // Rows and LastError are reset first, so every failure leaves an empty table. A missing file,
    // an empty or missing content.xml, or no table at the path returns false with LastError left
    // empty.
    Rows.clear();
    LastError.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec))
        return false;
    std::string content;
    // The extractor's result is not checked; an empty string is taken to mean content.xml could
    // not be had.
    TZipFileExtractor(FileName).ExtractFileAsString("content.xml", content);
    if (content.empty())
        return false;
    TDocDOM dom;
    dom.ParseText(content);
    content.clear();
    TDOMNode *table =
        dom.FindNodeByPath("office:document-content/office:body/office:spreadsheet/table:table");
    if (!table)
        return false;
    TDOMNodeArray rows;
    table->FindAllByName("table:table-row", rows);
    int64_t total = 0;
    // Blank rows wait until a row with text follows: spreadsheet programs end a sheet with one
    // blank row repeated to the sheet's last row.
    std::vector<std::pair<TStrArray, int64_t>> pendingBlank;
    // An empty row counts as one cell, so runs of empty rows still use up MaxCellCount. The
    // division form checks the product before forming it: with 4 cells per row and 10 cells left,
    // Count may be at most 2.
    auto append = [&](const TStrArray &Row, int64_t Count) {
        const int64_t cells = std::max<int64_t>(int64_t(Row.size()), 1);
        if (Count > MaxRowCount - int64_t(Rows.size()) || Count > (MaxCellCount - total) / cells)
            return false;
        total += cells * Count;
        Rows.insert(Rows.end(), size_t(Count), Row);
        return true;
    };
    // Only the size limits set LastError, and Rows is cleared so that a partial table is never
    // returned.
    auto tooLarge = [&] {
        Rows.clear();
        LastError = "the table is too large";
        return false;
    };
    for (TDOMNode *rowNode : rows) {
        TStrArray row;
        if (!readRowCells(rowNode, row, total))
            return tooLarge();
        const int64_t k = repeatCount(rowNode, "table:number-rows-repeated");
        // A row with no cells also counts as blank here.
        if (std::all_of(row.begin(), row.end(), [](const std::string &c) { return c.empty(); })) {
            pendingBlank.emplace_back(std::move(row), k);
            continue;
        }
        // Once a row with text arrives, the held blank rows are added in file order with their
        // repeat counts.
        for (const auto &[blank, count] : pendingBlank)
            if (!append(blank, count))
                return tooLarge();
        pendingBlank.clear();
        if (!append(row, k))
            return tooLarge();
    }
    // Trailing blank rows written one by one are kept; a repeated one only fills the sheet.
    for (const auto &[blank, count] : pendingBlank) {
        if (count > 1)
            break;
        if (!append(blank, count))
            return tooLarge();
    }
    return true;
}

} // namespace zarnic
