/*
 * Declares the three system integration dialogs, their Execute entry points and the autostart
 * state reader. Each dialog is a QDialog whose widget pointers are public members. The file
 * association dialog keeps one record per extension, and each record's buttons carry a tagged row
 * index.
 */
#pragma once

#include "base/QRLArrayObjects.h"

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zarnic {

class TColumnLabel;
class TSystemIntegration;

// Off is zero, so a default TAutostartState means no autostart.
enum TSystemIntegrationAutoStartOption : int32_t {
    siAutoStartOff = 0,
    siAutoStartNormal = 1,
    siAutoStartTray = 2
};

// The option plus whom the entry is for; AllUsers carries no meaning when Option is off, and
// readsBackAs ignores it then.
struct TAutostartState
{
    TSystemIntegrationAutoStartOption Option = siAutoStartOff;
    bool AllUsers = false;
};

// One record per extension row; the widgets it points to are owned by the dialog's widget tree,
// not by the record.
struct TSystemIntegrationFileAssociationsRec
{
    std::string Extension; // as the caller gave it, without dot
    std::string Description;
    QPushButton *AssociateButton = nullptr; // tag: row index + 1
    QPushButton *DeleteButton = nullptr;    // tag: bitwise complement of the row index
    // Shows the extension and its status; fitWidth sets its width from its cells.
    TColumnLabel *StatusLabel = nullptr;
};
using TSystemIntegrationFileAssociationsRecArray = std::vector<TSystemIntegrationFileAssociationsRec>;

// Options: bits 1 off, 2 normal, 4 tray choice offered. Mode 0: one session start entry named
// after the program; mode 1: start shortcuts ("-tray" in a second one named ... + "Tray").
void ExecuteAutostartDialog(TSystemIntegration &ASystem, const std::string &ProgName,
                            const std::string &ProgramPath, int32_t Options, int32_t Mode);
// Extensions: key = extension without dot, value = description of the file type.
void ExecuteFileAssociationsDialog(TSystemIntegration &ASystem, const std::string &ProgName,
                                   const std::string &ProgramPath,
                                   const TKeyValueArrayObj &Extensions);
void ExecuteContextMenuDialog(TSystemIntegration &ASystem, const std::string &NameForLanguage,
                              const std::string &ProgName, const std::string &ProgNameDE,
                              const std::string &ProgramPath);
void ReadAutostartState(TSystemIntegration &ASystem, const std::string &ProgName,
                        const std::string &ProgramPath, int32_t Mode, TAutostartState &State);

// Only gathers the choice; ExecuteAutostartDialog writes it after the dialog is accepted.
class TSystemIntegrationAutostartDialog final : public QDialog
{
    Q_OBJECT
public:
    TSystemIntegrationAutostartDialog(TSystemIntegration &ASystem, const std::string &ProgName,
                                      const std::string &ProgramPath, int32_t Options,
                                      int32_t Mode);

    TSystemIntegrationAutoStartOption GetSelectedAutostartOption() const;
    bool GetAllUsersChosen() const;

    // Null when the matching Options bit is not set.
    QRadioButton *rb_autostart_off = nullptr;
    QRadioButton *rb_autostart_normal = nullptr;
    QRadioButton *rb_autostart_tray = nullptr;
    // Disabled when the user is not admin, though it can still start checked when the stored entry
    // is for all users.
    QRadioButton *rb_allusers = nullptr;
    QRadioButton *rb_currentuser = nullptr;
    QWidget *pa_client = nullptr;
    QWidget *pa_options = nullptr;
    QWidget *pa_bottom = nullptr;
};

// Acts at once: each Associate or Delete press changes the system and redraws its row.
class TSystemIntegrationFileAssociationsDialog final : public QDialog
{
    Q_OBJECT
public:
    TSystemIntegrationFileAssociationsDialog(TSystemIntegration &ASystem,
                                             const std::string &ProgName,
                                             const std::string &ProgramPath,
                                             const TKeyValueArrayObj &Extensions);
    ~TSystemIntegrationFileAssociationsDialog() override;

    // AIndex must be a valid row index, since at() throws otherwise.
    void RefreshFileAssociationRow(int32_t AIndex);
    // Sender must be one of the rows' buttons; any other object, or a tag outside the rows, is
    // ignored.
    void AssociateButtonClick(QObject *Sender);
    const TSystemIntegrationFileAssociationsRecArray &Rows() const { return m_rows; }

    QWidget *pa_client = nullptr;
    // The last row's button bar, which also holds Close.
    QWidget *pa_bottom = nullptr;
    QPushButton *bt_close = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    bool isThisProgram(const std::string &AProgram) const;

    TSystemIntegration &m_system;
    std::string m_progName;
    std::string m_programPath;
    // Filled in Extensions order by the constructor and not changed afterwards, so the row indices
    // in the tags stay valid.
    TSystemIntegrationFileAssociationsRecArray m_rows;
};

// Adds or removes a Send To shortcut; each press takes effect at once and redraws the status.
class TSystemIntegrationContextMenuDialog final : public QDialog
{
    Q_OBJECT
public:
    TSystemIntegrationContextMenuDialog(TSystemIntegration &ASystem,
                                        const std::string &NameForLanguage,
                                        const std::string &ProgName,
                                        const std::string &ProgNameDE,
                                        const std::string &ProgramPath);

    void ButtonSendToMenuAddClick();
    void ButtonSendToMenuRemoveClick();
    void RefreshStatusInGUI();

    QWidget *pa_client = nullptr;
    // Points to the same widget as pa_sendto_buttons.
    QWidget *pa_bottom = nullptr;
    QWidget *pa_sendto_buttons = nullptr;
    QPushButton *bt_sendto_add = nullptr;
    QPushButton *bt_sendto_remove = nullptr;
    TColumnLabel *cl_sendto = nullptr;

private:
    TSystemIntegration &m_system;
    std::string m_nameForLanguage;
    std::string m_progName;
    std::string m_progNameDE;
    std::string m_programPath;
};

} // namespace zarnic
