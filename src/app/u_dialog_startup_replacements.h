#pragma once

#include "app/u_dialog_check.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace zarnic {

class TPrinterNames;
class TVirtualListView;
class Tdialog_check;
class ICheckDialogHost;

// Edits the replacements applied at every start ("startup_replacements.csv") and applies them
// at once on request. Every change of the list reaches the file at once.
class Tdialog_startup_replacements final : public QDialog
{
    Q_OBJECT
public:
    // The check dialog and the printer names must outlive this window.
    Tdialog_startup_replacements(ICheckDialogHost &AProg, Tdialog_check &ACheck,
                                 TPrinterNames &APrinterNames);
    ~Tdialog_startup_replacements() override;

    void Open(bool ShowNow);
    void RefreshTexts();
    void RefreshPrinterComboBoxes(bool Search, bool Replace, bool KeepSearchSelection,
                                  bool KeepReplaceSelection);
    void LoadReplacementsFromStartupFile();
    void SaveReplacementsToStartupFile();
    // False, with a message, when the row would never settle: an empty search text, or a text
    // replacement that holds its own search text and so would grow at every start.
    bool AddReplacement(int32_t Kind, const std::string &Search, const std::string &Replace);
    void bt_apply_replacementsClick();

    TCheckMessageBox messageBox;
    // Shows the notification after applying; the start-up wiring puts the real one here.
    std::function<void(int32_t ACount)> OnReplacementsApplied;

    QPushButton *bt_apply_replacements = nullptr;
    QPushButton *bt_close = nullptr;
    QLabel *la_replacements = nullptr;
    TVirtualListView *lv_replacements = nullptr;
    QMenu *pm_replacements = nullptr;
    QAction *pm_replacements_remove_all = nullptr;
    QAction *pm_replacements_remove_selected = nullptr;
    QLabel *la_searchandreplace = nullptr;
    QLabel *la_searchfor = nullptr;
    QLineEdit *ed_actions_search = nullptr;
    QLabel *la_replaceby = nullptr;
    QLineEdit *ed_actions_replace = nullptr;
    QPushButton *bt_add_replacement_action = nullptr;
    QLabel *la_replace_printers = nullptr;
    QLabel *la_printers_search = nullptr;
    QComboBox *cb_printers_search = nullptr;
    QLabel *la_printers_replace = nullptr;
    QComboBox *cb_printers_replace = nullptr;
    QPushButton *bt_add_replacement_printer = nullptr;

private:
    void FormCreate();
    void buildWindow();
    QWidget *buildSide();
    void pm_replacementsPopup(const QPoint &APos);
    void lv_replacementsSelectVirtualListItem(bool ASelected, int32_t AIndex);
    void showBox(bool AError, const std::string &ACaption, const std::string &AText);

    ICheckDialogHost &m_prog;
    Tdialog_check &m_check;
    TPrinterNames &m_printerNames;
    // The print system is asked for its printers only once the window is opened, not at start.
    bool m_printerBoxesFilled = false;
    bool m_writeErrorShown = false;
};

// Whether a replacement row can be stored: "" when it can, else the reason to show.
std::string StartupReplacementProblem(int32_t Kind, const std::string &Search,
                                      const std::string &Replace);

} // namespace zarnic
