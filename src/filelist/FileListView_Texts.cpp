#include "filelist/FileListView.h"

#include "base/FileCategories.h"

namespace zarnic {

namespace {

struct TTextRow
{
    int32_t Field;
    // Number of the global text a language puts there; -1 when no language sets it.
    int32_t LanguageText;
    const char *Default;
};

constexpr TTextRow kTexts[] = {
    {0, 197, "OK"},
    {1, 205, "Cancel"},
    {2, 235, ""},
    {3, 198, "Yes"},
    {4, 199, "No"},
    {5, 130, "Reset"},
    {6, 131, "Reset to Default"},
    {7, 52, ""},
    {8, 53, ""},
    {9, 10, ""},
    {10, 11, ""},
    {11, 269, ""},
    {12, 270, ""},
    {13, 251, "File Type"},
    {14, 252, ""},
    {15, 312, ""},
    {16, 593, ""},
    {17, 139, ""},
    {18, 140, ""},
    {19, 419, "Character"},
    {20, 420, "Characters"},
    {21, 424, "Word"},
    {22, 425, "Words"},
    {23, 291, "Search Subfolders"},
    {24, 542, "Search Folder"},
    {25, 547, "Add Files from Folder"},
    {26, 540, "Add Files"},
    {27, 8, "Error"},
    {28, 186, "Directory not found."},
    {29, 552, "Current File"},
    {30, 553, "Current Folder"},
    {31, 554, "Searched Files"},
    {32, 555, "Searched Folders"},
    {33, 285, "Target File"},
    {34, 556, "Found"},
    {35, 557, "Last Found"},
    {36, 392, ""},
    {37, 390, ""},
    {38, 399, ""},
    {39, 5, "Note"},
    {40, 373, ""},
    {41, 374, ""},
    {42, 233, "Open"},
    {43, 292, "Open containing Folder"},
    {44, 279, "Import File List"},
    {45, 280, "Export File List"},
    {46, 55, "Remove all"},
    {47, 65, "Remove selected"},
    {48, 66, "Remove not selected"},
    {49, 60, "Remove nonexistent Files"},
    {50, 61, "Remove Binary Files"},
    {51, 57, "Remove Files with Status"},
    {52, 58, "Remove Files with not Status"},
    {53, 576, "Copy Files to Clipboard"},
    {54, 577, "Copy File Paths to Clipboard"},
    {55, 580, ""},
    {56, 96, ""},
    {57, 249, ""},
    {58, 316, ""},
    {59, 313, ""},
    {60, 27, ""},
    {61, 310, "File Properties"},
    {62, 349, "List Properties"},
    {63, 115, ""},
    {64, -1, ""},
    {65, -1, ""},
    {66, 370, ""},
    {67, 371, ""},
    {68, 372, ""},
    {69, 540, "Add Files"},
    {70, -1, ""},
    {71, 112, ""},
    {72, 118, ""},
    {73, 119, ""},
    {74, -1, "Allowed Formats"},
    {75, 596, ""},
    {76, 597, ""},
    {77, 102, "Update File List after Filter Change"},
    {78, 202, "Always"},
    {79, 204, "Ask"},
    {80, 203, "Never"},
    {81, 12, "Settings"},
    {82, 35, "Update"},
    {83, 74, "Application"},
    {84, -1, "It was not possible to add all Files to the List."},
    {85, -1, "File is "},
    {86, -1, "Files are "},
    {87, -1, "already in the List."},
    {88, -1, "File has "},
    {89, -1, "Files have "},
    {90, -1, "a Format that is not allowed."},
    {91, 636, "Colors"},
    {92, 606, ""},
    {93, 607, "Columns"},
    {94, 256, ""},
    {95, 272, ""},
    {96, 693, ""},
    {97, 694, ""},
    {98, 695, ""},
    {99, 696, ""},
    {100, 697, ""},
    {101, 435, ""},
    {102, 114, ""},
    {103, 699, ""},
    {104, 698, ""},
    {105, 380, ""},
    {106, 408, ""},
    {107, 409, ""},
    {108, 609, ""},
    {109, 615, ""},
    {110, 375, ""},
    {111, -1, "Data Medium"},
    {112, 594, ""},
    {113, 595, ""},
    {114, 770, ""},
    {115, 753, ""},
    {116, 616, ""},
    {117, 358, ""},
    {118, 605, ""},
};
static_assert(std::size(kTexts) == kFileListViewTextCount);

} // namespace

int32_t FileListViewLanguageTextNumber(int32_t AField)
{
    if (AField < 0 || AField >= kFileListViewTextCount)
        return -1;
    return kTexts[AField].LanguageText;
}

TFileListViewStrRes DefaultFileListViewTexts()
{
    TFileListViewStrRes texts;
    for (const TTextRow &row : kTexts)
        texts.Text[row.Field] = row.Default;
    for (int32_t c = 0; c < kFileListViewCategoryCount; ++c) {
        texts.CategoryNames[c] = CategoryDisplayName(c, false);
        texts.CategoryNamesPlural[c] = CategoryDisplayName(c, true);
    }
    return texts;
}

TStrArray DefaultFileListViewStatusTexts()
{
    return {"New",
            "Changed",
            "Not Changed",
            "Canceled",
            "",
            "Error",
            "Error - File not found",
            "Error - Invalid Filename",
            "Error - File already exists",
            "Error - Loading Failed",
            "Error - Processing Failed",
            "Error - Saving Failed"};
}

} // namespace zarnic
