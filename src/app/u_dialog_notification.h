#pragma once

#include <cstdint>

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarnic {

class TApplicationIconImage;
class Tdialog_check;

// Tells the user that start-up or applied replacements changed actions, or that the start-up
// check found errors, and offers to show them in the check dialog. Made anew each time; it
// deletes itself when closed.
class Tdialog_notification final : public QDialog
{
    Q_OBJECT
public:
    // The check dialog must outlive this window.
    explicit Tdialog_notification(Tdialog_check &ACheck);
    ~Tdialog_notification() override;

    void Setup(bool Replaced, bool CheckRan, bool ErrorsFound);
    // The start-up check got no answer from the print system: said after the rest, or alone.
    void TellPrintersNotChecked();
    void bt_yesClick();
    void bt_noClick();

    bool Replaced = false;
    bool CheckRan = false;
    bool ErrorsFound = false;

    TApplicationIconImage *im_icon = nullptr;
    QLabel *la_head = nullptr;
    QLabel *la_desc = nullptr;
    QLabel *la_question = nullptr;
    QPushButton *bt_yes = nullptr;
    QPushButton *bt_no = nullptr;

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void reject() override;

private:
    void FormCloseQuery();

    Tdialog_check &m_check;
};

} // namespace zarnic
