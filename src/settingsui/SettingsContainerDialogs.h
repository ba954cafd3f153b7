#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace zarnic {

// Kind 0 a multi-line text, 1 a one-line text, 2 a check box ("1" is checked).
struct TSettingsContainerVirtualListViewDialogControl
{
    int32_t Kind = 1;
    std::string Caption;
    std::string Value;
};
using TSettingsContainerVirtualListViewDialogControls =
    std::vector<TSettingsContainerVirtualListViewDialogControl>;

// One labelled input per column of a list setting, with OK and Cancel. OK (also Ctrl+Enter,
// where Enter inserts a line) writes what was entered back into Controls.
class TSettingsContainerVirtualListViewDialog final
{
public:
    TSettingsContainerVirtualListViewDialog();
    ~TSettingsContainerVirtualListViewDialog();
    TSettingsContainerVirtualListViewDialog(const TSettingsContainerVirtualListViewDialog &) =
        delete;
    TSettingsContainerVirtualListViewDialog &
    operator=(const TSettingsContainerVirtualListViewDialog &) = delete;

    int32_t AddControl(int32_t Kind, const std::string &Caption, const std::string &Value);
    // Shows the window modally; true when the person confirmed, and then every Value holds
    // what was entered (check boxes "1" or "0"). Cancel leaves the values as they were.
    bool Execute();

    // The window while it exists (from the first Execute on), for tests and pictures.
    QDialog *Form() const { return m_form.get(); }
    // The input of record Index: a memo, a line edit or a check box.
    QWidget *Input(int32_t Index) const;

    std::string StrCaption;
    std::string StrOk;
    std::string StrCancel;
    std::string StrSearchSubDirs;
    TSettingsContainerVirtualListViewDialogControls Controls;

private:
    void buildForm();
    void putValues();
    void takeValues();

    std::unique_ptr<QDialog> m_form;
    std::vector<QWidget *> m_inputs;
};

} // namespace zarnic
