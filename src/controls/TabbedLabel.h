#pragma once

#include "base/QRLBasic.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QWidget>

namespace zarnic {

using TTabClickNotification = std::function<void(QObject *Sender, int32_t ATab)>;

// A one-line tab strip painted as text: an optional bold caption, then the tab captions with the
// selected one in bold, thin separator lines or tab outlines. With the focus, the arrow keys,
// Home and End choose a tab as a click does.
class TTabbedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TTabbedLabel(QWidget *AParent = nullptr);

    bool DrawTabBorders() const { return m_drawTabBorders; }
    void SetDrawTabBorders(bool AValue);
    int32_t FixedTabWidth() const { return m_fixedTabWidth; }
    void SetFixedTabWidth(int32_t AValue);
    TAlignment TabAlignment() const { return m_tabAlignment; }
    void SetTabAlignment(TAlignment AValue);
    TGraphicsColor TabBorderColor() const { return m_tabBorderColor; }
    void SetTabBorderColor(TGraphicsColor AValue);
    int32_t TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int32_t AValue);
    const TStrArray &Tabs() const { return m_tabs; }
    // Selects the first tab when the list is not empty.
    void SetTabs(const TStrArray &AValue);
    bool TabSelectedBold() const { return m_tabSelectedBold; }
    void SetTabSelectedBold(bool AValue);
    int32_t TabSpacing() const { return m_tabSpacing; }
    void SetTabSpacing(int32_t AValue);
    bool TabSpacingSidewards() const { return m_tabSpacingSidewards; }
    void SetTabSpacingSidewards(bool AValue);
    bool DrawTabRects() const { return m_drawTabRects; }
    void SetDrawTabRects(bool AValue);
    int32_t TabStartPosition() const { return m_tabStartPosition; }
    void SetTabStartPosition(int32_t AValue);
    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    // A negative index is ignored; an index beyond the tabs first adds empty ones.
    void SetTabCaption(int32_t AIndex, const std::string &AText);
    int32_t TabCount() const { return static_cast<int32_t>(m_tabs.size()); }
    // The tab under x, -1 for none.
    int32_t TabAtX(int32_t AX) const;
    // Right edge of every tab and the clickable span, as last laid out.
    const TIntArray &TabRightEdges() const { return m_tabRightEdges; }
    int32_t FirstTabLeft() const { return m_firstTabLeft; }
    int32_t LastTabRight() const { return m_lastTabRight; }

    QSize sizeHint() const override;

    TTabClickNotification OnTabClick;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    struct TabPlace
    {
        int32_t start = 0;
        int32_t textX = 0;
        int32_t right = 0;
    };

    void relayout();
    void changed();
    template <typename T>
    void setAndRepaint(T &AField, const T &AValue)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        changed();
    }
    void chooseTab(int32_t AIndex);

    bool m_drawTabBorders = true;
    int32_t m_fixedTabWidth = 0;
    int32_t m_tabIndex = -1;
    TStrArray m_tabs;
    TAlignment m_tabAlignment = taLeftJustify;
    TGraphicsColor m_tabBorderColor = clBtnShadow;
    bool m_tabSelectedBold = true;
    int32_t m_tabSpacing = 15;
    TIntArray m_tabRightEdges;
    bool m_tabSpacingSidewards = false;
    bool m_drawTabRects = false;
    int32_t m_tabStartPosition = 0;
    std::string m_caption;
    int32_t m_firstTabLeft = 0;
    int32_t m_lastTabRight = 250;
    bool m_autoSize = false;
    std::vector<TabPlace> m_places;
    int32_t m_captionX = 0;
};

} // namespace zarnic
