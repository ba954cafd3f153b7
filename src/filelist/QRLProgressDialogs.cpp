/*
 * Shows a non-modal, always-on-top progress window for long file operations. Show builds the
 * window; with a positive ShowDelay it only records the request, and RefreshGUI shows the window
 * once the delay has passed. The setters store values, with SetCurrentFile also counting files,
 * and refresh when AutoRefreshGUIOnValueChange is set. RefreshGUI is throttled by
 * RefreshGUIInterval; it copies the stored values into the visible rows and the progress bar, then
 * processes pending events. Cancel, Escape and the close button all call CancelClick and keep the
 * window; the question area and answer buttons start hidden.
 */
#include "filelist/QRLProgressDialogs.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <chrono>

namespace zarnic {

namespace {

// Milliseconds cut to 32 bits, so the value wraps about every 49.7 days. The timing code compares
// unsigned differences and handles a value going backwards.
uint32_t steadyTicks()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Eliding on the left keeps the end of a path, the file name, visible. The floor of 40 px gives a
// label that has no width yet some text. The tooltip holds the full text. A null label means the
// row is hidden, so nothing is set.
void setElided(QLabel *ALabel, const std::string &AText)
{
    if (!ALabel)
        return;
    const QString text = toQString(AText);
    ALabel->setText(ALabel->fontMetrics().elidedText(text, Qt::ElideLeft,
                                                      std::max(ALabel->width() - 15, 40)));
    ALabel->setToolTip(text);
}

} // namespace

// TickCount starts as steadyTicks and is called for every timing check. The question texts keep
// the placeholders <F>, <E>, <C>, <C1> and <C2> as written.
TBaseProgressDialogObj::TBaseProgressDialogObj(QObject *AOwner, int32_t AFileCount)
    : QObject(AOwner), TickCount(steadyTicks), m_fileCount(AFileCount)
{
    const std::string lost =
        "contained in the file \"<F>\" can not be represented and would be lost during storage.";
    const std::string note =
        "\r\nIf you click \"Yes\", the file will be stored without the affected character%s. If "
        "you want to select another encoding, please click on \"No\" (for this file only) or "
        "\"Cancel\" (for all files). All characters contained in the file can be stored, for "
        "example, with the encoding UTF-8.";
    // Replaces the single %s in the note with "s" for the plural texts or with nothing; the note
    // holds exactly one %s, so the search always finds it.
    auto withNote = [&note](const std::string &AText, bool APlural) {
        std::string text = note;
        text.replace(text.find("%s"), 2, APlural ? "s" : "");
        return AText + text;
    };
    StrCanStoreLosslessQuestionDescSingle =
        withNote("With the encoding <E>, the character <C> " + lost, false);
    StrCanStoreLosslessQuestionDescList =
        withNote("With the encoding <E>, the characters <C1> and <C2> " + lost, true);
    StrCanStoreLosslessQuestionDescAndOthers =
        withNote("With the encoding <E>, the characters <C> and others " + lost, true);
}

TBaseProgressDialogObj::~TBaseProgressDialogObj()
{
    delete m_form;
}

void TBaseProgressDialogObj::Show()
{
    if (!m_form)
        build();
    // With a delay, only the first request records its time; repeated Show calls do not restart
    // the wait.
    if (ShowDelay <= 0) {
        m_form->show();
        return;
    }
    if (!m_showRequested) {
        m_showRequested = true;
        m_showRequestedAt = TickCount();
    }
}

void TBaseProgressDialogObj::build()
{
    m_form = new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowStaysOnTopHint);
    m_form->setWindowTitle(toQString(StrCaption));
    m_form->setMinimumWidth(700);
    // Not modal, so the work can continue on the calling thread while the window is open.
    m_form->setModal(false);
    // Escape would close the window without cancelling the work.
    m_form->setAttribute(Qt::WA_DeleteOnClose, false);

    auto *outer = new QHBoxLayout(m_form);
    auto *icon = new QLabel(m_form);
    // Uses the application's window icon, or a standard style icon when none is set.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? m_form->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48)
                        : QApplication::windowIcon().pixmap(48, 48));
    icon->setFixedSize(48, 48);
    icon->setScaledContents(true);
    icon->setAccessibleName(toQString(StrCaption));
    outer->addWidget(icon, 0, Qt::AlignTop);
    outer->addSpacing(12);

    auto *client = new QVBoxLayout;
    outer->addLayout(client, 1);
    auto *title = new QLabel(toQString(StrCaption), m_form);
    QFont font = title->font();
    font.setPointSize(12);
    title->setFont(font);
    client->addWidget(title);
    client->addSpacing(8);
    // A progress bar exists only for a known file count above zero, ranging from 0 to that count.
    if (m_fileCount > 0) {
        m_progress = new QProgressBar(m_form);
        m_progress->setRange(0, m_fileCount);
        m_progress->setValue(0);
        m_progress->setAccessibleName(toQString(StrCaption));
        client->addWidget(m_progress);
    }
    auto *rows = new QGridLayout;
    client->addLayout(rows);
    // Both arrays are indexed by the Row constants. Hidden rows leave m_values null, which
    // RefreshGUI and RowValue check for, and `line` counts only shown rows so the grid has no
    // gaps.
    const bool shown[RowCount] = {ShowLabelStatus,        ShowLabelCurrentFile,
                                  ShowLabelTargetFile,    ShowLabelSearchedFiles,
                                  ShowLabelCurrentFolder, ShowLabelSearchedFolders};
    const std::string captions[RowCount] = {
        StrStatus,        ShowLabelTargetFile ? StrSourceFile : StrCurrentFile,
        StrTargetFile,    StrSearchedFiles,
        StrCurrentFolder, StrSearchedFolders};
    int line = 0;
    for (int32_t row = 0; row < RowCount; ++row) {
        if (!shown[row])
            continue;
        auto *caption = new QLabel(toQString(captions[row]), m_form);
        auto *value = new QLabel(m_form);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(420);
        value->setAccessibleName(toQString(captions[row]));
        caption->setBuddy(value);
        rows->addWidget(caption, line, 0);
        rows->addWidget(value, line, 1);
        m_values[row] = value;
        ++line;
    }
    rows->setColumnStretch(1, 1);
    buildQuestionArea(client);
    auto *buttons = new QHBoxLayout;
    client->addLayout(buttons);
    auto *cancel = new QPushButton(toQString(StrCancel), m_form);
    cancel->setMinimumWidth(80);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    buttons->addWidget(cancel);
    const std::string *answers[4] = {&StrYes, &StrYesToAll, &StrNo, &StrNoToAll};
    const QMessageBox::StandardButton results[4] = {QMessageBox::Yes, QMessageBox::YesToAll,
                                                    QMessageBox::No, QMessageBox::NoToAll};
    // The four answer buttons start hidden; each ends the dialog with its QMessageBox code.
    for (int i = 0; i < 4; ++i) {
        m_answers[i] = new QPushButton(toQString(*answers[i]), m_form);
        m_answers[i]->setMinimumWidth(80);
        m_answers[i]->setVisible(false);
        connect(m_answers[i], &QPushButton::clicked, m_form,
                [this, result = results[i]] { m_form->done(result); });
        buttons->addWidget(m_answers[i]);
    }
    buttons->addStretch(1);
    // Escape and the window's close both mean Cancel; the window stays until the work ends.
    connect(m_form, &QDialog::rejected, this, [this] {
        CancelClick();
        m_form->show();
    });
}

// No operation asks anything yet; the area stands ready, hidden and empty.
void TBaseProgressDialogObj::buildQuestionArea(QVBoxLayout *AClient)
{
    m_questionTitle = new QLabel(m_form);
    QFont bold = m_questionTitle->font();
    bold.setBold(true);
    m_questionTitle->setFont(bold);
    m_questionText = new QLabel(m_form);
    m_questionNote = new QLabel(m_form);
    m_questionCheck = new QCheckBox(m_form);
    m_questionCheck->setAccessibleName(toQString(StrRememberDecisionForFurtherConflicts));
    for (QLabel *label : {m_questionText, m_questionNote})
        label->setWordWrap(true);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_questionTitle, m_questionText,
                                                            m_questionNote, m_questionCheck}) {
        widget->setVisible(false);
        AClient->addWidget(widget);
    }
}

void TBaseProgressDialogObj::RefreshGUI()
{
    if (!m_form)
        return;
    const uint32_t now = TickCount();
    // A clock earlier than the last refresh, from a wrap or a replaced TickCount, moves the last
    // refresh back by one interval so this call passes the check below.
    if (m_lastRefresh > now)
        m_lastRefresh = now - static_cast<uint32_t>(RefreshGUIInterval);
    const int64_t earliest = static_cast<int64_t>(now) - RefreshGUIInterval;
    // Skips refreshes less than one interval apart, and also skips while now is below the
    // interval. Example with an interval of 100: last refresh at 1000, now 1050 gives 950 and is
    // skipped; now 1100 gives 1000 and refreshes.
    if (earliest < 0 || earliest < static_cast<int64_t>(m_lastRefresh))
        return;
    // Delayed show: requested at 2000 with ShowDelay 500, the window appears at the first refresh
    // at or after 2500.
    if (m_showRequested && !m_form->isVisible() &&
        now - m_showRequestedAt >= static_cast<uint32_t>(ShowDelay))
        m_form->show();
    setElided(m_values[RowCurrentFile], m_currentFile);
    setElided(m_values[RowTargetFile], m_targetFile);
    if (m_values[RowStatus]) {
        if (m_fileCount > 0) {
            // Capped at the file count, since SetCurrentFile may be called more times than there
            // are files; the status text shows the uncapped number.
            m_progress->setValue(static_cast<int>(std::min<int64_t>(m_currentFileNumber, m_fileCount)));
            m_values[RowStatus]->setText(
                QStringLiteral("%1 / %2").arg(m_currentFileNumber).arg(m_fileCount));
        } else {
            m_values[RowStatus]->setText(QString::number(m_currentFileNumber));
        }
    } else if (m_progress) {
        m_progress->setValue(static_cast<int>(std::min<int64_t>(m_currentFileNumber, m_fileCount)));
    }
    if (m_values[RowSearchedFiles])
        m_values[RowSearchedFiles]->setText(QString::number(m_searchedFiles));
    if (m_values[RowSearchedFolders])
        m_values[RowSearchedFolders]->setText(QString::number(m_searchedFolders));
    setElided(m_values[RowCurrentFolder], m_currentFolder);
    // Pumping events lets the window paint and the Cancel button respond while the work runs on
    // this thread.
    QApplication::processEvents();
    // Updated only after a real refresh, so skipped calls do not delay the next one.
    m_lastRefresh = now;
}

void TBaseProgressDialogObj::autoRefresh()
{
    if (AutoRefreshGUIOnValueChange)
        RefreshGUI();
}

void TBaseProgressDialogObj::SetCurrentFile(const std::string &AValue)
{
    m_currentFile = AValue;
    // Every call counts one file, even with a repeated name, unlike the setters below, which skip
    // unchanged values.
    ++m_currentFileNumber;
    autoRefresh();
}

void TBaseProgressDialogObj::SetTargetFile(const std::string &AValue)
{
    m_targetFile = AValue;
    autoRefresh();
}

void TBaseProgressDialogObj::SetCurrentFolder(const std::string &AValue)
{
    if (AValue == m_currentFolder)
        return;
    m_currentFolder = AValue;
    autoRefresh();
}

void TBaseProgressDialogObj::SetSearchedFiles(int64_t AValue)
{
    if (AValue == m_searchedFiles)
        return;
    m_searchedFiles = AValue;
    autoRefresh();
}

void TBaseProgressDialogObj::SetSearchedFolders(int64_t AValue)
{
    if (AValue == m_searchedFolders)
        return;
    m_searchedFolders = AValue;
    autoRefresh();
}

std::string TBaseProgressDialogObj::RowValue(int32_t ARow) const
{
    // Returns the label's shown text, which for path rows may be elided; hidden or out-of-range
    // rows give an empty string.
    if (ARow < 0 || ARow >= RowCount || !m_values[ARow])
        return {};
    return fromQString(m_values[ARow]->text());
}

int32_t TBaseProgressDialogObj::ProgressPosition() const
{
    // -1 when there is no progress bar, either before build or with a file count of zero.
    return m_progress ? m_progress->value() : -1;
}

TFileSearchProgressObj::TFileSearchProgressObj(QObject *AOwner)
    : TBaseProgressDialogObj(AOwner, 0)
{
    ShowLabelStatus = true;
    ShowLabelCurrentFile = true;
    ShowLabelCurrentFolder = true;
    ShowLabelSearchedFiles = true;
    ShowLabelSearchedFolders = true;
    ShowLabelTargetFile = false;
    StrStatus = "Found:";
    StrCurrentFile = "Last found:";
}

} // namespace zarnic
