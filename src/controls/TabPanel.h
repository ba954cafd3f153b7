#pragma once

#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

namespace zarnic {

class TTabbedLabel;
class TTabPanel;

enum TTabPosition : int32_t { tpTop, tpBottom, tpLeft, tpRight };

using TTabPanelChangeNotification = std::function<void(QObject *Sender, int32_t ANewOpenTabIndex)>;

// One page of a tab panel; hidden until chosen. Showing it chooses it.
class TTabPanelTab : public QWidget
{
    Q_OBJECT
public:
    explicit TTabPanelTab(QWidget *AParent = nullptr);

    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    // Its position in the panel, -1 outside a panel.
    int32_t Index() const;

    std::string StrID;

    void setVisible(bool AVisible) override;

private:
    TTabPanel *panel() const;

    std::string m_caption;
};

// A page container with a tab strip above (or below) the one page it shows. Ctrl+Tab and
// Ctrl+PgDown go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one before.
class TTabPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TTabPanel(QWidget *AParent = nullptr);
    ~TTabPanel() override;

    // An empty caption becomes "Tab" and the page's number.
    TTabPanelTab *AddTab(const std::string &ACaption);
    // nullptr outside the pages.
    TTabPanelTab *GetTab(int32_t AIndex) const;
    int32_t TabCount() const { return static_cast<int32_t>(m_tabs.size()); }
    int32_t IndexOfTab(const TTabPanelTab *ATab) const;

    int32_t TabIndex() const { return m_tabIndex; }
    // Ignored when equal, below -1 or not below TabCount; fires OnTabChange for a page.
    void SetTabIndex(int32_t AValue);
    TTabbedLabel *Strip() const { return m_strip; }
    TAlignment TabsAlignment() const { return m_tabsAlignment; }
    void SetTabsAlignment(TAlignment AValue);
    TGraphicsColor TabsBorderColor() const { return m_tabsBorderColor; }
    void SetTabsBorderColor(TGraphicsColor AValue);
    bool TabsDrawBorders() const { return m_tabsDrawBorders; }
    void SetTabsDrawBorders(bool AValue);
    bool TabsDrawRects() const { return m_tabsDrawRects; }
    void SetTabsDrawRects(bool AValue);
    TTabPosition TabsPosition() const { return m_tabsPosition; }
    void SetTabsPosition(TTabPosition AValue);
    int32_t TabsSpacing() const { return m_tabsSpacing; }
    void SetTabsSpacing(int32_t AValue);
    bool TabsSpacingSidewards() const { return m_tabsSpacingSidewards; }
    void SetTabsSpacingSidewards(bool AValue);
    int32_t TabsStartPosition() const { return m_tabsStartPosition; }
    void SetTabsStartPosition(int32_t AValue);
    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue) { m_autoSize = AValue; }

    TTabPanelChangeNotification OnTabChange;

protected:
    void childEvent(QChildEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    friend class TTabPanelTab;
    void registerTab(TTabPanelTab *ATab);
    void unregisterTab(QObject *ATab);
    void renameTab(const TTabPanelTab *ATab);
    void arrange();
    void stepTab(int32_t AStep);
    // Stores a look of the tabs and hands it to the strip.
    template <typename T, typename Setter>
    void setAndPass(T &AField, const T &AValue, Setter ASetter)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        (m_strip->*ASetter)(AValue);
        update();
    }

    int32_t m_tabIndex = -1;
    TTabbedLabel *m_strip = nullptr;
    std::vector<TTabPanelTab *> m_tabs;
    TAlignment m_tabsAlignment = taLeftJustify;
    TGraphicsColor m_tabsBorderColor = clBtnShadow;
    bool m_tabsDrawBorders = true;
    bool m_tabsDrawRects = false;
    TTabPosition m_tabsPosition = tpTop;
    int32_t m_tabsSpacing = 15;
    bool m_tabsSpacingSidewards = false;
    int32_t m_tabsStartPosition = 0;
    std::string m_caption;
    bool m_autoSize = false;
};

} // namespace zarnic
