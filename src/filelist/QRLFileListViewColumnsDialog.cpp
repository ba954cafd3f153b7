/*
 * Edits a file list's column visibility and order and its sorting settings in a tabbed dialog
 * whose widgets are created only on the first Execute. SetColumns turns the host's column records
 * into m_rows, and m_rows feeds both the column list and the automatic-sort column box; before the
 * window exists the fills do nothing and GetColumns returns m_rows unchanged. After that,
 * GetColumns reads the list's items, so moves and check changes count. When the window finishes,
 * FormClose copies the sorting controls into the public properties. A key filter on the column
 * list handles Enter and Ctrl+Up/Down, and ResetClick restores defaults for the current page.
 */
#include "filelist/QRLFileListViewColumnsDialog.h"

#include "base/QRLTypes.h"
#include "controls/IDComboBox.h"
#include "controls/MultiLineButtons.h"
#include "controls/RawPanel.h"
#include "controls/VirtualListView.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/QtText.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zarnic {

namespace {

// The page layout: controls stacked from the top, headings bold with more room above.
QVBoxLayout *newPage(QTabWidget *APages, const std::string &ACaption)
{
    // The page belongs to the tab widget once added. The top margin is zero because the first
    // heading adds its own space above.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(0);
    APages->addTab(page, toQString(ACaption));
    return layout;
}

QLabel *addHeading(QVBoxLayout *ALayout, const std::string &AText)
{
    // An empty layout means this is the page's first heading, so it gets 10 px above it; any later
    // heading gets 15 px to set it apart from the controls before it.
    ALayout->addSpacing(ALayout->count() == 0 ? 10 : 15);
    auto *label = new QLabel(toQString(AText));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    ALayout->addWidget(label);
    ALayout->addSpacing(5);
    return label;
}

// Used for both TRadioButtonML and TCheckBoxML, so the type must offer SetCaption. The caption is
// also used as the accessible name.
template <class TButton>
TButton *addButton(QVBoxLayout *ALayout, const std::string &ACaption, bool AChecked)
{
    auto *button = new TButton;
    button->SetCaption(ACaption);
    button->setAccessibleName(toQString(ACaption));
    button->setChecked(AChecked);
    ALayout->addWidget(button);
    ALayout->addSpacing(5);
    return button;
}

// ABuddy may be null, as for the order box, which has no heading of its own.
TIDComboBox *addComboBox(QVBoxLayout *ALayout, QLabel *ABuddy)
{
    auto *box = new TIDComboBox;
    box->SetAllowEditing(false);
    if (ABuddy)
        ABuddy->setBuddy(box);
    ALayout->addWidget(box);
    ALayout->addSpacing(5);
    return box;
}

// Keys of the column list: Ctrl+Up and Ctrl+Down move the selected columns, so that the order
// can be set without a mouse; Enter confirms the dialog, which the list would otherwise keep.
class ColumnListKeys final : public QObject
{
public:
    // Holds a reference to the dialog, so the dialog must outlive the column list that owns this
    // filter.
    ColumnListKeys(TFileListViewColumnsDialog &ADialog, QPushButton *AOk, QObject *AParent)
        : QObject(AParent), m_dialog(ADialog), m_ok(AOk)
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return QObject::eventFilter(AWatched, AEvent);
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // The keypad flag is dropped so that the keypad's Enter and arrow keys behave like the
        // main ones.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Clicking OK takes the same path as the button, ending the dialog with mrOK.
            m_ok->click();
            return true;
        }
        // Any other key or modifier combination passes through, so Space still toggles a check and
        // plain arrows still move the current row.
        if (modifiers != Qt::ControlModifier ||
            (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
            return QObject::eventFilter(AWatched, AEvent);
        m_dialog.MoveSelectedColumns(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }

private:
    TFileListViewColumnsDialog &m_dialog;
    QPushButton *m_ok;
};

} // namespace

// Builds no widgets here. Rows added before the first Execute only go into m_rows.
TFileListViewColumnsDialog::TFileListViewColumnsDialog(const IFileListViewColumnsHost *AList,
                                                       bool AAllowAutoSortSettings,
                                                       bool AAllowSortAlgoSettings,
                                                       bool AAllowColumnCustomization)
    : m_allowColumnCustomization(AAllowColumnCustomization),
      m_allowSortAlgoSettings(AAllowSortAlgoSettings),
      m_allowAutoSortSettings(AAllowAutoSortSettings), m_list(AList)
{
}

// Deleting the form also deletes the widgets laid out in it, including the key filter parented to
// the column list.
TFileListViewColumnsDialog::~TFileListViewColumnsDialog()
{
    delete m_form;
}

void TFileListViewColumnsDialog::SetColumns(const TFileListViewColumnVisInfoArray &AList)
{
    // Replaces every row. Indexes outside the host's ColumnInfos are skipped; for example,
    // ColumnIndex 7 with five infos is dropped. The description stays empty when the host has no
    // description callback.
    m_rows.clear();
    const TFileListViewColumnInfos &infos = m_list->ColumnInfos();
    for (const TFileListViewColumnVisInfoRec &element : AList) {
        if (element.ColumnIndex < 0 || element.ColumnIndex >= static_cast<int32_t>(infos.size()))
            continue;
        const TFileListViewColumnInfo &info = infos[element.ColumnIndex];
        std::string description;
        if (m_list->ColumnDescription())
            m_list->ColumnDescription()(info.ColumnType, description);
        AddColumnRow(element.ColumnIndex, info.ColumnType, description, info.Caption,
                     element.Visible, info.CustomIndex);
    }
    // Both fills return at once before build. After build, for example from ResetClick, they
    // rebuild the visible controls from the new rows.
    fillColumnList();
    fillAutoSortColumnBox();
}

void TFileListViewColumnsDialog::GetColumns(TFileListViewColumnVisInfoArray &AList) const
{
    AList.clear();
    if (!m_columnList) {
        // Never shown: the rows as they were given.
        for (const TFileListViewColumnsDialogColInfoRec &row : m_rows)
            AList.push_back({row.ColumnInfoIndex, row.Visible});
        return;
    }
    // Item IDs hold the ColumnInfoIndex set in fillColumnList, and items come out in their current
    // on-screen order.
    for (const TVirtualListViewItem &item : m_columnList->Items)
        AList.push_back({item.ID, item.Checked});
}

int32_t TFileListViewColumnsDialog::AddColumnRow(int32_t AColumnInfoIndex,
                                                 TFileListViewColumnType AColumnType,
                                                 const std::string &ADescription,
                                                 const std::string &ACaption, bool AVisible,
                                                 int32_t ACustomIndex)
{
    // Appends without checking the index and without refreshing the controls; they reflect the row
    // only at the next fill. Returns the new row's position, 0 for the first row.
    m_rows.push_back(
        {AColumnInfoIndex, ACustomIndex, AColumnType, ACaption, ADescription, AVisible});
    return static_cast<int32_t>(m_rows.size()) - 1;
}

int32_t TFileListViewColumnsDialog::Execute()
{
    // Built once; later calls reuse the form with the state left from the previous run.
    if (!m_form)
        build();
    // The form's focus widget before it shows is the one that has the focus when it shows.
    FormShow();
    // Only an exec result of mrOK counts as OK; reject or any other code becomes mrCancel.
    // FormClose has already run through the finished signal by the time exec returns.
    return m_form->exec() == mrOK ? mrOK : mrCancel;
}

void TFileListViewColumnsDialog::FormShow()
{
    // Focusing OK lets a bare Enter confirm at once.
    m_ok->setFocus();
}

void TFileListViewColumnsDialog::FormClose()
{
    // The checked states are copied on Cancel as well, so a caller reading the properties after a
    // cancelled run sees the dialog's values.
    if (m_allowSortAlgoSettings) {
        SortIgnoreCase = m_ignoreCase->isChecked();
        SortStable = m_stable->isChecked();
        // The radio buttons share one page, so at most one is checked; if none is, SortType keeps
        // its previous value.
        if (m_natural->isChecked())
            SortType = flvSortTypeNatural;
        if (m_system->isChecked())
            SortType = flvSortTypeSystem;
        if (m_alphabetical->isChecked())
            SortType = flvSortTypeAlphabetical;
        if (m_random->isChecked())
            SortType = flvSortTypeRandom;
    }
    if (m_allowAutoSortSettings) {
        // A column the box does not offer shows no choice, and no choice is none.
        TFileListViewColumnType kind = flvColNone;
        int32_t customIndex = 0;
        if (KeyToColumnType(m_autoSortColumn->SelectedStrId(), kind, customIndex)) {
            AutoSortColumn = kind;
            AutoSortIndex = customIndex;
        } else {
            AutoSortColumn = flvColNone;
            AutoSortIndex = 0;
        }
        // The order box's integer ids are 1 and 2, as added in buildSortingPage.
        AutoSortOrder = IntToSortingOrderType(m_autoSortOrder->SelectedIntId());
    }
}

void TFileListViewColumnsDialog::ResetClick()
{
    // Page 0 resets only when column customization is allowed; otherwise its tab is hidden.
    const int32_t page = m_pages->currentIndex();
    if (page == 0 && m_allowColumnCustomization) {
        TFileListViewColumnVisInfoArray defaults;
        m_list->GetDefaultColumnVisInfos(defaults);
        // Rebuilds the rows from the host's defaults, discarding every move and check change made
        // in this run.
        SetColumns(defaults);
    } else if (page == 1) {
        if (m_allowSortAlgoSettings) {
            // Defaults: natural sort, ignore case and stable order on; automatic sorting set to
            // the "none" entry, with order id 1.
            m_natural->setChecked(true);
            m_ignoreCase->setChecked(true);
            m_stable->setChecked(true);
        }
        if (m_allowAutoSortSettings) {
            m_autoSortColumn->SetSelectedStrId("none");
            m_autoSortOrder->SetSelectedIntId(1);
        }
    }
}

void TFileListViewColumnsDialog::MoveSelectedColumns(int32_t ADirection)
{
    if (!m_columnList || !m_columnList->selectionModel())
        return;
    TVirtualListViewItems &items = m_columnList->Items;
    const int32_t count = static_cast<int32_t>(items.size());
    // One flag per item, marking selected rows. Selected rows beyond the item count are ignored.
    std::vector<uint8_t> selected(items.size(), 0);
    for (const QModelIndex &index : m_columnList->selectionModel()->selectedRows())
        if (index.row() < count)
            selected[index.row()] = 1;
    // The block stops at the list's edge.
    if ((ADirection < 0 && (count == 0 || selected.front())) ||
        (ADirection > 0 && (count == 0 || selected.back())))
        return;
    // The walk starts at the side the rows move toward: row 1 upward for Up, row count-2 downward
    // for Down. Example with four rows, rows 1 and 2 selected, moving up: row 1 swaps with 0,
    // giving flags 1,0,1,0; then row 2 swaps with 1, giving 1,1,0,0.
    const int32_t first = ADirection < 0 ? 1 : count - 2;
    for (int32_t row = first; row >= 0 && row < count; row -= ADirection) {
        if (!selected[row])
            continue;
        std::swap(items[row], items[row + ADirection]);
        // The flags move with their items, so they end up marking the selected columns' new rows.
        std::swap(selected[row], selected[row + ADirection]);
    }
    m_columnList->BeginUpdate();
    m_columnList->EndUpdate();
    QItemSelectionModel *selection = m_columnList->selectionModel();
    // The selection is rebuilt from the moved flags so that the same columns stay selected in
    // their new places.
    selection->clearSelection();
    QAbstractItemModel *model = m_columnList->model();
    for (int32_t row = 0; row < count; ++row)
        if (selected[row])
            selection->select(model->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Current moves to the first selected row, using NoUpdate so the selection is left as is. With
    // nothing selected, the result equals count and current is left alone.
    const int32_t current =
        static_cast<int32_t>(std::find(selected.begin(), selected.end(), 1) - selected.begin());
    if (current < count)
        selection->setCurrentIndex(model->index(current, 0), QItemSelectionModel::NoUpdate);
    m_columnList->viewport()->update();
}

void TFileListViewColumnsDialog::build()
{
    const TFileListViewStrRes &texts = m_list->ListTexts();
    // The form has no parent widget; this object owns it and deletes it.
    m_form = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowCloseButtonHint);
    m_form->setWindowTitle(toQString(texts.Text[fltColumns]));
    m_form->setLayoutDirection(BidiMode);
    m_form->setMinimumSize(350, 380);
    m_form->resize(450, 480);
    auto *layout = new QVBoxLayout(m_form);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setSpacing(0);
    m_pages = new QTabWidget;
    layout->addWidget(m_pages, 1);
    buildColumnsPage();
    buildSortingPage();
    // Both pages are always built, even when hidden, so m_columnList exists for the filter
    // installed below. With no column page the dialog opens on sorting; with no permission at all
    // only the buttons show.
    m_pages->setTabVisible(0, m_allowColumnCustomization);
    m_pages->setTabVisible(1, m_allowSortAlgoSettings || m_allowAutoSortSettings);
    if (!m_allowColumnCustomization && (m_allowSortAlgoSettings || m_allowAutoSortSettings))
        m_pages->setCurrentIndex(1);
    m_pages->setVisible(m_allowColumnCustomization || m_allowSortAlgoSettings ||
                        m_allowAutoSortSettings);
    buildButtons();
    layout->addWidget(m_bottomPanel);
    // The filter is parented to the list, so it lives exactly as long as the list.
    m_columnList->installEventFilter(new ColumnListKeys(*this, m_ok, m_columnList));
    // finished fires for accept and reject alike, so FormClose runs on every close.
    QObject::connect(m_form, &QDialog::finished, m_form, [this](int) { FormClose(); });
}

void TFileListViewColumnsDialog::buildColumnsPage()
{
    const TFileListViewStrRes &texts = m_list->ListTexts();
    QVBoxLayout *page = newPage(m_pages, texts.Text[fltColumns]);
    m_columnsHeading = addHeading(page, texts.Text[fltVisibilityAndOrder]);
    m_columnList = new TVirtualListView;
    m_columnList->SetCheckboxes(true);
    m_columnList->SetCheckboxViaRow(false);
    m_columnList->SetAllowDelKey(false);
    m_columnList->SetMultiSelect(true);
    // Two text columns, sub-item 0 for the caption and 1 for the category (the row's description).
    m_columnList->AddColumn(vlvColCustomStr, 0, texts.Text[fltColumn], 185);
    m_columnList->AddColumn(vlvColCustomStr, 1, texts.Text[fltCategory], 190);
    m_columnList->setAccessibleName(toQString(texts.Text[fltVisibilityAndOrder]));
    m_columnsHeading->setBuddy(m_columnList);
    page->addWidget(m_columnList, 1);
    page->addSpacing(5);
    // Shows rows set by SetColumns before the window was built.
    fillColumnList();
}

void TFileListViewColumnsDialog::buildSortingPage()
{
    const TFileListViewStrRes &texts = m_list->ListTexts();
    QVBoxLayout *page = newPage(m_pages, texts.Text[fltSorting]);
    if (m_allowSortAlgoSettings) {
        m_algorithmHeading = addHeading(page, texts.Text[fltSortingAlgorithm]);
        // The creation order matches the choices array below, whose positions 0 to 3 are SortType
        // values. A SortType outside 0 to 3 leaves no algorithm checked.
        m_alphabetical =
            addButton<TRadioButtonML>(page, texts.Text[fltAlphabetical] + " (1-10-5)", false);
        m_natural = addButton<TRadioButtonML>(page, texts.Text[fltNatural] + " (1-5-10)", false);
        m_system = addButton<TRadioButtonML>(page, texts.Text[fltSystemAlgorithm], false);
        m_random = addButton<TRadioButtonML>(page, texts.Text[fltRandomlyMixed], false);
        m_ignoreCase = addButton<TCheckBoxML>(page, texts.Text[fltIgnoreCase], SortIgnoreCase);
        m_stable = addButton<TCheckBoxML>(page, texts.Text[fltMaintainOrder], SortStable);
        TRadioButtonML *const choices[] = {m_alphabetical, m_natural, m_system, m_random};
        if (SortType >= 0 && SortType <= 3)
            choices[SortType]->setChecked(true);
    }
    if (m_allowAutoSortSettings) {
        m_autoSortHeading = addHeading(page, texts.Text[fltAutomaticSorting]);
        m_autoSortColumn = addComboBox(page, m_autoSortHeading);
        m_autoSortColumn->setAccessibleName(toQString(texts.Text[fltAutomaticSorting]));
        // m_autoSortColumn must be assigned before this call, because the fill skips a null box.
        fillAutoSortColumnBox();
        // The heading labels the column box; the order box's lines say what it is.
        m_autoSortOrder = addComboBox(page, nullptr);
        m_autoSortOrder->setAccessibleName(
            toQString(texts.Text[fltAscending] + " / " + texts.Text[fltDescending]));
        // SetSelectedIntId below passes AutoSortOrder as the id, so soAscending and soDescending
        // must equal the ids 1 and 2 used here.
        m_autoSortOrder->AddItem(texts.Text[fltAscending], SortingOrderTypeToStr(soAscending), 1);
        m_autoSortOrder->AddItem(texts.Text[fltDescending], SortingOrderTypeToStr(soDescending), 2);
        // Any other order shows no selection.
        if (AutoSortOrder == soAscending || AutoSortOrder == soDescending)
            m_autoSortOrder->SetSelectedIntId(AutoSortOrder);
        else
            m_autoSortOrder->setCurrentIndex(-1);
    }
    // The stretch keeps the controls packed at the top of the page.
    page->addStretch(1);
}

void TFileListViewColumnsDialog::buildButtons()
{
    const TFileListViewStrRes &texts = m_list->ListTexts();
    m_bottomPanel = new TRawPanel;
    auto *row = new QHBoxLayout(m_bottomPanel);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    // The row holds Cancel and OK at the start, then a stretch, with Reset at the far end.
    m_cancel = new QPushButton(toQString(texts.Text[fltCancel]));
    m_ok = new QPushButton(toQString(texts.Text[fltOk]));
    m_reset = new QPushButton(toQString(texts.Text[fltReset]));
    m_reset->setToolTip(toQString(texts.Text[fltResetToDefault]));
    for (QPushButton *button : {m_cancel, m_ok, m_reset})
        button->setMinimumWidth(75);
    row->addWidget(m_cancel);
    row->addWidget(m_ok);
    row->addStretch(1);
    row->addWidget(m_reset);
    m_ok->setDefault(true);
    // Enter outside the buttons confirms, also after Tab passed Cancel or Reset.
    m_cancel->setAutoDefault(false);
    m_reset->setAutoDefault(false);
    // Reject ends exec with a result that Execute reports as mrCancel.
    QObject::connect(m_cancel, &QPushButton::clicked, m_form, &QDialog::reject);
    QObject::connect(m_ok, &QPushButton::clicked, m_form, [this] { m_form->done(mrOK); });
    QObject::connect(m_reset, &QPushButton::clicked, m_form, [this] { ResetClick(); });
}

void TFileListViewColumnsDialog::fillColumnList()
{
    if (!m_columnList)
        return;
    m_columnList->BeginUpdate();
    // Each item's ID is the row's ColumnInfoIndex and its check is Visible; GetColumns reads both
    // back.
    m_columnList->ClearItems();
    for (const TFileListViewColumnsDialogColInfoRec &row : m_rows)
        m_columnList->AddCheckedItemStrings(row.Visible, row.ColumnInfoIndex, row.Caption,
                                            row.Description);
    m_columnList->EndUpdate();
}

void TFileListViewColumnsDialog::fillAutoSortColumnBox()
{
    if (!m_allowAutoSortSettings || !m_autoSortColumn)
        return;
    m_autoSortColumn->BeginUpdate();
    m_autoSortColumn->Clear();
    // The first entry, "none" with id 0, stands for inactive automatic sorting; ResetClick selects
    // it.
    m_autoSortColumn->AddItem(m_list->ListTexts().Text[fltInactive], "none", 0);
    for (const TFileListViewColumnsDialogColInfoRec &row : m_rows)
        if (row.ColumnType != flvColNumbering)
            m_autoSortColumn->AddItem(row.Caption, ColumnTypeToKey(row.ColumnType, row.CustomIndex),
                                      row.ColumnInfoIndex);
    m_autoSortColumn->EndUpdate();
    // Reselects the current AutoSortColumn. If it is not among the entries, for example a
    // numbering column, nothing is selected.
    const std::string key = ColumnTypeToKey(AutoSortColumn, AutoSortIndex);
    if (m_autoSortColumn->IndexOfStrID(key) >= 0)
        m_autoSortColumn->SetSelectedStrId(key);
    else
        m_autoSortColumn->setCurrentIndex(-1);
}

} // namespace zarnic
