#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class QPushButton;

namespace zarnic {

class TAdvancedMemo;

using TSettingsContainerMemoDialogSprChange =
    std::function<void(QObject *Sender, int32_t AControlIndex, const std::string &AText)>;

// A larger window for the text of a text setting. Every change goes straight to the setting
// through OnChange; Discard Changes (and Esc) hands the initial text back. Ctrl+Enter is OK,
// Enter inserts a line. The window frees itself when closed.
class TSettingsContainerMemoDialogSpr final : public QDialog
{
    Q_OBJECT
public:
    explicit TSettingsContainerMemoDialogSpr(QWidget *AParent = nullptr);

    TAdvancedMemo *Memo() const { return m_memo; }
    QPushButton *OKButton() const { return m_okButton; }
    QPushButton *DiscardButton() const { return m_discardButton; }

    TSettingsContainerMemoDialogSprChange OnChange;

    int32_t ControlIndex = -1;
    std::string InitialText;

    void reject() override;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void fireChange(const std::string &AText);
    void confirm();

    TAdvancedMemo *m_memo = nullptr;
    QPushButton *m_discardButton = nullptr;
    QPushButton *m_okButton = nullptr;
};

// Opens a new memo window (not modal) and returns it; it lives until closed.
TSettingsContainerMemoDialogSpr *ShowMemoDialog(int32_t ControlIndex, const std::string &Caption,
                                                const std::string &Text,
                                                const std::string &FontName, int32_t FontSize,
                                                const TSettingsContainerMemoDialogSprChange &OnChange);

// Centres a window of no parent on the application's active window.
void CenterOnMainForm(QWidget *AWindow);

} // namespace zarnic
