/*
 * Keeps an editable list of start-up replacements, each a kind (0 for action text, 1 for printer)
 * with a search and a replace text, and writes it to the start-up replacements file after every
 * add, edit, delete, move or sort. Rows are added from the side panel's edits or printer boxes,
 * and each row, whether added or edited in place, must pass StartupReplacementProblem. The printer
 * boxes are filled only when the window is first opened, and the installed names are filled in
 * once the print system gives them. Apply runs the engine's replacements from that file over all
 * HotKeys and lists, and records the results in the check window's history.
 */
#include "app/u_dialog_startup_replacements.h"

#include "app/CheckDialogHost.h"
#include "app/PrinterNames.h"
#include "app/u_modaldialogs_Internal.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "engine/StorageFolders.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <filesystem>
#include <system_error>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// The stored name of the default printer; it matches the box's first item, which
// fillPrinterComboBox fills with the default printer entry.
const char *const kDefaultPrinter = "%DEFAULT_PRINTER%";
// Positions of the search and replace texts in a row's StrCells; AddReplacement writes them in
// this order.
constexpr int32_t kSearchCell = 0;
constexpr int32_t kReplaceCell = 1;

} // namespace

// Returns an empty string when the pair is acceptable, otherwise the message to show. For kind 0,
// search "doc" with replace "docs" is refused, since "docs" contains "doc" and each start would
// add another "s"; search "docs" with replace "doc" passes. For kind 1 only an empty search is
// refused.
std::string StartupReplacementProblem(int32_t Kind, const std::string &Search,
                                      const std::string &Replace)
{
    if (Search.empty())
        return GlobalText(kTxtPleaseEnterASearch);
    // A printer is replaced only where it is the whole name, so only text replacements grow.
    if (Kind == 0 && Replace.find(Search) != std::string::npos)
        return "The replacement contains the search text, so the actions would change again at "
               "every start.";
    return {};
}

Tdialog_startup_replacements::Tdialog_startup_replacements(ICheckDialogHost &AProg,
                                                           Tdialog_check &ACheck,
                                                           TPrinterNames &APrinterNames)
    : QDialog(nullptr), m_prog(AProg), m_check(ACheck), m_printerNames(APrinterNames)
{
    // The order matters: FormCreate adds columns and handlers to the widgets buildWindow makes,
    // and RefreshTexts sets the captions of those columns.
    buildWindow();
    FormCreate();
    RefreshTexts();
}

Tdialog_startup_replacements::~Tdialog_startup_replacements() = default;

void Tdialog_startup_replacements::buildWindow()
{
    setObjectName("dialog_startup_replacements");
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setMinimumSize(360, 400);
    resize(820, 460);

    auto *outer = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    la_replacements = new QLabel(left);
    la_replacements->setObjectName("la_replacements");
    QFont bold = la_replacements->font();
    bold.setBold(true);
    la_replacements->setFont(bold);
    lv_replacements = new TVirtualListView(left);
    lv_replacements->setObjectName("lv_replacements");
    lv_replacements->SetShowIcons(false);
    lv_replacements->SetMultiSelect(true);
    lv_replacements->setContextMenuPolicy(Qt::CustomContextMenu);
    la_replacements->setBuddy(lv_replacements);
    leftLayout->addWidget(la_replacements);
    leftLayout->addWidget(lv_replacements, 1);
    split->addWidget(left);
    // buildSide runs here, before the connects below that use the buttons and edits it creates.
    split->addWidget(buildSide());
    // Any extra width goes to the list, not to the side panel.
    split->setStretchFactor(0, 1);
    outer->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    bt_apply_replacements = new QPushButton(this);
    bt_apply_replacements->setObjectName("bt_apply_replacements");
    bt_close = new QPushButton(this);
    bt_close->setObjectName("bt_close");
    bottom->addWidget(bt_apply_replacements);
    bottom->addStretch(1);
    bottom->addWidget(bt_close);
    outer->addLayout(bottom);

    pm_replacements = new QMenu(this);
    pm_replacements_remove_all = pm_replacements->addAction(QString());
    pm_replacements_remove_selected = pm_replacements->addAction(QString());

    connect(bt_apply_replacements, &QPushButton::clicked, this,
            [this] { bt_apply_replacementsClick(); });
    connect(bt_close, &QPushButton::clicked, this, &QDialog::close);
    connect(bt_add_replacement_action, &QPushButton::clicked, this, [this] {
        AddReplacement(0, fromQString(ed_actions_search->text()),
                       fromQString(ed_actions_replace->text()));
    });
    connect(bt_add_replacement_printer, &QPushButton::clicked, this, [this] {
        // The box texts go in as shown; AddReplacement maps them to the stored printer names.
        AddReplacement(1, fromQString(cb_printers_search->currentText()),
                       fromQString(cb_printers_replace->currentText()));
    });
    connect(pm_replacements_remove_all, &QAction::triggered, this,
            [this] { lv_replacements->DeleteAllItems(); });
    // Deleting rows fires OnDeletionDone, which writes the file again.
    connect(pm_replacements_remove_selected, &QAction::triggered, this,
            [this] { lv_replacements->DeleteSelectedItems(); });
    connect(lv_replacements, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm_replacementsPopup(pos); });

    // Tab moves from the list through the text group, then the printer group, then the bottom
    // buttons.
    setTabOrder(lv_replacements, ed_actions_search);
    setTabOrder(ed_actions_search, ed_actions_replace);
    setTabOrder(ed_actions_replace, bt_add_replacement_action);
    setTabOrder(bt_add_replacement_action, cb_printers_search);
    setTabOrder(cb_printers_search, cb_printers_replace);
    setTabOrder(cb_printers_replace, bt_add_replacement_printer);
    setTabOrder(bt_add_replacement_printer, bt_apply_replacements);
    setTabOrder(bt_apply_replacements, bt_close);
}

QWidget *Tdialog_startup_replacements::buildSide()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto boldLabel = [side](const char *name) {
        auto *label = new QLabel(side);
        label->setObjectName(name);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    const auto label = [side](const char *name, QWidget *buddy) {
        auto *l = new QLabel(side);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    const auto printerBox = [side](const char *name) {
        auto *box = new QComboBox(side);
        box->setObjectName(name);
        box->setEditable(true);
        // Typed names stay only in the edit field and are not added to the box's items.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(10);
        return box;
    };
    la_searchandreplace = boldLabel("la_searchandreplace");
    ed_actions_search = new QLineEdit(side);
    ed_actions_search->setObjectName("ed_actions_search");
    la_searchfor = label("la_searchfor", ed_actions_search);
    ed_actions_replace = new QLineEdit(side);
    ed_actions_replace->setObjectName("ed_actions_replace");
    la_replaceby = label("la_replaceby", ed_actions_replace);
    bt_add_replacement_action = new QPushButton(side);
    bt_add_replacement_action->setObjectName("bt_add_replacement_action");
    la_replace_printers = boldLabel("la_replace_printers");
    cb_printers_search = printerBox("cb_printers_search");
    la_printers_search = label("la_printers_search", cb_printers_search);
    cb_printers_replace = printerBox("cb_printers_replace");
    la_printers_replace = label("la_printers_replace", cb_printers_replace);
    bt_add_replacement_printer = new QPushButton(side);
    bt_add_replacement_printer->setObjectName("bt_add_replacement_printer");
    for (QWidget *w : std::initializer_list<QWidget *>{
             la_searchandreplace, la_searchfor, ed_actions_search, la_replaceby, ed_actions_replace,
             bt_add_replacement_action})
        layout->addWidget(w);
    layout->addSpacing(16);
    for (QWidget *w : std::initializer_list<QWidget *>{
             la_replace_printers, la_printers_search, cb_printers_search, la_printers_replace,
             cb_printers_replace, bt_add_replacement_printer})
        layout->addWidget(w);
    layout->addStretch(1);
    return side;
}

void Tdialog_startup_replacements::FormCreate()
{
    // The kind of each row sits in IntCells[0] and is picked from a drop-down; RefreshTexts
    // replaces these option labels with translated ones.
    lv_replacements->AddColumn(vlvColCustomInt, 0, "Type", 113, 0, taLeftJustify,
                               vlvEditDropDownList, vlvFormatShowOption, {"Actions", "Printers"});
    lv_replacements->AddColumn(vlvColCustomStr, kSearchCell, "Search", 190, 1, taLeftJustify,
                               vlvEditText);
    lv_replacements->AddColumn(vlvColCustomStr, kReplaceCell, "Replace", 190, 2, taLeftJustify,
                               vlvEditText);
    // Each completed change to the list writes the whole list back, so the file and the list never
    // differ for long.
    const auto save = [this](QObject *) { SaveReplacementsToStartupFile(); };
    lv_replacements->OnDeletionDone = save;
    lv_replacements->OnRearrangingDone = save;
    lv_replacements->OnCellChangeDone = save;
    lv_replacements->OnSortingDone = save;
    // An edited cell must not turn a row into one that grows at every start.
    lv_replacements->OnCellChange = [this](QObject *, const TVirtualListViewCellInfo &ACell,
                                           int32_t AIndex, int32_t, const std::string &,
                                           const std::string &ANewContent, bool &ACanChange) {
        if (AIndex < 0 || AIndex >= lv_replacements->GetItemCount())
            return;
        const TVirtualListViewItem &item = lv_replacements->Items[static_cast<size_t>(AIndex)];
        // A row without an integer cell counts as an action-text row.
        int32_t kind = item.IntCells.empty() ? 0 : static_cast<int32_t>(item.IntCells[0]);
        std::string search = item.StrCells[kSearchCell], replace = item.StrCells[kReplaceCell];
        if (ACell.ColumnType == vlvColCustomInt)
            kind = ANewContent == "1" ? 1 : 0;
        else if (ACell.ColumnTag == 1)
            search = ANewContent;
        else
            replace = ANewContent;
        const std::string problem = StartupReplacementProblem(kind, search, replace);
        if (problem.empty())
            return;
        ACanChange = false;
        showBox(true, GlobalText(kTxtError), problem);
    };
    lv_replacements->OnSelectVirtualListItem = [this](QObject *, int32_t, bool ASelected,
                                                      int32_t AIndex, int32_t) {
        lv_replacementsSelectVirtualListItem(ASelected, AIndex);
    };
    // showBox routes every message through this; MessageDialog ignores whether it is an error.
    messageBox = [](bool, const std::string &ACaption, const std::string &AText) {
        MessageDialog(ACaption, AText, "OK");
    };
}

// Reloads the list from the file at every open, so changes made to the file elsewhere show up;
// with ShowNow false the window is prepared but stays hidden.
void Tdialog_startup_replacements::Open(bool ShowNow)
{
    RefreshTexts();
    // The first open fills both printer boxes and asks for the names; later opens leave them as
    // they are.
    if (!m_printerBoxesFilled)
        RefreshPrinterComboBoxes(true, true, false, false);
    LoadReplacementsFromStartupFile();
    if (!ShowNow)
        return;
    // Centres the window on the host window, only when the host is on screen.
    if (QWidget *host = m_prog.HostWindow(); host->isVisible())
        move(host->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void Tdialog_startup_replacements::RefreshTexts()
{
    setWindowTitle(toQString(GlobalText(1191)));
    la_replacements->setText(toQString(GlobalText(kTxtReplacements)));
    lv_replacements->SetColumnCaption(vlvColCustomInt, 0, GlobalText(kTxtType));
    lv_replacements->SetColumnOptions(vlvColCustomInt, 0,
                                      {GlobalText(1186), GlobalText(kTxtPrinter)});
    lv_replacements->SetColumnCaption(vlvColCustomStr, kSearchCell, GlobalText(kTxtSearch2));
    lv_replacements->SetColumnCaption(vlvColCustomStr, kReplaceCell, GlobalText(kTxtReplace));
    lv_replacements->setAccessibleName(toQString(GlobalText(kTxtReplacements)));
    // An editable box would otherwise be read out by its text, and both groups say "Search for".
    nameComboBox(cb_printers_search, GlobalText(1187) + ": " + GlobalText(kTxtSearchFor));
    nameComboBox(cb_printers_replace, GlobalText(1187) + ": " + GlobalText(kTxtReplaceWith));
    pm_replacements_remove_all->setText(toQString(GlobalText(kTxtRemoveAll)));
    pm_replacements_remove_selected->setText(toQString(GlobalText(kTxtRemoveSelected)));
    la_searchandreplace->setText(toQString(GlobalText(kTxtSearchAndReplace)));
    la_searchfor->setText(toQString(GlobalText(kTxtSearchFor) + ":"));
    la_printers_search->setText(toQString(GlobalText(kTxtSearchFor) + ":"));
    la_replaceby->setText(toQString(GlobalText(kTxtReplaceWith) + ":"));
    la_printers_replace->setText(toQString(GlobalText(kTxtReplaceWith) + ":"));
    bt_add_replacement_action->setText(toQString(GlobalText(kTxtAdd)));
    bt_add_replacement_printer->setText(toQString(GlobalText(kTxtAdd)));
    la_replace_printers->setText(toQString(GlobalText(1187)));
    bt_apply_replacements->setText(toQString(GlobalText(1194)));
    bt_close->setText(toQString(GlobalText(kTxtClose)));
    // Refills the boxes so their fixed first item follows the new texts; without keeping a
    // selection, each box shows its first item again.
    if (m_printerBoxesFilled)
        RefreshPrinterComboBoxes(true, true, false, false);
}

void Tdialog_startup_replacements::RefreshPrinterComboBoxes(bool Search, bool Replace,
                                                            bool KeepSearchSelection,
                                                            bool KeepReplaceSelection)
{
    // Only a refill of both boxes counts as the first fill that Open waits for.
    if (Search && Replace)
        m_printerBoxesFilled = true;
    TStrArray printers;
    // When the names are not held yet, the boxes get what Kept gave and the request below refills
    // them later.
    const bool kept = m_printerNames.Kept(printers);
    if (Search)
        fillPrinterComboBox(cb_printers_search, printers, KeepSearchSelection);
    if (Replace)
        fillPrinterComboBox(cb_printers_replace, printers, KeepReplaceSelection);
    if (kept)
        return;
    // The window opens at once; the names follow when the print system gives them.
    m_printerNames.Request(this, [this](const TStrArray &APrinters, bool AKnown) {
        // With no answer from the print system, the boxes stay as they were filled.
        if (!AKnown)
            return;
        // Refilling keeps what each box shows, since the user may already be typing in it.
        refillPrinterComboBox(cb_printers_search, APrinters, {});
        refillPrinterComboBox(cb_printers_replace, APrinters, {});
    });
}

void Tdialog_startup_replacements::LoadReplacementsFromStartupFile()
{
    lv_replacements->LoadFromFile(m_prog.HotKeyActions().GetStartupReplacementsFileName(), false,
                                  false, true);
}

void Tdialog_startup_replacements::SaveReplacementsToStartupFile()
{
    // Writes the rows, or deletes the file when the list is empty; a failed write is shown once,
    // and again only after a write has worked, through m_writeErrorShown.
    storeListRows(*lv_replacements, m_prog.HotKeyActions().GetStartupReplacementsFileName(),
                  m_writeErrorShown, messageBox);
}

bool Tdialog_startup_replacements::AddReplacement(int32_t Kind, const std::string &Search,
                                                  const std::string &Replace)
{
    // Any kind but 1 is taken as text, so a kind of 5 adds an action-text row.
    const int32_t kind = Kind == 1 ? 1 : 0;
    // Turns the default printer's shown name into the stored one before the check, so both printer
    // fields are checked as they will be saved.
    const std::string search = kind == 1 ? printerOfBoxText(Search) : Search;
    const std::string replace = kind == 1 ? printerOfBoxText(Replace) : Replace;
    const std::string problem = StartupReplacementProblem(kind, search, replace);
    if (!problem.empty()) {
        showBox(true, GlobalText(kTxtError), problem);
        return false;
    }
    // The cells follow kSearchCell and kReplaceCell; the kind goes into the integer cell that the
    // type column shows.
    lv_replacements->AddItem(lv_replacements->GetFreeID(0), false, {search, replace}, {kind});
    SaveReplacementsToStartupFile();
    return true;
}

void Tdialog_startup_replacements::bt_apply_replacementsClick()
{
    QRLHotKeyActions::THotKeyActionsReplaceResultArr results;
    auto &engine = m_prog.HotKeyActions();
    // Applies the file as written, not the list on screen; they agree because every change to the
    // list saves it.
    const int32_t n =
        engine.ApplyReplacementsFromFile(-1, -1, engine.GetStartupReplacementsFileName(), results);
    // History gets an entry only when some action changed.
    if (n > 0)
        m_check.AddHistory(results);
    // The main window's action list is refreshed even when nothing changed.
    m_prog.FillActionList();
    // Without a handler, or with nothing changed, the count is reported here; otherwise the
    // handler gets it and shows nothing from this window.
    if (n == 0 || !OnReplacementsApplied) {
        showBox(false, GlobalText(kTxtProcessingCompletedSuccessfully), changedActionsMessage(n));
        return;
    }
    OnReplacementsApplied(n);
}

void Tdialog_startup_replacements::pm_replacementsPopup(const QPoint &APos)
{
    // An empty list gets no menu, and "remove selected" is enabled only when rows are selected.
    if (lv_replacements->GetItemCount() == 0)
        return;
    pm_replacements_remove_selected->setEnabled(lv_replacements->HasSelection());
    // The requested position is in viewport coordinates, so it is mapped from the viewport to the
    // screen.
    pm_replacements->exec(lv_replacements->viewport()->mapToGlobal(APos));
}

void Tdialog_startup_replacements::lv_replacementsSelectVirtualListItem(bool ASelected,
                                                                        int32_t AIndex)
{
    // Only selecting a row copies it into the side panel; deselecting leaves the fields as they
    // are.
    if (!ASelected || AIndex < 0 || AIndex >= lv_replacements->GetItemCount())
        return;
    const TVirtualListViewItem &item = lv_replacements->Items[static_cast<size_t>(AIndex)];
    const QString search = toQString(item.StrCells[kSearchCell]);
    const QString replace = toQString(item.StrCells[kReplaceCell]);
    // A printer row fills the printer boxes; a text row, or one without a kind, fills the two
    // edits.
    if (!item.IntCells.empty() && item.IntCells[0] != 0) {
        const auto put = [](QComboBox *box, const QString &text) {
            // The stored default printer name stands for the box's first item; other names select
            // their item, and a name not in the box is put into the edit field as text.
            const int at = text == QLatin1String(kDefaultPrinter) ? 0 : box->findText(text);
            if (at >= 0)
                box->setCurrentIndex(at);
            else
                box->setEditText(text);
        };
        put(cb_printers_search, search);
        put(cb_printers_replace, replace);
    } else {
        ed_actions_search->setText(search);
        ed_actions_replace->setText(replace);
    }
}

void Tdialog_startup_replacements::showBox(bool AError, const std::string &ACaption,
                                           const std::string &AText)
{
    // Without a message box, messages are dropped.
    if (messageBox)
        messageBox(AError, ACaption, AText);
}

} // namespace zarnic
