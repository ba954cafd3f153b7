/*
 * Provides a non-modal text editor that reports each change of its text through OnChange, tagged
 * with ControlIndex, and a helper that centres windows. ShowMemoDialog creates the editor without
 * a parent, sets its font and text, shows it and returns it at once. The window deletes itself
 * when closed. OK reports the current text again, Discard reports InitialText to restore the
 * setting, and the title-bar close keeps the last text reported.
 */
#include "settingsui/SettingsContainerDialogsSpr.h"

#include "controls/AdvancedMemo.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarnic {

namespace {

QPushButton *makeBarButton(QWidget *AParent, const std::string &ACaption)
{
    auto *button = new QPushButton(toQString(ACaption), AParent);
    button->setMinimumWidth(80);
    // With auto-default off, Enter never presses a bar button through QDialog's default-button
    // handling.
    button->setAutoDefault(false);
    return button;
}

} // namespace

void CenterOnMainForm(QWidget *AWindow)
{
    const QWidget *main = QApplication::activeWindow();
    // The window may already be the active one; then it must not be centred on itself.
    if (main == AWindow)
        main = nullptr;
    QRect area = main ? main->frameGeometry() : QRect();
    // With no other active window, the primary screen's free area is used; with no screen, the
    // window stays where it is.
    if (area.isEmpty()) {
        const QScreen *screen = QApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    // For example, an area centred at (960, 540) and a 500×250 window give a top-left corner at
    // (710, 415).
    AWindow->move(area.center() - QPoint(AWindow->width() / 2, AWindow->height() / 2));
}

TSettingsContainerMemoDialogSpr::TSettingsContainerMemoDialogSpr(QWidget *AParent)
    : QDialog(AParent)
{
    // Because of this attribute, the pointer returned by ShowMemoDialog is no longer valid once
    // the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(toQString(GlobalText(kTxtEdit)));
    setMinimumSize(400, 200);
    resize(500, 250);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setSpacing(2);
    m_memo = new TAdvancedMemo(this);
    m_memo->setAccessibleName(toQString(GlobalText(kTxtEdit)));
    m_memo->installEventFilter(this);
    layout->addWidget(m_memo, 1);

    auto *bar = new QHBoxLayout();
    bar->setContentsMargins(0, 5, 0, 10);
    bar->addStretch(1);
    m_discardButton = makeBarButton(this, GlobalText(kTxtDiscardChanges));
    m_okButton = makeBarButton(this, GlobalText(kTxtOK));
    bar->addWidget(m_discardButton);
    bar->addWidget(m_okButton);
    layout->addLayout(bar);

    // Every edit reaches the setting immediately, not only on OK.
    connect(m_memo, &QPlainTextEdit::textChanged, this,
            [this] { fireChange(fromQString(m_memo->toPlainText())); });
    connect(m_okButton, &QPushButton::clicked, this, &TSettingsContainerMemoDialogSpr::confirm);
    connect(m_discardButton, &QPushButton::clicked, this,
            &TSettingsContainerMemoDialogSpr::reject);
}

void TSettingsContainerMemoDialogSpr::fireChange(const std::string &AText)
{
    if (OnChange)
        OnChange(this, ControlIndex, AText);
}

void TSettingsContainerMemoDialogSpr::confirm()
{
    fireChange(fromQString(m_memo->toPlainText()));
    close();
}

void TSettingsContainerMemoDialogSpr::reject()
{
    // Reporting the opening text again undoes the changes already reported while typing.
    fireChange(InitialText);
    close();
}

bool TSettingsContainerMemoDialogSpr::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == m_memo && AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TSettingsContainerMemoDialogSpr::closeEvent(QCloseEvent *AEvent)
{
    // The title bar's close button keeps what was typed: every change already reached the
    // setting. QDialog would turn it into a reject, which discards.
    AEvent->accept();
}

TSettingsContainerMemoDialogSpr *ShowMemoDialog(int32_t ControlIndex, const std::string &Caption,
                                                const std::string &Text,
                                                const std::string &FontName, int32_t FontSize,
                                                const TSettingsContainerMemoDialogSprChange &OnChange)
{
    auto *dialog = new TSettingsContainerMemoDialogSpr();
    if (!Caption.empty())
        dialog->setWindowTitle(toQString(Caption));
    dialog->ControlIndex = ControlIndex;
    dialog->InitialText = Text;
    QFont font = dialog->Memo()->font();
    if (!FontName.empty())
        font.setFamily(toQString(FontName));
    // A size of zero or less keeps the memo's current point size.
    if (FontSize > 0)
        font.setPointSize(FontSize);
    dialog->Memo()->setFont(font);
    dialog->Memo()->setPlainText(toQString(Text));
    // OnChange is assigned after the text is set, so loading the initial text is not reported as a
    // change.
    dialog->OnChange = OnChange;
    CenterOnMainForm(dialog);
    // The window is non-modal; this returns while it stays open.
    dialog->show();
    return dialog;
}

} // namespace zarnic
