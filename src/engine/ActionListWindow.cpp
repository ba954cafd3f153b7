/*
 * Shows the action lists of one HotKey one level at a time, as rows painted by RowPainter from
 * Rows. ShowLevel fills Rows from the host's lists that are active and belong to the current
 * parent. Picking a list that has children runs it through the host and moves down one level;
 * picking any other list accepts the dialog. Back returns to the parent's level. An optional top
 * panel offers a target folder. The window is placed on showing and placed once more when the
 * window manager's frame arrives.
 */
#include "engine/ActionListWindow.h"

#include "platform/FileManagerFolders.h"
#include "platform/QtText.h"
#include "platform/ShownText.h"
#include "platform/WindowActivation.h"

#include <QAccessible>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace zarnic::QRLHotKeyActions {

namespace {

// Background of the selected row; kGrey colours the row separators and the line under the folder
// panel.
const QColor kSelectedRow(215, 235, 255);
const QColor kGrey(128, 128, 128);

// Paints the rows from the window's Rows; the list widget's own items are empty.
class RowPainter final : public QStyledItemDelegate
{
public:
    explicit RowPainter(TActionListWindow &window) : QStyledItemDelegate(&window), m_window(window)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // ShowLevel fills Rows and the widget's items together; an index outside Rows paints
        // nothing.
        if (index.row() < 0 || index.row() >= static_cast<int>(m_window.Rows.size()))
            return;
        const ActionListWindowItem &row = m_window.Rows[index.row()];
        const QRect r = option.rect;
        const int itemHeight = m_window.ItemHeight;
        painter->save();
        painter->fillRect(r, (option.state & QStyle::State_Selected)
                                 ? kSelectedRow
                                 : option.palette.base().color());
        QFont font = option.font;
        font.setBold(row.HasChildren);
        painter->setFont(font);
        painter->setPen(Qt::black);
        const QFontMetrics metrics(font);
        const QString text = toShownQString(row.Name);
        const int textWidth = metrics.horizontalAdvance(text);
        // Centred text starts half the spare width in: a 200 px row with 80 px of text starts at
        // left + 60; otherwise the text is indented 12 px.
        const int x = m_window.CenterText ? r.left() + (r.width() - textWidth) / 2 : r.left() + 12;
        // Centred within ItemHeight rather than the rect's height; the baseline then sits one
        // ascent below y.
        const int y = r.top() + (itemHeight - metrics.height()) / 2;
        painter->drawText(QPoint(x, y + metrics.ascent()), text);
        const int right = r.left() + r.width();
        const int bottom = r.top() + r.height();
        if (row.HasChildren) {
            // A small right-pointing triangle marks a parent list. With ItemHeight 20, h is 7, so
            // a 20 px row gets corners at top+7 and top+13 at right−20 and a tip at right−17,
            // top+10.
            const int h = (itemHeight - 6) / 2;
            const QPoint corners[3] = {QPoint(right - 20, r.top() + h),
                                       QPoint(right - 20, bottom - h),
                                       QPoint(right - 17, r.top() + itemHeight / 2)};
            painter->setBrush(Qt::black);
            painter->drawPolygon(corners, 3);
        }
        painter->setPen(kGrey);
        // Separator on the row's last pixel line.
        painter->drawLine(r.left(), bottom - 1, right, bottom - 1);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Every row is ItemHeight tall, whatever the style proposes.
        return QSize(option.rect.width(), m_window.ItemHeight);
    }

private:
    TActionListWindow &m_window;
};

// Qt adds the application's display name to every native window title; the chooser's caption
// is the HotKey's name alone. An empty display name adds nothing, so it is held empty while the
// native window takes its title.
void setTitleAlone(QWidget &window, const QString &title)
{
    window.setWindowTitle(title);
    const QString displayName = QGuiApplication::applicationDisplayName();
    // Only a display name that differs from the application name is cleared, and it is restored
    // afterwards.
    const bool appends = displayName != QCoreApplication::applicationName();
    if (appends)
        QGuiApplication::setApplicationDisplayName(QString(""));
    // Creates the native window now, so it takes its title while the display name is empty.
    window.winId();
    if (appends)
        QGuiApplication::setApplicationDisplayName(displayName);
}

// Puts spacing on every side of the panel and no gap between its children; the panel takes the
// layout.
QWidget *rawPanel(QWidget *parent, QBoxLayout *layout, int spacing)
{
    auto *panel = new QWidget(parent);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    layout->setSpacing(0);
    panel->setLayout(layout);
    return panel;
}

} // namespace

// ItemHeight is at least 1, so a row is never zero pixels tall.
TActionListWindow::TActionListWindow(TActionListChooserHost &Host, int32_t HotKeyIndex,
                                     int32_t Position, int32_t Width, int32_t Height,
                                     int32_t ItemHeight, bool AutoWidth, bool AutoHeight,
                                     bool AlwaysShowTargetDir, bool CenterText, QWidget *Parent)
    : QDialog(Parent), Host(Host), WindowPosition(Position),
      ItemHeight(std::max(1, ItemHeight)), AutoHeight(AutoHeight), AutoWidth(AutoWidth),
      CenterText(CenterText), m_hotKeyIndex(HotKeyIndex)
{
    const QString title = toShownQString(Host.ChooserTitle(HotKeyIndex));
    int width = Width;
    // Widens to the widest name of any list of the HotKey, not only the top level, plus 40 px, and
    // never below Width: Width 150 and a 200 px name give 240.
    if (AutoWidth) {
        const QFontMetrics metrics(font());
        for (const TChooserList &list : Host.ChooserLists(HotKeyIndex))
            width = std::max(width, metrics.horizontalAdvance(toShownQString(list.Name)) + 40);
    }
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setTitleAlone(*this, title);
    // Closed from outside without a word to Qt: end the modal run as Cancel would, so that the
    // next press can open a chooser again.
    if (TWindowActivation *windows = Host.ChooserWindows())
        m_destroyWatch = windows->WatchWindowDestroyed(*this, [this] { reject(); });
    resize(width, Height);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Hidden until buildFolderPanel shows it together with the 1 px grey line below it.
    pa_oben = rawPanel(this, new QVBoxLayout, 10);
    pa_oben->hide();
    layout->addWidget(pa_oben);
    m_line = new QWidget(this);
    m_line->setFixedHeight(1);
    m_line->setAutoFillBackground(true);
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::Window, kGrey);
    m_line->setPalette(linePalette);
    m_line->hide();
    layout->addWidget(m_line);
    // The folder panel is built only when asked for or when an active list needs a target folder.
    if (AlwaysShowTargetDir || Host.ChooserNeedsTargetDir(HotKeyIndex))
        buildFolderPanel(AlwaysShowTargetDir);

    pa_mitte = rawPanel(this, new QVBoxLayout, 0);
    lb_actionlist = new QListWidget(pa_mitte);
    lb_actionlist->setAccessibleName(title);
    lb_actionlist->setFrameShape(QFrame::NoFrame);
    lb_actionlist->setUniformItemSizes(true);
    // The automatic height alone decides how tall the rows' area is, down to no row at all.
    lb_actionlist->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    lb_actionlist->setItemDelegate(new RowPainter(*this));
    // The filter handles Enter, Backspace and the list's focus.
    lb_actionlist->installEventFilter(this);
    pa_mitte->layout()->addWidget(lb_actionlist);
    layout->addWidget(pa_mitte, 1);
    connect(lb_actionlist, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *) { ChooseSelectedItem(); });

    auto *buttons = new QHBoxLayout;
    pa_unten = rawPanel(this, buttons, 10);
    const TChooserTexts texts = Host.ChooserTexts();
    bt_back = new QPushButton(toQString(texts.Back), pa_unten);
    bt_back->setMinimumWidth(100);
    // Without auto-default buttons, Enter cannot press Back or Cancel.
    bt_back->setAutoDefault(false);
    bt_cancel = new QPushButton(toQString(texts.Cancel), pa_unten);
    bt_cancel->setAutoDefault(false);
    buttons->addWidget(bt_back);
    buttons->addSpacing(10);
    buttons->addWidget(bt_cancel, 1);
    layout->addWidget(pa_unten);
    connect(bt_back, &QPushButton::clicked, this, &TActionListWindow::GoBack);
    connect(bt_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // -1 is the top level: lists without a parent.
    ShowLevel(-1);
}

void TActionListWindow::buildFolderPanel(bool alwaysShow)
{
    pa_oben->show();
    m_line->show();
    const TChooserTexts texts = Host.ChooserTexts();
    la_targetdir = new QLabel(toQString(texts.TargetFolder + ":"), pa_oben);
    if (CenterText)
        la_targetdir->setAlignment(Qt::AlignHCenter);
    pa_oben->layout()->addWidget(la_targetdir);

    std::string foreground;
    TStrArray folders;
    if (TFileManagerFolders *source = Host.ChooserFolders()) {
        // With no folder source, folders stays empty and the panel shows the no-window warning
        // unless alwaysShow.
        GetForegroundExplorerFolder(*source, foreground);
        GetExplorerFolders(*source, folders);
        SortStrArrayDesc(folders, true);
    }
    auto *box = static_cast<QVBoxLayout *>(pa_oben->layout());
    // Mode 0: a red warning and no field, so SelectedFolder gives "".
    if (folders.empty() && !alwaysShow) {
        TargetDirMode = 0;
        la_targetdir->setText(toQString(texts.NoExplorerWindow));
        la_targetdir->setStyleSheet("color: red; font-weight: bold;");
    } else if (folders.size() <= 1) {
        TargetDirMode = 1;
        ed_targetdir = new QLineEdit(folders.empty() ? QString() : toQString(folders[0]), pa_oben);
        box->addSpacing(7);
        box->addWidget(ed_targetdir);
        la_targetdir->setBuddy(ed_targetdir);
    } else {
        // Mode 2: several folders in an editable combo showing the foreground folder's path when
        // there is one, otherwise the first sorted entry.
        TargetDirMode = 2;
        cb_targetdir = new QComboBox(pa_oben);
        cb_targetdir->setEditable(true);
        for (const std::string &folder : folders)
            cb_targetdir->addItem(toQString(folder));
        if (foreground.empty())
            cb_targetdir->setCurrentIndex(0);
        else
            cb_targetdir->setEditText(toQString(foreground));
        box->addSpacing(7);
        box->addWidget(cb_targetdir);
        la_targetdir->setBuddy(cb_targetdir);
        // Its edit is a child of its own to a screen reader; no label points at it.
        cb_targetdir->lineEdit()->setAccessibleName(la_targetdir->text());
    }
}

void TActionListWindow::ShowLevel(int32_t ParentIndex)
{
    CurrentParent = ParentIndex;
    bt_back->setVisible(ParentIndex != -1);
    Rows.clear();
    lb_actionlist->clear();
    const std::vector<TChooserList> lists = Host.ChooserLists(m_hotKeyIndex);
    for (int32_t i = 0; i < static_cast<int32_t>(lists.size()); ++i) {
        if (lists[i].Parent != ParentIndex || !lists[i].Active)
            continue;
        // ListIndex keeps the list's position in the host's stored order, so a pick maps back to
        // the host's list and not to the visible row.
        Rows.push_back({i, lists[i].HasChildren, lists[i].Name});
        auto *item = new QListWidgetItem(lb_actionlist);
        item->setData(Qt::AccessibleTextRole, toShownQString(lists[i].Name));
        item->setSizeHint(QSize(0, ItemHeight));
    }
    RefreshAutoHeight();
}

void TActionListWindow::RefreshAutoHeight()
{
    if (!AutoHeight)
        return;
    // Example: 3 rows of 20 px, buttons 40 px tall: 3·20 + 40 + 20 = 120 px, plus the panel's
    // height and 21 px when the folder panel shows.
    int height = static_cast<int>(Rows.size()) * ItemHeight + pa_unten->sizeHint().height() + 20;
    // isVisibleTo also holds before the dialog itself is shown.
    if (pa_oben->isVisibleTo(this))
        height += pa_oben->sizeHint().height() + 21;
    resize(width(), height);
}

int32_t TActionListWindow::SelectedActionListID() const
{
    const int row = lb_actionlist->currentRow();
    // A current row that is not selected counts as no pick; GoBack leaves the list in that state.
    if (row < 0 || row >= static_cast<int>(Rows.size()) || !lb_actionlist->item(row)->isSelected())
        return -1;
    return Rows[row].ListIndex;
}

std::string TActionListWindow::SelectedFolder() const
{
    // The mode decides the field read; mode 0 and a missing field give "".
    if (TargetDirMode == 1 && ed_targetdir)
        return fromQString(ed_targetdir->text());
    if (TargetDirMode == 2 && cb_targetdir)
        return fromQString(cb_targetdir->currentText());
    return {};
}

void TActionListWindow::ChooseSelectedItem()
{
    // Keys typed while a parent list runs (its waits let events through) must not act on a
    // level that is about to change.
    const int32_t list = SelectedActionListID();
    if (list < 0 || Host.ChooserBusy())
        return;
    const std::vector<TChooserList> lists = Host.ChooserLists(m_hotKeyIndex);
    // An index beyond the host's lists or a list without children ends the modal run, with the row
    // still selected.
    if (list >= static_cast<int32_t>(lists.size()) || !lists[list].HasChildren) {
        accept();
        return;
    }
    // A parent list runs on the folder the user sees in the field now, not on an older one.
    Host.RunChosenList(m_hotKeyIndex, list, SelectedFolder());
    // The picked parent becomes the level shown, its first row selected.
    ShowLevel(list);
    selectFirstRow();
    lb_actionlist->setFocus();
}

void TActionListWindow::GoBack()
{
    // Nothing above the top level, and no move while a list runs.
    if (CurrentParent == -1 || Host.ChooserBusy())
        return;
    const std::vector<TChooserList> lists = Host.ChooserLists(m_hotKeyIndex);
    // A parent index past the host's current lists leaves the level as it is.
    if (CurrentParent >= static_cast<int32_t>(lists.size()))
        return;
    ShowLevel(lists[CurrentParent].Parent);
    // The parent level starts with no row selected; Down selects its first row.
    lb_actionlist->setFocus();
    // Clears the current row, so SelectedActionListID gives -1 until a row is chosen.
    lb_actionlist->setCurrentRow(-1);
}

QPoint TActionListWindow::WindowPlace(int32_t Position, QPoint Cursor, QRect Screen,
                                      QRect WorkArea, QSize Outer)
{
    // Position 2 centres on the cursor; any other value centres on the screen.
    const QPoint centre =
        Position == 2 ? Cursor : Screen.topLeft() + QPoint(Screen.width() / 2, Screen.height() / 2);
    int left = centre.x() - Outer.width() / 2;
    int top = centre.y() - Outer.height() / 2;
    // Inside the work area; a window larger than it keeps its top left corner in view.
    left = std::max(std::min(left, WorkArea.left() + WorkArea.width() - Outer.width()),
                    WorkArea.left());
    top = std::max(std::min(top, WorkArea.top() + WorkArea.height() - Outer.height()),
                   WorkArea.top());
    return QPoint(left, top);
}

void TActionListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShowProc();
}

void TActionListWindow::FormShowProc()
{
    RefreshAutoHeight();
    // Kept, so placing again after the frame arrives uses the same cursor position.
    m_placeCursor = QCursor::pos();
    placeWindow();
    selectFirstRow();
    lb_actionlist->setFocus();
}

QMargins TActionListWindow::currentFrame() const
{
    // No native window yet: no frame.
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

void TActionListWindow::placeWindow()
{
    // The screen under the cursor, else the primary one; with no screen the window stays where it
    // is.
    QScreen *screen = QGuiApplication::screenAt(m_placeCursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = currentFrame();
    // Remembered so moveEvent can tell whether the frame changed after placing.
    m_placedFrame = frame;
    const QSize outer = size().grownBy(frame);
    // A window's position is that of its frame.
    move(WindowPlace(WindowPosition, m_placeCursor, screen->geometry(), screen->availableGeometry(),
                     outer));
}

void TActionListWindow::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // A window manager frames the window only after it was placed: once, place it again with
    // the frame it got.
    if (isVisible() && m_placedFrame && currentFrame() != *m_placedFrame) {
        placeWindow();
        m_placedFrame.reset();
    }
}

void TActionListWindow::selectFirstRow()
{
    // An empty level selects nothing.
    if (lb_actionlist->count() > 0) {
        lb_actionlist->setCurrentRow(0);
        lb_actionlist->item(0)->setSelected(true);
    }
}

// The list takes the focus with its row already chosen, so nothing told a screen reader which
// row that is; say it once the list's own focus news is out.
void TActionListWindow::announceCurrentRow()
{
    const int row = lb_actionlist->currentRow();
    if (!lb_actionlist->hasFocus() || row < 0)
        return;
    // A focus event naming the current row as the child.
    QAccessibleEvent focus(lb_actionlist, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

bool TActionListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, so it runs after the list's own focus event was sent.
    if (watched == lb_actionlist && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &TActionListWindow::announceCurrentRow,
                                  Qt::QueuedConnection);
    if (watched == lb_actionlist && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseSelectedItem();
            return true; // the dialog must not take Enter for a button
        }
        // Backspace goes back and is still passed on to the dialog.
        if (key == Qt::Key_Backspace)
            GoBack();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zarnic::QRLHotKeyActions
