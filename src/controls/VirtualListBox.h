#pragma once

#include "base/QRLBasic.h"
#include "controls/ControlEvents.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QListView>

namespace zarnic {

namespace detail {
class VirtualListBoxModel;
}

struct TVirtualListBoxItem
{
    int32_t Tag = 0;
    std::string StrID;
    int32_t IntID = 0;
    std::string Caption;
    bool Enabled = true;
};
using TVirtualListBoxItems = std::vector<TVirtualListBoxItem>;

using TVirtualListBoxDeleteItemProc =
    std::function<void(QObject *Sender, int32_t AItemIndex, int32_t AIntID,
                       const std::string &AStrID, bool &ACanDelete)>;
using TVirtualListBoxRearrangingInitProc =
    std::function<void(QObject *Sender, const TIntArray &ANewOrder, bool &ACanRearrange)>;

// A list box over its own entries (caption, IDs, enabled flag, tag). The user deletes entries
// with Del and reorders them by dragging; the owner may veto either and can put the entries
// into an order given by their IDs.
class TVirtualListBox final : public QListView
{
    Q_OBJECT
public:
    explicit TVirtualListBox(QWidget *AParent = nullptr);
    ~TVirtualListBox() override;

    // The new item's index.
    int32_t AddItem(const std::string &ACaption, int32_t AIntID, const std::string &AStrID,
                    bool AEnabled = true, int32_t ATag = 0);
    void DeleteSelectedItems();
    void DeleteAllItems();
    void GetItemIDs(TIntArray &AIDs) const;
    // -1 when no item has the ID.
    int32_t IndexOfIntID(int32_t AID) const;
    // New item k is old item AOrder[k]; false, with nothing changed, unless AOrder holds one
    // entry per item.
    bool ApplyItemOrder(const TIntArray &AOrder);
    // Missing IDs are appended to AIDs and unknown ones removed from it; false, with nothing
    // changed, when the IDs still do not name every item exactly once.
    bool SetItemOrderByIDs(TIntArray &AIDs);
    int32_t GetItemCount() const { return static_cast<int32_t>(Items.size()); }

    bool AllowDelKey() const { return m_allowDelKey; }
    void SetAllowDelKey(bool AValue) { m_allowDelKey = AValue; }
    bool AllowItemRearranging() const { return m_allowItemRearranging; }
    void SetAllowItemRearranging(bool AValue);
    bool ExtendedSelect() const { return m_extendedSelect; }
    void SetExtendedSelect(bool AValue);
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool AValue);
    // 0 takes the height of the font's text.
    int32_t ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int32_t AValue);
    // The focused row, -1 for none.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t AValue);
    // The first row shown, -1 for an empty list.
    int32_t TopIndex() const;
    void SetTopIndex(int32_t AValue);
    bool Selected(int32_t AIndex) const;
    void SetSelected(int32_t AIndex, bool AValue);
    TGraphicsColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(TGraphicsColor AValue);
    TGraphicsColor ColorFontHighlightEnabled() const { return m_colorFontHighlightEnabled; }
    void SetColorFontHighlightEnabled(TGraphicsColor AValue);
    TGraphicsColor ColorFontHighlightDisabled() const { return m_colorFontHighlightDisabled; }
    void SetColorFontHighlightDisabled(TGraphicsColor AValue);
    TGraphicsColor ColorFontEnabled() const { return m_colorFontEnabled; }
    void SetColorFontEnabled(TGraphicsColor AValue);
    TGraphicsColor ColorFontDisabled() const { return m_colorFontDisabled; }
    void SetColorFontDisabled(TGraphicsColor AValue);

    // The preferred height shows one row more than there are items.
    QSize sizeHint() const override;

    TVirtualListBoxItems Items;

    TNotifyEvent OnDeletionDone;
    TVirtualListBoxDeleteItemProc OnDeleteItem;
    TVirtualListBoxRearrangingInitProc OnRearrangingInit;
    TNotifyEvent OnRearrangingDone;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    friend class detail::VirtualListBoxModel;

    // Makes the view's row count match the items and repaints.
    void syncRowCount();
    void updateSelectionMode();
    int32_t rowHeight() const;

    detail::VirtualListBoxModel *m_model = nullptr;
    bool m_allowDelKey = true;
    bool m_allowItemRearranging = true;
    bool m_extendedSelect = true;
    bool m_multiSelect = false;
    int32_t m_itemHeight = 0;
    TGraphicsColor m_colorHighlight = clHighlight;
    TGraphicsColor m_colorFontHighlightEnabled = clHighlightText;
    TGraphicsColor m_colorFontHighlightDisabled = clHighlightText;
    TGraphicsColor m_colorFontEnabled = clBlack;
    TGraphicsColor m_colorFontDisabled = clGray;
};

} // namespace zarnic
