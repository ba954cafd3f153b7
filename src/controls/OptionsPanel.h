#pragma once

#include "base/QRLBasic.h"
#include "controls/ControlEvents.h"

#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;

namespace zarnic {

struct TOptionsPanelOption
{
    int32_t Kind = 0; // 0: a check box, the only kind there is
    std::string Caption;
    std::string Id;
    int32_t Value = 0;
    bool Checked = false;
    QCheckBox *Control = nullptr;
};
using TOptionsPanelOptions = std::vector<TOptionsPanelOption>;

// Check boxes in columns built from lists of ids and captions; the checked ids are read back
// as one text ("all" when UseValueStrAll and everything is checked).
class TOptionsPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit TOptionsPanel(QWidget *AOwner = nullptr);

    // Ids and captions are split at "," or ";"; a missing caption is the id itself.
    void SetOptionsFromStrings(const std::string &AValues, const std::string &AIds,
                               const std::string &ACaptions);
    // Callers make one call per panel.
    void SetOptions(const TOptionsPanelOptions &AOptions);
    std::string GetValueStr(const std::string &ASeparator) const;
    TStrArray GetCheckedIds() const;
    void SetAllChecked(bool AValue);

    int32_t Columns() const { return m_columns; }
    void SetColumns(int32_t AValue) { m_columns = AValue; }
    int32_t FixedControlWidth = 0;
    bool UseValueStrAll = false;
    bool ShowPopUpMenuSelectAll() const { return m_showPopUpMenuSelectAll; }
    void SetShowPopUpMenuSelectAll(bool AValue);
    void SetPopupMenuCaptions(const std::string &ASelectAll, const std::string &ADeselectAll);

    const TOptionsPanelOptions &Options() const { return m_options; }
    QMenu *PopupMenu() const { return m_menu; }

    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void build();
    void fitWidths();
    void showMenu(const QPoint &APos);

    int32_t m_columns = 1;
    TOptionsPanelOptions m_options;
    bool m_showPopUpMenuSelectAll = false;
    QMenu *m_menu = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_deselectAll = nullptr;
};

} // namespace zarnic
