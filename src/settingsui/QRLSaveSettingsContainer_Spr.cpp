/*
 * Sets the panel's texts from the global language texts and keeps the placeholder words in the
 * folder, name and format boxes in step with the language. SetLanguage sets every caption, then
 * translates the three boxes and their stored values, then lays the rows out again.
 * ResetToDefaults resets the options and translates the boxes again into the language number the
 * last SetLanguage stored, or 0 before any. The "..." button opens a folder dialog and reports the
 * chosen folder through OnChange.
 */
#include "settingsui/QRLSaveSettingsContainer.h"

#include "base/QRLBasic.h"
#include "controls/MultiLineButtons.h"
#include "controls/QRLDirSelectDialogSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QComboBox>
#include <QPushButton>

namespace zarnic {

TSaveSettingsContainerSpr::TSaveSettingsContainerSpr(QWidget *AParent)
    : TSaveSettingsContainer(AParent)
{
}

void TSaveSettingsContainerSpr::SetLanguage(int32_t LanguageNumber)
{
    // Stored first, so that a later ResetToDefaults translates into this language.
    m_languageNumber = LanguageNumber;
    OverwriteFileButton()->SetCaption(GlobalText(kTxtOverwriteOriginalFile));
    SaveAsNewFileButton()->SetCaption(GlobalText(kTxtSaveAsNewFile) + ":");
    SetCaptionFolder(GlobalText(kTxtFolder) + ":");
    SetCaptionName(GlobalText(kTxtName) + ":");
    std::string extension = GlobalText(kTxtFileExtension);
    // A file-extension text longer than 17 characters, such as one of 20, is replaced by the
    // shorter extension text.
    if (UTF8CharCount(extension) > 17)
        extension = GlobalText(kTxtExtension);
    switch (CaptionFormatSpr) {
    case capFileExtension:
        SetCaptionFormat(extension + ":");
        break;
    case capFormatAndFileExt:
        SetCaptionFormat(GlobalText(kTxtFormat) + "/" + extension + ":");
        break;
    default:
        SetCaptionFormat(GlobalText(kTxtFormat) + ":");
        break;
    }
    OpenFileAfterCreatingBox()->SetCaption(GlobalText(kTxtOpenFileAfterCreating));
    DeleteOriginalFileBox()->SetCaption(GlobalText(kTxtDeleteOriginalFile));
    SaveOnlyInCaseOfChangeBox()->SetCaption(GlobalText(kTxtSaveOnlyInCase));
    KeepDateBox()->SetCaption(GlobalText(kTxtKeepDateOfThe));
    FolderButton()->setAccessibleName(toQString(GlobalText(kTxtSelectFolder)));
    // The stored values are translated along with the boxes.
    for (QComboBox *combo : {FolderCombo(), NameCombo(), FormatCombo()})
        TranslateComboPlaceholders(combo, LanguageNumber);
    // Run after every caption is set, so the layout works with the new texts.
    UpdateHorizontalLayout();
}

void TSaveSettingsContainerSpr::ResetToDefaults()
{
    ResetOptions();
    for (QComboBox *combo : {FolderCombo(), NameCombo(), FormatCombo()})
        TranslateComboPlaceholders(combo, m_languageNumber);
}

std::string TSaveSettingsContainerSpr::TranslatePlaceholders(const std::string &Text,
                                                             int32_t LanguageNumber)
{
    if (Text.empty())
        return Text;
    // After the keep token, a text without '%' has nothing left to translate.
    std::string result = TranslateKeepToken(Text, LanguageNumber);
    if (result.find('%') == std::string::npos)
        return result;
    // The longer folder presets come before the bare "%ordner" forms; the other way round,
    // "%ordner%/neu" would end as "%folder%/neu".
    static constexpr std::pair<const char *, const char *> kToEnglish[] = {
        {"%ordner%/neu", "%folder%/new"}, {"%carpeta%/nuevo", "%folder%/new"},
        {"%dossier%/nouveau", "%folder%/new"}, {"%ordner", "%folder"},
        {"%dossier", "%folder"}, {"%carpeta", "%folder"},
        {"%jjjj%", "%yyyy%"}, {"%jj%", "%yy%"}, {"%tt%", "%dd%"}, {"%t%", "%d%"}};
    for (const auto &[from, to] : kToEnglish)
        result = ReplaceAll(result, from, to);
    // Every text is first brought to the English tokens, and only language 1 gets the date tokens
    // back: "%tt%.%jjjj%" turns into "%dd%.%yyyy%" and, for language 1, back into "%tt%.%jjjj%".
    if (LanguageNumber == 1) {
        static constexpr std::pair<const char *, const char *> kToGerman[] = {
            {"%yyyy%", "%jjjj%"}, {"%yy%", "%jj%"}, {"%dd%", "%tt%"}, {"%d%", "%t%"}};
        for (const auto &[from, to] : kToGerman)
            result = ReplaceAll(result, from, to);
    }
    return result;
}

void TSaveSettingsContainerSpr::TranslateComboPlaceholders(QComboBox *Combo,
                                                           int32_t LanguageNumber)
{
    // The index is saved before the items are rewritten, so the same entry stays selected.
    const int index = Combo->currentIndex();
    // Signals are blocked so that the rewrite does not reach the panel's change handling.
    const QSignalBlocker blocker(Combo);
    const auto translated = [LanguageNumber](const QString &AText) {
        return toQString(TranslatePlaceholders(fromQString(AText), LanguageNumber));
    };
    // The typed text is translated before the items change, since an editable box may show text
    // that is not in its list.
    const QString text = translated(Combo->currentText());
    for (int i = 0; i < Combo->count(); ++i)
        Combo->setItemText(i, translated(Combo->itemText(i)));
    Combo->setCurrentIndex(index);
    if (Combo->isEditable())
        Combo->setEditText(text);
    // The value follows the box, so that what is stored is what the box shows.
    if (Combo == FolderCombo())
        SetValFolder(TranslatePlaceholders(ValFolder(), LanguageNumber));
    else if (Combo == NameCombo())
        SetValName(TranslatePlaceholders(ValName(), LanguageNumber));
    else
        SetValFormat(TranslatePlaceholders(ValFormat(), LanguageNumber));
}

// The button that calls this must be the folder row's.
void TSaveSettingsContainerSpr::FolderButtonClick()
{
    TDirSelectDialogSpr dialog(false);
    dialog.ApplyLanguageTexts();
    // Placeholder values, which are not existing folders, leave the dialog at its own starting
    // folder.
    if (IsExistingDirectory(ValFolder()))
        dialog.SetInitialDir(ValFolder());
    // Cancelling leaves the folder unchanged and reports nothing.
    if (!dialog.Execute())
        return;
    SetValFolder(dialog.SelectedDir());
    // Chosen by the user: the owner hears of it as of a typed folder.
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
