/*
 * Lets the user edit a file list's filter in a tabbed Qt dialog and checks a regular expression
 * name filter before the dialog accepts. The caller sets the public properties. Execute builds the
 * form on its first call, and the widgets are created with those values. Each close fires
 * finished, and FormClose then copies the widgets back into the properties. The OK button first
 * runs FileNameFilterRegexError when the regex box is checked, and only a filter that compiles
 * lets the dialog finish. PageStack is a helper that lays one tab page out from the top down.
 */
#include "filelist/QRLFileFilterOptionsDialog.h"

#include "base/QRLRegExprW.h"
#include "base/Utf8.h"
#include "controls/MultiLineButtons.h"
#include "controls/OptionsPanel.h"
#include "controls/RawPanel.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zarnic {

namespace {

// Stacks a page's controls from the top with the spacing of the dialog's control styles.
class PageStack
{
public:
    // Each page sits in a frameless scroll area, so a page taller than the dialog scrolls instead
    // of squeezing its controls. The tab is added as soon as the stack is created.
    explicit PageStack(QTabWidget *APages, const std::string &ACaption)
    {
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        m_page = new QWidget;
        m_layout = new QVBoxLayout(m_page);
        m_layout->setContentsMargins(10, 0, 10, 10);
        m_layout->setSpacing(0);
        scroll->setWidget(m_page);
        APages->addTab(scroll, toQString(ACaption));
    }
    // The trailing stretch keeps every control pinned to the top. It is added when the stack goes
    // out of scope, so all controls must be added before the build function returns.
    ~PageStack() { m_layout->addStretch(1); }

    QWidget *Page() const { return m_page; }

    QLabel *Heading(const std::string &AText)
    {
        // The layout count includes spacer items, so it is zero only before anything was added. A
        // first heading gets 10 pixels above it, and each later heading gets 15 pixels to separate
        // sections.
        m_layout->addSpacing(m_layout->count() == 0 ? 10 : 15);
        QLabel *label = Label(AText);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    }
    QLabel *Label(const std::string &AText)
    {
        auto *label = new QLabel(toQString(AText));
        label->setWordWrap(true);
        // Labels get 5 pixels of space below them. Edits, check boxes, radio buttons and options
        // get 4.
        add(label, 5);
        return label;
    }
    QLineEdit *Edit(const std::string &AText, const std::string &AHint, QLabel *ABuddy)
    {
        auto *edit = new QLineEdit(toQString(AText));
        setHint(edit, AHint);
        // The heading label becomes the edit's buddy, so its mnemonic moves focus to the edit.
        // ABuddy must therefore not be null.
        ABuddy->setBuddy(edit);
        add(edit, 4);
        return edit;
    }
    TCheckBoxML *CheckBox(const std::string &ACaption, bool AChecked, const std::string &AHint = {})
    {
        auto *box = new TCheckBoxML;
        box->SetCaption(ACaption);
        box->setAccessibleName(toQString(ACaption));
        box->setChecked(AChecked);
        setHint(box, AHint);
        add(box, 4);
        return box;
    }
    TRadioButtonML *RadioButton(const std::string &ACaption, bool AChecked)
    {
        auto *button = new TRadioButtonML;
        button->SetCaption(ACaption);
        button->setAccessibleName(toQString(ACaption));
        button->setChecked(AChecked);
        add(button, 4);
        return button;
    }
    TOptionsPanel *Options(int32_t AColumns, const std::string &AValues, const std::string &AIds,
                           const std::string &ACaptions, const TFileFilterOptionsDialog &ATexts,
                           QLabel *AHeading)
    {
        auto *panel = new TOptionsPanel;
        panel->SetColumns(AColumns);
        panel->UseValueStrAll = true;
        panel->SetShowPopUpMenuSelectAll(true);
        panel->SetPopupMenuCaptions(ATexts.StrActivateAll, ATexts.StrDeactivateAll);
        panel->SetOptionsFromStrings(AValues, AIds, ACaptions);
        // The panel takes its accessible name from the heading above it, because the panel has no
        // caption of its own.
        panel->setAccessibleName(AHeading->text());
        add(panel, 4);
        return panel;
    }
    void Add(QWidget *AWidget, int ABottom) { add(AWidget, ABottom); }

private:
    static void setHint(QWidget *AWidget, const std::string &AHint)
    {
        // An empty hint sets no tooltip and no accessible description, so calls without a hint
        // leave both untouched.
        if (AHint.empty())
            return;
        AWidget->setToolTip(toQString(AHint));
        AWidget->setAccessibleDescription(toQString(AHint));
    }
    void add(QWidget *AWidget, int ABottom)
    {
        m_layout->addWidget(AWidget);
        m_layout->addSpacing(ABottom);
    }

    QWidget *m_page = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

// The category ids of the file type choice, in the order the choice shows them.
constexpr const char *kFileTypeIds =
    "audio;text;archive;video;document;executable;image;spreadsheet;sourcecode;font;website;"
    "playlist;other";

} // namespace

// A leading "-" is removed only when more text follows, so a filter that is just "-" is checked as
// the term "-". The text is then split at "/", and empty terms such as the one between "a//b" are
// skipped. For example, "-a(/b" yields the terms "a(" and "b", and if "a(" does not compile the
// result is "a(: " followed by the engine's message. The match-case choice reaches the engine as
// modifier 1.
std::string FileNameFilterRegexError(const std::string &AFilterText, bool AMatchCase)
{
    // The terms as the name filter splits them: a leading "-" inverts, "/" separates.
    std::string text = AFilterText;
    if (text.size() > 1 && text[0] == '-')
        text.erase(0, 1);
    TStrArray terms;
    ExplodeByChar(terms, '/', text);
    for (const std::string &term : terms) {
        if (term.empty())
            continue;
        TRegExprW expression;
        expression.SetModifier(1, !AMatchCase);
        expression.SetExpression(utf8::ToUtf16(term));
        expression.Compile();
        if (!expression.NoError())
            return term + ": " + expression.LastErrorMessage();
    }
    return {};
}

TFileFilterOptionsDialog::TFileFilterOptionsDialog() = default;

TFileFilterOptionsDialog::~TFileFilterOptionsDialog()
{
    // The form has no parent, so this class owns it. Deleting it also deletes every widget that
    // the layouts made its children.
    delete m_form;
}

int32_t TFileFilterOptionsDialog::Execute()
{
    // The form is built only once. Property values changed after the first Execute do not reach
    // the existing widgets.
    if (!m_form)
        build();
    // The form's focus widget before it shows is the one that has the focus when it shows.
    FormShow();
    // Every result other than mrOK counts as a cancel, including reject's 0 and a closed window.
    const int result = m_form->exec();
    return result == mrOK ? mrOK : mrCancel;
}

void TFileFilterOptionsDialog::FormShow()
{
    // The OK button takes the focus, so Enter confirms straight away.
    m_ok->setFocus();
}

void TFileFilterOptionsDialog::FormClose()
{
    // Which widget exists depends on FilterExtensionGeneral at build time: the options grid when
    // it was set, the edit field otherwise. From the grid, checked ids "txt" and "csv" become
    // "txt,csv". From the edit field, only surrounding spaces are trimmed.
    if (m_extensionChoice) {
        // Every extension checked reads "all" from the grid; the list wants the extensions.
        std::string checked;
        for (const std::string &id : m_extensionChoice->GetCheckedIds())
            checked += (checked.empty() ? "" : ",") + id;
        FilterExtensionCurrent = checked;
    } else {
        FilterExtensionCurrent = TrimCharSet(fromQString(m_extensionEdit->text()), CharSetOf(" "));
    }
    // The file type value is read only when its choice was shown, so otherwise the property keeps
    // what the caller set.
    if (ShowFilterFileType && m_fileTypeChoice)
        FilterFileType = m_fileTypeChoice->GetValueStr(",");
    SearchSubDirs = m_searchSubDirs->isChecked();
    AddHiddenFiles = m_hiddenFiles->isChecked();
    AddOnlyTextFiles = m_onlyText->isChecked();
    AddOnlyBinaryFiles = m_onlyBinary->isChecked();
    // Only the second of the two application choices is read. When it is unchecked, the
    // folder-search-only choice holds.
    ApplyFilterForSingleFiles = m_alsoSingleFiles->isChecked();
    FilterNameStr = fromQString(m_nameEdit->text());
    FilterNameMatchCase = m_matchCase->isChecked();
    FilterNameMatchAll = m_matchAll->isChecked();
    FilterNameIsRegEx = m_isRegex->isChecked();
    // If none of the three update buttons is checked, the property keeps its previous value.
    if (m_always->isChecked())
        UpdateFileListAfterFilterChange = anaOptAlways;
    else if (m_never->isChecked())
        UpdateFileListAfterFilterChange = anaOptNever;
    else if (m_ask->isChecked())
        UpdateFileListAfterFilterChange = anaOptAsk;
}

void TFileFilterOptionsDialog::build()
{
    // A top-level dialog without a parent. The minimum height is 540 when the file type grid is
    // shown and 390 when it is not.
    m_form = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowCloseButtonHint);
    m_form->setLayoutDirection(BidiMode);
    m_form->setWindowTitle(toQString(StrCaption));
    m_form->setMinimumSize(250, ShowFilterFileType ? 540 : 390);
    // A base size at 96 dpi, which limitToScreen scales and clips.
    m_form->resize(400, 570);
    auto *layout = new QVBoxLayout(m_form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pages = new QTabWidget;
    auto *pagesFrame = new QWidget;
    auto *pagesLayout = new QVBoxLayout(pagesFrame);
    pagesLayout->setContentsMargins(10, 10, 10, 0);
    pagesLayout->addWidget(m_pages);
    layout->addWidget(pagesFrame, 1);
    buildFilterPage();
    buildSettingsPage();
    buildButtons();
    layout->addWidget(m_bottomPanel);
    // Tab moves from the pages to Cancel and then to OK, in the same order as the buttons on
    // screen.
    QWidget::setTabOrder(m_pages, m_cancel);
    QWidget::setTabOrder(m_cancel, m_ok);
    // Runs after every page exists, so the sizes it sets apply to the finished form.
    limitToScreen();
    // The finished signal fires for done(mrOK), reject and the window's close button alike, so
    // FormClose runs on every way out.
    QObject::connect(m_form, &QDialog::finished, m_form, [this](int) { FormClose(); });
}

void TFileFilterOptionsDialog::buildFilterPage()
{
    PageStack page(m_pages, StrCaption);
    QLabel *name = page.Heading(StrName);
    m_nameEdit = page.Edit(FilterNameStr, StrNameFilterDesc, name);
    m_matchCase = page.CheckBox(StrMatchCase, FilterNameMatchCase);
    m_isRegex = page.CheckBox(StrInterpretAsRegex, FilterNameIsRegEx);
    m_matchAll = page.CheckBox(StrMatchAll, FilterNameMatchAll, StrMatchAllDesc);
    // A non-empty general extension list gives a four-column grid whose ids and captions are both
    // that list. Otherwise a free text edit is shown.
    if (!FilterExtensionGeneral.empty()) {
        QLabel *format = page.Heading(StrFormat);
        m_extensionChoice = page.Options(4, FilterExtensionCurrent, FilterExtensionGeneral,
                                         FilterExtensionGeneral, *this, format);
    } else {
        QLabel *extension = page.Heading(StrExtension);
        m_extensionEdit = page.Edit(FilterExtensionCurrent, StrExtensionFilterDesc, extension);
    }
    if (ShowFilterFileType) {
        QLabel *fileType = page.Heading(StrFileType);
        const std::string captions = StrAudioFiles + ";" + StrTextFiles + ";" + StrArchives + ";" +
                                     StrVideos + ";" + StrDocuments + ";Executables;" + StrImages +
                                     ";Spreadsheets;Source Codes;" + StrFonts +
                                     ";Websites;Playlists;" + StrOthers;
        m_fileTypeChoice = page.Options(3, FilterFileType, kFileTypeIds, captions, *this, fileType);
    }
    page.Heading(StrOptionen);
    m_searchSubDirs = page.CheckBox(StrSearchSubDirs, SearchSubDirs);
    m_hiddenFiles = page.CheckBox(StrIncludeHiddenFilesAndFolders, AddHiddenFiles);
    m_onlyText = page.CheckBox(StrOnlyTextFiles, AddOnlyTextFiles);
    // Both check boxes are always created, so FormClose can read them even when they are hidden.
    m_onlyText->setVisible(ShowOptionOnlyTextFiles);
    m_onlyBinary = page.CheckBox(StrOnlyBinaryFiles, AddOnlyBinaryFiles);
    m_onlyBinary->setVisible(ShowOptionOnlyBinaryFiles);
}

void TFileFilterOptionsDialog::buildSettingsPage()
{
    PageStack page(m_pages, StrSettings);
    page.Heading(StrApplicationApply);
    m_onlyFolderSearch =
        page.RadioButton(StrApplyFilterOnlyForFolderSearch, !ApplyFilterForSingleFiles);
    m_alsoSingleFiles =
        page.RadioButton(StrApplyFilterAlsoForSingleFiles, ApplyFilterForSingleFiles);
    page.Heading(StrUpdateN);
    QLabel *update = page.Label(StrUpdateFileListAfterFilterChange);
    // Its own parent makes the three a group of their own.
    m_updatePanel = new TRawPanel;
    m_updatePanel->setAccessibleName(update->text());
    auto *group = new QVBoxLayout(m_updatePanel);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(4);
    // This adds buttons to the group's own layout rather than the page stack, so they get the
    // group's spacing of 4 pixels and no extra gap after each one.
    auto radio = [group](const std::string &ACaption, bool AChecked) {
        auto *button = new TRadioButtonML;
        button->SetCaption(ACaption);
        button->setAccessibleName(toQString(ACaption));
        button->setChecked(AChecked);
        group->addWidget(button);
        return button;
    };
    m_always = radio(StrAlways, UpdateFileListAfterFilterChange == anaOptAlways);
    m_never = radio(StrNever, UpdateFileListAfterFilterChange == anaOptNever);
    m_ask = radio(StrAsk, UpdateFileListAfterFilterChange == anaOptAsk);
    page.Add(m_updatePanel, 4);
}

void TFileFilterOptionsDialog::buildButtons()
{
    m_bottomPanel = new TRawPanel;
    auto *row = new QHBoxLayout(m_bottomPanel);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    m_cancel = new QPushButton(toQString(StrCancel));
    m_ok = new QPushButton(toQString(StrOk));
    // Cancel comes before OK, and both are pushed to the left by the stretch that follows.
    for (QPushButton *button : {m_cancel, m_ok}) {
        button->setMinimumWidth(75);
        row->addWidget(button);
    }
    row->addStretch(1);
    m_ok->setDefault(true);
    // Enter outside the buttons confirms, also after Tab passed Cancel.
    m_cancel->setAutoDefault(false);
    // Cancel rejects directly, while OK goes through okClick so that a bad regex can keep the
    // dialog open.
    QObject::connect(m_cancel, &QPushButton::clicked, m_form, &QDialog::reject);
    QObject::connect(m_ok, &QPushButton::clicked, m_form, [this] { okClick(); });
}

// A name filter that cannot work as regular expressions is refused here, with the engine's
// reason, instead of silently falling back to plain terms in the list.
void TFileFilterOptionsDialog::okClick()
{
    if (m_isRegex->isChecked()) {
        const std::string error =
            FileNameFilterRegexError(fromQString(m_nameEdit->text()), m_matchCase->isChecked());
        if (!error.empty()) {
            ShowMessageBox(error, StrCaption);
            // The name edit is on the first page, so that page is switched back into view before
            // the edit takes focus.
            m_pages->setCurrentIndex(0);
            m_nameEdit->setFocus();
            return;
        }
    }
    m_form->done(mrOK);
}

void TFileFilterOptionsDialog::limitToScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double ppi = screen->logicalDotsPerInch();
    // Scaling is skipped within 0.5 of 96 dpi. At 144 dpi the form becomes 600 by 855 pixels.
    if (std::abs(ppi - 96.0) > 0.5)
        m_form->resize(static_cast<int>(std::lround(400 * ppi / 96.0)),
                       static_cast<int>(std::lround(570 * ppi / 96.0)));
    // About 1.4 inches is kept free around the form. At 144 dpi that is 202 pixels, so on a screen
    // 768 pixels high an 855-pixel form is cut down to 566.
    const int reserve = static_cast<int>(std::nearbyint(1.4 * ppi));
    const QSize screenSize = screen->size();
    QSize size = m_form->size();
    if (size.height() + reserve > screenSize.height())
        size.setHeight(screenSize.height() - reserve);
    if (size.width() + reserve > screenSize.width())
        size.setWidth(screenSize.width() - reserve);
    // The minimum size is lowered first, or the resize could not go below it.
    m_form->setMinimumSize(m_form->minimumSize().boundedTo(size));
    m_form->resize(size);
    // The form is centred on the primary screen's full geometry, measured from half of the clipped
    // size.
    m_form->move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace zarnic
