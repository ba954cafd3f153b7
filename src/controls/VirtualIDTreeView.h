#pragma once

#include "base/QRLBasic.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTreeView>

namespace zarnic {

namespace detail {
class VirtualIDTreeModel;
}

// One node of the ID tree; the tree owns it with its children.
class TVirtualIDTreeNode final
{
public:
    int32_t Tag = 0;
    std::string StrID;
    int32_t IntID = 0;
    std::string Caption;
    bool Enabled = true;

    // -1 for a node at the top level.
    int32_t ParentIntID() const;
    // Null at the top level.
    TVirtualIDTreeNode *Parent() const;
    int32_t Level() const;
    int32_t ChildCount() const { return static_cast<int32_t>(m_children.size()); }
    TVirtualIDTreeNode *Child(int32_t AIndex) const;
    bool IsInSubtreeOf(const TVirtualIDTreeNode *ANode) const;

private:
    friend class TVirtualIDTreeView;
    friend class detail::VirtualIDTreeModel;

    int32_t indexInParent() const;

    TVirtualIDTreeNode *m_parent = nullptr; // the invisible root for top-level nodes
    std::vector<std::unique_ptr<TVirtualIDTreeNode>> m_children;
};

using TVirtualIDTreeViewSelectItemProc =
    std::function<void(QObject *Sender, TVirtualIDTreeNode *ANode, int32_t AIntID,
                       int32_t AParentIntID, const std::string &AStrID)>;
using TVirtualIDTreeViewDeleteItemProc =
    std::function<void(QObject *Sender, TVirtualIDTreeNode *ANode, int32_t AIntID,
                       int32_t AParentIntID, const std::string &AStrID, bool &ACanDelete)>;

// A tree whose nodes carry owner-chosen IDs, the parent given by ID. The user deletes with Del
// (the owner may refuse) and rearranges by dragging; the owner reads the structure back as
// (ID, parent ID) pairs in tree order.
class TVirtualIDTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TVirtualIDTreeView(QWidget *AParent = nullptr);
    ~TVirtualIDTreeView() override;

    // Appended as the last child of the first node with AParentID, else at the top level.
    TVirtualIDTreeNode *AddItem(const std::string &ACaption, int32_t AIntID, int32_t AParentID,
                                const std::string &AStrID = std::string(), bool AEnabled = true,
                                int32_t ATag = 0);
    void Clear();
    void DeleteSelectedItem();
    void GetIDParentArray(TIntIDParentArray &AArr) const;
    void RenumberIDs(int32_t AStart);
    // False when no node has the ID.
    bool SelectItemByIntID(int32_t AIntID, bool AMakeVisible);
    // The first node in tree order with the ID, null when there is none.
    TVirtualIDTreeNode *FindNodeByIntID(int32_t AIntID) const;
    TVirtualIDTreeNode *SelectedNode() const;
    int32_t TopLevelCount() const;
    TVirtualIDTreeNode *TopLevelNode(int32_t AIndex) const;

    bool AllowDelKey() const { return m_allowDelKey; }
    void SetAllowDelKey(bool AValue) { m_allowDelKey = AValue; }
    bool AllowItemRearranging() const { return m_allowItemRearranging; }
    void SetAllowItemRearranging(bool AValue);
    int32_t MaxDropLevel() const { return m_maxDropLevel; }
    void SetMaxDropLevel(int32_t AValue) { m_maxDropLevel = AValue; }
    int32_t SelectedItemIntID() const;
    void SetSelectedItemIntID(int32_t AValue);
    TGraphicsColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(TGraphicsColor AValue);
    TGraphicsColor ColorDisabled() const { return m_colorDisabled; }
    void SetColorDisabled(TGraphicsColor AValue);
    TGraphicsColor ColorEnabled() const { return m_colorEnabled; }
    void SetColorEnabled(TGraphicsColor AValue);
    TGraphicsColor ColorLines() const { return m_colorLines; }
    void SetColorLines(TGraphicsColor AValue);
    // Half the side of the expand button.
    int32_t ButtonSize() const { return m_buttonSize; }
    void SetButtonSize(int32_t AValue);

    TNotifyEvent OnDeletionDone;
    TNotifyEvent OnRearrangingDone;
    TVirtualIDTreeViewSelectItemProc OnSelectItem;
    TVirtualIDTreeViewDeleteItemProc OnDeleteItem;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;
    void drawRow(QPainter *APainter, const QStyleOptionViewItem &AOption,
                 const QModelIndex &AIndex) const override;

private:
    friend class detail::VirtualIDTreeModel;

    QModelIndex indexOfNode(const TVirtualIDTreeNode *ANode) const;
    TVirtualIDTreeNode *nodeOfIndex(const QModelIndex &AIndex) const;
    bool isOwnDrag(const QMimeData *AData) const;
    void dropAt(const QPoint &APos);
    void moveNode(TVirtualIDTreeNode *ANode, TVirtualIDTreeNode *ANewParent, int32_t APosition);
    void handleCurrentChanged(const QModelIndex &ACurrent);

    std::unique_ptr<TVirtualIDTreeNode> m_root;
    detail::VirtualIDTreeModel *m_model = nullptr;
    bool m_allowDelKey = true;
    bool m_focusEntering = false;
    bool m_allowItemRearranging = true;
    int32_t m_maxDropLevel = -1;
    TGraphicsColor m_colorHighlight = clHighlight;
    TGraphicsColor m_colorDisabled = clGray;
    TGraphicsColor m_colorEnabled = clBlack;
    TGraphicsColor m_colorLines = clGray;
    int32_t m_buttonSize = 3;
};

} // namespace zarnic
