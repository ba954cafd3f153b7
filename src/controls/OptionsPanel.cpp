/*
 * Builds a panel of check boxes from a list of options and reports which of them are checked.
 * SetOptions stores the list, and build creates one box per option in the panel's box layout,
 * placed one after another or grouped into rows of Columns boxes; each box writes its state back
 * into its option. fitWidths sizes the boxes on build and on every resize, and an optional context
 * menu checks or unchecks all of them.
 */
#include "controls/OptionsPanel.h"

#include "controls/RawPanel.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>

namespace zarnic {

namespace {

TStrArray splitList(const std::string &AText)
{
    return ExplodeByCharSetEx(AText, false, true, true, CharSetOf(",;"));
}

QBoxLayout *newBox(QBoxLayout::Direction ADirection, QWidget *AParent)
{
    // Passing a parent installs the box as that widget's layout; build later reads the panel's own
    // layout back through layout().
    auto *box = new QBoxLayout(ADirection, AParent);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

} // namespace

TOptionsPanel::TOptionsPanel(QWidget *AOwner) : QWidget(AOwner)
{
    resize(300, 50);
    newBox(QBoxLayout::TopToBottom, this);
}

void TOptionsPanel::SetOptionsFromStrings(const std::string &AValues, const std::string &AIds,
                                          const std::string &ACaptions)
{
    const TStrArray ids = splitList(AIds);
    const TStrArray captions = splitList(ACaptions);
    const bool all = UseValueStrAll && AValues == "all";
    const TStrArray values = splitList(AValues);
    TOptionsPanelOptions options;
    // The ids decide the count, and surplus captions are dropped. Example: ids "a,b,c", captions
    // "A,B" and values "c" give a/A and b/B unchecked and c/c checked.
    for (size_t i = 0; i < ids.size(); ++i) {
        TOptionsPanelOption option;
        option.Id = ids[i];
        option.Caption = i < captions.size() ? captions[i] : ids[i];
        option.Checked = all || std::find(values.begin(), values.end(), ids[i]) != values.end();
        options.push_back(option);
    }
    SetOptions(options);
}

void TOptionsPanel::SetOptions(const TOptionsPanelOptions &AOptions)
{
    m_options = AOptions;
    build();
}

std::string TOptionsPanel::GetValueStr(const std::string &ASeparator) const
{
    const TStrArray ids = GetCheckedIds();
    // With no options the result is empty, never "all". Example: a and c checked out of three,
    // with separator ",", give "a,c".
    if (UseValueStrAll && !m_options.empty() && ids.size() == m_options.size())
        return "all";
    std::string text;
    for (const std::string &id : ids)
        text += (text.empty() ? "" : ASeparator) + id;
    return text;
}

TStrArray TOptionsPanel::GetCheckedIds() const
{
    TStrArray ids;
    for (const TOptionsPanelOption &option : m_options)
        if (option.Control ? option.Control->isChecked() : option.Checked)
            ids.push_back(option.Id);
    return ids;
}

void TOptionsPanel::SetAllChecked(bool AValue)
{
    for (TOptionsPanelOption &option : m_options) {
        option.Checked = AValue;
        if (option.Control)
            option.Control->setChecked(AValue);
    }
}

void TOptionsPanel::SetShowPopUpMenuSelectAll(bool AValue)
{
    if (AValue == m_showPopUpMenuSelectAll)
        return;
    m_showPopUpMenuSelectAll = AValue;
    // The menu and its two actions are made once, on the first change; SetPopupMenuCaptions does
    // nothing before that.
    if (m_menu == nullptr) {
        m_menu = new QMenu(this);
        m_selectAll = m_menu->addAction("Select All", this, [this] { SetAllChecked(true); });
        m_deselectAll = m_menu->addAction("Deselect All", this, [this] { SetAllChecked(false); });
    }
    setContextMenuPolicy(AValue ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // UniqueConnection keeps repeated enabling from showing the menu more than once per
    // right-click.
    if (AValue)
        connect(this, &QWidget::customContextMenuRequested, this, &TOptionsPanel::showMenu,
                Qt::UniqueConnection);
}

void TOptionsPanel::SetPopupMenuCaptions(const std::string &ASelectAll,
                                         const std::string &ADeselectAll)
{
    if (m_menu == nullptr)
        return;
    m_selectAll->setText(toQString(ASelectAll));
    m_deselectAll->setText(toQString(ADeselectAll));
}

void TOptionsPanel::resizeEvent(QResizeEvent *AEvent)
{
    fitWidths();
    QWidget::resizeEvent(AEvent);
}

void TOptionsPanel::build()
{
    auto *box = static_cast<QBoxLayout *>(layout());
    // Zero columns lay all the boxes out in one line from left to right.
    if (m_columns == 0)
        box->setDirection(QBoxLayout::LeftToRight);
    QBoxLayout *row = nullptr;
    for (size_t i = 0; i < m_options.size(); ++i) {
        TOptionsPanelOption &option = m_options[i];
        auto *check = new QCheckBox(toQString(option.Caption), this);
        check->setChecked(option.Checked);
        check->setProperty("tag", static_cast<int>(i + 1));
        check->setContentsMargins(0, 2, 0, 2);
        check->setMinimumWidth(FixedControlWidth);
        // Right-clicks on a box open the panel's menu too.
        check->setContextMenuPolicy(Qt::NoContextMenu);
        connect(check, &QCheckBox::clicked, this, [this, &option = m_options[i]](bool checked) {
            option.Checked = checked;
            if (OnChange)
                OnChange(this);
        });
        connect(check, &QCheckBox::toggled, this,
                [this, i](bool checked) { m_options[i].Checked = checked; });
        option.Control = check;
        if (m_columns > 1) {
            // Every Columns-th box starts a new row panel. Example: five boxes in two columns give
            // rows of 0 and 1, 2 and 3, and 4 alone.
            if (i % static_cast<size_t>(m_columns) == 0) {
                auto *rowPanel = new TRawPanel(this);
                row = newBox(QBoxLayout::LeftToRight, rowPanel);
                // Columns of equal width stand 10 pixels apart.
                if (FixedControlWidth == 1)
                    row->setSpacing(10);
                box->addWidget(rowPanel);
            }
            check->setParent(row->parentWidget());
            row->addWidget(check);
        } else {
            box->addWidget(check);
        }
    }
    // A stretch at the end of each row panel keeps its boxes packed to the left.
    if (row != nullptr)
        for (int r = 0; r < box->count(); ++r)
            if (auto *inner = box->itemAt(r)->widget(); inner && inner->layout())
                static_cast<QBoxLayout *>(inner->layout())->addStretch(1);
    fitWidths();
}

void TOptionsPanel::fitWidths()
{
    if (m_options.empty())
        return;
    if (FixedControlWidth == 0 && m_columns > 1) {
        // Example: a 300 pixel panel with 3 columns gives each box at least 300 / 3 - 3 = 97.
        const int width = std::max(0, this->width() / m_columns - m_columns);
        for (TOptionsPanelOption &option : m_options)
            option.Control->setMinimumWidth(width);
    } else if (FixedControlWidth == 1) {
        int widest = 1;
        for (const TOptionsPanelOption &option : m_options)
            widest = std::max(widest, option.Control->sizeHint().width());
        for (TOptionsPanelOption &option : m_options)
            option.Control->setMinimumWidth(widest);
    }
}

void TOptionsPanel::showMenu(const QPoint &APos)
{
    const TStrArray checked = GetCheckedIds();
    // Select All is offered only while some box is unchecked, and Deselect All only while some box
    // is checked.
    m_selectAll->setEnabled(checked.size() < m_options.size());
    m_deselectAll->setEnabled(!checked.empty());
    m_menu->popup(mapToGlobal(APos));
}

} // namespace zarnic
