#include "engine/QRLHotKeyActions.h"

#include "platform/QtText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zarnic::QRLHotKeyActions {

namespace {

constexpr size_t kLongStringBox = 400;

void showTextInMemo(const std::string &text)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("String"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *memo = new QPlainTextEdit(toQString(text), &dialog);
    memo->setReadOnly(true);
    layout->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(600, 400);
    dialog.exec();
}

} // namespace

void THotKeyActionsObj::showInternalNote(const std::string &text) const
{
    if (stringBox) {
        stringBox(text);
        return;
    }
    if (text.size() >= kLongStringBox) {
        showTextInMemo(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("String"), toQString(text),
                    QMessageBox::Ok);
    box.exec();
}

void THotKeyActionsObj::showErrorBox(const std::string &caption, const std::string &text) const
{
    if (errorBox) {
        errorBox(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, toQString(caption), toQString(text), QMessageBox::Ok);
    box.exec();
}

} // namespace zarnic::QRLHotKeyActions
