/*
 * A tab control built from a tab strip and pages. Pages register as they become the panel's
 * children, and the strip mirrors their captions. Only the selected page is shown, sized above or
 * below the strip. All selection goes through SetTabIndex, which hides the old page, lays out and
 * shows the new one, keeps keyboard focus inside the page area and reports the change. Removing a
 * page rebuilds the strip and moves the selection to a neighbour.
 */
#include "controls/TabPanel.h"

#include "controls/TabbedLabel.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>

namespace zarnic {

namespace {

// The first control of APage that Tab would reach, nullptr for none.
QWidget *firstFocusableIn(QWidget *APage)
{
    // The walk ends when it returns to the page or the chain ends. Widgets outside the page are
    // skipped rather than stopping it.
    for (QWidget *w = APage->nextInFocusChain(); w && w != APage; w = w->nextInFocusChain()) {
        if (!APage->isAncestorOf(w))
            continue;
        // Only an enabled widget that takes Tab focus, is shown within the page and has no focus
        // proxy qualifies.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(APage) && w->isEnabled() &&
            !w->focusProxy())
            return w;
    }
    return nullptr;
}

} // namespace

TTabPanelTab::TTabPanelTab(QWidget *AParent) : QWidget(AParent)
{
    // registerTab ignores a second call, so a page that also arrives through childEvent is listed
    // once.
    if (TTabPanel *owner = panel())
        owner->registerTab(this);
}

void TTabPanelTab::SetCaption(const std::string &AValue)
{
    if (AValue == m_caption)
        return;
    m_caption = AValue;
    setAccessibleName(toQString(AValue));
    if (TTabPanel *owner = panel())
        owner->renameTab(this);
}

int32_t TTabPanelTab::Index() const
{
    const TTabPanel *owner = panel();
    return owner ? owner->IndexOfTab(this) : -1;
}

void TTabPanelTab::setVisible(bool AVisible)
{
    TTabPanel *owner = panel();
    if (AVisible && owner) {
        const int32_t index = owner->IndexOfTab(this);
        // Showing a page that is not selected selects it instead. SetTabIndex calls show() again,
        // and with the index now matching, that call reaches QWidget::setVisible.
        if (index >= 0 && index != owner->TabIndex()) {
            owner->SetTabIndex(index);
            return;
        }
    }
    QWidget::setVisible(AVisible);
}

TTabPanel *TTabPanelTab::panel() const
{
    return qobject_cast<TTabPanel *>(parentWidget());
}

TTabPanel::TTabPanel(QWidget *AParent) : QWidget(AParent)
{
    m_strip = new TTabbedLabel(this);
    m_strip->OnTabClick = [this](QObject *, int32_t ATab) { SetTabIndex(ATab); };
    setGeometry(0, 0, 300, 150);
    arrange();
}

TTabPanel::~TTabPanel()
{
    // The pages go with their parent; only the list is dropped here.
    m_tabs.clear();
    delete m_strip;
    m_strip = nullptr;
}

TTabPanelTab *TTabPanel::AddTab(const std::string &ACaption)
{
    auto *tab = new TTabPanelTab();
    // Example: an empty caption on a panel with two pages gives "Tab3". The page has no parent
    // while its caption is set, so it registers through childEvent during setParent.
    tab->SetCaption(ACaption.empty() ? "Tab" + std::to_string(TabCount() + 1) : ACaption);
    tab->setParent(this);
    update();
    return tab;
}

TTabPanelTab *TTabPanel::GetTab(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < TabCount() ? m_tabs[static_cast<size_t>(AIndex)] : nullptr;
}

int32_t TTabPanel::IndexOfTab(const TTabPanelTab *ATab) const
{
    const auto found = std::find(m_tabs.begin(), m_tabs.end(), ATab);
    return found == m_tabs.end() ? -1 : static_cast<int32_t>(found - m_tabs.begin());
}

void TTabPanel::SetTabIndex(int32_t AValue)
{
    // Ignores the current index and anything outside -1 .. TabCount() - 1, so no change is
    // reported for them.
    if (AValue == m_tabIndex || AValue < -1 || AValue >= TabCount())
        return;
    QWidget *focus = QApplication::focusWidget();
    TTabPanelTab *old = GetTab(m_tabIndex);
    // Focus moves only if it was inside the page being hidden.
    const bool focusInPage = old && focus && old->isAncestorOf(focus);
    if (old)
        old->hide();
    m_tabIndex = AValue;
    m_strip->SetTabIndex(AValue);
    // Clearing the selection updates the strip but does not call OnTabChange.
    if (AValue == -1)
        return;
    TTabPanelTab *tab = GetTab(AValue);
    // Runs after m_tabIndex changes, since it sizes the page at that index.
    arrange();
    tab->show();
    if (focusInPage) {
        QWidget *first = firstFocusableIn(tab);
        (first ? first : static_cast<QWidget *>(m_strip))->setFocus(Qt::TabFocusReason);
    }
    if (OnTabChange)
        OnTabChange(this, AValue);
}

void TTabPanel::SetTabsAlignment(TAlignment AValue)
{
    setAndPass(m_tabsAlignment, AValue, &TTabbedLabel::SetTabAlignment);
}

void TTabPanel::SetTabsBorderColor(TGraphicsColor AValue)
{
    setAndPass(m_tabsBorderColor, AValue, &TTabbedLabel::SetTabBorderColor);
}

void TTabPanel::SetTabsDrawBorders(bool AValue)
{
    setAndPass(m_tabsDrawBorders, AValue, &TTabbedLabel::SetDrawTabBorders);
}

void TTabPanel::SetTabsDrawRects(bool AValue)
{
    setAndPass(m_tabsDrawRects, AValue, &TTabbedLabel::SetDrawTabRects);
}

void TTabPanel::SetTabsPosition(TTabPosition AValue)
{
    if (AValue == m_tabsPosition)
        return;
    m_tabsPosition = AValue;
    // Unlike the other tab setters, this value is not passed to the strip; arrange() moves the
    // strip to the top or the bottom.
    arrange();
    update();
}

void TTabPanel::SetTabsSpacing(int32_t AValue)
{
    setAndPass(m_tabsSpacing, AValue, &TTabbedLabel::SetTabSpacing);
}

void TTabPanel::SetTabsSpacingSidewards(bool AValue)
{
    setAndPass(m_tabsSpacingSidewards, AValue, &TTabbedLabel::SetTabSpacingSidewards);
}

void TTabPanel::SetTabsStartPosition(int32_t AValue)
{
    setAndPass(m_tabsStartPosition, AValue, &TTabbedLabel::SetTabStartPosition);
}

void TTabPanel::SetCaption(const std::string &AValue)
{
    setAndPass(m_caption, AValue, &TTabbedLabel::SetCaption);
}

void TTabPanel::registerTab(TTabPanelTab *ATab)
{
    if (IndexOfTab(ATab) >= 0)
        return;
    // New pages start hidden; the first page added while nothing is selected becomes selected and
    // shown.
    ATab->hide();
    m_tabs.push_back(ATab);
    m_strip->SetTabCaption(TabCount() - 1, ATab->Caption());
    if (m_tabIndex < 0)
        SetTabIndex(TabCount() - 1);
}

void TTabPanel::unregisterTab(QObject *ATab)
{
    // Compared as plain pointers: a child being destroyed may no longer cast to a page.
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(),
                                    [ATab](const TTabPanelTab *t) { return t == ATab; });
    if (found == m_tabs.end())
        return;
    const int32_t index = static_cast<int32_t>(found - m_tabs.begin());
    const int32_t selected = m_tabIndex;
    m_tabs.erase(found);
    TStrArray captions;
    for (const TTabPanelTab *tab : m_tabs)
        captions.push_back(tab->Caption());
    m_strip->SetTabs(captions);
    // Example with pages 0..3 and page 2 selected: removing page 0 keeps that page selected at
    // index 1, and removing page 3 changes nothing.
    if (index < selected) {
        m_tabIndex = selected - 1;
    } else if (index == selected) {
        // Reset to -1 first so SetTabIndex does not skip the index as unchanged and finds no old
        // page to hide. Removing the selected last page 3 of four gives min(3, 2) = 2.
        m_tabIndex = -1;
        SetTabIndex(std::min(selected, TabCount() - 1));
    }
    // Sends the final index to the strip in every branch, including the shift that bypasses
    // SetTabIndex.
    m_strip->SetTabIndex(m_tabIndex);
}

void TTabPanel::renameTab(const TTabPanelTab *ATab)
{
    m_strip->SetTabCaption(IndexOfTab(ATab), ATab->Caption());
    update();
}

void TTabPanel::arrange()
{
    const int32_t stripHeight = m_strip->sizeHint().height();
    // Example: a 150 px panel with a 20 px strip gives a 130 px page at y = 20. With tabs at the
    // bottom the page sits at y = 0 and the strip at y = 130.
    const int32_t pageHeight = std::max(0, height() - stripHeight);
    const bool bottom = m_tabsPosition == tpBottom;
    m_strip->setGeometry(0, bottom ? pageHeight : 0, width(), stripHeight);
    if (TTabPanelTab *tab = GetTab(m_tabIndex))
        tab->setGeometry(0, bottom ? 0 : stripHeight, width(), pageHeight);
}

void TTabPanel::stepTab(int32_t AStep)
{
    if (TabCount() < 2)
        return;
    // Wraps both ways: with four pages, stepping -1 from page 0 gives (0 - 1 + 4) % 4 = 3. With no
    // selection the step counts from page 0.
    SetTabIndex((std::max(m_tabIndex, 0) + AStep + TabCount()) % TabCount());
}

void TTabPanel::childEvent(QChildEvent *AEvent)
{
    QWidget::childEvent(AEvent);
    if (AEvent->added()) {
        // A page under construction is not yet a page; it registers itself when it is made.
        if (auto *tab = qobject_cast<TTabPanelTab *>(AEvent->child()))
            registerTab(tab);
    } else if (AEvent->removed()) {
        // Every removed child is passed on; unregisterTab ignores anything that is not a listed
        // page, the strip included.
        unregisterTab(AEvent->child());
    }
}

void TTabPanel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    arrange();
}

void TTabPanel::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->modifiers() & Qt::ControlModifier) {
        const int key = AEvent->key();
        if (key == Qt::Key_Tab || key == Qt::Key_PageDown) {
            stepTab(1);
            return;
        }
        // Ctrl+Shift+Tab arrives as Key_Backtab.
        if (key == Qt::Key_Backtab || key == Qt::Key_PageUp) {
            stepTab(-1);
            return;
        }
    }
    QWidget::keyPressEvent(AEvent);
}

} // namespace zarnic
