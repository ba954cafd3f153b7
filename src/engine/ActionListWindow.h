#pragma once

#include "engine/ActionListChooserHost.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QMargins>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarnic::QRLHotKeyActions {

// One row of the chooser.
struct ActionListWindowItem
{
    int32_t ListIndex = -1;
    bool HasChildren = false;
    std::string Name;
};

// The chooser of a "multiple" HotKey: the active lists of one tree level, painted row by row,
// with an optional target-folder field. OK means a list without children was picked.
class TActionListWindow final : public QDialog
{
    Q_OBJECT

public:
    TActionListWindow(TActionListChooserHost &Host, int32_t HotKeyIndex, int32_t Position,
                      int32_t Width, int32_t Height, int32_t ItemHeight, bool AutoWidth,
                      bool AutoHeight, bool AlwaysShowTargetDir, bool CenterText,
                      QWidget *Parent = nullptr);

    void ShowLevel(int32_t ParentIndex);
    void ChooseSelectedItem();
    void GoBack();
    void RefreshAutoHeight();

    int32_t HotKeyID() const { return m_hotKeyIndex; }
    int32_t SelectedActionListID() const;
    std::string SelectedFolder() const;

    // Top-left corner of the frame for a window of the outer size Outer (frame included):
    // position 2 centres it on the cursor, any other position on the screen; either way it is
    // kept inside the work area.
    static QPoint WindowPlace(int32_t Position, QPoint Cursor, QRect Screen, QRect WorkArea,
                              QSize Outer);

    QPushButton *bt_cancel = nullptr;
    QPushButton *bt_back = nullptr;
    QListWidget *lb_actionlist = nullptr;
    QComboBox *cb_targetdir = nullptr;
    QLineEdit *ed_targetdir = nullptr;
    QLabel *la_targetdir = nullptr;
    QWidget *pa_unten = nullptr;
    QWidget *pa_oben = nullptr;
    QWidget *pa_mitte = nullptr;

    TActionListChooserHost &Host;
    int32_t CurrentParent = -1;
    int32_t TargetDirMode = 0; // 0 no folder field, 1 edit, 2 combo box
    int32_t WindowPosition = 2;
    int32_t ItemHeight = 30;
    bool AutoHeight = true;
    bool AutoWidth = true;
    bool CenterText = false;
    std::vector<ActionListWindowItem> Rows;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildFolderPanel(bool alwaysShow);
    void FormShowProc();
    void selectFirstRow();
    void announceCurrentRow();
    QMargins currentFrame() const;
    void placeWindow();

    int32_t m_hotKeyIndex;
    QWidget *m_line = nullptr;
    QPoint m_placeCursor;
    // The frame the window was placed with, until the window manager's frame is known.
    std::optional<QMargins> m_placedFrame;
    std::shared_ptr<void> m_destroyWatch;
};

} // namespace zarnic::QRLHotKeyActions
