/*
 * Checks TDocumentInfoPDF against PDFs built in memory with PdfBuilder, and against fixture files
 * whose expected values come from pdfinfo text dumps. Built documents go through readBytes, which
 * wraps the bytes in a ByteSource and calls ReadSource; fixtures go through the file-name
 * constructor. Most built documents start from addTwoPages, so a page count of 2 is the usual
 * expectation. The cases cover Info strings and dates, XMP, cross-reference streams, incremental
 * updates, object streams, looping and hostile sections, encryption, truncation, and the static
 * DecodeString and ConvertDate helpers.
 */
#include "fileinfo/QRLDocumentInfoPDF.h"

#include "../common/RowPrinter.h"
#include "../docs/TempFolder.h"
#include "PdfBuilder.h"
#include "fileinfo/ByteSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Page tree root that lists objects 3 and 4 with /Count 2; tests that write their own catalog
// reuse it.
const char *const kPages = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>";

// Writes catalog 1, page tree 2 and pages 3 and 4. Page 4 breaks the line between /Type and /Page,
// yet both pages are still expected to count.
void addTwoPages(testing::PdfBuilder &Pdf)
{
    Pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Pdf.object(2, kPages);
    Pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    Pdf.object(4, "<< /Type\n  /Page /Parent 2 0 R >>");
}

// EXPECT_TRUE is non-fatal, so a failed ReadSource is reported while the test goes on with
// whatever fields were filled.
TDocumentInfoPDF readBytes(const std::string &Bytes)
{
    TDocumentInfoPDF pdf;
    ByteSource source(Bytes);
    EXPECT_TRUE(pdf.ReadSource(source));
    return pdf;
}

// Two pages whose only section is cross-reference stream Number (W [1 2 1], no filter named)
// holding Rows. The rows are packed fast and let go at once, so that a stream inflating to many
// megabytes costs little time and memory.
std::string twoPagesWithXRefStream(int Number, std::string Rows)
{
    testing::PdfBuilder pdf("1.5");
    addTwoPages(pdf);
    // Offset where the cross-reference section starts. withTable appends a classic table and
    // trailer, and resize cuts them off again, so the XRef stream object is written at that same
    // offset and startxref can name it.
    const size_t xref = pdf.size();
    std::string bytes = pdf.withTable("/Size 5 /Root 1 0 R");
    bytes.resize(xref);
    // compressBound gives zlib's worst-case output size. compress2 at level 1, the fastest,
    // overwrites packedSize with the real length, which resize then keeps.
    uLongf packedSize = compressBound(Rows.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef *>(Rows.data()), Rows.size(), 1);
    packed.resize(packedSize);
    // Rows was taken by value, so clearing it frees the raw rows before the much larger result
    // string is built; callers move their buffer in to avoid a copy.
    Rows = {};
    // /W [1 2 1] makes each row 4 bytes: a type byte, a two-byte offset and a one-byte generation.
    return bytes + std::to_string(Number) +
           " 0 obj\n<< /Type /XRef /W [1 2 1] /Root 1 0 R /Length " +
           std::to_string(packed.size()) + " >>\nstream\n" + packed +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// The values pdfinfo reported for the checked-in files.
std::map<std::string, std::string> pdfinfoValues(const std::string &Name)
{
    // A missing dump leaves the map empty, which the fixture test asserts against before it uses
    // any value.
    std::ifstream in(std::string(ZARNIC_FIXTURES_DIR) + "/pdfinfo/" + Name + ".txt");
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // The key is the text before the first colon and the value is the rest with leading spaces
        // dropped: "PDF version:    1.5" maps "PDF version" to "1.5". A line of only "Title:"
        // gives an empty value, and lines without a colon are skipped.
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const size_t value = line.find_first_not_of(' ', colon + 1);
        values[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return values;
}

// Turns an ISO timestamp into the reader's display form. "2021-03-04T10:11:12+01:00" keeps its
// first 19 characters and has the 'T' at index 10 replaced, giving "2021-03-04 10:11:12". Strings
// of 10 characters or fewer only pass through substr.
std::string isoToDisplay(std::string Iso)
{
    Iso = Iso.substr(0, 19);
    if (Iso.size() > 10)
        Iso[10] = ' ';
    return Iso;
}

class PdfFixtures : public ::testing::TestWithParam<const char *>
{
};

TEST_P(PdfFixtures, MatchTheReferenceTool)
{
    const std::string name = GetParam();
    const auto expected = pdfinfoValues(name);
    ASSERT_FALSE(expected.empty());
    TDocumentInfoPDF pdf(std::string(ZARNIC_FIXTURES_DIR) + "/" + name + ".pdf");
    // at() throws for a key the dump lacks, so these seven keys must be present in every dump.
    EXPECT_EQ(std::to_string(pdf.PageCount), expected.at("Pages"));
    EXPECT_EQ(pdf.PDFVersion, expected.at("PDF version"));
    EXPECT_EQ(pdf.MetaTitle, expected.at("Title"));
    EXPECT_EQ(pdf.MetaAuthor, expected.at("Author"));
    EXPECT_EQ(pdf.MetaCreatedWith, expected.at("Producer"));
    EXPECT_EQ(pdf.MetaCreated, isoToDisplay(expected.at("CreationDate")));
    EXPECT_EQ(pdf.MetaModified, isoToDisplay(expected.at("ModDate")));
    // Subject, Keywords and Creator are compared only when the dump lists them. Creator maps to
    // MetaApplication, whereas Producer above maps to MetaCreatedWith.
    for (const auto &[key, field] : {std::pair{"Subject", &pdf.MetaSubject},
                                     std::pair{"Keywords", &pdf.MetaKeywords},
                                     std::pair{"Creator", &pdf.MetaApplication}}) {
        if (expected.count(key)) {
            EXPECT_EQ(*field, expected.at(key)) << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PdfFixtures,
                         ::testing::Values("classic", "xrefstream", "incremental"));

TEST(DocumentInfoPDF, InfoDictionaryStringsAndDates)
{
    testing::PdfBuilder pdf;
    addTwoPages(pdf);
    // Title has escaped and balanced unescaped parentheses. Author is UTF-16BE behind the FEFF
    // mark. Subject uses octal \351, an escaped backslash and \n. Keywords is a hex string.
    // ModDate holds only a year, which is expected to give an empty MetaModified.
    pdf.object(5, "<< /Trapped /False /Title (A \\(draft\\) with (nested) parts)\n"
                  "/Author <FEFF0041006E006E00E9> /Subject (caf\\351 \\\\ line\\n)\n"
                  "/Keywords <4869> /CreationDate (D:20210304101112+01'00') /ModDate (D:2022) >>");
    const TDocumentInfoPDF info = readBytes(pdf.withTable("/Size 6 /Root 1 0 R /Info 5 0 R"));
    EXPECT_EQ(info.PageCount, 2);
    EXPECT_EQ(info.PDFVersion, "1.4");
    EXPECT_EQ(info.MetaTitle, "A (draft) with (nested) parts");
    // UTF-16 text comes back as UTF-8: 00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(info.MetaAuthor, "Ann\xc3\xa9");
    // Octal 351 is byte E9, expected as é in UTF-8; the escaped backslash becomes one backslash
    // and \n a newline.
    EXPECT_EQ(info.MetaSubject, "caf\xc3\xa9 \\ line\n");
    EXPECT_EQ(info.MetaKeywords, "Hi");
    EXPECT_EQ(info.MetaCreated, "2021-03-04 10:11:12");
    EXPECT_EQ(info.MetaModified, "");
    // MetaCreatedAsDateTime is a day count in which 2021-03-04 is day 44259. The time of day only
    // adds a fraction, so the value must fall strictly between 44259 and 44260.
    EXPECT_GT(info.MetaCreatedAsDateTime(), 44259.0);
    EXPECT_LT(info.MetaCreatedAsDateTime(), 44260.0);
}

TEST(DocumentInfoPDF, XmpFillsWhatTheInfoDictionaryLeavesEmpty)
{
    testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
    pdf.object(2, kPages);
    pdf.object(5, "<< /Title (Info title) >>");
    const std::string xmp =
        "<x:xmpmeta><rdf:RDF><rdf:Description><dc:title><rdf:Alt><rdf:li>XMP title</rdf:li></rdf:Alt>"
        "</dc:title><dc:creator><rdf:Seq><rdf:li>Bo</rdf:li><rdf:li>Cy</rdf:li></rdf:Seq></dc:creator>"
        "<xmp:CreateDate>2021-03-04T10:11:12+01:00</xmp:CreateDate><pdf:Producer>Maker</pdf:Producer>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    pdf.object(6, "<< /Type /Metadata /Length " + std::to_string(xmp.size()) + " >>\nstream\n" + xmp +
                      "\nendstream");
    const TDocumentInfoPDF info = readBytes(pdf.withTable("/Size 7 /Root 1 0 R /Info 5 0 R"));
    // The Info dictionary's own Title wins over the XMP dc:title; only fields that Info leaves
    // empty are filled from XMP.
    EXPECT_EQ(info.MetaTitle, "Info title");
    // The two rdf:li items of dc:creator are joined with one space.
    EXPECT_EQ(info.MetaAuthor, "Bo Cy");
    EXPECT_EQ(info.MetaCreated, "2021-03-04 10:11:12");
    EXPECT_EQ(info.MetaCreatedWith, "Maker");
    // Objects 3 and 4 are never written here, yet two pages are expected.
    EXPECT_EQ(info.PageCount, 2);
}

TEST(DocumentInfoPDF, CrossReferenceStreamsAndIncrementalUpdates)
{
    testing::PdfBuilder pdf("1.5");
    addTwoPages(pdf);
    pdf.object(5, "<< /Title (First) /Author (Old author) >>");
    pdf.withStream(6, "/Size 7 /Root 1 0 R /Info 5 0 R");
    // Offset of the first cross-reference stream, which the newer section links back to through
    // /Prev.
    const size_t first = pdf.lastXref();
    // The update replaces object 5 and adds a second Info dictionary named by the newer trailer.
    pdf.object(5, "<< /Title (Replaced) >>");
    pdf.object(7, "<< /Title (Second) /Author (New author) >>");
    const std::string bytes =
        pdf.withStream(8, "/Size 9 /Root 1 0 R /Info 7 0 R /Prev " + std::to_string(first));
    TDocumentInfoPDF info = readBytes(bytes);
    EXPECT_EQ(info.MetaTitle, "Second");
    EXPECT_EQ(info.MetaAuthor, "New author");
    EXPECT_EQ(info.PDFVersion, "1.5");
    // XRefTable is indexed by object number, so reading index 5 needs at least six entries.
    ASSERT_GT(info.XRefTable.size(), 5u);
    // An object in both sections keeps the newer offset.
    EXPECT_EQ(bytes.substr(static_cast<size_t>(info.XRefTable[5].Offset), 20).find("5 0 obj"), 0u);
    EXPECT_NE(bytes.substr(static_cast<size_t>(info.XRefTable[5].Offset), 40).find("Replaced"),
              std::string::npos);
}

TEST(DocumentInfoPDF, ObjectsInObjectStreams)
{
    testing::PdfBuilder pdf("1.5");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Pages and the Info dictionary are compressed; the stream's length is an indirect object.
    pdf.objectStream(9, {{2, kPages}, {3, "<< /Type /Page /Parent 2 0 R >>"},
                         {4, "<< /Type /Page /Parent 2 0 R >>"},
                         {5, "<< /Title (Packed) /Author (Zed) >>"}},
                     10);
    // The pages and object 5 exist only inside object stream 9, so the title and page count show
    // that compressed entries are resolved through it.
    const TDocumentInfoPDF info = readBytes(pdf.withStream(11, "/Size 12 /Root 1 0 R /Info 5 0 R"));
    EXPECT_EQ(info.MetaTitle, "Packed");
    EXPECT_EQ(info.MetaAuthor, "Zed");
    EXPECT_EQ(info.PageCount, 2);
}

TEST(DocumentInfoPDF, TableThatNamesACrossReferenceStream)
{
    testing::PdfBuilder pdf("1.5");
    addTwoPages(pdf);
    // Object 5 lives only inside object stream 9, which the classic table written below does not
    // list.
    pdf.objectStream(9, {{5, "<< /Title (Hybrid) >>"}});
    pdf.withStream(11, "/Size 12", false);
    // Offset of the cross-reference stream just written, passed to the classic trailer as
    // /XRefStm.
    const std::string stream = std::to_string(pdf.lastXref());
    const TDocumentInfoPDF info =
        readBytes(pdf.withTable("/Size 12 /Root 1 0 R /Info 5 0 R /XRefStm " + stream));
    // The title can only come from the section named by /XRefStm, because the classic table does
    // not list object 5.
    EXPECT_EQ(info.MetaTitle, "Hybrid");
}

TEST(DocumentInfoPDF, PrevChainThatLoopsEnds)
{
    testing::PdfBuilder pdf;
    addTwoPages(pdf);
    pdf.object(5, "<< /Title (Loop) >>");
    // "/Prev 99999" reserves 11 characters for the real /Prev, whose value is known only after the
    // table is built.
    std::string bytes = pdf.withTable("/Size 6 /Root 1 0 R /Info 5 0 R /Prev 99999");
    const std::string self = "/Prev " + std::to_string(pdf.lastXref());
    // The self-reference is cut to the same 11 characters, so no byte shifts and every offset in
    // the table stays correct. With offset 12345, "/Prev 12345" replaces the placeholder whole.
    bytes.replace(bytes.find("/Prev 99999"), 11, self.substr(0, 11));
    // Only a five-digit offset survives the cut intact. The trailer's /Prev then names its own
    // section, and reading must still end and return the title.
    ASSERT_NE(bytes.find(self), std::string::npos) << "offset must have 5 digits";
    EXPECT_EQ(readBytes(bytes).MetaTitle, "Loop");
}

TEST(DocumentInfoPDF, HostileTablesAreBounded)
{
    testing::PdfBuilder pdf;
    addTwoPages(pdf);
    // /Info names an object number far beyond any table.
    std::string bytes = pdf.withTable("/Size 5 /Root 1 0 R /Info 2000000000 0 R");
    // A subsection that starts at a huge object number and one that is negative.
    bytes.replace(bytes.find("xref\n0 1\n"), 9, "xref\n-5 1\n");
    bytes.replace(bytes.find("\n1 1\n"), 5, "\n2000000000 1\n");
    const TDocumentInfoPDF info = readBytes(bytes);
    // Although a subsection starts at object 2000000000, the table is expected to hold at most
    // 65536 entries. The Info object is not found, so the title stays empty.
    EXPECT_LE(info.XRefTable.size(), 65536u);
    EXPECT_EQ(info.MetaTitle, "");
    EXPECT_EQ(info.PageCount, 2);
}

TEST(DocumentInfoPDF, EncryptedFilesKeepPagesAndVersionButNoCipherTexts)
{
    const std::string xmp = "<x:xmpmeta><dc:title>Plain XMP</dc:title></x:xmpmeta>";
    // One case per row. tag names the trace, metadata is object 6's body, encrypt is appended to
    // the trailer, and title is the expected MetaTitle.
    struct Row
    {
        const char *tag;
        std::string metadata; // object 6
        const char *encrypt;  // trailer entry
        const char *title;
    };
    // The first three rows give object 6 a short binary stream. The last row gives it readable XMP
    // with a /Length of 1, shorter than its text, and expects its title to be read even though
    // /Encrypt is present.
    const std::vector<Row> rows{
        {"plain", "<< /Length 9 >>\nstream\n\x8f\x12\xa0zz\x01\x02\x03\nendstream", "", "Info"},
        {"indirect", "<< /Length 9 >>\nstream\n\x8f\x12\xa0zz\x01\x02\x03\nendstream",
         "/Encrypt 7 0 R", ""},
        {"direct", "<< /Length 9 >>\nstream\n\x8f\x12\xa0zz\x01\x02\x03\nendstream",
         "/Encrypt << /Filter /Standard /V 1 /R 2 >>", ""},
        {"plain metadata", "<< /Length 1 >>\nstream\n" + xmp + "\nendstream", "/Encrypt 7 0 R",
         "Plain XMP"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        testing::PdfBuilder pdf("1.6");
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
        pdf.object(2, kPages);
        pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
        pdf.object(4, "<< /Type /Page /Parent 2 0 R >>");
        // Author holds raw bytes that do not form readable text.
        pdf.object(5, "<< /Title (Info) /Author (\x93\x07\xfe) /CreationDate (D:20210304101112) >>");
        pdf.object(6, row.metadata);
        // Object 7 is written in every row but is referenced only by rows that name it as /Encrypt
        // 7 0 R.
        pdf.object(7, "<< /Filter /Standard /V 1 /R 2 /O <00> /U <00> /P -4 >>");
        const TDocumentInfoPDF info = readBytes(pdf.withTable(
            "/Size 8 /Root 1 0 R /Info 5 0 R " + std::string(row.encrypt)));
        EXPECT_EQ(info.PageCount, 2);
        EXPECT_EQ(info.PDFVersion, "1.6");
        // The Info title is expected only in the plain row; in encrypted rows the title comes from
        // plain XMP or stays empty.
        EXPECT_EQ(info.MetaTitle, row.title);
        // Author and CreationDate must be dropped exactly when the trailer has an /Encrypt entry.
        // *row.encrypt != '\0' is true for any non-empty entry, whether it is indirect or a direct
        // dictionary.
        EXPECT_EQ(info.MetaAuthor.empty(), *row.encrypt != '\0');
        EXPECT_EQ(info.MetaCreated.empty(), *row.encrypt != '\0');
    }
}

TEST(DocumentInfoPDF, HostileSectionsAreReadInLinearTimeAndBoundedMemory)
{
    // A cross-reference stream that inflates to far more than any table needs.
    const TDocumentInfoPDF fromBomb =
        readBytes(twoPagesWithXRefStream(9, std::string(24 * 1024 * 1024, '\0')));
    EXPECT_EQ(fromBomb.PageCount, 2);
    // However many rows inflate, the table is expected to stay at 10 entries or fewer.
    EXPECT_TRUE(fromBomb.XRefTable.size() <= 10u);

    // A section in which "startxref" comes only after 34 MB.
    testing::PdfBuilder endless;
    addTwoPages(endless);
    std::string long34 = endless.withTable("/Size 5 /Root 1 0 R");
    // rfind finds the last classic section, the one that startxref names.
    const size_t section = long34.rfind("xref\n0 1");
    // 34 MiB of filler goes between the table rows and "trailer", so the trailer lies far past the
    // section start; the page count and version are still expected.
    long34.insert(long34.find("trailer", section), std::string(34u * 1024 * 1024, 'x') + "\n");
    const TDocumentInfoPDF fromLong = readBytes(long34);
    EXPECT_EQ(fromLong.PageCount, 2);
    EXPECT_EQ(fromLong.PDFVersion, "1.4");
}

// A cross-reference stream is used only while it inflates to at most 16 MiB; one that inflates
// to more, up to four times as much, is refused as a whole. Only the stream names object 7.
struct InflationCase
{
    // Names the instance.
    const char *Tag;
    // Size in bytes that the stream inflates to.
    size_t Inflated;
    // Whether object 7's entry is expected in the table.
    bool Used;
};

class PdfStreamInflation : public ::testing::TestWithParam<InflationCase>
{
};

TEST_P(PdfStreamInflation, IsCappedAt16MiB)
{
    // Rows of type, offset and generation: free objects but for object 7 at offset 9.
    std::string rows(GetParam().Inflated, '\0');
    // With 4-byte rows, object 7's row starts at byte 28. Type 1 goes there, and the big-endian
    // two-byte offset in bytes 29 and 30 reads 9, with generation 0.
    rows[7 * 4] = '\x01';
    rows[7 * 4 + 2] = '\x09';
    const TDocumentInfoPDF read = readBytes(twoPagesWithXRefStream(20, std::move(rows)));
    EXPECT_EQ(read.PageCount, 2);
    // Entry 7 is checked for Defined only when the table reaches that far, since a refused stream
    // can leave a shorter table.
    const bool named = read.XRefTable.size() > 7 && read.XRefTable[7].Defined;
    EXPECT_EQ(named, GetParam().Used);
    if (named) {
        EXPECT_EQ(read.XRefTable[7].Offset, 9);
    }
}

constexpr size_t kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Streams, PdfStreamInflation,
    ::testing::Values(InflationCase{"AtTheCap", 16 * kMiB, true},
                      InflationCase{"JustPastTheCap", 16 * kMiB + 4, false},
                      InflationCase{"TwiceTheCap", 32 * kMiB, false},
                      InflationCase{"JustUnderFourTimesTheCap", 64 * kMiB - 4, false}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

TEST(DocumentInfoPDF, StructuresOutsideTheTailLeaveOnlyPagesAndVersion)
{
    testing::PdfBuilder pdf;
    addTwoPages(pdf);
    pdf.object(5, "<< /Title (T) >>");
    const std::string bytes = pdf.withTable("/Size 6 /Root 1 0 R /Info 5 0 R");
    // With 40 newlines after %%EOF, the version and page count are still found, but the title,
    // reached only through the cross-reference data, is expected empty.
    const TDocumentInfoPDF padded = readBytes(bytes + std::string(40, '\n'));
    EXPECT_EQ(padded.PDFVersion, "1.4");
    EXPECT_EQ(padded.PageCount, 2);
    EXPECT_EQ(padded.MetaTitle, "");
    // A lone "/Type /Page" token counts one page. This short file gets no version, although it
    // starts with %PDF-1.4.
    const TDocumentInfoPDF shortFile = readBytes("%PDF-1.4\n/Type /Page\n");
    EXPECT_EQ(shortFile.PDFVersion, "");
    EXPECT_EQ(shortFile.PageCount, 1);
    // "/Type /Pages" and "/Type/PageLabel" must not count as pages; only "/Type /Page>>" does.
    // With 40 spaces of padding the version is found, unlike in shortFile.
    const TDocumentInfoPDF notPages = readBytes("%PDF-1.7\n/Type /Pages /Type/PageLabel /Type /Page>>" +
                                                std::string(40, ' '));
    EXPECT_EQ(notPages.PageCount, 1);
    EXPECT_EQ(notPages.PDFVersion, "1.7");
}

TEST(DocumentInfoPDF, TruncatedFilesNeverCrash)
{
    testing::PdfBuilder pdf("1.5");
    addTwoPages(pdf);
    pdf.object(5, "<< /Title (Cut) >>");
    const std::string bytes = pdf.withStream(6, "/Size 7 /Root 1 0 R /Info 5 0 R");
    // Every prefix in steps of 7 bytes is read, starting with the empty one. An EByteSourceError
    // is allowed; any other exception or a crash fails the test.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        TDocumentInfoPDF info;
        ByteSource source(bytes.substr(0, cut));
        try {
            info.ReadSource(source);
        } catch (const EByteSourceError &) {
            // a stream that runs past the end is reported to the caller
        }
    }
    // The full bytes still read correctly, so the cut cases come from a valid document.
    EXPECT_EQ(readBytes(bytes).MetaTitle, "Cut");
}

TEST(DocumentInfoPDF, MissingFileAndPageCountOnly)
{
    TDocumentInfoPDF pdf;
    EXPECT_FALSE(pdf.ReadFile("/no/such/file.pdf"));
    // With false as the second constructor argument only the page count is expected; the version
    // and title stay empty.
    TDocumentInfoPDF pagesOnly(std::string(ZARNIC_FIXTURES_DIR) + "/classic.pdf", false);
    EXPECT_EQ(pagesOnly.PageCount, 2);
    EXPECT_EQ(pagesOnly.PDFVersion, "");
    EXPECT_EQ(pagesOnly.MetaTitle, "");
}

TEST(DocumentInfoPDF, DecodeStringAndConvertDate)
{
    // Pairs of raw PDF string and expected UTF-8: an escaped literal, UTF-16BE (FEFF) and UTF-16LE
    // (FFFE) hex, an odd-length hex string whose last digit is padded with 0 so "414" reads 41 40
    // = "A@", a literal whose octal bytes start with FE FF, and a bare token returned as is.
    const std::pair<const char *, const char *> strings[] = {
        {"(A \\(draft\\))", "A (draft)"},
        {"<FEFF00410042>", "AB"},
        {"<FFFE41004200>", "AB"},
        {"<414>", "A@"},
        {"(\\376\\377\\000X)", "X"},
        {"(plain)", "plain"},
        {"name", "name"},
    };
    for (const auto &[in, out] : strings)
        EXPECT_EQ(TDocumentInfoPDF::DecodeString(in), out) << in;
    // A trailing Z is accepted and missing seconds become 00. Month 13 gives an empty result, as
    // does an empty input.
    EXPECT_EQ(TDocumentInfoPDF::ConvertDate("D:20210304101112Z"), "2021-03-04 10:11:12");
    EXPECT_EQ(TDocumentInfoPDF::ConvertDate("D:202103041011"), "2021-03-04 10:11:00");
    EXPECT_EQ(TDocumentInfoPDF::ConvertDate("D:20211304"), "");
    EXPECT_EQ(TDocumentInfoPDF::ConvertDate(""), "");
}

} // namespace
} // namespace zarnic
