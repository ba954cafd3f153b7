#pragma once

#include "base/QRLBasic.h"
#include "filelist/FileListViewColumns.h"

#include <cstdint>
#include <string>
#include <vector>

#include <Qt>

class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;

namespace zarnic {

class TCheckBoxML;
class TIDComboBox;
class TRadioButtonML;
class TRawPanel;
class TVirtualListView;

struct TFileListViewColumnsDialogColInfoRec
{
    int32_t ColumnInfoIndex = 0;
    int32_t CustomIndex = 0;
    TFileListViewColumnType ColumnType = flvColNone;
    std::string Caption;
    std::string Description;
    bool Visible = false;
};
using TFileListViewColumnsDialogColInfoArr = std::vector<TFileListViewColumnsDialogColInfoRec>;

// Chooses the visible columns of a file list and their order (first page), the sort algorithm
// and the automatic sorting (second page). The window is built on the first Execute; each page
// shows only with its permission. In the column list Space toggles a column and Ctrl+Up or
// Ctrl+Down moves the selected columns.
class TFileListViewColumnsDialog final
{
public:
    TFileListViewColumnsDialog(const IFileListViewColumnsHost *AList, bool AAllowAutoSortSettings,
                               bool AAllowSortAlgoSettings, bool AAllowColumnCustomization);
    ~TFileListViewColumnsDialog();
    TFileListViewColumnsDialog(const TFileListViewColumnsDialog &) = delete;
    TFileListViewColumnsDialog &operator=(const TFileListViewColumnsDialog &) = delete;

    void SetColumns(const TFileListViewColumnVisInfoArray &AList);
    void GetColumns(TFileListViewColumnVisInfoArray &AList) const;
    // mrOk (1) or mrCancel (2).
    int32_t Execute();
    int32_t AddColumnRow(int32_t AColumnInfoIndex, TFileListViewColumnType AColumnType,
                         const std::string &ADescription, const std::string &ACaption,
                         bool AVisible, int32_t ACustomIndex);
    void FormShow();
    // Copies the sorting page back into the properties, whatever closed the window.
    void FormClose();
    // Resets the page that is shown.
    void ResetClick();

    // The window once built, and its parts; for hosts and tests.
    QDialog *Form() const { return m_form; }
    QTabWidget *Pages() const { return m_pages; }
    TVirtualListView *ColumnList() const { return m_columnList; }
    TIDComboBox *AutoSortColumnBox() const { return m_autoSortColumn; }
    TIDComboBox *AutoSortOrderBox() const { return m_autoSortOrder; }
    const TFileListViewColumnsDialogColInfoArr &Rows() const { return m_rows; }
    // Moves the selected rows of the column list one place up (-1) or down (1).
    void MoveSelectedColumns(int32_t ADirection);

    TFileListViewSortType SortType = flvSortTypeNatural;
    bool SortIgnoreCase = true;
    bool SortStable = true;
    TFileListViewColumnType AutoSortColumn = flvColNone;
    int32_t AutoSortIndex = 0;
    TSortingOrderType AutoSortOrder = soAscending;
    Qt::LayoutDirection BidiMode = Qt::LeftToRight;

private:
    void build();
    void buildColumnsPage();
    void buildSortingPage();
    void buildButtons();
    void fillColumnList();
    void fillAutoSortColumnBox();

    bool m_allowColumnCustomization;
    bool m_allowSortAlgoSettings;
    bool m_allowAutoSortSettings;
    QDialog *m_form = nullptr;
    const IFileListViewColumnsHost *m_list;
    TRawPanel *m_bottomPanel = nullptr;
    QTabWidget *m_pages = nullptr;
    QLabel *m_columnsHeading = nullptr;
    QLabel *m_algorithmHeading = nullptr;
    QLabel *m_autoSortHeading = nullptr;
    TRadioButtonML *m_alphabetical = nullptr;
    TRadioButtonML *m_natural = nullptr;
    TRadioButtonML *m_system = nullptr;
    TRadioButtonML *m_random = nullptr;
    TCheckBoxML *m_ignoreCase = nullptr;
    TCheckBoxML *m_stable = nullptr;
    TIDComboBox *m_autoSortColumn = nullptr;
    TIDComboBox *m_autoSortOrder = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_reset = nullptr;
    TVirtualListView *m_columnList = nullptr;
    TFileListViewColumnsDialogColInfoArr m_rows;
};

} // namespace zarnic
