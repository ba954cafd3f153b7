#include "engine/HotKeyFileSections.h"

#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;

namespace {

namespace fs = std::filesystem;

struct SectionsRow
{
    const char *tag;
    std::string bytes;
};

std::ostream &operator<<(std::ostream &out, const SectionsRow &row)
{
    return out << row.tag;
}

std::string manyLists(int lists)
{
    std::string text = "[CTRL-A]\r\nname=Alpha\r\n";
    for (int l = 1; l <= lists; ++l)
        text += "[CTRL-A|AL" + std::to_string(l) + "]\r\nname=List " + std::to_string(l) +
                "\r\n# a comment\r\nactions|0=WAIT|A|" + std::to_string(l) + "\r\n";
    return text;
}

const SectionsRow kSectionsRows[] = {
    {"crLf", "top=1\r\n# top\r\n[A]\r\nk=v\r\n# after k\r\n[B|AL1]\r\n  [C] \r\nx = y\r\n"},
    {"lfOnly", "[A]\nk=v\n#c\n[B]\nj=w\n"},
    {"loneCr", "[A]\rk=v\r[B]\rj=w\r"},
    {"mixedBreaks", "[A]\r\nk=v\n[B]\rj=w\r\n\n\r[C]\r\n"},
    {"byteOrderMark", "\xEF\xBB\xBF[A]\r\nk=v\r\n[B]\r\nj=w\r\n"},
    {"noFinalBreak", "[A]\r\nk=v\r\n[B]"},
    {"noBreakAtAll", "[A]"},
    {"headerLikeLines", "[A]\r\n#[B]\r\n[]\r\n[C]D]\r\n=v\r\nk=[E]\r\n[F]\r\n"},
    // Lines of the whole text end at any break: so does the last one alone.
    {"lastLineHoldsANextLine", "[A]\r\nk=v\r\n[B\xC2\x85" "C]"},
    {"manySections", manyLists(40)},
    {"oneHugeValue", "[A]\r\nk=" + std::string(300, 'x') + "\r\n[B]\r\nj=w\r\n"},
    {"empty", ""},
    // A line that holds a header after a first byte, or one split over two lines, is none: a
    // slice cut there must not be taken for a section's start.
    {"headerAfterAByte", "[A]\nk=v\n#[B]\nx[C]\n[D]\nj=w\n#[E]\n[F]\n=[G]\ni=u\n"},
    {"headerOverTwoLines", "[A]\nk=v\n[B\n]\nj=w\n[C]\ni=u\n[D\r]\rh=t\r[E]\r\n[F\n]\ng=s\n[H\n]"},
};

// Every slice size, so that a slice ends at every byte of the texts above.
std::vector<size_t> everySliceSize()
{
    std::vector<size_t> sizes;
    for (size_t size = 1; size <= 48; ++size)
        sizes.push_back(size);
    sizes.push_back(TFileSectionReader::kSliceSize);
    return sizes;
}

class SlicedSections : public ::testing::TestWithParam<SectionsRow>
{
protected:
    SlicedSections()
    {
        file = fs::temp_directory_path() /
               ("zarnic_slices_" + std::to_string(::getpid()) + ".znhk");
        std::ofstream(file, std::ios::binary) << GetParam().bytes;
    }
    ~SlicedSections() override { fs::remove(file); }

    fs::path file;
};

// The reader gives exactly the sections, lines and hashes of the text (its byte-order mark
// taken off).
void expectSectionsOf(TFileSectionReader &reader, const std::string &text)
{
    TDocINI doc;
    doc.ParseText(text);
    size_t s = 0;
    for (TSectionView section; reader.Next(section); ++s) {
        ASSERT_LT(s, doc.Sections().size()) << section.Name;
        const TDocINISection &whole = doc.Sections()[s];
        EXPECT_EQ(section.Name, whole.Name);
        ASSERT_EQ(section.Keys.size(), whole.Keys.size()) << whole.Name;
        for (size_t k = 0; k < whole.Keys.size(); ++k) {
            EXPECT_EQ(section.Keys[k].first, whole.Keys[k].Name);
            EXPECT_EQ(section.Keys[k].second, whole.Keys[k].Value);
        }
        EXPECT_EQ(section.Hash, sectionHash(whole)) << whole.Name;
    }
    EXPECT_EQ(s, doc.Sections().size());
    EXPECT_EQ(reader.HeldText(), !text.empty());
    TBytesHash hash;
    hash.add(text);
    EXPECT_EQ(reader.TextHash(), hash.value());
}

// Read a slice at a time, a file gives exactly the sections, lines and hashes that its whole
// text gives, wherever the slices end.
TEST_P(SlicedSections, AreTheSectionsOfTheWholeText)
{
    std::string text = GetParam().bytes;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    for (const size_t slice : everySliceSize()) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        TFileSectionReader reader(file.string(), slice);
        expectSectionsOf(reader, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SlicedSections, ::testing::ValuesIn(kSectionsRows),
                         [](const auto &info) { return std::string(info.param.tag); });

// A file cut short after the reader looked at its size gives the sections of what it still
// holds, and nothing in place of the bytes it lost.
TEST(FileCutShort, GivesTheSectionsOfWhatItStillHolds)
{
    const fs::path file =
        fs::temp_directory_path() / ("zarnic_cutshort_" + std::to_string(::getpid()) + ".znhk");
    for (const std::string &left : {manyLists(3), std::string("[A]\r\nk=v"), std::string()}) {
        for (const size_t slice : {size_t{8}, size_t{13}, TFileSectionReader::kSliceSize}) {
            SCOPED_TRACE(std::to_string(left.size()) + " bytes left, slice " +
                         std::to_string(slice));
            std::ofstream(file, std::ios::binary) << manyLists(40);
            TFileSectionReader reader(file.string(), slice);
            std::ofstream(file, std::ios::binary) << left;
            expectSectionsOf(reader, left);
        }
    }
    fs::remove(file);
}

// The text is held a part at a time, each up to a header: a file smaller than a slice is read
// in one go, so it comes in two parts at most (up to its last header, and that section), a
// larger one in parts that are each a small share of it.
TEST(FileParts, AreSmallSharesOfALargeFileAndOneReadOfASmallOne)
{
    const fs::path file =
        fs::temp_directory_path() / ("zarnic_parts_" + std::to_string(::getpid()) + ".znhk");
    for (const int lists : {3, 5000}) {
        const std::string text = manyLists(lists);
        std::ofstream(file, std::ios::binary) << text;
        TFileSectionReader reader(file.string());
        std::vector<std::string> parts;
        for (TSectionView section; reader.Next(section);)
            if (reader.PartNumber() > parts.size())
                parts.emplace_back(reader.Part());
        std::string joined;
        for (const std::string &part : parts) {
            EXPECT_TRUE(joined.empty() || part.front() == '[') << joined.size();
            EXPECT_LE(part.size(), std::max<size_t>(text.size() / 16, 4096)) << joined.size();
            joined += part;
        }
        EXPECT_EQ(joined, text);
        EXPECT_EQ(parts.size() <= 2, lists == 3) << parts.size();
    }
    fs::remove(file);
}

// Told to stop, the reader stops where it stands: between sections, and between the slices of
// one huge line, which is then never read to its end.
TEST(FileReaderStop, ComesBetweenSectionsAndInsideAHugeLine)
{
    const fs::path file =
        fs::temp_directory_path() / ("zarnic_stop_" + std::to_string(::getpid()) + ".znhk");
    struct Row
    {
        const char *tag;
        std::string text;
        size_t stopAfterSections; // once these were handed out,
        int looksThen;            // and the reader looked this often more
        std::string sections;     // handed out before the stop
    };
    const Row rows[] = {
        {"betweenSections", manyLists(3), 2, 0, "CTRL-A;CTRL-A|AL1;"},
        {"insideAHugeLine",
         "[CTRL-A]\r\nname=" + std::string(size_t{4} << 20, 'x') + "\r\n[CTRL-A|AL1]\r\n", 0, 8,
         ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        std::ofstream(file, std::ios::binary) << row.text;
        TFileSectionReader reader(file.string(), 4096);
        size_t handed = 0;
        int looks = 0;
        reader.StopWhen = [&] {
            return handed == row.stopAfterSections && looks++ >= row.looksThen;
        };
        std::string sections;
        for (TSectionView section; reader.Next(section); ++handed)
            sections += std::string(section.Name) + ";";
        EXPECT_EQ(sections, row.sections);
        EXPECT_TRUE(reader.Stopped());
        TSectionView section;
        EXPECT_FALSE(reader.Next(section));
    }
    fs::remove(file);
}

// A line that begins with "[" but opens no section is named by its line in the whole text,
// wherever the slices end and whatever breaks the lines.
TEST(NotAHeader, IsNumberedInTheWholeText)
{
    const fs::path file =
        fs::temp_directory_path() / ("zarnic_notheaders_" + std::to_string(::getpid()) + ".znhk");
    std::ofstream(file, std::ios::binary)
        << "[ early\r\n[CTRL-F7]\r\nname=Idle one\r\n\r\n[CTRL-F9] ; my launcher\r\n"
           "name=Launcher\n  [x]y=1\r[CTRL-F7|AL1]\r\n[]\r\nname=List\r\n#[commented]\r\n"
           "[last";
    for (const size_t slice : {size_t{8}, size_t{13}, size_t{64}, TFileSectionReader::kSliceSize}) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        TFileSectionReader reader(file.string(), slice);
        for (TSectionView section; reader.Next(section);) {
        }
        std::string told;
        for (const TFileSectionReader::TNotAHeader &line : reader.NotHeaders())
            told += std::to_string(line.Line) + ":" + line.Text + ";";
        EXPECT_EQ(told, "1:[ early;5:[CTRL-F9] ; my launcher;7:  [x]y=1;9:[];12:[last;");
    }
    fs::remove(file);
}

// A line added by hand anywhere in a section changes its hash, so an edit there is seen; a
// key line is told apart from lines that are no keys.
TEST(SectionHash, HoldsEveryLineOfTheSectionAsWhatItIs)
{
    const auto hashOf = [](const std::string &text) {
        TDocINI doc;
        doc.ParseText(text);
        return sectionHash(doc.Sections().at(0));
    };
    const std::pair<std::string, std::string> kDiffer[] = {
        {"[A]\r\nk=v\r\n", "[A]\r\n# top\r\nk=v\r\n"},
        {"[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n# after\r\n"},
        {"[A]\r\nab=cd\r\n", "[A]\r\nab\r\ncd\r\n"},
    };
    for (const auto &[one, other] : kDiffer)
        EXPECT_NE(hashOf(one), hashOf(other)) << other;
}

// However the bytes are handed in, their hash is the one of the whole.
TEST(BytesHash, IsTheSameForEverySplit)
{
    const std::string text = "[CTRL-A]\r\nname=Alpha\r\nactive=1\r\n";
    TBytesHash whole;
    whole.add(text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        TBytesHash split;
        split.add(std::string_view(text).substr(0, cut));
        split.add(std::string_view(text).substr(cut));
        EXPECT_EQ(split.value(), whole.value()) << cut;
    }
    TBytesHash shorter;
    shorter.add(std::string_view(text).substr(1));
    EXPECT_NE(shorter.value(), whole.value());
}

// ---- action-list files ----

bool isListKey(const std::string &name)
{
    return name == "name" || name == "active" || name == "parent" ||
           (name.rfind("actions|", 0) == 0 && name.size() > 8 &&
            name.find_first_not_of("0123456789", 8) == std::string::npos);
}

// The sections and list keys of a text, as the whole document gives them.
std::vector<TListFileSection> wholeTextLists(std::string text)
{
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    TDocINI doc;
    doc.ParseText(text);
    std::vector<TListFileSection> sections;
    for (const TDocINISection &section : doc.Sections()) {
        sections.push_back({section.Name, {}});
        for (const TDocINIKey &key : section.Keys)
            sections.back().Keys.emplace_back(key.Name, key.Value);
    }
    return sections;
}

class ListFile : public ::testing::Test
{
protected:
    ListFile()
    {
        file = fs::temp_directory_path() / ("zarnic_list_" + std::to_string(::getpid()) + ".znal");
    }
    ~ListFile() override { fs::remove(file); }

    void write(const std::string &bytes) { std::ofstream(file, std::ios::binary) << bytes; }

    // What a list reads of each section: a name cut to the long-line length, and its list keys.
    static std::vector<std::string> listed(const std::vector<TListFileSection> &sections)
    {
        std::vector<std::string> out;
        for (const TListFileSection &section : sections) {
            std::string line = "[" + section.Name.substr(0, kListLongLine) + "]";
            for (const auto &[name, value] : section.Keys)
                if (isListKey(name))
                    line += " " + name + "=" + value;
            out.push_back(line);
        }
        return out;
    }

    fs::path file;
};

class ListFileTexts : public ListFile, public ::testing::WithParamInterface<SectionsRow>
{
};

// Read a slice at a time, a list file gives the sections and keys of its whole text.
TEST_P(ListFileTexts, GiveTheSectionsOfTheWholeText)
{
    write(GetParam().bytes);
    const std::vector<TListFileSection> whole = wholeTextLists(GetParam().bytes);
    for (const size_t slice : everySliceSize()) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        std::vector<TListFileSection> sections;
        ASSERT_TRUE(ReadListFileSections(file.string(), sections, nullptr, slice));
        ASSERT_EQ(sections.size(), whole.size());
        for (size_t s = 0; s < whole.size(); ++s) {
            EXPECT_EQ(sections[s].Name, whole[s].Name);
            EXPECT_EQ(sections[s].Keys, whole[s].Keys) << whole[s].Name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ListFileTexts, ::testing::ValuesIn(kSectionsRows),
                         [](const auto &info) { return std::string(info.param.tag); });

const std::string kLong(kListLongLine + 70000, 'x');
const std::string kNuls(kListLongLine * 3, '\0');

// Lines too long to be held keep what a list reads of them: a header stays a header, a list key
// keeps its whole value, and junk of any length stays out.
const SectionsRow kLongLineRows[] = {
    {"junkBetweenSections", "[A]\r\nname=a\r\n" + kNuls + "\r\nactions|0=WAIT|A|1\r\n[B]\r\n"},
    {"junkAtTheEnd", "[A]\r\nname=a\r\n" + kNuls},
    {"junkWithoutBreaks", "[A]\r\nname=a\r\n" + kNuls + kLong + kNuls},
    {"blanksBeforeAHeader", "[A]\r\nname=a\r\n" + kNuls + "[B]\r\nname=b\r\n"},
    {"blanksBeforeAKey", "[A]\r\n" + kNuls + "name=b\r\n"},
    {"listKeyWithAHugeValue", "[A]\r\nactions|7=CLIPBOARD_TEXT|A|" + kLong + "\r\n"},
    {"otherKeyWithAHugeValue", "[A]\r\nnote=" + kLong + "\r\nname=a\r\n"},
    {"hugeHeader", "[A]\r\nname=a\r\n  [B" + kLong + "]  \r\nname=b\r\n"},
    {"hugeLineLikeAHeader", "[A]\r\nname=a\r\n[" + kLong + "]x \r\nname=b\r\n"},
    {"hugeHeaderAfterAHugeLineLikeOne",
     "[A]\r\nname=a\r\n[" + kLong + "]x\r\n[B" + kLong + "]\r\nname=b\r\n"},
    {"hugeHeaderAtTheEnd", "[A]\r\nname=a\r\n[B" + kLong + "]"},
    {"hugeCommentWithAnEqualSign", "[A]\r\n#" + kLong + "=1\r\nname=a\r\n"},
    {"hugeKeyName", "[A]\r\n" + kLong + "name=b\r\nname=a\r\n"},
};

class ListFileLongLines : public ListFile, public ::testing::WithParamInterface<SectionsRow>
{
};

TEST_P(ListFileLongLines, KeepWhatAListReads)
{
    write(GetParam().bytes);
    std::vector<TListFileSection> sections;
    ASSERT_TRUE(ReadListFileSections(file.string(), sections, nullptr, 4096));
    EXPECT_EQ(listed(sections), listed(wholeTextLists(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(Texts, ListFileLongLines, ::testing::ValuesIn(kLongLineRows),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST_F(ListFile, StopsWhenTold)
{
    write("[A]\r\nname=a\r\n" + kNuls);
    std::atomic<bool> stop{true};
    std::vector<TListFileSection> sections;
    EXPECT_FALSE(ReadListFileSections(file.string(), sections, &stop, 4096));
    EXPECT_THROW(ReadListFileSections((file.string() + ".missing"), sections), EFileError);
}

} // namespace
