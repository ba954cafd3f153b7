/*
 * Builds a small, non-modal, always-on-top window that deletes itself when closed and reports on
 * start-up replacements and the start-up check. Setup picks the heading, description and question
 * from three flags, and TellPrintersNotChecked either appends a printer note or replaces the whole
 * content with it. Yes brings the check window forward, first running a check over all HotKeys and
 * lists if none ran. Every way of closing, including Yes, passes through closeEvent, which
 * switches the check window back to all three check kinds.
 */
#include "app/u_dialog_notification.h"
#include "app/ProgramTexts.h"

#include "app/u_dialog_check.h"
#include "app/u_modaldialogs_Internal.h"
#include "controls/ApplicationIconImage.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarnic {


Tdialog_notification::Tdialog_notification(Tdialog_check &ACheck)
    : QDialog(nullptr), m_check(ACheck)
{
    setObjectName("dialog_notification");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowTitle(QStringLiteral("Zarnic"));

    auto *outer = new QHBoxLayout(this);
    im_icon = new TApplicationIconImage(this);
    im_icon->setObjectName("im_icon");
    im_icon->SetSize(48);
    outer->addWidget(im_icon, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    la_head = new QLabel(this);
    la_head->setObjectName("la_head");
    QFont bold = la_head->font();
    bold.setBold(true);
    la_head->setFont(bold);
    la_desc = new QLabel(this);
    la_desc->setObjectName("la_desc");
    la_desc->setWordWrap(true);
    // Word wrap with no minimum width would let the label shrink to a narrow column of text.
    la_desc->setMinimumWidth(360);
    la_question = new QLabel(this);
    la_question->setObjectName("la_question");
    right->addWidget(la_head);
    right->addWidget(la_desc);
    right->addWidget(la_question);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bt_yes = new QPushButton(this);
    bt_yes->setObjectName("bt_yes");
    bt_yes->setDefault(true);
    bt_no = new QPushButton(this);
    bt_no->setObjectName("bt_no");
    buttons->addWidget(bt_yes);
    buttons->addWidget(bt_no);
    right->addLayout(buttons);
    outer->addLayout(right, 1);
    // The window takes the size its layout asks for, so the texts set later in Setup and
    // TellPrintersNotChecked resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(bt_yes, &QPushButton::clicked, this, [this] { bt_yesClick(); });
    connect(bt_no, &QPushButton::clicked, this, [this] { bt_noClick(); });
}

Tdialog_notification::~Tdialog_notification() = default;

void Tdialog_notification::Setup(bool AReplaced, bool ACheckRan, bool AErrorsFound)
{
    Replaced = AReplaced;
    CheckRan = ACheckRan;
    ErrorsFound = AErrorsFound;
    std::string head = GlobalText(kTxtInformation), desc = GlobalText(1196),
                question = GlobalText(1199);
    // Replaced only, or neither flag, keeps the information heading with texts 1196 and 1199;
    // errors alone switch all three texts.
    if (Replaced && ErrorsFound) {
        desc = GlobalText(1196) + "\r\n\r\n" + GlobalText(1197);
        question = GlobalText(1200);
    } else if (ErrorsFound) {
        head = GlobalText(1195);
        desc = GlobalText(1197);
        question = GlobalText(1198);
    }
    la_head->setText(toQString(head));
    // The texts use CRLF breaks, which the label is given as plain newlines.
    la_desc->setText(toQString(ReplaceAll(desc, "\r\n", "\n")));
    la_question->setText(toQString(question));
    bt_yes->setText(toQString(GlobalText(kTxtYes)));
    bt_no->setText(toQString(GlobalText(kTxtNo)));
    // The description names the window for screen readers beside the title.
    setAccessibleDescription(toQString(head + " " + question));
}

void Tdialog_notification::TellPrintersNotChecked()
{
    const std::string note = GlobalText(kPtxtPrintersNotChecked);
    // When something else is already reported, the note goes after the description and the
    // question stays.
    if (Replaced || ErrorsFound) {
        la_desc->setText(la_desc->text() + "\n\n" + toQString(note));
        return;
    }
    // Nothing else to show: no question, only the way out.
    la_head->setText(toQString(GlobalText(kTxtInformation)));
    la_desc->setText(toQString(note));
    la_question->hide();
    bt_yes->hide();
    bt_no->setText(toQString(GlobalText(kTxtClose)));
    bt_no->setDefault(true);
    setAccessibleDescription(toQString(GlobalText(kTxtInformation) + " " + note));
}

void Tdialog_notification::bt_yesClick()
{
    // The reference and the flag are taken into locals so nothing of this window is read once
    // close() has run.
    Tdialog_check &check = m_check;
    const bool checkRan = CheckRan;
    // close() also runs closeEvent, so the check kinds are set back to all three before RunCheck
    // below.
    close(); // deletes this window
    if (!checkRan)
        check.RunCheck(-1, -1);
    check.show();
    check.raise();
    check.activateWindow();
}

void Tdialog_notification::bt_noClick()
{
    m_check.SetCheckKinds(true, true, true);
    close();
}

void Tdialog_notification::FormCloseQuery()
{
    m_check.SetCheckKinds(true, true, true);
}

void Tdialog_notification::closeEvent(QCloseEvent *AEvent)
{
    // Resets the check window's kinds however this window closes: title bar, Esc, Yes or No.
    FormCloseQuery();
    // QDialog's own handler would go through reject() again.
    QWidget::closeEvent(AEvent);
    AEvent->accept();
}

void Tdialog_notification::reject()
{
    // Esc closes like the title bar's button, and so frees the window too.
    close();
}

} // namespace zarnic
