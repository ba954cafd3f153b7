/*
 * Tests TDocumentInfo, which reads metadata such as title, author, language, counts and editing
 * time from office packages, EPUB, PDF, RTF and HTML. Whole files go through the constructor or
 * ReadFile, which choose the reader. The text readers and the package readers are also called
 * directly, the latter with a TEntryReader that maps part names to contents. Further tests feed
 * very large or cut inputs and check that values near the start are still found and that reading
 * returns without throwing.
 */
#include "fileinfo/QRLDocumentInfo.h"

#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace zarnic {
namespace {

std::string fixture(const std::string &Name)
{
    return std::string(ZARNIC_FIXTURES_DIR) + "/" + Name;
}

// The lambda copies the map and returns an empty string for any name not in it, so a missing part
// reads as empty.
TDocumentInfo::TEntryReader entries(std::map<std::string, std::string> Files)
{
    return [Files](std::string_view Name) {
        const auto it = Files.find(std::string(Name));
        return it == Files.end() ? std::string() : it->second;
    };
}

TEST(DocumentInfo, GeneratedOfficeDocuments)
{
    TDocumentInfo docx(fixture("notes.docx"));
    EXPECT_EQ(docx.Error, "");
    EXPECT_EQ(docx.Format, difDOCX);
    EXPECT_EQ(docx.MetaTitle, "Field Notes");
    EXPECT_EQ(docx.MetaAuthor, "Bo Writer");
    EXPECT_EQ(docx.MetaSubject, "Birds");
    EXPECT_EQ(docx.MetaDescription, "Notes from the field");
    EXPECT_EQ(docx.MetaKeywords, "birds, notes");
    EXPECT_EQ(docx.MetaCreated, "2021-03-04T10:11:12Z");
    EXPECT_EQ(docx.MetaApplication, "Microsoft Word 12.0.0");
    // For this file, MetaCreatedWith repeats MetaApplication.
    EXPECT_EQ(docx.MetaCreatedWith, docx.MetaApplication);
    EXPECT_EQ(docx.WordCount, 83);
    // Editing times are held in seconds: 360 here, just as TotalTime 7 gives 420 in
    // PackageEntries.
    EXPECT_EQ(docx.EditingTime, 360);

    TDocumentInfo odt(fixture("notes.odt"));
    EXPECT_EQ(odt.Format, difODT);
    EXPECT_EQ(odt.MetaTitle, "Field Notes");
    EXPECT_EQ(odt.MetaAuthor, "Bo Writer");
    EXPECT_EQ(odt.MetaKeywords, "birds, notes");
    EXPECT_EQ(odt.MetaModified, "2021-03-04T10:11:12Z");
    EXPECT_EQ(odt.Language, "de-DE");
    EXPECT_EQ(odt.MetaApplication, "Pandoc/2.17.1.1");

    TDocumentInfo epub(fixture("notes.epub"));
    EXPECT_EQ(epub.Format, difEPUB);
    EXPECT_EQ(epub.MetaTitle, "Field Notes");
    EXPECT_EQ(epub.MetaAuthor, "Bo Writer");
    EXPECT_EQ(epub.MetaSubject, "Birds");
    EXPECT_EQ(epub.MetaDescription, "Notes from the field");
    EXPECT_EQ(epub.Language, "de-DE");

    TDocumentInfo html(fixture("notes.html"));
    EXPECT_EQ(html.Format, difHTML);
    EXPECT_EQ(html.MetaTitle, "Field Notes");
    EXPECT_EQ(html.MetaAuthor, "Bo Writer");
    EXPECT_EQ(html.MetaKeywords, "birds, notes");
    EXPECT_EQ(html.MetaDescription, "Notes from the field");
    EXPECT_EQ(html.Language, "de-DE");
    EXPECT_EQ(html.PageCount, 1);
}

TEST(DocumentInfo, PdfIsReadOnceWithItsRealResult)
{
    TDocumentInfo pdf(fixture("incremental.pdf"));
    EXPECT_EQ(pdf.Format, difPDF);
    // The title comes from the file's later, incremental update.
    EXPECT_EQ(pdf.MetaTitle, "Updated (second) title");
    EXPECT_EQ(pdf.PageCount, 2);
    EXPECT_EQ(pdf.PDFVersion, "1.4");
    TDocumentInfo again;
    EXPECT_TRUE(again.ReadFile(fixture("xrefstream.pdf")));
    EXPECT_EQ(again.MetaTitle, "Quarterly Report");
    EXPECT_EQ(again.MetaCreated, "2021-03-04 10:11:12");
}

TEST(DocumentInfo, RtfInfoGroup)
{
    TDocumentInfo info;
    EXPECT_TRUE(info.ReadRTFText(
        "{\\rtf1{\\info{\\title Report}{\\author Ann B}{\\doccomm A note}{\\nofpages3}{\\edmins2}"
        "{\\version7}{\\nofwords120}{\\nofcharsws600}{\\nofchars700}"
        "{\\creatim\\yr2021\\mo3\\dy4\\hr10\\min11}}}\\pard Body{\\title Not this}}"));
    // Only the info group counts, so the later title after \pard is not taken.
    EXPECT_EQ(info.MetaTitle, "Report");
    EXPECT_EQ(info.MetaAuthor, "Ann B");
    EXPECT_EQ(info.MetaDescription, "A note");
    EXPECT_EQ(info.PageCount, 3);
    // \edmins2 gives 120, minutes turned into seconds.
    EXPECT_EQ(info.EditingTime, 120);
    EXPECT_EQ(info.Revision, 7);
    EXPECT_EQ(info.WordCount, 120);
    EXPECT_EQ(info.CharCountWithoutSpaces, 600);
    EXPECT_EQ(info.CharCountWithSpaces, 700);
    // The creation time keeps its control words as raw text, minus the first backslash.
    EXPECT_EQ(info.MetaCreated, "yr2021\\mo3\\dy4\\hr10\\min11");
}

TEST(DocumentInfo, RtfUnicodeEscapesInTexts)
{
    const std::pair<const char *, const char *> rows[] = {
        {"{\\title Caf\\u233\\'e9}", "Caf\xc3\xa9"},
        {"{\\title \\u1058?\\u1077?\\u1089?\\u1090?}", "\xd0\xa2\xd0\xb5\xd1\x81\xd1\x82"},
        {"{\\title \\u233 e and \\u233?}", "\xc3\xa9 and \xc3\xa9"},
        {"{\\title \\uc0\\u233 x}", "\xc3\xa9x"},
        {"{\\title \\uc2\\u8364\\'80\\'80 EUR}", "\xe2\x82\xac EUR"},
        {"{\\title \\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80"},
        {"{\\title 100\\u37?}", "100%"},
        {"{\\title Plain \\par}", "Plain \\par"},
        {"{\\title \\u233", "\xc3\xa9"},
    };
    for (const auto &[group, title] : rows) {
        TDocumentInfo info;
        EXPECT_TRUE(info.ReadRTFText(std::string("{\\rtf1{\\info") + group +
                                     "{\\author J\\u252\\'fcrgen}}}"));
        EXPECT_EQ(info.MetaTitle, title) << group;
        EXPECT_EQ(info.MetaAuthor, "J\xc3\xbcrgen") << group;
    }
}

TEST(DocumentInfo, HostileTextsAndPartsAreReadWithinBounds)
{
    // An info group of 5 MB of "{" before the title.
    TDocumentInfo rtf;
    // Five million opening braces come before the title.
    EXPECT_TRUE(rtf.ReadRTFText("{\\rtf1{\\info" + std::string(5 * 1024 * 1024, '{') +
                                "{\\title T}{\\nofpages3}}}"));
    EXPECT_EQ(rtf.MetaTitle, "T");
    EXPECT_EQ(rtf.PageCount, 3);

    // 10 MB of nested elements, behind the head and without any body.
    std::string divs;
    for (int i = 0; i < 2 * 1024 * 1024; ++i)
        divs += "<div>";
    TDocumentInfo html;
    // 2097152 divs of 5 bytes each make 10 MB. The author meta after them is not found, while the
    // title in the head is.
    EXPECT_TRUE(html.ReadHTMLText("<html lang=\"en\"><head><title>T</title></head><body>" + divs +
                                  "<meta name=\"author\" content=\"Late\">"));
    EXPECT_EQ(html.MetaTitle, "T");
    EXPECT_EQ(html.Language, "en");
    EXPECT_EQ(html.MetaAuthor, "");
    TDocumentInfo noBody;
    EXPECT_TRUE(noBody.ReadHTMLText("<html lang=\"en\"><title>T</title>" + divs +
                                    "<meta name=\"author\" content=\"Late\">"));
    EXPECT_EQ(noBody.MetaTitle, "T");
    EXPECT_EQ(noBody.MetaAuthor, "");

    // Package parts of many small nodes: the values near the start are found, the rest is
    // not parsed.
    std::string nodes;
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        nodes += "<a/>";
    TDocumentInfo docx;
    // 4194304 nodes of 4 bytes make 16 MB between the title and the creator.
    EXPECT_TRUE(docx.ReadDOCXEntries(entries(
        {{"docProps/core.xml", "<cp:coreProperties><dc:title>T</dc:title>" + nodes +
                                   "<dc:creator>Late</dc:creator></cp:coreProperties>"}})));
    EXPECT_EQ(docx.MetaTitle, "T");
    EXPECT_EQ(docx.MetaAuthor, "");
    TDocumentInfo epub;
    EXPECT_TRUE(epub.ReadEPUBEntries(entries(
        {{"META-INF/container.xml", "<container><rootfile full-path=\"x.opf\"/></container>"},
         {"x.opf", "<package><metadata><dc:title>T</dc:title></metadata><manifest>" + nodes +
                       "</manifest><dc:creator>Late</dc:creator></package>"}})));
    EXPECT_EQ(epub.MetaTitle, "T");
    EXPECT_EQ(epub.MetaAuthor, "");
    TDocumentInfo odt;
    EXPECT_TRUE(odt.ReadODTEntries(entries(
        {{"meta.xml", "<office:meta><dc:title>T</dc:title><meta:document-statistic "
                      "meta:page-count=\"4\"/></office:meta>" + nodes + "<dc:creator>Late</dc:creator>"}})));
    EXPECT_EQ(odt.MetaTitle, "T");
    EXPECT_EQ(odt.PageCount, 4);
    EXPECT_EQ(odt.MetaAuthor, "");
}

TEST(DocumentInfo, ExtensionThenContentChoosesTheReader)
{
    // Several files hold content that differs from what their names suggest, to show which of the
    // two decides.
    testing::TempFolder folder;
    const std::string rtf = "{\\rtf1{\\info{\\title Sniffed}}}";
    std::string pdfBytes = testing::readBytes(fixture("classic.pdf"));
    testing::writeBytes(folder.path("a.dat"), rtf);
    testing::writeBytes(folder.path("report.pdf"), rtf);
    testing::writeBytes(folder.path("pdf.txt"), pdfBytes);
    testing::writeBytes(folder.path("short.dat"), "{\\rtf1 x}");
    testing::writeBytes(folder.path("x.doc"), "anything");
    testing::writeBytes(folder.path("plain.dat"), "just some text here");

    // a.dat is read as RTF from its content.
    TDocumentInfo info(folder.path("a.dat"));
    EXPECT_EQ(info.MetaTitle, "Sniffed");
    EXPECT_EQ(info.Format, difRTF);
    EXPECT_TRUE(info.ReadFile(folder.path("report.pdf")));
    // A .pdf name with RTF content is read as RTF, and PDFVersion stays empty.
    EXPECT_EQ(info.MetaTitle, "Sniffed");
    EXPECT_EQ(info.PDFVersion, "");
    EXPECT_TRUE(info.ReadFile(folder.path("pdf.txt")));
    EXPECT_EQ(info.MetaTitle, "Quarterly Report");
    // A short RTF text without an info group fails, and the earlier title is cleared.
    EXPECT_FALSE(info.ReadFile(folder.path("short.dat")));
    EXPECT_EQ(info.MetaTitle, "");
    // x.doc reads true as difDOC although its content is only "anything".
    EXPECT_TRUE(info.ReadFile(folder.path("x.doc")));
    EXPECT_EQ(info.FileName, folder.path("x.doc"));
    EXPECT_EQ(info.Format, difDOC);
    EXPECT_FALSE(info.ReadFile(folder.path("plain.dat")));
    EXPECT_FALSE(info.ReadFile(folder.root()));
    EXPECT_FALSE(info.ReadFile(folder.path("missing.rtf")));
    // A failed read of a missing file leaves FileName empty.
    EXPECT_EQ(info.FileName, "");
}

TEST(DocumentInfo, PackageEntries)
{
    TDocumentInfo docx;
    EXPECT_TRUE(docx.ReadDOCXEntries(entries(
        {{"docProps/core.xml", "<cp:coreProperties><dc:title> T </dc:title></cp:coreProperties>"},
         {"docProps/app.xml", "<Properties><TotalTime>7</TotalTime><Pages>4</Pages></Properties>"}})));
    EXPECT_EQ(docx.MetaTitle, "T");
    // Without a revision element the revision stays 0, and TotalTime 7 gives 7 * 60 = 420 seconds.
    EXPECT_EQ(docx.Revision, 0);
    EXPECT_EQ(docx.EditingTime, 420);
    EXPECT_EQ(docx.PageCount, 4);
    EXPECT_FALSE(TDocumentInfo().ReadDOCXEntries(entries({})));

    TDocumentInfo odt;
    EXPECT_TRUE(odt.ReadODTEntries(entries(
        {{"meta.xml", "<office:meta><meta:editing-cycles>3</meta:editing-cycles>"
                      "<meta:document-statistic meta:page-count=\"2\" meta:word-count=\"x\" "
                      "meta:character-count=\"50\"/></office:meta>"}})));
    EXPECT_EQ(odt.Revision, 3);
    EXPECT_EQ(odt.PageCount, 2);
    // A word count that is not a number gives 0.
    EXPECT_EQ(odt.WordCount, 0);
    EXPECT_EQ(odt.CharCountWithSpaces, 50);

    TDocumentInfo epub;
    // The rootfile path uses a backslash and is still found as OPS/book.opf.
    EXPECT_TRUE(epub.ReadEPUBEntries(entries(
        {{"META-INF/container.xml", "<container><rootfile full-path=\"OPS\\book.opf\"/></container>"},
         {"OPS/book.opf", "<package><metadata><dc:title>Book</dc:title><description>Long text"
                          "</description><meta property=\"schema:numberOfPages\">321</meta>"
                          "</metadata></package>"}})));
    EXPECT_EQ(epub.MetaTitle, "Book");
    EXPECT_EQ(epub.MetaDescription, "Long text");
    EXPECT_EQ(epub.PageCount, 321);
    // An OPF without a metadata element makes the read fail.
    EXPECT_FALSE(TDocumentInfo().ReadEPUBEntries(
        entries({{"META-INF/container.xml", "<container><rootfile full-path=\"x.opf\"/></container>"},
                 {"x.opf", "<package>no metadata</package>"}})));
}

TEST(DocumentInfo, HtmlMetaNames)
{
    // author is taken over dc.creator in either order, "Author" does not match, and empty content
    // gives empty text. The lang value " en " is trimmed.
    const std::pair<const char *, const char *> rows[] = {
        {"<meta name=\"author\" content=\"A\"><meta name=\"dc.creator\" content=\"D\">", "A"},
        {"<meta name=\"dc.creator\" content=\"D\"><meta name=\"author\" content=\"A\">", "A"},
        {"<meta name=\"dc.creator\" content=\"D\">", "D"},
        {"<meta name=\"Author\" content=\"A\">", ""},
        {"<meta name=\"author\" content=\"\">", ""},
    };
    for (const auto &[head, author] : rows) {
        TDocumentInfo info;
        EXPECT_TRUE(info.ReadHTMLText(std::string("<html lang=\" en \"><head>") + head + "</head></html>"));
        EXPECT_EQ(info.MetaAuthor, author) << head;
        EXPECT_EQ(info.Language, "en");
    }
}

TEST(DocumentInfo, TruncatedFilesGiveEmptyRecordsWithoutException)
{
    testing::TempFolder folder;
    for (const char *name : {"notes.docx", "notes.odt", "notes.epub", "classic.pdf", "xrefstream.pdf"}) {
        const std::string bytes = testing::readBytes(fixture(name));
        const std::string cutName = folder.path(std::string("cut-") + name);
        testing::writeBytes(cutName, bytes.substr(0, bytes.size() / 2));
        TDocumentInfo info;
        // A cut PDF still shows the version and the pages its first half holds.
        const bool pdf = std::string(name).find(".pdf") != std::string::npos;
        // Cut PDFs still read true, while cut packages fail.
        EXPECT_EQ(info.ReadFile(cutName), pdf) << name;
        // A damaged package is named in the error text.
        EXPECT_EQ(info.Error.rfind("Error [EZipError]: ", 0) == 0, !pdf) << info.Error;
        // No title or author is reported from the first half of any of these files.
        EXPECT_EQ(info.MetaTitle, "") << name;
        EXPECT_EQ(info.MetaAuthor, "") << name;
    }
}

} // namespace
} // namespace zarnic
