/*
 * Builds and runs a settings panel for saving a result file: an overwrite / save-as-new radio
 * pair, three rows of label and editable combo box (folder with a browse button, name, format),
 * and four check boxes. The stored strings m_valFolder, m_valName and m_valFormat and the m_opt
 * flags mirror the controls. User edits reach them through comboChanged and optionChanged, which
 * then call OnChange. The setters write the controls with m_writing set, so those handlers return
 * early. Storage profiles refill the combo boxes with presets, kOptionKeys ties each option to its
 * INI key, and the layout methods size labels, indents and gaps from the font and from which
 * controls are shown.
 */
#include "settingsui/QRLSaveSettingsContainer.h"

#include "base/QRLBasic.h"
#include "controls/MultiLineButtons.h"
#include "controls/RawPanel.h"
#include "docs/QRLDocINI.h"
#include "framework/QRLConfig.h"
#include "platform/QtText.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// The gap after a label; UpdateHorizontalLayout widens it when the row indent is larger.
constexpr int32_t kLabelGap = 8;
constexpr const char *kKeep = "<keep>";

// Folder and name presets for profiles that work from an existing file; "%name%-1" is name item 1,
// which SetStorageProfile selects.
constexpr const char *kFolderPresetsFromFile[] = {"<keep>", "%folder%/new",
                                                  "%folder%/%yyyy%-%mm%-%tt%"};
constexpr const char *kNamePresetsFromFile[] = {
    "<keep>",           "%name%-1",          "%name%",           "%num%",
    "%abs0num%",        "%abs0num%-%abs%",   "%folder1%-%num%",  "%yyyy%-%mm%-%tt%",
    "%hh%-%ii%-%ss%",   "%date% %time%",     "%name%_%date%_%time%"};
// Name presets for profiles that create a new file; they carry no "<keep>" item.
constexpr const char *kNamePresetsNew[] = {"%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%",
                                           "%date% %time%"};

constexpr const char *kImgDef[] = {"JPG", "PNG", "BMP"};
// Items read "EXT - description"; setComboText and comboChanged rely on the " - " separator to map
// between the item and the bare extension.
constexpr const char *kImgAll[] = {
    "JPG - JPEG-Image",
    "PNG - Portable Network Graphics",
    "BMP - Bitmap",
    "DIP - Bitmap",
    "GIF - Graphics Interchange Format",
    "TIF - Tagged Image File Format",
    "TIFF - Tagged Image File Format",
    "ICO - Windows Icon",
    "ICNS - MacOS Icon",
    "CUR - Windows Cursor",
    "PSD - Photoshop Document",
    "PDD - Photoshop Document",
    "JFIF - JPEG-Image",
    "JPEG - JPEG-Image",
    "JPE - JPEG-Image",
    "JIF - JPEG-Image",
    "MNG - Multiple-Image Network Graphics",
    "JNG - JPEG Network Graphics",
    "PGM - Portable Gray Map",
    "PPM - Portable Pixel Map",
    "PAM - Portable Arbitrary Map",
    "PFM - Portable Float Map",
    "JP2 - JPEG2000",
    "J2K - JPEG2000",
    "J2C - JPEG2000",
    "JPX - JPEG2000",
    "JPC - JPEG2000",
    "DDS - DirectDraw Surface",
    "TGA - TrueVision Targa Image"};
constexpr const char *kTextDef[] = {"TXT", "DAT"};
constexpr const char *kTextAndImg[] = {"TXT", "DAT", "JPG", "PNG", "BMP"};
constexpr const char *kTextImgSheet[] = {"TXT", "DAT", "XLSX", "ODS", "JPG", "PNG", "BMP"};
constexpr const char *kTextDocImgSheet[] = {"TXT", "DAT", "DOCX", "ODT", "XLSX",
                                            "ODS", "JPG", "PNG", "BMP"};

// A preset list stored as a pointer and a count, so arrays of different sizes fit one table.
struct FormatPresets
{
    const char *const *items;
    size_t count;
};

// Takes the count from the array type, so a list can't be paired with a wrong size.
template <size_t N>
constexpr FormatPresets presets(const char *const (&AItems)[N])
{
    return {AItems, N};
}

// By profile pair: index (profile + 1) / 2.
constexpr FormatPresets kFormatPresets[] = {
    {nullptr, 0},           presets(kImgDef),       presets(kImgAll),
    presets(kTextDef),      presets(kTextAndImg),   presets(kTextImgSheet),
    presets(kTextDocImgSheet)};

} // namespace

TSaveSettingsContainer::TSaveSettingsContainer(QWidget *AParent) : QWidget(AParent)
{
    // The controls must exist before the layout methods run, since those read the rows, labels and
    // radio buttons.
    BuildControls();
    resize(150, 250);
    setFocusPolicy(Qt::NoFocus);
    UpdateHorizontalLayout();
    UpdateVerticalSpacing();
}

TSaveSettingsContainer::~TSaveSettingsContainer() = default;

void TSaveSettingsContainer::BuildControls()
{
    // Zero margins and one-pixel spacing; the rows' own margins, set by UpdateVerticalSpacing,
    // give the gaps.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_rbOverwrite = new TRadioButtonML(this);
    m_rbOverwrite->SetCaption("Overwrite File");
    m_rbSaveAsNew = new TRadioButtonML(this);
    m_rbSaveAsNew->SetCaption("Save as new File");
    // Save-as-new is checked at the start.
    m_rbSaveAsNew->setChecked(true);
    layout->addWidget(m_rbOverwrite);
    layout->addWidget(m_rbSaveAsNew);
    // Only the folder row gets the browse button, which buildRow stores in m_btnFolder; the
    // connect at the end needs the button to exist already.
    m_rowFolder = buildRow(m_captionFolder, m_lblFolder, m_cbFolder, true);
    m_rowName = buildRow(m_captionName, m_lblName, m_cbName, false);
    m_rowFormat = buildRow(m_captionFormat, m_lblFormat, m_cbFormat, false);
    for (TRawPanel *row : {m_rowFolder, m_rowName, m_rowFormat})
        layout->addWidget(row);
    // Each pair names the member to fill and its caption, and every box reports its toggles to
    // optionChanged.
    const std::pair<TCheckBoxML **, const char *> boxes[] = {
        {&m_chkSaveOnlyChange, "Save only in case of a Change"},
        {&m_chkKeepDate, "Keep Date of original File"},
        {&m_chkDeleteOriginal, "Delete original File"},
        {&m_chkOpenFile, "Open File after creating"}};
    for (const auto &[box, caption] : boxes) {
        *box = new TCheckBoxML(this);
        (*box)->SetCaption(caption);
        layout->addWidget(*box);
        connect(*box, &QCheckBox::toggled, this, &TSaveSettingsContainer::optionChanged);
    }
    layout->addStretch(1);
    // Only the overwrite button is connected: within the exclusive pair, it toggles whenever
    // either button is clicked.
    connect(m_rbOverwrite, &QRadioButton::toggled, this, &TSaveSettingsContainer::optionChanged);
    for (QComboBox *combo : {m_cbFolder, m_cbName, m_cbFormat})
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { comboChanged(combo); });
    connect(m_btnFolder, &QPushButton::clicked, this, [this] { FolderButtonClick(); });
}

TRawPanel *TSaveSettingsContainer::buildRow(const std::string &ACaption, QLabel *&ALabel,
                                            QComboBox *&ACombo, bool AWithButton)
{
    // The row's layout holds the label, a gap spacer, the combo box and, in the folder row, a
    // second spacer and the button. UpdateHorizontalLayout finds the gap as item 1, so this order
    // matters.
    auto *row = new TRawPanel(this);
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    ALabel = new QLabel(toQString(ACaption), row);
    ALabel->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    ACombo = new QComboBox(row);
    // Typed text becomes the value but is never added as an item; "<keep>" is the first and
    // current item.
    ACombo->setEditable(true);
    ACombo->setInsertPolicy(QComboBox::NoInsert);
    ACombo->setMaxVisibleItems(16);
    ACombo->addItem(kKeep);
    ACombo->setCurrentIndex(0);
    ACombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The label's mnemonic moves focus to the combo box.
    ALabel->setBuddy(ACombo);
    nameCombo(ACombo, ACaption);
    layout->addWidget(ALabel);
    layout->addSpacing(kLabelGap);
    layout->addWidget(ACombo, 1);
    if (AWithButton) {
        m_btnFolder = new QPushButton("...", row);
        // The button is as wide as its text plus 16 pixels.
        m_btnFolder->setFixedWidth(m_btnFolder->fontMetrics().horizontalAdvance("...") + 16);
        m_btnFolder->setAccessibleName("Select Folder");
        layout->addSpacing(1);
        layout->addWidget(m_btnFolder);
    }
    return row;
}

void TSaveSettingsContainer::setComboText(QComboBox *ACombo, const std::string &AText)
{
    // The previous flag is restored rather than cleared, so a call made while another writer has
    // set the flag leaves it set.
    const bool writing = m_writing;
    m_writing = true;
    const QString text = toQString(AText);
    // An editable box takes the text as is; a fixed box needs a matching item.
    if (ACombo->isEditable()) {
        ACombo->setEditText(text);
    } else {
        int index = ACombo->findText(text);
        // A format given as its extension selects the described item ("PNG - ...").
        for (int i = 0; index < 0 && i < ACombo->count(); ++i)
            if (ACombo->itemText(i).startsWith(text + " - "))
                index = i;
        // With no match the index is -1, and the box shows no item.
        ACombo->setCurrentIndex(index);
    }
    m_writing = writing;
}

void TSaveSettingsContainer::comboChanged(QComboBox *ACombo)
{
    // Changes made by the setters are ignored, so OnChange fires only for user edits.
    if (m_writing)
        return;
    const std::string text = fromQString(ACombo->currentText());
    if (ACombo == m_cbFolder) {
        m_valFolder = text;
    } else if (ACombo == m_cbName) {
        m_valName = text;
    } else {
        // The format value is the part before " - ", trimmed: "TIF - Tagged Image File Format"
        // gives "TIF", and a typed extension stays whole.
        const size_t dash = text.find(" - ");
        m_valFormat = TrimControlAndSpace(dash == std::string::npos ? text : text.substr(0, dash));
    }
    if (OnChange)
        OnChange(this);
}

void TSaveSettingsContainer::optionChanged()
{
    if (m_writing)
        return;
    // All five flags are read again, whichever control sent the signal.
    m_optOverwriteFile = m_rbOverwrite->isChecked();
    m_optSaveOnlyInCaseOfChange = m_chkSaveOnlyChange->isChecked();
    m_optKeepDateOfOriginalFile = m_chkKeepDate->isChecked();
    m_optDeleteOriginalFile = m_chkDeleteOriginal->isChecked();
    m_optOpenFileAfterCreating = m_chkOpenFile->isChecked();
    if (OnChange)
        OnChange(this);
}

void TSaveSettingsContainer::SetValFolder(const std::string &AValue)
{
    // An equal value returns before the box text is rewritten.
    if (AValue == m_valFolder)
        return;
    m_valFolder = AValue;
    setComboText(m_cbFolder, AValue);
}

void TSaveSettingsContainer::SetValName(const std::string &AValue)
{
    if (AValue == m_valName)
        return;
    m_valName = AValue;
    setComboText(m_cbName, AValue);
}

void TSaveSettingsContainer::SetValFormat(const std::string &AValue)
{
    if (AValue == m_valFormat)
        return;
    m_valFormat = AValue;
    setComboText(m_cbFormat, AValue);
}

namespace {

template <typename Box>
void setOption(bool &AStored, bool AValue, Box *ABox, bool AChecked, bool &AWriting)
{
    // Nothing is touched when the stored value already matches.
    if (AStored == AValue)
        return;
    AStored = AValue;
    // With the flag set, optionChanged returns early, so setting one option neither re-reads the
    // others nor calls OnChange.
    AWriting = true;
    ABox->setChecked(AChecked);
    AWriting = false;
}

template <typename Box>
void setOption(bool &AStored, bool AValue, Box *ABox, bool &AWriting)
{
    // The common case: the box is checked exactly when the value is true.
    setOption(AStored, AValue, ABox, AValue, AWriting);
}

} // namespace

void TSaveSettingsContainer::SetOptOverwriteFile(bool AValue)
{
    // Unchecking an exclusive radio button is refused, so the partner is checked instead.
    setOption(m_optOverwriteFile, AValue, AValue ? m_rbOverwrite : m_rbSaveAsNew, true, m_writing);
}

void TSaveSettingsContainer::SetOptDeleteOriginalFile(bool AValue)
{
    setOption(m_optDeleteOriginalFile, AValue, m_chkDeleteOriginal, m_writing);
}

void TSaveSettingsContainer::SetOptOpenFileAfterCreating(bool AValue)
{
    setOption(m_optOpenFileAfterCreating, AValue, m_chkOpenFile, m_writing);
}

void TSaveSettingsContainer::SetOptSaveOnlyInCaseOfChange(bool AValue)
{
    setOption(m_optSaveOnlyInCaseOfChange, AValue, m_chkSaveOnlyChange, m_writing);
}

void TSaveSettingsContainer::SetOptKeepDateOfOriginalFile(bool AValue)
{
    setOption(m_optKeepDateOfOriginalFile, AValue, m_chkKeepDate, m_writing);
}

void TSaveSettingsContainer::SetShowOverwriteFile(bool AValue)
{
    // Hiding the radio pair removes the row indent, so both the horizontal and the vertical layout
    // are redone.
    if (AValue == m_showOverwriteFile)
        return;
    m_showOverwriteFile = AValue;
    m_rbOverwrite->setVisible(AValue);
    m_rbSaveAsNew->setVisible(AValue);
    UpdateHorizontalLayout();
    UpdateVerticalSpacing();
}

void TSaveSettingsContainer::SetShowDeleteOriginalFile(bool AValue)
{
    // Unlike SetShowOverwriteFile, these setters always apply, even when the value is unchanged.
    m_showDeleteOriginalFile = AValue;
    m_chkDeleteOriginal->setVisible(AValue);
    UpdateVerticalSpacing();
}

void TSaveSettingsContainer::SetShowOpenFileAfterCreating(bool AValue)
{
    m_showOpenFileAfterCreating = AValue;
    m_chkOpenFile->setVisible(AValue);
    UpdateVerticalSpacing();
}

void TSaveSettingsContainer::SetShowSaveOnlyInCaseOfChange(bool AValue)
{
    m_showSaveOnlyInCaseOfChange = AValue;
    m_chkSaveOnlyChange->setVisible(AValue);
    UpdateVerticalSpacing();
}

void TSaveSettingsContainer::SetShowKeepDateOfOriginalFile(bool AValue)
{
    m_showKeepDateOfOriginalFile = AValue;
    m_chkKeepDate->setVisible(AValue);
    UpdateVerticalSpacing();
}

void TSaveSettingsContainer::SetAllowCustomFormat(bool AValue)
{
    if (AValue == m_allowCustomFormat)
        return;
    m_allowCustomFormat = AValue;
    // Guards comboChanged while the box switches mode, since the switch can change the current
    // item; the index is put back afterwards.
    m_writing = true;
    const int index = m_cbFormat->currentIndex();
    m_cbFormat->setEditable(AValue);
    if (AValue)
        m_cbFormat->setInsertPolicy(QComboBox::NoInsert);
    m_cbFormat->setCurrentIndex(index);
    // The line edit comes and goes with editability, so the accessible name is set again.
    nameCombo(m_cbFormat, m_captionFormat);
    m_writing = false;
}

void TSaveSettingsContainer::SetCaptionFolder(const std::string &AValue)
{
    m_captionFolder = AValue;
    m_lblFolder->setText(toQString(AValue));
    nameCombo(m_cbFolder, AValue);
}

void TSaveSettingsContainer::SetCaptionName(const std::string &AValue)
{
    m_captionName = AValue;
    m_lblName->setText(toQString(AValue));
    nameCombo(m_cbName, AValue);
}

void TSaveSettingsContainer::SetCaptionFormat(const std::string &AValue)
{
    m_captionFormat = AValue;
    m_lblFormat->setText(toQString(AValue));
    nameCombo(m_cbFormat, AValue);
}

void TSaveSettingsContainer::nameCombo(QComboBox *ACombo, const std::string &ACaption)
{
    // A screen reader names the box by its row, not by the text it holds.
    QString name = toQString(ACaption).trimmed();
    // A trailing colon is dropped: "Folder:" names the box "Folder".
    if (name.endsWith(':'))
        name.chop(1);
    ACombo->setAccessibleName(name);
    if (QLineEdit *edit = ACombo->lineEdit())
        edit->setAccessibleName(name);
}

void TSaveSettingsContainer::fillList(QComboBox *ACombo, const char *const *AItems, size_t ACount)
{
    for (size_t i = 0; i < ACount; ++i)
        ACombo->addItem(AItems[i]);
}

void TSaveSettingsContainer::SetStorageProfile(TSaveSettingsContainerStorageProfile AValue)
{
    if (AValue == m_storageProfile)
        return;
    m_storageProfile = AValue;
    // A custom profile keeps the lists as they are.
    if (AValue == spCustom)
        return;
    // Odd profile values work from an existing file and get the "<keep>" presets.
    const bool fromFile = (AValue % 2) == 1;
    // Profiles from spTextDefFromFile on allow typing a format. This call comes before m_writing
    // is set here because it sets and clears the flag itself.
    SetAllowCustomFormat(AValue >= spTextDefFromFile);
    m_writing = true;
    m_cbFolder->clear();
    // Profiles for new files leave the folder box without items.
    if (fromFile) {
        fillList(m_cbFolder, kFolderPresetsFromFile, std::size(kFolderPresetsFromFile));
        m_cbFolder->setCurrentIndex(0);
    }
    // The name index is read before clearing, so a new-file profile keeps the choice when the new
    // list still has that index; otherwise nothing is selected.
    const int nameIndex = m_cbName->currentIndex();
    m_cbName->clear();
    if (fromFile) {
        fillList(m_cbName, kNamePresetsFromFile, std::size(kNamePresetsFromFile));
        m_cbName->setCurrentIndex(1);
    } else {
        fillList(m_cbName, kNamePresetsNew, std::size(kNamePresetsNew));
        m_cbName->setCurrentIndex(nameIndex < m_cbName->count() ? nameIndex : -1);
    }
    m_cbFormat->clear();
    if (fromFile)
        m_cbFormat->addItem(kKeep);
    // Two profile values share one list: 3 and 4 both give index 2, and index 0 is the empty
    // entry.
    const FormatPresets &formats = kFormatPresets[(AValue + 1) / 2];
    fillList(m_cbFormat, formats.items, formats.count);
    // The long image list shows 25 items at a time instead of 16.
    if (AValue == spImgAllFromFile || AValue == spImgAllNew)
        m_cbFormat->setMaxVisibleItems(25);
    if (m_cbFormat->count() > 0)
        m_cbFormat->setCurrentIndex(0);
    // The values stay as they were; the boxes show them again.
    for (auto [combo, value] : {std::pair{m_cbFolder, &m_valFolder}, std::pair{m_cbName, &m_valName},
                                std::pair{m_cbFormat, &m_valFormat}})
        if (combo->isEditable())
            combo->setEditText(toQString(*value));
    // The flag is cleared only after the stored values are written back, so refilling neither
    // changes them nor calls OnChange.
    m_writing = false;
}

bool TSaveSettingsContainer::SetFromFileName(const std::string &FileName)
{
    // An empty name changes nothing.
    if (FileName.empty())
        return false;
    std::string folder;
    std::string name;
    std::string extension;
    // A dot in a folder name is no extension ("/home/a.b/file" has none).
    if (SplitPathNameExt(FileName, folder, name, extension) &&
        extension.find('/') == std::string::npos) {
        SetValFolder(folder);
        SetValName(name);
        SetValFormat(extension);
        return true;
    }
    // Fallback: the path and name go together into the name value, and the folder value is left as
    // it was.
    std::string pathAndName;
    if (SplitFileNameExt(FileName, pathAndName, extension)) {
        SetValName(pathAndName);
        SetValFormat(extension);
        return true;
    }
    // Neither split worked, so nothing is changed.
    return false;
}

void TSaveSettingsContainer::ResetOptions()
{
    // Only options that are shown return to their defaults; hidden ones keep their values.
    if (m_showOverwriteFile)
        SetOptOverwriteFile(DefaultOptOverwriteFile);
    if (m_showDeleteOriginalFile)
        SetOptDeleteOriginalFile(DefaultOptDeleteOriginalFile);
    if (m_showOpenFileAfterCreating)
        SetOptOpenFileAfterCreating(DefaultOptOpenFileAfterCreating);
    if (m_showSaveOnlyInCaseOfChange)
        SetOptSaveOnlyInCaseOfChange(DefaultOptSaveOnlyInCaseOfChange);
    if (m_showKeepDateOfOriginalFile)
        SetOptKeepDateOfOriginalFile(DefaultOptKeepDateOfOriginalFile);
}

namespace {

// One option's INI key, default member, getter, setter and visibility getter, so loading and
// saving go through a single table.
struct OptionKey
{
    const char *key;
    bool TSaveSettingsContainer::*fallback;
    bool (TSaveSettingsContainer::*get)() const;
    void (TSaveSettingsContainer::*set)(bool);
    bool (TSaveSettingsContainer::*shown)() const;
};

// Keys are read and written in this order.
const OptionKey kOptionKeys[] = {
    {"overwrite_file", &TSaveSettingsContainer::DefaultOptOverwriteFile,
     &TSaveSettingsContainer::OptOverwriteFile, &TSaveSettingsContainer::SetOptOverwriteFile,
     &TSaveSettingsContainer::ShowOverwriteFile},
    {"delete_original_file", &TSaveSettingsContainer::DefaultOptDeleteOriginalFile,
     &TSaveSettingsContainer::OptDeleteOriginalFile,
     &TSaveSettingsContainer::SetOptDeleteOriginalFile,
     &TSaveSettingsContainer::ShowDeleteOriginalFile},
    {"open_file_after_creating", &TSaveSettingsContainer::DefaultOptOpenFileAfterCreating,
     &TSaveSettingsContainer::OptOpenFileAfterCreating,
     &TSaveSettingsContainer::SetOptOpenFileAfterCreating,
     &TSaveSettingsContainer::ShowOpenFileAfterCreating},
    {"save_only_in_case_of_change", &TSaveSettingsContainer::DefaultOptSaveOnlyInCaseOfChange,
     &TSaveSettingsContainer::OptSaveOnlyInCaseOfChange,
     &TSaveSettingsContainer::SetOptSaveOnlyInCaseOfChange,
     &TSaveSettingsContainer::ShowSaveOnlyInCaseOfChange},
    {"keep_file_date", &TSaveSettingsContainer::DefaultOptKeepDateOfOriginalFile,
     &TSaveSettingsContainer::OptKeepDateOfOriginalFile,
     &TSaveSettingsContainer::SetOptKeepDateOfOriginalFile,
     &TSaveSettingsContainer::ShowKeepDateOfOriginalFile},
};

} // namespace

void TSaveSettingsContainer::LoadSettings(const TDocINI &INI, const std::string &Section,
                                          bool UseDefaults)
{
    std::string value;
    // A missing key leaves the folder, name or format as it is.
    if (INI.TryReadString(Section, "folder", value))
        SetValFolder(value);
    if (INI.TryReadString(Section, "name", value))
        SetValName(value);
    if (INI.TryReadString(Section, "format", value))
        SetValFormat(value);
    for (const OptionKey &option : kOptionKeys) {
        // Hidden options are neither read nor written.
        if (!(this->*option.shown)())
            continue;
        const bool present = INI.TryReadString(Section, option.key, value);
        // With UseDefaults, a missing key or a value other than "1" or "0" gives the default.
        // Without it, a missing key changes nothing, and any present value other than "1" means
        // false.
        if (UseDefaults)
            (this->*option.set)(present && (value == "1" || value == "0") ? value == "1"
                                                                           : this->*option.fallback);
        else if (present)
            (this->*option.set)(value == "1");
    }
}

void TSaveSettingsContainer::SaveSettings(TDocINI &INI, const std::string &Section,
                                          bool OnlyChanges) const
{
    // The three strings are always written, whatever OnlyChanges says.
    INI.WriteString(Section, "folder", m_valFolder);
    INI.WriteString(Section, "name", m_valName);
    INI.WriteString(Section, "format", m_valFormat);
    for (const OptionKey &option : kOptionKeys) {
        if (!(this->*option.shown)())
            continue;
        const bool current = (this->*option.get)();
        // With OnlyChanges, an option equal to its default is not written, and loading with
        // UseDefaults then restores it from the default.
        if (!OnlyChanges || current != this->*option.fallback)
            INI.WriteString(Section, option.key, current ? "1" : "0");
    }
}

// Ignores the language; the captions keep the texts given to them.
void TSaveSettingsContainer::SetLanguage(int32_t) {}

void TSaveSettingsContainer::ResetToDefaults()
{
    // Only the shown options are reset; folder, name and format keep their values.
    ResetOptions();
}

void TSaveSettingsContainer::SaveSettings(TConfigSaver &ADocument, const std::string &ASection,
                                          bool AOnlyNonDefault)
{
    // The document must really be a TDocINI, because static_cast does not check the type.
    SaveSettings(static_cast<TDocINI &>(ADocument), ASection, AOnlyNonDefault);
}

void TSaveSettingsContainer::LoadSettings(TConfigSaver &ADocument, const std::string &ASection,
                                          bool ALoadDefaultIfNoKey)
{
    LoadSettings(static_cast<const TDocINI &>(ADocument), ASection, ALoadDefaultIfNoKey);
}

void TSaveSettingsContainer::setRowMargins(TRawPanel *ARow, int32_t ATop, int32_t ABottom)
{
    // Qt mirrors the margins of a right-to-left row itself.
    ARow->layout()->setContentsMargins(m_rowIndent, ATop, 0, ABottom);
}

void TSaveSettingsContainer::UpdateHorizontalLayout()
{
    // The rows are indented by the width of "wo" only while the radio pair is shown.
    m_rowIndent = m_showOverwriteFile ? fontMetrics().horizontalAdvance("wo") : 0;
    int labelWidth = 0;
    // Each label gets the widest caption's width, so the three combo boxes start at the same x.
    for (const std::string &caption : {m_captionFormat, m_captionName, m_captionFolder})
        labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(toQString(caption)));
    for (QLabel *label : {m_lblFolder, m_lblName, m_lblFormat})
        label->setMinimumWidth(labelWidth);
    for (TRawPanel *row : {m_rowFolder, m_rowName, m_rowFormat}) {
        // Top and bottom margins are kept; only the left indent changes.
        const QMargins margins = row->layout()->contentsMargins();
        setRowMargins(row, margins.top(), margins.bottom());
        // The gap after the label: its own, or the combo box's indent when that is wider.
        if (auto *spacer = row->layout()->itemAt(1)->spacerItem())
            spacer->changeSize(std::max(kLabelGap, m_rowIndent), 0);
        // The layout is invalidated so the new spacer size takes effect.
        row->layout()->invalidate();
    }
}

void TSaveSettingsContainer::UpdateVerticalSpacing()
{
    const int32_t large = VerticalControlDistanceLarge;
    const int32_t small = VerticalControlDistanceSmall;
    // With the radio pair shown, the folder row gets large gaps on both sides; without it, its top
    // margin stays and its bottom gap is small.
    if (m_showOverwriteFile)
        setRowMargins(m_rowFolder, large, large);
    else
        setRowMargins(m_rowFolder, m_rowFolder->layout()->contentsMargins().top(), small);
    setRowMargins(m_rowName, large, small);
    const bool anyBox = m_showSaveOnlyInCaseOfChange || m_showKeepDateOfOriginalFile ||
                        m_showDeleteOriginalFile || m_showOpenFileAfterCreating;
    // The format row gets a large bottom gap only when a check box follows it.
    setRowMargins(m_rowFormat, large, anyBox ? large : small);
}

void TSaveSettingsContainer::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    // Only a change of layout direction matters here.
    if (AEvent->type() != QEvent::LayoutDirectionChange)
        return;
    // Each edit field's cursor goes back to the start of its text, and then the indent and gaps
    // are recomputed.
    for (QComboBox *combo : {m_cbFolder, m_cbName, m_cbFormat})
        if (QLineEdit *edit = combo->lineEdit())
            edit->setCursorPosition(0);
    UpdateHorizontalLayout();
}

} // namespace zarnic
