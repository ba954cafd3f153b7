// Checks every translation that is present: the entries it covers, its placeholders, and what a
// switch to it shows. A language without a data file yet is skipped.
#include "lang/SprResGlobal.h"
#include "lang/SprTextTables.h"

#include "../common/EmptyWorkingFolder.h"
#include "../common/LangDataReader.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// Which entries each language translates: either all English entries but the listed ones, or
// exactly the listed ones.
struct CoverageRow
{
    // Code of the data file, for example DE for texts/DE.txt.
    const char *Code;
    // Number passed to SetLanguage for this language.
    int32_t Language;
    // Expected size of the covered set; it checks the Entries list itself before the list is
    // compared with the data.
    size_t Count;
    // true means the covered entries are all compiled English entries except Entries; false means
    // exactly Entries.
    bool AllExcept;
    // Comma-separated numbers and inclusive ranges such as "18-26", read by parseEntries.
    const char *Entries;
};

// Entries 12, 263, 786 and 974; nullptr where the language keeps the English text.
struct TellingRow
{
    const char *Code;
    int32_t Language;
    // Expected texts, in the order of kTellingEntries.
    const char *Texts[4];
};

// gtest uses this to show a parameter in its output; the code alone is enough to identify a row.
void PrintTo(const CoverageRow &row, std::ostream *os)
{
    *os << row.Code;
}

void PrintTo(const TellingRow &row, std::ostream *os)
{
    *os << row.Code;
}

// Each Count follows from the list. With 878 English entries, DE, which omits only 318, gives 877,
// and ES, which omits 4 entries, gives 874. KO and HU instead list exactly the entries they
// translate.
const CoverageRow kCoverage[] = {
    {"DE", 1, 877, true, "318"},
    {"DA", 2, 514, true,
     "4, 14, 18-26, 35, 46, 50, 52-53, 55, 57-58, 60-66, 70, 72-74, 76-84, 89-90, 94-95, 98, "
     "101-102, 104-111, 117-119, 122-125, 128, 133, 138-162, 165, 168, 170, 196, 202-204, 206, "
     "208, 211-212, 214-216, 221, 223-225, 228-229, 234, 247-248, 251-252, 256, 258-262, 264, "
     "270-273, 275-280, 289-290, 293-304, 306-310, 312, 315, 318-328, 331-346, 349-351, 359, 361, "
     "363, 366-367, 373-374, 377-378, 385, 389, 396, 411, 415-416, 421-423, 426, 446-453, 456-462, "
     "464-466, 476-493, 510-511, 525, 530-534, 549, 551, 561-568, 577-580, 596-597, 601-602, 623, "
     "625, 646, 658, 663, 666-667, 671, 674-680, 683, 694-699, 701, 705-709, 715-716, 719-724, "
     "726-751, 760, 763-767, 771-774, 794-796, 807-808, 816, 826, 836, 855, 858, 864, 866-868, "
     "871-875, 964-974"},
    {"PTBR", 3, 649, true,
     "4, 18-25, 46, 52-53, 60-63, 70, 72-73, 78-84, 89-90, 95, 98, 101, 104-109, 117-119, 124-125, "
     "128, 133, 141, 143, 145-156, 158, 162, 165, 170, 196, 206, 212, 216, 223-225, 229, 234, "
     "251-252, 258-262, 270-273, 275-280, 303-304, 306-307, 312, 318, 321, 326-328, 332-346, 349, "
     "351, 359, 361, 363, 366, 377-378, 389, 411, 422-423, 426, 446-453, 456-462, 464-466, "
     "481-485, 491, 510, 531, 534, 561, 563-564, 577, 579-580, 597, 623, 625, 646, 683, 694-699, "
     "708, 715-716, 722-724, 726, 728-751, 760, 794, 807-808, 816, 836, 855, 858, 864, 866-868, "
     "871-875, 964-974"},
    {"ES", 4, 874, true, "128, 318, 328, 366"},
    {"ZHSIMP", 5, 848, true,
     "73, 78, 84, 98, 105, 107, 119, 212, 224-225, 234, 262, 272, 318, 351, 411, 426, 597, "
     "694-699, 723-724, 836, 855, 972-973"},
    {"FR", 6, 874, true, "128, 318, 328, 366"},
    {"RU", 7, 771, true,
     "4, 18-25, 46, 62-63, 70, 78-84, 98, 107-109, 117-119, 128, 141, 143, 146-156, 158, 206, 216, "
     "223-225, 234, 262, 272, 341-346, 351, 389, 426, 451-453, 456-462, 481, 483-485, 491, 531, "
     "579, 597, 623, 646, 683, 694-699, 715-716, 723-724, 728, 732, 735, 737-742, 816, 836, 855, "
     "966-967, 969-971"},
    {"NL", 8, 649, true,
     "4, 18-25, 46, 52-53, 60-63, 70, 72-73, 78-84, 89-90, 95, 98, 101, 104-109, 117-119, 124-125, "
     "128, 133, 141, 143, 145-156, 158, 162, 165, 170, 196, 206, 212, 216, 223-225, 229, 234, "
     "251-252, 258-262, 270-273, 275-280, 303-304, 306-307, 312, 318, 321, 326-328, 332-346, 349, "
     "351, 359, 361, 363, 366, 377-378, 389, 411, 422-423, 426, 446-453, 456-462, 464-466, "
     "481-485, 491, 510, 531, 534, 561, 563-564, 577, 579-580, 597, 623, 625, 646, 683, 694-699, "
     "708, 715-716, 722-724, 726, 728-751, 760, 794, 807-808, 816, 836, 855, 858, 864, 866-868, "
     "871-875, 964-974"},
    {"IT", 9, 751, true,
     "4, 18-25, 62-63, 70, 78-84, 89-90, 94-95, 104-109, 117, 128, 133, 141, 143, 145-156, 158, "
     "162, 165, 196, 216, 229, 234, 258-259, 262, 271, 341-346, 351, 377-378, 389, 446-450, "
     "456-462, 481-485, 491, 534, 579, 602, 623, 646, 683, 715-716, 726, 728-751, 816, 836, "
     "964-967, 969-971"},
    {"JA", 10, 759, true,
     "4, 18-25, 46, 62-63, 70, 78-84, 89-90, 98, 104, 106-109, 117-119, 128, 141, 143, 146-156, "
     "158, 162, 206, 216, 223-225, 234, 262, 272, 341-346, 351, 377-378, 389, 426, 446-453, "
     "456-462, 481, 483-485, 491, 531, 579, 597, 623, 646, 683, 694-699, 715-716, 728, 732, "
     "735-742, 816, 836, 964-967, 969-971"},
    {"SR", 11, 598, true,
     "4, 18-24, 46, 61-63, 70, 79-84, 98, 101, 107-109, 117-119, 128, 141, 143, 146-156, 158, 176, "
     "178-179, 181, 183-185, 189, 192, 194-196, 206, 212-216, 221, 223-231, 234, 237, 243, 247, "
     "252, 258-259, 262, 266-267, 272, 277-278, 281-284, 287-290, 310-312, 315, 321, 329, 341-346, "
     "349, 351, 355, 357, 364, 369, 377-378, 381, 383-384, 389, 391, 394, 397, 399-405, 413, 415, "
     "417, 426, 446-454, 456-463, 468-477, 480-481, 483-485, 491-495, 497, 499, 501, 503-505, 507, "
     "509, 511, 521-524, 530-536, 538-539, 541, 543, 549, 571, 574-577, 579-580, 597, 599, 602, "
     "605, 623-624, 630, 638, 640, 644, 646, 648, 650, 652, 655, 660-663, 670, 674, 681, 683-684, "
     "689-690, 694-699, 704, 715-716, 723-724, 727-730, 732-742, 744, 746, 768, 773, 776, 779, "
     "795-796, 810, 813, 816, 835-837, 848, 855-857, 859, 865-867, 884, 964-967, 969-971"},
    {"PL", 12, 815, true,
     "18-24, 62-63, 70, 79-84, 95, 105, 107-109, 117, 128, 141, 143, 158, 165, 216, 234, 271, 346, "
     "481-485, 491, 579, 623, 646, 683, 715-716, 728, 732, 735, 737-743, 747-751, 816, 836, "
     "969-971"},
    {"AR", 13, 729, true,
     "4, 18-24, 52-53, 61-63, 72-73, 79-84, 95, 98, 101, 108-109, 117-119, 124-125, 128, 141, "
     "146-156, 158, 165, 170, 196, 212, 223-225, 229, 234, 251-252, 258-259, 271-272, 277-278, "
     "303-304, 312, 321, 332-346, 349, 411, 422-423, 426, 451-453, 456-462, 482-485, 491, 531, "
     "534, 563-564, 577, 579-580, 597, 623, 625, 646, 683, 694-699, 708, 723-724, 728, 732, "
     "735-743, 747-751, 794, 816, 836, 855, 858, 860, 866-867, 874-875, 971"},
    {"KO", 14, 237, false,
     "1-3, 5, 8-13, 15, 26-27, 30-31, 41-42, 47-48, 54, 56, 69, 85-88, 96, 99, 103-104, 106-107, "
     "112, 115, 120-121, 162-164, 169, 171-172, 174-183, 186-188, 190-191, 197-199, 205, 209-210, "
     "213, 218, 232-233, 235-237, 239-240, 243-244, 249-250, 254-255, 263, 283-284, 291, 305, 313, "
     "316-317, 329-330, 370, 377-380, 383, 494-497, 524, 526-529, 537-542, 546-547, 570, 591-595, "
     "600, 603, 608-609, 614-616, 619-620, 639, 641-644, 651-652, 664-665, 688, 726-727, 729-731, "
     "733-734, 736, 744-746, 775, 777-778, 780-794, 797-809, 811-812, 814-815, 817, 819-835, "
     "838-847, 849-854, 859, 861-864, 868-883"},
    {"BG", 15, 617, true,
     "4, 6-7, 9, 14, 18-25, 29, 32-33, 36-37, 40, 45, 51, 62-63, 68, 70, 76-84, 89-91, 94, 97-98, "
     "104-111, 114, 116-119, 121, 126, 128, 133-135, 141, 143, 158, 162, 166-167, 172-173, 176, "
     "178-179, 181, 183-185, 189, 192, 194-195, 206, 213-216, 223-227, 230-231, 234, 237, 243, "
     "262, 266-267, 272, 281-284, 287-288, 311, 329, 342-347, 351, 355, 364, 369, 377-378, 381, "
     "383-384, 389, 391, 397, 400-405, 413, 415, 417, 426, 446-453, 463, 468-477, 481, 483-485, "
     "491, 494-495, 497, 499, 501, 503-505, 507, 509, 521-524, 531, 535-536, 538-539, 541, 543, "
     "571, 574-575, 579, 597, 599, 602, 605, 623-624, 630, 638, 640, 646, 648, 650, 652, 655, "
     "660-662, 670, 681, 683-684, 689-690, 694-699, 715-716, 726-751, 768, 779, 795-796, 810, 813, "
     "816, 835-836, 848, 856-857, 859, 865, 884, 964-967, 969-971"},
    {"HU", 16, 393, false,
     "1-3, 5, 8, 10-13, 15-17, 27-28, 30-31, 35, 39, 47-48, 52-61, 65-66, 72, 74, 96, 98-99, "
     "101-102, 112, 115, 118-120, 130-132, 136, 139-140, 142, 144, 157, 159-161, 163-164, 168-169, "
     "171, 174-175, 177, 180, 182, 186-188, 190-191, 193, 197-199, 202-206, 209-210, 217, 219, "
     "222, 232-233, 235-236, 239-242, 246, 248-257, 263, 265, 268-270, 279-280, 285, 289-292, 305, "
     "307-310, 312-314, 316-327, 330-331, 348-349, 352-354, 356-363, 365-367, 370-376, 379-380, "
     "385-386, 388, 390, 392, 394-396, 398-399, 406, 408-409, 419-425, 508, 510-511, 526-529, 531, "
     "537, 540, 542, 545-548, 552-557, 561, 569, 576-577, 580, 590-597, 600-601, 603, 605-616, "
     "618-622, 626-628, 631-636, 639, 641-643, 649, 651, 653, 656, 658-659, 664-669, 671-680, 682, "
     "685, 688, 691, 693, 700-701, 711-714, 752-767, 769-773, 775, 777-778, 780-794, 797-809, "
     "811-812, 814-815, 817, 819-834, 837-847, 849-854, 861-864, 866-873, 876-883"},
};
// For each language, the texts expected after a switch; nullptr means the language leaves that
// entry to English.
const TellingRow kTelling[] = {
    {"DE",
     1,
     {"Einstellungen", "Ordner",
      "Die Dateiendung <EXT> wurde erfolgreich mit diesem Programm verknüpft.",
      "Zeichen von <X> bis <Y>"}},
    {"DA",
     2,
     {"Indstillinger", "Mappe", "Filendelsen <EXT> er nu tilknyttet dette program.", nullptr}},
    {"PTBR",
     3,
     {"Configurações", "Pasta",
      "A extensão do arquivo <EXT> foi associada à este programa com êxito.", nullptr}},
    {"ES",
     4,
     {"Configuración", "Carpeta",
      "La extensión de archivo <EXT> se asoció correctamente a este programa.",
      "Caracteres de <X> a <Y>"}},
    {"ZHSIMP",
     5,
     {"设置", "文件夹", "<EXT> 文件扩展已使用此程序成功关联。", "从 <X> 到 <Y> 的字符"}},
    {"FR",
     6,
     {"Paramètres", "Dossier",
      "L’extension de fichier <EXT> a été associée à ce programme avec succès.",
      "Caractères de <X> à <Y>"}},
    {"RU",
     7,
     {"Параметры", "Папка", "Расширение файла <EXT> было ассоциировано с этой программой.",
      "Символы от <X> до <Y>"}},
    {"NL",
     8,
     {"Instellingen", "Map", "De bestandsextensie <EXT> is succesvol aan dit programma gekoppeld.",
      nullptr}},
    {"IT",
     9,
     {"Impostazioni", "Cartella", "L’estensione <EXT> è stata associata a questo programma.",
      "Caratteri da <X> a <Y>"}},
    {"JA",
     10,
     {"設定", "フォルダ", "ファイル拡張子<EXT>はこのプログラムに正常に関連付けられています。",
      "文字列の <X> 番目から <Y> 番目まで"}},
    {"SR",
     11,
     {"Подешавања", "Фасцикла", "Екстензија <EXT> датотеке успешно је повезано са овим програмом.",
      "Знакови од <X> до <Y>"}},
    {"PL",
     12,
     {"Ustawienia", "Folder",
      "Rozszerzenie pliku <EXT> zostało pomyślnie skojarzone z tym programem.",
      "Znaki od <X> do <Y>"}},
    {"AR",
     13,
     {"الإعدادات", "المجلد", "بهذا البرنامج بنجاح <EXT> تم إقتران إمتداد الملف",
      "<Y> إلى <X> الأحرف البديلة"}},
    {"KO", 14, {"설정", "폴더", "<EXT> 확장자가 이 프로그램과 연결 되었습니다.", nullptr}},
    {"BG",
     15,
     {"Настройки", "Папка", "Файловото разширение <EXT> е асоциирано успешно с тази програма.",
      "Знаци от <X> до <Y>"}},
    {"HU",
     16,
     {"Beállítások", "Mappa",
      "A(z) <EXT> fájlkiterjesztés sikeresen társítva lett ehhez a programhoz.", nullptr}},
};

// Entry numbers that match the four Texts columns of kTelling.
const int32_t kTellingEntries[4] = {12, 263, 786, 974};

// Used to skip a language whose data file does not exist yet, rather than fail its tests.
bool hasDataFile(const std::string &code)
{
    return fs::exists(fs::path(ZARNIC_LANG_DATA_DIR) / "texts" / (code + ".txt"));
}

// Splits the list at commas; each item is either one number or an inclusive first-last range. The
// blank after each comma is harmless because std::stoi skips leading whitespace. For example, "4,
// 18-20" gives {4, 18, 19, 20}.
std::set<int32_t> parseEntries(const std::string &list)
{
    std::set<int32_t> out;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find(',', pos);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(pos, end - pos);
        const size_t dash = item.find('-');
        const int32_t first = std::stoi(item.substr(0, dash));
        // Without a dash, substr(0, npos) takes the whole item, so the range is a single number.
        const int32_t last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int32_t n = first; n <= last; ++n)
            out.insert(n);
        // Moves past the comma. After the last item, pos is one past the size, which ends the
        // loop.
        pos = end + 1;
    }
    return out;
}

// Collects one language's compiled entries into a map. A number that appears twice fails the
// emplace check and names that entry.
std::map<int32_t, std::string> compiledTexts(const std::string &code)
{
    std::map<int32_t, std::string> texts;
    for (const auto &e : SprTextTables::TextsOfLanguage(code))
        EXPECT_TRUE(texts.emplace(e.Number, std::string(e.Text)).second) << code << " " << e.Number;
    return texts;
}

// Compiled English, built on first use and shared by every test in this file.
const std::map<int32_t, std::string> &english()
{
    static const auto texts = compiledTexts("EN");
    return texts;
}

// For an all-except row, starts from every compiled English entry and drops the listed numbers. DE
// therefore yields every English entry except 318.
std::set<int32_t> coveredEntries(const CoverageRow &row)
{
    const std::set<int32_t> listed = parseEntries(row.Entries);
    if (!row.AllExcept)
        return listed;
    std::set<int32_t> all;
    for (const auto &entry : english())
        if (!listed.count(entry.first))
            all.insert(entry.first);
    return all;
}

// The language's source file as read by the test helper, used to compare with the compiled table.
std::map<int32_t, std::string> readDataFile(const std::string &code)
{
    return testdata::ReadLangDataFile(fs::path(ZARNIC_LANG_DATA_DIR) / "texts" / (code + ".txt"));
}

// Also matches <p2>. The multiset keeps how often each placeholder appears but not their order, so
// a translation may reorder placeholders, but "<X><X>" must still contain two <X>.
std::multiset<std::string> placeholders(const std::string &text)
{
    static const std::regex tag("<(?:[A-Z][A-Z0-9]*|p2)>");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

class Translation : public ::testing::TestWithParam<CoverageRow>
{
protected:
    // Clears any hook, so that switches in this suite produce only the library part.
    void SetUp() override
    {
        LanguageChangeCallback = nullptr;
        if (!hasDataFile(GetParam().Code))
            GTEST_SKIP() << "no texts for " << GetParam().Code << " yet";
    }
};

TEST_P(Translation, HoldsExactlyTheEntriesOfItsCoverageList)
{
    const CoverageRow &row = GetParam();
    const std::set<int32_t> expected = coveredEntries(row);
    // Checks the list against its Count first, so a mistake in the list shows up separately from a
    // mistake in the data.
    ASSERT_EQ(expected.size(), row.Count);
    std::set<int32_t> found;
    for (const auto &entry : compiledTexts(row.Code))
        found.insert(entry.first);
    // Missing and extra numbers are collected separately, so a failure names each differing entry.
    std::vector<int32_t> missing, extra;
    for (int32_t n : expected)
        if (!found.count(n))
            missing.push_back(n);
    for (int32_t n : found)
        if (!expected.count(n))
            extra.push_back(n);
    EXPECT_TRUE(missing.empty()) << "missing " << ::testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "extra " << ::testing::PrintToString(extra);
}

TEST_P(Translation, KeepsThePlaceholdersOfTheEnglishTexts)
{
    for (const auto &[number, text] : compiledTexts(GetParam().Code)) {
        EXPECT_FALSE(text.empty()) << number;
        const auto en = english().find(number);
        // A translated entry without an English counterpart ends the test, since there would be
        // nothing to compare its placeholders with.
        ASSERT_NE(en, english().end()) << number;
        EXPECT_EQ(placeholders(text), placeholders(en->second)) << number << ": " << text;
    }
}

TEST_P(Translation, SwitchFillsTheTableFromCompiledTexts)
{
    const CoverageRow &row = GetParam();
    const std::map<int32_t, std::string> file = readDataFile(row.Code);
    // The compiled table must equal the data file before the switch itself is checked.
    ASSERT_EQ(compiledTexts(row.Code), file);
    {
        testdata::EmptyWorkingFolder away("zarnic-lang-");
        // Switching to English first means the row's switch has to overwrite a full English table.
        SetLanguage(0);
        SetLanguage(row.Language);
    }
    // No hook is set, so the table holds only the library's kLibraryTextCount entries.
    ASSERT_EQ(GlobalTexts.size(), static_cast<size_t>(kLibraryTextCount));
    for (const auto &[number, text] : english()) {
        const auto translated = file.find(number);
        // An entry the file does not translate must read as English.
        const std::string &expected = translated == file.end() ? text : translated->second;
        EXPECT_EQ(GlobalTexts[static_cast<size_t>(number)], expected) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Translation, ::testing::ValuesIn(kCoverage),
                         [](const auto &info) { return std::string(info.param.Code); });

class TellingEntries : public ::testing::TestWithParam<TellingRow>
{
};

TEST_P(TellingEntries, ReadAsGivenOrInEnglish)
{
    const TellingRow &row = GetParam();
    if (!hasDataFile(row.Code))
        GTEST_SKIP() << "no texts for " << row.Code << " yet";
    LanguageChangeCallback = nullptr;
    SetLanguage(row.Language);
    for (size_t i = 0; i < 4; ++i) {
        const int32_t n = kTellingEntries[i];
        // A nullptr column means the English text; for example, DA at 974 must read "Characters
        // from <X> to <Y>".
        const std::string expected = row.Texts[i] ? row.Texts[i] : english().at(n);
        EXPECT_EQ(GlobalTexts[static_cast<size_t>(n)], expected) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TellingEntries, ::testing::ValuesIn(kTelling),
                         [](const auto &info) { return std::string(info.param.Code); });

struct SwitchCase
{
    const char *Tag;
    // Data file codes; if any of them is absent, the case is skipped.
    std::vector<const char *> Codes; // switched to in this order
    // Language numbers for the codes, in the same order, passed to SetLanguage one after another.
    std::vector<int32_t> Languages;
    // Entry checked after the last switch.
    int32_t Entry;
    const char *Expected; // nullptr: the English text
};

void PrintTo(const SwitchCase &c, std::ostream *os)
{
    *os << c.Tag;
}

// In GermanThenKoreanRestoresEnglish, entry 4 has a German text but no Korean one, so the second
// switch must replace the German text with English. Entry 318 is the one entry German leaves in
// English.
const SwitchCase kSwitchCases[] = {
    {"KoreanHasItsOwnCaption", {"KO"}, {14}, 12, "설정"},
    {"KoreanKeepsEnglishWhereItHasNoText", {"KO"}, {14}, 4, nullptr},
    {"GermanShowsItsOwnText", {"DE"}, {1}, 4, "Warnung anzeigen"},
    {"GermanThenKoreanRestoresEnglish", {"DE", "KO"}, {1, 14}, 4, nullptr},
    {"GermanKeepsEnglishTrailingDelimiter", {"DE"}, {1}, 318, nullptr},
    {"FrenchRotate", {"FR"}, {6}, 78, "Tourner"},
};

class LanguageSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(LanguageSwitch, ShowsTheExpectedText)
{
    const SwitchCase &c = GetParam();
    for (const char *code : c.Codes)
        if (!hasDataFile(code))
            GTEST_SKIP() << "no texts for " << code << " yet";
    LanguageChangeCallback = nullptr;
    // No hook is set, so only the library part is built on each switch.
    for (int32_t language : c.Languages)
        SetLanguage(language);
    const std::string expected = c.Expected ? c.Expected : english().at(c.Entry);
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Entry)], expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(FrenchAssociationMessages, ShowTheExtension)
{
    if (!hasDataFile("FR"))
        GTEST_SKIP() << "no texts for FR yet";
    LanguageChangeCallback = nullptr;
    SetLanguage(6);
    // Each of these association messages must keep its <EXT> placeholder in French.
    for (int32_t n : {786, 787, 790, 791})
        EXPECT_NE(GlobalTexts[static_cast<size_t>(n)].find("<EXT>"), std::string::npos) << n;
}

} // namespace
} // namespace zarnic
