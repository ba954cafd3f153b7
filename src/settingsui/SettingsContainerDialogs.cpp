/*
 * Builds a form with one labelled input per record in Controls and runs it as a modal dialog.
 * Execute builds the form on first use, and again whenever the record count differs from the
 * number of inputs. It then copies each Value into its input, waits for the person to answer, and
 * on OK copies the inputs back into the Values. m_inputs is parallel to Controls by index, which
 * is what both copy loops and Input rely on. Ctrl+Enter in a multi-line input accepts the dialog
 * through a shared event filter.
 */
#include "settingsui/SettingsContainerDialogs.h"

#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/SettingsContainerDialogsSpr.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarnic {

namespace {

QLabel *boldLabel(const std::string &ACaption, QWidget *AParent, bool AWordWrap)
{
    auto *label = new QLabel(toQString(ACaption), AParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(AWordWrap);
    return label;
}

// Ctrl+Enter in a memo of the window confirms it.
class CtrlEnterConfirms final : public QObject
{
public:
    // Parented to the dialog, so the filter is deleted together with it.
    explicit CtrlEnterConfirms(QDialog *ADialog) : QObject(ADialog), m_dialog(ADialog) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(AEvent);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                m_dialog->accept();
                // Consuming the key keeps the memo from also inserting a line break.
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    QDialog *m_dialog;
};

} // namespace

TSettingsContainerVirtualListViewDialog::TSettingsContainerVirtualListViewDialog() = default;

TSettingsContainerVirtualListViewDialog::~TSettingsContainerVirtualListViewDialog()
{
    Controls.clear();
}

int32_t TSettingsContainerVirtualListViewDialog::AddControl(int32_t Kind,
                                                            const std::string &Caption,
                                                            const std::string &Value)
{
    Controls.push_back({Kind, Caption, Value});
    // The returned index is the record's position in Controls; for example, a third call returns
    // 2, the same index Input expects.
    return static_cast<int32_t>(Controls.size()) - 1;
}

QWidget *TSettingsContainerVirtualListViewDialog::Input(int32_t Index) const
{
    // A negative or too-large index gives nullptr, as does any index before the first build,
    // because m_inputs is still empty then.
    return Index >= 0 && static_cast<size_t>(Index) < m_inputs.size() ? m_inputs[Index] : nullptr;
}

void TSettingsContainerVirtualListViewDialog::buildForm()
{
    // Replacing m_form destroys the previous window and all its child inputs.
    m_form = std::make_unique<QDialog>();
    QDialog *form = m_form.get();
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    form->setWindowTitle(toQString(StrCaption));
    form->setMinimumSize(400, 100);
    form->resize(400, 500);
    auto *filter = new CtrlEnterConfirms(form);

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    bool optionsLabelShown = false;
    // Clearing here drops the pointers into the destroyed window before the new inputs are added.
    m_inputs.clear();
    for (const TSettingsContainerVirtualListViewDialogControl &record : Controls) {
        QWidget *input = nullptr;
        if (record.Kind == 2) {
            // The "Options" heading is added only once, before the first check box, even when
            // other kinds come between check boxes.
            if (!optionsLabelShown) {
                layout->addWidget(boldLabel("Options", form, false));
                optionsLabelShown = true;
            }
            input = new QCheckBox(toQString(record.Caption), form);
        } else {
            // Only labels of multi-line inputs wrap.
            QLabel *label = boldLabel(record.Caption, form, record.Kind == 0);
            layout->addWidget(label);
            if (record.Kind == 0) {
                auto *memo = new QPlainTextEdit(form);
                memo->setMinimumHeight(120);
                memo->setTabChangesFocus(true);
                memo->installEventFilter(filter);
                input = memo;
            } else {
                input = new QLineEdit(form);
            }
            label->setBuddy(input);
            input->setAccessibleName(toQString(record.Caption));
        }
        // A check box carries its caption itself, so it gets no separate label, buddy or
        // accessible name here.
        layout->addWidget(input);
        m_inputs.push_back(input);
    }
    layout->addStretch(1);

    auto *bar = new QHBoxLayout();
    bar->setSpacing(6);
    // An empty StrCancel falls back to the global cancel text.
    auto *cancel = new QPushButton(toQString(StrCancel.empty() ? GlobalText(kTxtCancel) : StrCancel), form);
    auto *ok = new QPushButton("OK", form);
    // As the default button, OK is pressed by Enter in line edits; in memos Enter inserts a line
    // and Ctrl+Enter confirms.
    ok->setDefault(true);
    bar->addWidget(cancel);
    bar->addWidget(ok);
    bar->addStretch(1);
    layout->addLayout(bar);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    form->adjustSize();
    // Centring after adjustSize uses the final size of the form.
    CenterOnMainForm(form);
}

void TSettingsContainerVirtualListViewDialog::putValues()
{
    for (size_t i = 0; i < m_inputs.size() && i < Controls.size(); ++i) {
        const std::string &value = Controls[i].Value;
        // Any value other than exactly "1" leaves the box unchecked, for example "true" or "".
        if (auto *box = qobject_cast<QCheckBox *>(m_inputs[i]))
            box->setChecked(value == "1");
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_inputs[i]))
            memo->setPlainText(toQString(value));
        else if (auto *edit = qobject_cast<QLineEdit *>(m_inputs[i]))
            edit->setText(toQString(value));
    }
}

void TSettingsContainerVirtualListViewDialog::takeValues()
{
    for (size_t i = 0; i < m_inputs.size() && i < Controls.size(); ++i) {
        std::string &value = Controls[i].Value;
        if (auto *box = qobject_cast<QCheckBox *>(m_inputs[i]))
            value.assign(1, box->isChecked() ? '1' : '0');
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_inputs[i]))
            value = fromQString(memo->toPlainText());
        else if (auto *edit = qobject_cast<QLineEdit *>(m_inputs[i]))
            value = fromQString(edit->text());
    }
}

bool TSettingsContainerVirtualListViewDialog::Execute()
{
    // Records added after the window was built need inputs of their own.
    if (!m_form || m_inputs.size() != Controls.size())
        buildForm();
    // Values are loaded on every run, so a reused form never shows edits from an earlier cancelled
    // run.
    putValues();
    if (!m_inputs.empty())
        m_inputs.front()->setFocus();
    // Cancel, Escape and the close button all reject, which returns false without touching any
    // Value.
    if (m_form->exec() != QDialog::Accepted)
        return false;
    takeValues();
    return true;
}

} // namespace zarnic
