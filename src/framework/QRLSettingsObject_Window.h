#pragma once

#include "base/QRLArrayObjects.h"

#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

class QTabWidget;

namespace zarnic {

class TControlArranger;
class THTMLPanel;
class TSettingsObj;

// Display name of a code page on the text-files page. The real names live with the option
// pages above this layer; the program installs them at start-up. Until then (and with
// nullptr) CodePageToText gives them.
using TCodePageNamer = std::string (*)(int32_t CodePage, bool Long);
void SetCodePageNamer(TCodePageNamer Namer);

// What the file-association dialog is offered: the settings extension (when asked for), then
// each "extension|description" row of FileExtensions, both parts trimmed; rows without "|"
// are left out.
TKeyValueArrayObj FileAssociationList(const TSettingsObj &ASettings);

// The settings window: a page per custom tab with one control per registered entry, then the
// built-in pages. Built in code by TSettingsObj::ShowSettingsWindow; every change goes straight
// into the registry, so there is no OK or Cancel. Closing frees it.
class TSOWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit TSOWindow(TSettingsObj &ASettings);
    ~TSOWindow() override;

    // Texts of the current language on every page, then the active page laid out for them.
    void UpdateLanguage(int32_t ALanguage);
    // The built-in controls from the settings object's properties, firing nothing.
    void UpdateBuiltInControls();
    // False when there is no such page; the current one stays.
    bool SelectPage(int32_t APageID);
    // Where the start settings are written now (per-user folder or program folder).
    std::string StartFilePath() const;

    QTabWidget *pc = nullptr;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    struct Row;

    void buildCustomPage(int32_t ATab);
    void createEntryControls(QWidget *APage, int32_t AID, TControlArranger &AArranger);
    QWidget *addPage(const QString &AName, int32_t ATag);
    void buildCodePagePage(TControlArranger &AArranger);
    void buildSystemIntegrationPage(TControlArranger &AArranger);
    void buildLanguagePage(TControlArranger &AArranger);
    void buildSavePage(TControlArranger &AArranger);

    void layoutCustomPage(int32_t ATab, TControlArranger &AArranger);
    void placeEntry(int32_t AID, bool AFirst, TControlArranger &AArranger, Row &ARow);
    void layoutCodePagePage(TControlArranger &AArranger);
    void layoutSystemIntegrationPage(TControlArranger &AArranger);
    void layoutLanguagePage(TControlArranger &AArranger);
    void layoutSavePage(TControlArranger &AArranger);
    void setBuiltInCaptions();
    void mirrorPage(QWidget *APage);
    void placeCaptioned(const QString &AName, const std::string &AText,
                        TControlArranger &AArranger);
    THTMLPanel *placeHelpPanel(const QString &AName, const std::string &AText,
                               TControlArranger &AArranger);

    void systemIntegrationButtonClick(const std::string &AName);
    void chooseLanguage(int32_t ALanguage);

    template <class T> T *find(const QString &AName) const;

    TSettingsObj &m_settings;
    bool m_updating = false;
};

} // namespace zarnic
