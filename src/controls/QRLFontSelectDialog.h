#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zarnic {

class TFontListBox;
class TFontManager;

// A modal window for picking a font family from a list in which every font is previewed in
// itself; the advanced side panel adds a sample text, a name filter and the shape filters of
// the font manager. The window is built anew for every Execute; the font list is read once.
class TFontSelectDialog
{
public:
    explicit TFontSelectDialog(bool AShowAdvancedButton);
    virtual ~TFontSelectDialog();
    TFontSelectDialog(const TFontSelectDialog &) = delete;
    TFontSelectDialog &operator=(const TFontSelectDialog &) = delete;

    // True when closed with OK. FontName takes the name edit's text however the window closed.
    bool Execute();

    bool RightToLeft = false;
    bool ShowAdvancedButton;
    std::string FontName = "Arial";
    std::string FilterText;

    std::string StrCaption = "Select Font";
    std::string StrOk = "OK";
    std::string StrCancel = "Cancel";
    std::string StrFilter = "Filter";
    std::string StrAdvanced = "Advanced";
    std::string StrExampleText = "Example Text";
    std::string StrFilterHint;
    std::string StrType = "Type";
    std::string StrSerif = "Serif";
    std::string StrSansSerif = "Sans Serif";
    std::string StrOthers = "Others";
    std::string StrCharacterWidth = "Character Width";
    std::string StrFixedWidth = "Fixed Width";
    std::string StrVariableWidth = "Variable Width";
    std::string StrLineWeight = "Line Weight";
    std::string StrThin = "Thin";
    std::string StrAverage = "Average";
    std::string StrThick = "Thick";
    // Names for screen readers of the name edit and the list, which have no label beside them.
    std::string StrFont = "Font";
    std::string StrFonts = "Fonts";

    TFontManager &FontManager() { return *m_fontManager; }
    // The open window, for callers that drive it; null while none is open.
    QDialog *Window() const { return m_form; }
    TFontListBox *FontList() const { return m_fontList; }

private:
    void buildWindow();
    QWidget *buildSidePanel(QWidget *AParent);
    QWidget *buildButtonBar(QWidget *AParent);
    QCheckBox *addCheck(QWidget *AParent, const std::string &ACaption);
    QLabel *addHeading(QWidget *AParent, const std::string &ACaption);
    void formShow();
    void optionChanged(QObject *ASender);
    void advancedClick();
    void refreshList();

    std::unique_ptr<TFontManager> m_fontManager;
    QPointer<QDialog> m_form;
    QLineEdit *m_edName = nullptr;
    QLineEdit *m_edSample = nullptr;
    QLineEdit *m_edFilter = nullptr;
    TFontListBox *m_fontList = nullptr;
    QWidget *m_panelSide = nullptr;
    QCheckBox *m_cbSerif = nullptr;
    QCheckBox *m_cbSansSerif = nullptr;
    QCheckBox *m_cbOthers = nullptr;
    QCheckBox *m_cbFixedWidth = nullptr;
    QCheckBox *m_cbVariableWidth = nullptr;
    QCheckBox *m_cbThin = nullptr;
    QCheckBox *m_cbAverage = nullptr;
    QCheckBox *m_cbThick = nullptr;
    QPushButton *m_btOk = nullptr;
    QPushButton *m_btCancel = nullptr;
    QPushButton *m_btAdvanced = nullptr;
};

} // namespace zarnic
