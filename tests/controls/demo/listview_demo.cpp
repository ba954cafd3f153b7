// Shows the list view with a column of every format, check boxes and a disabled row, beside
// an ID tree, under a column label. "--grab FILE" saves a picture of the window and quits.
#include "base/RegionalSettings.h"
#include "controls/ApplicationIconImage.h"
#include "controls/ColumnLabel.h"
#include "controls/RawPanel.h"
#include "controls/StyleSplitter.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"

#include "DemoGrab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

using namespace zarnic;

namespace {

// Paints a 48 by 48 icon in code: a rounded square on a transparent pixmap with a bold centred
// "Z"; painting is ended before the pixmap becomes an icon.
QIcon demoIcon()
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2a, 0x6f, 0xb5));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(2, 2, 44, 44), 8, 8);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, "Z");
    painter.end();
    return QIcon(image);
}

// One integer column: caption, width in pixels, display format and four sample values, which the
// eight rows reuse by row % 4.
struct IntColumn
{
    const char *caption;
    int32_t width;
    TVirtualListViewFormatType format;
    int64_t values[4];
};

// Each format gets edge cases such as 86399 seconds for H:M:S, negatives for Default and Percent,
// and 12345 with more digits than the three-digit pad; the File date values put fields together
// with shifts of 25, 21, 16, 11 and 5.
const IntColumn kIntColumns[] = {
    {"Default", 70, vlvFormatDefault, {42, -7, 1000000, 0}},
    {"Option", 66, vlvFormatShowOption, {0, 1, 2, 5}},
    {"H:M:S", 66, vlvFormatSecToHMS, {3725, 59, 86399, 0}},
    {"M:S", 58, vlvFormatSecToMSorHMS, {125, 3725, 5, 0}},
    {"Ms time", 58, vlvFormatMsToTime, {3725000, 61000, 500, 0}},
    {"Best unit", 72, vlvFormatBytesToBestUnit, {2048, 5000000, 123, 0}},
    {"File size", 72, vlvFormatFileSize, {1536, 7340032, 999, 0}},
    {"File date",
     128,
     vlvFormatFileDate,
     {(44LL << 25) | (3 << 21) | (9 << 16) | (13 << 11) | (5 << 5) | 4,
      (43LL << 25) | (12 << 21) | (24 << 16), (30LL << 25) | (1 << 21) | (1 << 16), 0}},
    {"Percent", 64, vlvFormat100To1Percent, {1234, 50, -5, 10000}},
    {"00", 34, vlvFormatLeadingZeros2, {7, 42, 123, 0}},
    {"000", 48, vlvFormatLeadingZeros3, {7, 42, 12345, 0}},
    {"0000", 48, vlvFormatLeadingZeros4, {7, 42, 123, 0}},
};

void fillList(TVirtualListView &AList)
{
    // The second argument is the data index: string columns index the strings passed to AddItem (0
    // Name, 1 Access, 2 the empty slot of Dynamic), and integer columns count from 0 into the int
    // array in kIntColumns order.
    AList.AddColumn(vlvColCustomStr, 0, "Name", 108);
    // Access takes "key=caption" pairs for the stored letters; the rows store "r", "w" or "x", and
    // only "r" and "w" have a pair.
    AList.AddColumn(vlvColCustomStr, 1, "Access", 58, 0, taLeftJustify, vlvEditNone,
                    vlvFormatShowOption, {"r=Read", "w=Write"});
    AList.AddColumn(vlvColCustomStrDynamic, 2, "Dynamic", 54);
    int32_t dataIndex = 0;
    for (const IntColumn &column : kIntColumns)
        AList.AddColumn(vlvColCustomInt, dataIndex++, column.caption, column.width, 0,
                        taRightJustify, vlvEditNone, column.format,
                        {"Option A", "Option B", "Option C"});
    // The Dynamic column is filled from this callback, not from the stored empty string; the row
    // at index 0 shows "row 1".
    AList.OnFetchDynamicStrColumnContent = [](QObject *, int32_t AItemIndex, int32_t, int32_t &,
                                              std::string &AContent) {
        AContent = "row " + std::to_string(AItemIndex + 1);
    };
    const char *names[] = {"Open editor", "Disabled action", "Bold action", "Coloured cells",
                           "Copy text",   "Paste text",      "Run program", "Wait"};
    const char *access[] = {"r", "w", "x", "r"};
    // Rows 4 to 7 repeat the numbers of rows 0 to 3, and every third row (0, 3, 6) starts checked.
    AList.BeginUpdate();
    for (int32_t row = 0; row < 8; ++row) {
        TIntArray ints;
        for (const IntColumn &column : kIntColumns)
            ints.push_back(static_cast<int32_t>(column.values[row % 4]));
        AList.AddItem(row + 1, false, {names[row], access[row % 4], ""}, ints);
        AList.Items.back().Checked = row % 3 == 0;
    }
    AList.EndUpdate();
    // Per-row looks are set on Items after EndUpdate: row 1 disabled and grey, row 2 bold, row 3
    // with one font colour per cell.
    AList.Items[1].Enabled = false;
    AList.Items[1].FontColor = clGray;
    AList.Items[2].FontStyle = fsBold;
    AList.Items[3].CellFontColors = {clBlack, 0x0000C0, 0x008000, 0xC00000};
    AList.SetCheckboxes(true);
    AList.SetMultiSelect(true);
}

void fillTree(TVirtualIDTreeView &ATree)
{
    // The second argument is the item's ID, the third its parent's ID, and -1 puts the item at the
    // top level.
    ATree.AddItem("Action lists", 1, -1);
    ATree.AddItem("Editing", 2, 1);
    ATree.AddItem("Clipboard", 3, 2);
    ATree.AddItem("Old list (disabled)", 4, 2, "", false);
    ATree.AddItem("Programs", 5, 1);
    ATree.AddItem("Collapsed group", 6, -1);
    ATree.AddItem("Hidden child", 7, 6);
    ATree.AddItem("Single list", 8, -1);
    ATree.expandAll();
    // The top-level rows are Action lists, Collapsed group and Single list, so row 1 is Collapsed
    // group; folding it after expandAll keeps Hidden child out of view.
    ATree.collapse(ATree.model()->index(1, 0));
    // Clipboard is picked by its ID, 3, and sits under Editing in the expanded branch.
    ATree.SetSelectedItemIntID(3);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    QApplication::setWindowIcon(demoIcon());

    TRawPanel window;
    window.setWindowTitle("Zarnic controls");
    auto *layout = new QVBoxLayout(&window);
    auto *top = new QHBoxLayout;
    auto *icon = new TApplicationIconImage(&window);
    auto *label = new TColumnLabel(&window);
    label->SetFormattingEnabled(true);
    label->SetCaption("#CLS#\\b Virtual list view and ID tree\r\nHotKey\tCtrl+Alt+E\r\n"
                      "State\t\\b\\c008000 registered\r\nActions\t8");
    top->addWidget(icon);
    top->addWidget(label, 1);
    layout->addLayout(top);

    auto *splitter = new TStyleSplitter(Qt::Horizontal, &window);
    splitter->SetStyle(ssStyleDots);
    splitter->setHandleWidth(8);
    auto *list = new TVirtualListView;
    auto *tree = new TVirtualIDTreeView;
    splitter->addWidget(list);
    splitter->addWidget(tree);
    // The fifteen columns add up to 1004 pixels, so 1030 leaves the list room to show every column
    // beside the 200-pixel tree.
    splitter->setSizes({1030, 200});
    layout->addWidget(splitter, 1);
    fillList(*list);
    fillTree(*tree);
    list->setCurrentIndex(list->model()->index(4, 0));
    list->setFocus();
    window.resize(1270, 400);
    window.show();

    GrabWindowWhenAsked(window);
    return QApplication::exec();
}
