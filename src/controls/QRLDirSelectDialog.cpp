/*
 * Builds and runs a modal folder picker. In file-search mode it adds a filter panel whose controls
 * write straight into the inherited TDirSelectDialogValues fields. Execute takes a snapshot of
 * those values, builds the window, lets formShow fill in the path and captions, runs the dialog
 * and restores the snapshot on Cancel. It deletes the window afterwards. The path edit and the
 * tree keep each other in step through pathEditChanged, navigateTree and treeSelectionChanged, and
 * m_quietPath and m_quietTree stop each side from echoing its own update back.
 */
#include "controls/QRLDirSelectDialog.h"

#include "base/SmallHelpers.h"
#include "controls/DirTreeView.h"
#include "controls/OptionsPanel.h"
#include "controls/QRLControlArranger.h"
#include "controls/QRLControlHelpers.h"
#include "controls/RawPanel.h"
#include "platform/QtText.h"

#include <cmath>
#include <functional>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace zarnic {

namespace {

// Enter in the path edit goes to the typed folder instead of pressing OK.
class EnterKeyFilter final : public QObject
{
public:
    // The filter is parented to the edit it watches, so it is destroyed together with that edit.
    EnterKeyFilter(QObject *AParent, std::function<void()> AOnEnter)
        : QObject(AParent), m_onEnter(std::move(AOnEnter))
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Returning true for Return and keypad Enter consumes the key, so the dialog's default OK
        // button never sees it. Every other event is passed on.
        if (AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> m_onEnter;
};

// Creating the layout with AParent installs it on that widget, and zero spacing leaves each gap to
// explicit addSpacing calls.
QBoxLayout *newBox(QBoxLayout::Direction ADirection, QWidget *AParent, int ALeft, int ATop,
                   int ARight, int ABottom)
{
    auto *box = new QBoxLayout(ADirection, AParent);
    box->setContentsMargins(ALeft, ATop, ARight, ABottom);
    box->setSpacing(0);
    return box;
}

// {"a","b"} with ";" gives "a;b", and an empty array gives an empty string.
std::string joined(const TStrArray &AParts, const std::string &ASeparator)
{
    std::string text;
    for (size_t i = 0; i < AParts.size(); ++i)
        text += (i == 0 ? "" : ASeparator) + AParts[i];
    return text;
}

QBoxLayout *boxOf(QWidget *AWidget)
{
    // The unchecked cast requires the widget's layout to have been made by newBox. It is only used
    // on m_panelFilter.
    return static_cast<QBoxLayout *>(AWidget->layout());
}

} // namespace

QSize FitWindowToScreen(QSize AClientSize, QSize AScreenSize, int32_t APixelsPerInch)
{
    // Example: at 96 dpi the margin is lround(134.4) = 134. On a 600-high screen, 570 + 134 > 600,
    // so the height becomes 466.
    const int margin = static_cast<int>(std::lround(1.4 * APixelsPerInch));
    QSize size = AClientSize;
    if (size.height() + margin > AScreenSize.height())
        size.setHeight(AScreenSize.height() - margin);
    if (size.width() + margin > AScreenSize.width())
        size.setWidth(AScreenSize.width() - margin);
    return size;
}

// File-search mode starts with collapsible filters, while plain mode has none. The default caption
// also depends on the mode.
TDirSelectDialog::TDirSelectDialog(bool AFileSearchDialog)
    : FilterOptions(AFileSearchDialog ? dsfoCollapsible : dsfoNone),
      StrCaption(AFileSearchDialog ? "Add Files from Folder" : "Select Directory"),
      m_fileSearchDialog(AFileSearchDialog)
{
}

TDirSelectDialog::~TDirSelectDialog()
{
    // m_form is a QPointer, so it is already null once Execute has deleted the window; delete on
    // null then does nothing.
    delete m_form;
}

bool TDirSelectDialog::Execute()
{
    // This slicing copy also takes m_selectedDir and m_selectedDirs, so Cancel restores the
    // starting folder too.
    const TDirSelectDialogValues before = *this;
    if (m_form == nullptr)
        buildWindow();
    formShow();
    // exec blocks in its own event loop while controlChanged writes into the fields live. This is
    // why the snapshot above is needed.
    const bool ok = m_form->exec() == QDialog::Accepted;
    if (!ok)
        static_cast<TDirSelectDialogValues &>(*this) = before;
    // Deleting the window nulls the QPointer, so the next Execute takes the m_form == nullptr
    // branch and builds a new window.
    delete m_form;
    return ok;
}

void TDirSelectDialog::buildWindow()
{
    m_form = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowCloseButtonHint);
    m_form->setObjectName("DirSelectDialog");
    m_form->setLayoutDirection(BiDiMode);
    // The minimum height is taller when the file-type options are shown.
    m_form->setMinimumSize(400, ShowFilterFileType ? 540 : 390);
    QSize size(400, 570);
    // Without a primary screen, the 400x570 size is used as it is.
    if (const QScreen *screen = QApplication::primaryScreen())
        size = FitWindowToScreen(size, screen->availableSize(),
                                 static_cast<int32_t>(std::lround(screen->logicalDotsPerInch())));
    // Shown from the start, the filters get the room the filter button would give them.
    if (m_fileSearchDialog && FilterOptions == dsfoVisible)
        size.rwidth() += ShowFilterFileType ? 300 : 200;
    m_form->resize(size);
    // Only the centre panel stretches, so it takes any extra height. The build calls must stay in
    // this order: buildFilterPanel fills m_panelFilter, which buildTopAndTree creates, and
    // applyVisibility needs m_btFilter from buildButtons.
    auto *main = newBox(QBoxLayout::TopToBottom, m_form, 0, 0, 0, 0);
    m_panelTop = new TRawPanel(m_form);
    m_panelCenter = new TRawPanel(m_form);
    m_panelButtons = new TRawPanel(m_form);
    main->addWidget(m_panelTop);
    main->addWidget(m_panelCenter, 1);
    main->addWidget(m_panelButtons);
    buildTopAndTree();
    buildFilterPanel();
    buildButtons();
    applyVisibility();
}

void TDirSelectDialog::buildTopAndTree()
{
    auto *top = newBox(QBoxLayout::TopToBottom, m_panelTop, 10, 10, 10, 0);
    m_edPath = new QLineEdit(m_panelTop);
    m_edPath->setObjectName("ed_path");
    m_edPath->setAccessibleName(toQString(StrFolder));
    top->addWidget(m_edPath);
    top->addSpacing(6);
    // With m_panelTop as parent, addCheck does not add the box to a layout, so it is placed
    // explicitly on the next line.
    m_cbSearchSubDirsTop = addCheck(m_panelTop, StrSearchSubDirs, SearchSubDirs, {});
    top->addWidget(m_cbSearchSubDirsTop);
    // Enter goes to the typed folder; found there, the keyboard follows it, so that the next
    // Enter, in the tree, takes it as OK does.
    m_edPath->installEventFilter(new EnterKeyFilter(m_edPath, [this] {
        navigateTree(fromQString(m_edPath->text()));
        if (!m_tree->selectedItems().isEmpty())
            m_tree->setFocus();
    }));
    // textChanged fires on programmatic setText as well, which is why pathEditChanged checks
    // m_quietPath.
    QObject::connect(m_edPath, &QLineEdit::textChanged, m_edPath, [this] { pathEditChanged(); });

    auto *center = newBox(QBoxLayout::LeftToRight, m_panelCenter, 0, 10, 0, 0);
    m_panelTree = new TRawPanel(m_panelCenter);
    m_panelFilter = new TRawPanel(m_panelCenter);
    m_panelFilter->setMinimumWidth(100);
    // The tree takes all spare width, and the filter panel keeps its natural width, at least 100.
    center->addWidget(m_panelTree, 1);
    center->addWidget(m_panelFilter);
    auto *treeBox = newBox(QBoxLayout::TopToBottom, m_panelTree, 10, 0, 10, 0);
    m_tree = new TDirTreeView(m_panelTree);
    m_tree->setObjectName("tv_folders");
    m_tree->setAccessibleName(toQString(StrFolders));
    m_tree->SetMultiSelect(MultiSelect);
    m_tree->OnSelectionChanged = [this](QObject *) { treeSelectionChanged(); };
    treeBox->addWidget(m_tree);
}

QLabel *TDirSelectDialog::addHeader(const std::string &ACaption, bool AFirst)
{
    QBoxLayout *box = boxOf(m_panelFilter);
    // Every header except the first gets a 15-pixel gap above it.
    if (!AFirst)
        box->addSpacing(15);
    auto *label = new QLabel(toQString(ACaption), m_panelFilter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    box->addWidget(label);
    box->addSpacing(5);
    return label;
}

QCheckBox *TDirSelectDialog::addCheck(QWidget *AParent, const std::string &ACaption,
                                      bool AChecked, const std::string &AHint)
{
    auto *check = new QCheckBox(toQString(ACaption), AParent);
    // The check state is set before the toggled connection exists, so this initial value never
    // reaches controlChanged.
    check->setChecked(AChecked);
    if (!AHint.empty())
        check->setToolTip(toQString(AHint));
    QObject::connect(check, &QCheckBox::toggled, check, [this, check] { controlChanged(check); });
    // Only boxes on the filter panel are added to its layout; callers place all the others
    // themselves.
    if (AParent == m_panelFilter) {
        boxOf(m_panelFilter)->addWidget(check);
        boxOf(m_panelFilter)->addSpacing(4);
    }
    return check;
}

void TDirSelectDialog::buildFilterPanel()
{
    QBoxLayout *box = newBox(QBoxLayout::TopToBottom, m_panelFilter, 10, 0, 10, 0);
    auto addEdit = [this, box](QLabel *ALabel, const std::string &AText, const std::string &AHint) {
        auto *edit = new QLineEdit(toQString(AText), m_panelFilter);
        edit->setToolTip(toQString(AHint));
        // The header label becomes the edit's buddy, which links the two for the label's shortcut
        // and for accessibility.
        ALabel->setBuddy(edit);
        box->addWidget(edit);
        box->addSpacing(4);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit] { controlChanged(edit); });
        return edit;
    };
    auto addOptions = [this, box](QLabel *ALabel) {
        auto *options = new TOptionsPanel(m_panelFilter);
        options->SetColumns(3);
        options->UseValueStrAll = true;
        options->SetShowPopUpMenuSelectAll(true);
        options->SetPopupMenuCaptions(StrActivateAll, StrDeactivateAll);
        options->setAccessibleName(ALabel->text());
        options->OnChange = [this](QObject *ASender) { controlChanged(ASender); };
        box->addWidget(options);
        box->addSpacing(4);
        return options;
    };
    m_edName = addEdit(addHeader(StrName, true), FilterNameStr, StrNameFilterDesc);
    m_cbMatchCase = addCheck(m_panelFilter, StrMatchCase, FilterNameMatchCase, {});
    m_cbRegex = addCheck(m_panelFilter, StrInterpretAsRegex, FilterNameIsRegEx, {});
    m_cbMatchAll = addCheck(m_panelFilter, StrMatchAll, FilterNameMatchAll, StrMatchAllDesc);
    // Exactly one of m_opExtensions and m_edExtension is created, and the other stays null.
    // controlChanged compares the sender against both, and a null one can never match.
    if (!FilterExtensionGeneral.empty()) {
        m_opExtensions = addOptions(addHeader(StrFormat, false));
        m_opExtensions->SetOptionsFromStrings(FilterExtensionCurrent, FilterExtensionGeneral,
                                              FilterExtensionGeneral);
    } else {
        m_edExtension =
            addEdit(addHeader(StrExtension, false), FilterExtensionCurrent, StrExtensionFilterDesc);
    }
    if (ShowFilterFileType) {
        m_opFileTypes = addOptions(addHeader(StrFileType, false));
        m_opFileTypes->FixedControlWidth = 1;
        // The 13 ids and the 13 joined captions are paired by position, so both lists must keep
        // the same order.
        m_opFileTypes->SetOptionsFromStrings(
            FilterFileType,
            "audio;text;archive;video;document;executable;image;spreadsheet;sourcecode;font;"
            "website;playlist;other",
            joined({StrAudioFiles, StrTextFiles, StrArchives, StrVideos, StrDocuments,
                    StrExecutables, StrImages, StrSpreadsheets, StrSourceCodes, StrFonts,
                    StrWebsites, StrPlaylists, StrOthers},
                   ";"));
    }
    addHeader(StrOptionen, false);
    m_cbSearchSubDirs = addCheck(m_panelFilter, StrSearchSubDirs, SearchSubDirs, {});
    m_cbHidden = addCheck(m_panelFilter, StrIncludeHiddenFilesAndFolders, AddHiddenFiles, {});
    m_cbOnlyText = addCheck(m_panelFilter, StrOnlyTextFiles, AddOnlyTextFiles, {});
    m_cbOnlyBinary = addCheck(m_panelFilter, StrOnlyBinaryFiles, AddOnlyBinaryFiles, {});
    // These two boxes are always created but stay hidden unless they are enabled.
    m_cbOnlyText->setVisible(ShowOptionOnlyTextFiles);
    m_cbOnlyBinary->setVisible(ShowOptionOnlyBinaryFiles);
    // The stretch keeps the filter controls packed at the top.
    box->addStretch(1);
}

void TDirSelectDialog::buildButtons()
{
    // The row holds OK, a 12-pixel gap, Cancel, a stretch, and then the Filter button at the far
    // end.
    auto *row = newBox(QBoxLayout::LeftToRight, m_panelButtons, 10, 10, 10, 10);
    m_btOk = new QPushButton(m_panelButtons);
    m_btCancel = new QPushButton(m_panelButtons);
    m_btFilter = new QPushButton(m_panelButtons);
    m_btOk->setDefault(true);
    row->addWidget(m_btOk);
    row->addSpacing(12);
    row->addWidget(m_btCancel);
    row->addStretch(1);
    row->addWidget(m_btFilter);
    // accept and reject end exec with Accepted or Rejected, which Execute reads.
    QObject::connect(m_btOk, &QPushButton::clicked, m_form, &QDialog::accept);
    QObject::connect(m_btCancel, &QPushButton::clicked, m_form, &QDialog::reject);
    QObject::connect(m_btFilter, &QPushButton::clicked, m_form, [this] { filterButtonClick(); });
}

void TDirSelectDialog::applyVisibility()
{
    const bool filterShown = m_fileSearchDialog && FilterOptions == dsfoVisible;
    // The top search-subfolders box appears only in file-search mode, and only while the filter
    // panel, which has its own copy of that box, is hidden.
    m_cbSearchSubDirsTop->setVisible(m_fileSearchDialog && !filterShown);
    m_panelFilter->setVisible(filterShown);
    m_btFilter->setVisible(m_fileSearchDialog);
}

void TDirSelectDialog::formShow()
{
    // Both quiet flags stay set while the tree is rebuilt and the edit is filled. This makes
    // treeSelectionChanged and pathEditChanged return early, so the setup causes no feedback.
    m_quietPath = true;
    m_quietTree = true;
    m_tree->BuildRootNodes();
    m_tree->SetPath(m_selectedDir);
    m_edPath->setText(toQString(m_selectedDir));
    m_selectedDirs = {m_selectedDir};
    m_quietPath = false;
    m_quietTree = false;

    m_form->setWindowTitle(toQString(StrCaption));
    m_cbSearchSubDirsTop->setText(toQString(StrSearchSubDirs));
    m_cbSearchSubDirs->setText(toQString(StrSearchSubDirs));
    m_cbHidden->setText(toQString(StrIncludeHiddenFilesAndFolders));
    m_btOk->setText(toQString(StrOk));
    m_btCancel->setText(toQString(StrCancel));
    // NumberOfFilters 3 gives "Filter (3)", and 0 gives "Filter...".
    m_btFilter->setText(toQString(StrFilter + (NumberOfFilters != 0
                                                   ? " (" + std::to_string(NumberOfFilters) + ")"
                                                   : std::string("..."))));
    TControlArranger arranger;
    for (QPushButton *button : {m_btOk, m_btCancel, m_btFilter}) {
        arranger.FitButtonToCaption(button);
        // Each button's fitted width becomes its minimum, so the layout cannot shrink it below its
        // caption.
        button->setMinimumWidth(button->width());
    }
    m_edPath->setFocus();
}

void TDirSelectDialog::controlChanged(QObject *ASender)
{
    if (ASender == m_edName) {
        FilterNameStr = fromQString(m_edName->text());
    } else if (ASender == m_edExtension) {
        FilterExtensionCurrent = fromQString(m_edExtension->text());
    } else if (ASender == m_cbSearchSubDirsTop || ASender == m_cbSearchSubDirs) {
        auto *check = static_cast<QCheckBox *>(ASender);
        SearchSubDirs = check->isChecked();
        // The other box is mirrored without signals, so its toggled does not re-enter this method.
        SetCheckedWithoutEvents(check == m_cbSearchSubDirs ? m_cbSearchSubDirsTop : m_cbSearchSubDirs,
                                SearchSubDirs);
    } else if (ASender == m_cbMatchCase) {
        FilterNameMatchCase = m_cbMatchCase->isChecked();
    } else if (ASender == m_cbRegex) {
        FilterNameIsRegEx = m_cbRegex->isChecked();
    } else if (ASender == m_cbMatchAll) {
        FilterNameMatchAll = m_cbMatchAll->isChecked();
    } else if (ASender == m_cbHidden) {
        AddHiddenFiles = m_cbHidden->isChecked();
    } else if (ASender == m_cbOnlyText) {
        AddOnlyTextFiles = m_cbOnlyText->isChecked();
    } else if (ASender == m_cbOnlyBinary) {
        AddOnlyBinaryFiles = m_cbOnlyBinary->isChecked();
    } else if (ASender == m_opExtensions) {
        // The finder takes "all" as an extension named ALL, so every id is listed instead.
        FilterExtensionCurrent.clear();
        // Checked ids a and b give "a,b".
        for (const std::string &id : m_opExtensions->GetCheckedIds())
            FilterExtensionCurrent += (FilterExtensionCurrent.empty() ? "" : ",") + id;
    } else if (ASender == m_opFileTypes) {
        FilterFileType = m_opFileTypes->GetValueStr(",");
    }
}

void TDirSelectDialog::pathEditChanged()
{
    if (m_quietPath)
        return;
    const std::string text = fromQString(m_edPath->text());
    // The tree moves only when the text differs from its current path.
    if (text != m_tree->Path())
        navigateTree(text);
    if (MultiSelect && text.find(MultiSelectSeparator) != std::string::npos) {
        TStrArray parts;
        Explode(parts, std::string(1, MultiSelectSeparator), text);
        m_selectedDirs.clear();
        // Blank parts are dropped, and the others are kept untrimmed. With '|', "/a| |/b" gives
        // {"/a", "/b"} and SelectedDir "/a". An all-blank text gives an empty SelectedDir.
        for (const std::string &part : parts)
            if (!TrimControlAndSpace(part).empty())
                m_selectedDirs.push_back(part);
        m_selectedDir = m_selectedDirs.empty() ? std::string() : m_selectedDirs.front();
    } else {
        m_selectedDir = text;
        m_selectedDirs = {text};
    }
}

void TDirSelectDialog::navigateTree(const std::string &AText)
{
    // Clearing first makes the selection show exactly the typed folders.
    m_tree->clearSelection();
    if (MultiSelect && AText.find(MultiSelectSeparator) != std::string::npos) {
        TStrArray parts;
        Explode(parts, std::string(1, MultiSelectSeparator), AText);
        for (const std::string &part : parts)
            m_tree->SetPath(part);
    } else {
        // A non-empty single path gets a trailing slash before the tree looks it up.
        m_tree->SetPath(AText.empty() ? AText : WithTrailingSlash(AText));
    }
}

void TDirSelectDialog::treeSelectionChanged()
{
    if (m_quietTree)
        return;
    const std::string text = MultiSelect
                                 ? joined(m_tree->Paths(), std::string(1, MultiSelectSeparator))
                                 : m_tree->Path();
    // The window's own focus, which holds also while another program is active.
    if (fromQString(m_edPath->text()) == text || m_form->focusWidget() == m_edPath)
        return;
    // Writing the edit quietly stops pathEditChanged from navigating the tree back to the same
    // place.
    m_quietPath = true;
    m_edPath->setText(toQString(text));
    m_quietPath = false;
    m_selectedDir = m_tree->Path();
    m_selectedDirs = MultiSelect ? m_tree->Paths() : TStrArray{m_selectedDir};
}

void TDirSelectDialog::filterButtonClick()
{
    // Widens the window by the same amount buildWindow adds when the filters are shown from the
    // start. The top search-subfolders box is swapped for the panel's copy, which controlChanged
    // already keeps in step.
    m_form->resize(m_form->width() + (ShowFilterFileType ? 300 : 200), m_form->height());
    m_cbSearchSubDirsTop->hide();
    m_panelFilter->show();
    m_btFilter->hide();
}

} // namespace zarnic
