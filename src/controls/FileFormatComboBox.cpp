/*
 * Lists output file formats in a combo box whose lines depend on a profile, and reads or sets the
 * chosen extension. Each format line is "EXT - description"; text profiles use bare extensions in
 * an editable box. SetProfile rebuilds the lines through refill, which then selects the first
 * line. Extension and SetExtension both rely on the space after the extension. TranslateItems
 * rebuilds the lines before rewriting their descriptions, so any later refill brings the
 * untranslated lines back.
 */
#include "controls/FileFormatComboBox.h"

#include "base/QRLBasic.h"
#include "platform/QtText.h"

#include <algorithm>
#include <cctype>

namespace zarnic {

namespace {

// Each byte is cast to unsigned char first, because toupper on a negative char is undefined.
std::string AsciiUpper(std::string AText)
{
    for (char &ch : AText)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return AText;
}

// Trimming takes every control character and the blank, as the platform's trim does.
const TCharSet kBlanks = [] {
    TCharSet set;
    // Sets codes 0 through 32, which is 33 members, the blank included.
    for (int ch = 0; ch <= 32; ++ch)
        set.set(static_cast<size_t>(ch));
    return set;
}();

// The first three lines are the whole list for the default image profiles.
constexpr const char *kImageLines[] = {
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
    "MNG - Multiple Image Network Graphics",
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
    "TGA - TrueVision Targa Image",
};

} // namespace

TFileFormatComboBox::TFileFormatComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    // Typed text never becomes a line of its own.
    setInsertPolicy(QComboBox::NoInsert);
}

void TFileFormatComboBox::SetProfile(TFileFormatComboBoxProfile AValue)
{
    // An equal profile skips the refill, so the selection and any typed text stay.
    if (AValue == m_profile)
        return;
    m_profile = AValue;
    refill();
}

void TFileFormatComboBox::SetProfile(int32_t AIndex)
{
    // The range runs from the first to the last enumerator. Unlike the typed overload, an equal
    // value still refills.
    if (AIndex < ffpCustom || AIndex > ffpTextDefNew)
        return;
    m_profile = static_cast<TFileFormatComboBoxProfile>(AIndex);
    refill();
}

void TFileFormatComboBox::refill()
{
    // Updates stay off while the lines are cleared and re-added, so nothing is repainted per item.
    setUpdatesEnabled(false);
    clear();
    switch (m_profile) {
    case ffpCustom:
        break;
    case ffpImgDefFromFile:
    case ffpImgDefNew:
        setEditable(false);
        // Adds JPG, PNG and BMP only.
        for (int i = 0; i < 3; ++i)
            addItem(QString::fromLatin1(kImageLines[i]));
        break;
    case ffpImgAllFromFile:
    case ffpImgAllNew:
        setEditable(false);
        for (const char *line : kImageLines)
            addItem(QString::fromLatin1(line));
        // There are 29 lines, so the last four are reached by scrolling.
        setMaxVisibleItems(25);
        break;
    case ffpTextDefFromFile:
    case ffpTextDefNew:
        // Any extension may be typed. These lines have no " - " part, so Extension returns them
        // whole.
        setEditable(true);
        for (const char *line : {"TXT", "LOG", "DAT"})
            addItem(QString::fromLatin1(line));
        break;
    }
    // With ffpCustom the box is empty and nothing is selected.
    if (count() > 0)
        setCurrentIndex(0);
    setUpdatesEnabled(true);
}

std::string TFileFormatComboBox::Extension() const
{
    const std::string text = fromQString(currentText());
    // "PNG - Portable Network Graphics" gives "PNG". Typed " csv " has no separator and gives
    // "csv".
    const size_t pos = text.find(" - ");
    return TrimCharSet(pos == std::string::npos ? text : text.substr(0, pos), kBlanks);
}

void TFileFormatComboBox::SetExtension(const std::string &AValue)
{
    // Matching ignores case and needs the whole line or the line's start plus a space. "png"
    // matches "PNG - ...", while "TIF" matches "TIF - ..." but not "TIFF - ...".
    const std::string wanted = AsciiUpper(AValue);
    for (int i = 0; i < count(); ++i) {
        const std::string line = AsciiUpper(fromQString(itemText(i)));
        if (line == wanted || (line.starts_with(wanted) && line.size() > wanted.size() &&
                               line[wanted.size()] == ' ')) {
            setCurrentIndex(i);
            return;
        }
    }
    // With no match, an editable box shows the value as given and a fixed one keeps its selection.
    if (isEditable())
        setEditText(toQString(AValue));
}

void TFileFormatComboBox::TranslateItems(int32_t ALanguage)
{
    // Starting from the untranslated lines keeps replacements from stacking. Numbers other than 1,
    // 4 and 6 leave the lines untranslated.
    refill();
    const int index = currentIndex();
    std::string from;
    std::string to;
    if (ALanguage == 1) {
        // Only the suffix changes, so "JPG - JPEG-Image" becomes "JPG - JPEG-Bild".
        from = "-Image";
        to = "-Bild";
    } else if (ALanguage == 4) {
        from = "JPEG-Image";
        to = "Imagen JPEG";
    } else if (ALanguage == 6) {
        from = "JPEG-Image";
        to = "Image JPEG";
    } else {
        return;
    }
    for (int i = 0; i < count(); ++i)
        setItemText(i, toQString(ReplaceAll(fromQString(itemText(i)), from, to)));
    // The edit text of an editable box need not be one of the items, so it is rewritten too.
    if (isEditable())
        setEditText(toQString(ReplaceAll(fromQString(currentText()), from, to)));
    setCurrentIndex(index);
}

} // namespace zarnic
