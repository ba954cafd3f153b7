/*
 * Builds, labels, filters and dispatches the list's standard context menu. BuildPopupMenu adds one
 * action per tag of kMenuOrder, where 20 is a separator and 6 and 7 are status submenus. Custom
 * items get tags from 100 on and are placed before the built-ins (Position 0) or after them behind
 * one separator (Position 1). UpdatePopupMenuCaptions labels the actions. PopupMenuPopup
 * recomputes visibility before every showing. A triggered action passes its tag to PopupMenuClick,
 * which runs a built-in command or reports the custom item to OnPopUpClick. The menu exists only
 * while ShowStandardPopUpMenu is set; otherwise the base view's menu appears.
 */
#include "filelist/FileListView.h"

#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>

#include <array>

namespace zarnic {

namespace {

// The tag stored on separators; it appears several times in kMenuOrder.
constexpr int32_t kSeparator = 20;
// Tags 6 and 7 are the two status submenus, not commands; PopupMenuClick has no case for them.
constexpr int32_t kStatusA = 6;
constexpr int32_t kStatusB = 7;
// Custom items take tags 100 + their index, so built-in tags must stay below 100.
constexpr int32_t kCustomBase = 100;

// Each command tag 1 to 19 appears once; the 20s are separators.
constexpr std::array<int32_t, 24> kMenuOrder{1,  20, 14, 15, 20, 4,  5,  6,  7,  8,  9,  3,
                                             20, 17, 16, 20, 10, 11, 2,  20, 12, 13, 18, 19};

struct TCommandCaption
{
    int32_t Tag;
    int32_t Text;
    // Used while the list's text is still empty (no language applied).
    const char *Fallback;
    // When set, "..." is appended to the caption.
    bool Dots;
};

constexpr TCommandCaption kCaptions[] = {
    {1, fltOpen, "Open", true},
    {2, fltOpenContainingFolder, "Open containing Folder", false},
    {3, fltRemoveAll, "Remove all Files", false},
    {4, fltRemoveSelected, "Remove selected Files", false},
    {5, fltRemoveNotSelected, "Remove not selected Files", false},
    {6, fltRemoveWithStatus, "Remove Files with this Status", false},
    {7, fltRemoveWithOtherStatus, "Remove Files with other Status than", false},
    {8, fltRemoveBinary, "Remove Binary Files", false},
    {9, fltRemoveNonexistent, "Remove nonexistent Files", false},
    {10, fltCopyFiles, "Copy Files to Clipboard", false},
    {11, fltCopyFilePaths, "Copy File Paths to Clipboard", false},
    {12, fltFileProperties, "File Properties", true},
    {13, fltListProperties, "List Properties", true},
    {14, fltAddFiles, "Add Files", true},
    {15, fltSearchFolder, "Search Folder", true},
    {16, fltExportFileList, "Export File List", true},
    {17, fltImportFileList, "Import File List", true},
    {18, fltFilter, "Filter", true},
    {19, fltColumns, "Columns", true},
};

// A null action reads as -1, which matches no tag. Separators and submenu actions carry tags too.
int32_t tagOf(const QAction *AAction)
{
    return AAction ? AAction->data().toInt() : -1;
}

} // namespace

void TFileListView::SetShowStandardPopUpMenu(bool AValue)
{
    // Returns early only when the flag and the menu's existence already agree, so setting true
    // with no menu still builds one.
    if (AValue == ShowStandardPopUpMenu && (AValue == (m_popupMenu != nullptr)))
        return;
    ShowStandardPopUpMenu = AValue;
    if (AValue) {
        BuildPopupMenu();
    } else {
        delete m_popupMenu;
        m_popupMenu = nullptr;
        // The submenus were children of the deleted menu; the pointers must not outlive it.
        m_statusMenuA = nullptr;
        m_statusMenuB = nullptr;
    }
}

void TFileListView::BuildPopupMenu()
{
    // A rebuild replaces the whole menu, so its submenus go with it and their pointers are reset.
    delete m_popupMenu;
    m_popupMenu = new QMenu(this);
    m_popupMenu->setAccessibleName(QStringLiteral("File list commands"));
    m_statusMenuA = nullptr;
    m_statusMenuB = nullptr;
    auto add = [this](int32_t ATag) {
        if (ATag == kStatusA || ATag == kStatusB) {
            QMenu *sub = m_popupMenu->addMenu(QString());
            sub->menuAction()->setData(ATag);
            (ATag == kStatusA ? m_statusMenuA : m_statusMenuB) = sub;
            return;
        }
        QAction *action = ATag == kSeparator ? m_popupMenu->addSeparator()
                                             : m_popupMenu->addAction(QString());
        action->setData(ATag);
        if (ATag != kSeparator)
            connect(action, &QAction::triggered, this, [this, ATag] { PopupMenuClick(ATag); });
    };
    const int32_t custom = static_cast<int32_t>(PopUpCustomItems.size());
    // Position-0 custom items come before every built-in, with no separator after them. Items with
    // other positions than 0 or 1 are never added.
    for (int32_t i = 0; i < custom; ++i)
        if (PopUpCustomItems[i].Position == 0)
            add(kCustomBase + i);
    for (int32_t tag : kMenuOrder)
        add(tag);
    bool separated = false;
    for (int32_t i = 0; i < custom; ++i) {
        if (PopUpCustomItems[i].Position != 1)
            continue;
        // Only the first Position-1 item gets a separator in front.
        if (!separated)
            add(kSeparator);
        separated = true;
        add(kCustomBase + i);
    }
    // Both submenus hold one action per status text, the status index as data. kMenuOrder contains
    // 6 and 7, so both pointers are set here.
    for (int32_t s = 0; s < static_cast<int32_t>(StatusTexts.size()); ++s) {
        QAction *a = m_statusMenuA->addAction(QString());
        a->setData(s);
        connect(a, &QAction::triggered, this, [this, s] { StatusSubmenuAClick(s); });
        QAction *b = m_statusMenuB->addAction(QString());
        b->setData(s);
        connect(b, &QAction::triggered, this, [this, s] { StatusSubmenuBClick(s); });
    }
    UpdatePopupMenuCaptions();
}

void TFileListView::UpdatePopupMenuCaptions()
{
    if (!m_popupMenu)
        return;
    for (QAction *action : m_popupMenu->actions()) {
        const int32_t tag = tagOf(action);
        if (tag >= kCustomBase) {
            const size_t i = static_cast<size_t>(tag - kCustomBase);
            if (i < PopUpCustomItems.size()) {
                TFileListViewPopUpCustomItemRec &item = PopUpCustomItems[i];
                // A non-empty global text replaces the stored caption, which is then also kept in
                // the item.
                if (item.TextNumber > 0 && !GlobalText(item.TextNumber).empty())
                    item.Caption = GlobalText(item.TextNumber);
                action->setText(toQString(item.Caption));
            }
            continue;
        }
        // Built-in tags are looked up in kCaptions. The submenu tags 6 and 7 also match there, so
        // a submenu takes its caption the same way; separators match nothing.
        for (const TCommandCaption &caption : kCaptions) {
            if (caption.Tag != tag)
                continue;
            std::string text = Texts.Text[caption.Text];
            if (text.empty())
                text = caption.Fallback;
            if (caption.Dots)
                text += "...";
            action->setText(toQString(text));
        }
    }
    for (QMenu *sub : {m_statusMenuA, m_statusMenuB}) {
        // Relabelled only when the action count still equals StatusTexts; a changed count needs
        // BuildPopupMenu.
        if (!sub || sub->actions().size() != static_cast<qsizetype>(StatusTexts.size()))
            continue;
        for (qsizetype j = 0; j < sub->actions().size(); ++j)
            sub->actions()[j]->setText(toQString(StatusTexts[j]));
    }
}

QAction *TFileListView::PopupMenuItem(int32_t ATag) const
{
    if (!m_popupMenu)
        return nullptr;
    // Separators are skipped because they all share tag 20.
    for (QAction *action : m_popupMenu->actions())
        if (!action->isSeparator() && tagOf(action) == ATag)
            return action;
    return nullptr;
}

void TFileListView::PopupMenuPopup()
{
    if (!m_popupMenu)
        return;
    const int32_t selectedCount =
        selectionModel() ? static_cast<int32_t>(selectionModel()->selectedRows().size()) : 0;
    const int32_t rowCount = model()->rowCount();
    const bool selection = selectedCount > 0;
    const bool entries = ItemCount() > 0;
    // Counted against the model's rows: with 3 of 3 rows selected, both "Remove selected" and
    // "Remove not selected" are hidden.
    const bool notAll = selectedCount != rowCount;
    const bool statusShown = IsColumnTypeVisible(flvColStatus);
    std::vector<bool> present(StatusTexts.size(), false);
    // Marks the statuses that occur among the entries, so each status submenu lists only those;
    // statuses outside StatusTexts are ignored.
    if (entries && statusShown)
        for (const TFileListViewItem &item : Items)
            if (item.Status >= 0 && item.Status < static_cast<int32_t>(present.size()))
                present[item.Status] = true;
    m_popupMenu->setLayoutDirection(layoutDirection());

    auto visibleByTable = [&](int32_t ATag) {
        switch (ATag) {
        case 1:
            return ShowPopUpMenuOpenFile && selection;
        case 2:
        case 10:
        case 11:
        case 12:
            return selection;
        case 3:
        case 9:
        case 13:
            return entries;
        case 4:
        case 5:
            return selection && notAll;
        case kStatusA:
        case kStatusB:
            return entries && statusShown;
        case 8:
            return ShowPopUpMenuRemoveBinaryFiles && HasBinaryEntries();
        case 14:
        case 15:
        case 18:
            return ShowPopUpMenuFileAddingOptions;
        case 16:
            return AllowFileListExport && entries;
        case 17:
            return AllowFileListImport;
        case 19:
            return AllowColumnCustomization || AllowColumnSortAlgoSettings ||
                   AllowColumnAutoSortSettings;
        // Any tag not listed is hidden.
        default:
            return false;
        }
    };

    // afterSeparator hides a separator at the start or one following another; pending gathers the
    // separators since the last visible action. For hidden A, separator, visible B, separator,
    // hidden C: the first separator is hidden, B clears pending, and the second separator is
    // hidden after the loop.
    bool afterSeparator = true;
    std::vector<QAction *> pending;
    for (QAction *action : m_popupMenu->actions()) {
        const int32_t tag = tagOf(action);
        if (action->isSeparator()) {
            action->setVisible(!afterSeparator);
            afterSeparator = true;
            pending.push_back(action);
            continue;
        }
        bool visible = false;
        if (tag >= kCustomBase) {
            const size_t i = static_cast<size_t>(tag - kCustomBase);
            if (i < PopUpCustomItems.size()) {
                const TFileListViewPopUpCustomItemRec &item = PopUpCustomItems[i];
                // NeedsSelection wins over NeedsEntries; with neither set the item is always
                // shown.
                visible = item.NeedsSelection ? selection : item.NeedsEntries ? entries : true;
            }
        } else {
            visible = visibleByTable(tag);
        }
        action->setVisible(visible);
        if (visible) {
            afterSeparator = false;
            pending.clear();
        }
        QMenu *sub = tag == kStatusA ? m_statusMenuA : tag == kStatusB ? m_statusMenuB : nullptr;
        // When the status column is hidden or the list is empty, the submenu itself is hidden and
        // its entries are left as they were.
        if (sub && entries && statusShown &&
            sub->actions().size() == static_cast<qsizetype>(StatusTexts.size()))
            for (qsizetype j = 0; j < sub->actions().size(); ++j)
                sub->actions()[j]->setVisible(present[j]);
    }
    if (afterSeparator)
        for (QAction *separator : pending)
            separator->setVisible(false);
}

void TFileListView::PopupMenuClick(int32_t ATag)
{
    switch (ATag) {
    case 1:
        OpenSelected();
        return;
    case 2:
        OpenContainingFolders();
        return;
    case 3:
        RemoveAll();
        return;
    case 4:
        RemoveSelected();
        return;
    case 5:
        RemoveNotSelected();
        return;
    case 8:
        RemoveBinaryFiles();
        return;
    case 9:
        RemoveNonexistent();
        return;
    case 10:
        CopySelectedFilesToClipboard();
        return;
    case 11:
        CopySelectedPathsToClipboard();
        return;
    case 12:
        ShowSelectedFileProperties();
        return;
    case 13:
        ShowListInformation();
        return;
    case 14:
        ShowAddFilesDialog();
        return;
    case 15:
        ShowAddFolderDialogAndAdd();
        return;
    case 16:
        ShowExportDialog();
        return;
    case 17:
        ShowImportDialog();
        return;
    case 18:
        ShowFilterOptionsDialog();
        return;
    case 19:
        ShowColumnsDialog();
        return;
    default:
        break;
    }
    // Computed before the range test; a tag below 100 wraps to a huge value but returns before it
    // is used.
    const size_t i = static_cast<size_t>(ATag - kCustomBase);
    if (ATag < kCustomBase || i >= PopUpCustomItems.size() || !OnPopUpClick)
        return;
    std::string fileName;
    int32_t id = 0;
    int32_t index = -1;
    int32_t row = -1;
    // With no selection the handler still runs, getting row and index -1, ID 0 and an empty name.
    GetSelectedEntry(fileName, id, index, row);
    OnPopUpClick(PopupMenuItem(ATag), PopUpCustomItems[i].ID, row, index, id, fileName);
}

bool TFileListView::GetSelectedEntry(std::string &AFileName, int32_t &AItemID,
                                     int32_t &AItemIndex, int32_t &ARow) const
{
    // The outputs are reset first, so a false return leaves these defaults.
    AFileName.clear();
    AItemID = 0;
    AItemIndex = -1;
    ARow = -1;
    const TIntArray rows = selectedRows();
    if (rows.empty())
        return false;
    // Only the first selected row counts. A row whose entry index is out of range gives false with
    // the defaults still set.
    const int32_t entry = ItemIndexOfRow(rows.front());
    if (entry < 0 || entry >= ItemCount())
        return false;
    ARow = rows.front();
    AItemIndex = entry;
    AItemID = Items[entry].ItemID;
    AFileName = Items[entry].FileName;
    return true;
}

void TFileListView::showPopupAt(const QPoint &AGlobalPos)
{
    if (!m_popupMenu)
        return;
    EndCellEdit();
    // Visibility is recomputed just before showing, so it matches the current selection and
    // entries.
    PopupMenuPopup();
    m_popupMenu->popup(AGlobalPos);
}

void TFileListView::contextMenuEvent(QContextMenuEvent *AEvent)
{
    if (!m_popupMenu) {
        // Without the standard menu the base view handles the event.
        TFlatTableView::contextMenuEvent(AEvent);
        return;
    }
    QPoint at = AEvent->globalPos();
    // From the keyboard: under the current row rather than where the mouse happens to be.
    if (AEvent->reason() == QContextMenuEvent::Keyboard) {
        const QRect row = visualRect(currentIndex());
        // The bottom-left corner of the current row, mapped from the viewport; with no valid
        // current index, the viewport's top-left corner.
        at = viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
    }
    showPopupAt(at);
    AEvent->accept();
}

} // namespace zarnic
