#pragma once

#include <cstdint>
#include <string>

#include <QComboBox>

namespace zarnic {

enum TFileFormatComboBoxProfile : int32_t {
    ffpCustom,
    ffpImgDefFromFile,
    ffpImgDefNew,
    ffpImgAllFromFile,
    ffpImgAllNew,
    ffpTextDefFromFile,
    ffpTextDefNew
};

// Output file formats as "EXT - description" lines, by profile.
class TFileFormatComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TFileFormatComboBox(QWidget *AParent = nullptr);

    TFileFormatComboBoxProfile Profile() const { return m_profile; }
    void SetProfile(TFileFormatComboBoxProfile AValue);
    // 0 to 6 always refill; other numbers are ignored.
    void SetProfile(int32_t AIndex);
    // The text up to the first " - ", trimmed.
    std::string Extension() const;
    void SetExtension(const std::string &AValue);
    void TranslateItems(int32_t ALanguage);

private:
    void refill();

    TFileFormatComboBoxProfile m_profile = ffpCustom;
};

} // namespace zarnic
