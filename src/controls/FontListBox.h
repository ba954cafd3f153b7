/*
 * Declares a font preview list that paints itself, together with its per-entry record and the
 * three callbacks it raises. The owner either fills the list itself or, in owner-data mode,
 * answers OnData with the font name, preview text, subtitle and styles for an index. OnSelectFont
 * reports a chosen font name, and OnKeyDown runs after the list has handled a key. The getters are
 * inline reads of private fields, while the setters for look and spacing are defined out of line.
 */
#pragma once

#include "base/QRLBasic.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QWidget>

// Only a pointer to the scroll bar is held and handed out, so a forward declaration is enough
// here.
class QScrollBar;

namespace zarnic {

// One record per entry, kept in m_items and handed out read-only by Items().
struct TFontListBoxItemInfoRec
{
    bool Selected = false;
    // Pixels; 0 until the entry has been painted.
    int32_t Height = 0;
    std::string FontName;
};
using TFontListBoxItemInfoRecArr = std::vector<TFontListBoxItemInfoRec>;

using TFontListBoxOnDataProc =
    std::function<void(QObject *Sender, std::string &AFontName, std::string &ATextFont,
                       std::string &ATextSubTitle, TFontStyles &AFontStyles, int32_t AIndex)>;
using TFontListBoxSelectItemProc = std::function<void(QObject *Sender, const std::string &AFontName)>;
// Raised after the list's own handling of a key; Key is a Qt key code.
using TFontListBoxKeyDownProc =
    std::function<void(QObject *Sender, int32_t &Key, Qt::KeyboardModifiers Shift)>;

// A self-painted list of font previews, each in its own font with the font's name below. In
// owner-data mode the owner delivers each entry when it is painted, so thousands of fonts cost
// only what is on screen.
class TFontListBox final : public QWidget
{
    Q_OBJECT
public:
    explicit TFontListBox(QWidget *AParent = nullptr);

    void SetCount(int32_t N);
    int32_t Count() const { return m_count; }
    void SetShowFont(bool AValue);
    void SetShowSubTitle(bool AValue);
    void SetSpacingBetweenItems(int32_t AValue);
    void SetSpacingInItems(int32_t AValue);
    void SetFontSize(int32_t AValue);
    void SetSubTitleFontSize(int32_t AValue);
    void SetSubTitleFont(const std::string &AValue);
    void SetFontColor(TGraphicsColor AValue);
    void SetSubTitleFontColor(TGraphicsColor AValue);
    void SetHighlightColor(TGraphicsColor AValue);
    void SetBackgroundColor(TGraphicsColor AValue);
    void ClearSelection();
    void SelectAll();
    // The entry painted at Y; -1 below the measured entries.
    int32_t ItemAtY(int32_t Y) const;

    bool OwnerData() const { return m_ownerData; }
    // Only stores the flag: this inline setter repaints nothing and leaves m_items as it is.
    void SetOwnerData(bool AValue) { m_ownerData = AValue; }
    bool ShowFont() const { return m_showFont; }
    bool ShowSubTitle() const { return m_showSubTitle; }
    std::string SubTitleFont() const { return m_subTitleFont; }
    TGraphicsColor SubTitleFontColor() const { return m_subTitleFontColor; }
    int32_t SubTitleFontSize() const { return m_subTitleFontSize; }
    TGraphicsColor FontColor() const { return m_fontColor; }
    int32_t FontSize() const { return m_fontSize; }
    TGraphicsColor BackgroundColor() const { return m_backgroundColor; }
    bool MultiSelect() const { return m_multiSelect; }
    // Only stores the flag, so any selection already made stays as it is.
    void SetMultiSelect(bool AValue) { m_multiSelect = AValue; }
    int32_t ItemIndex() const { return m_itemIndex; }
    TGraphicsColor HighlightColor() const { return m_highlightColor; }
    TGraphicsColor SelectionColor() const { return m_selectionColor; }
    int32_t SpacingBetweenItems() const { return m_spacingBetweenItems; }
    int32_t SpacingInItems() const { return m_spacingInItems; }
    int32_t TopIndex() const { return m_topIndex; }
    int32_t FitCount() const { return m_fitCount; }
    bool Selected(int32_t AIndex) const;
    const TFontListBoxItemInfoRecArr &Items() const { return m_items; }
    QScrollBar *ScrollBar() const { return m_scrollBar; }

    // The font name last reported through OnSelectFont.
    std::string InitialFontName;

    // The font name, preview text, subtitle and styles are passed by non-const reference, so the
    // owner writes the entry for AIndex into them.
    TFontListBoxOnDataProc OnData;
    TFontListBoxSelectItemProc OnSelectFont;
    TFontListBoxKeyDownProc OnKeyDown;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    // One entry's four values as requestData hands them back. They are the same four that OnData
    // writes into.
    struct EntryData
    {
        std::string FontName;
        std::string Text;
        std::string SubTitle;
        TFontStyles Styles = 0;
    };
    EntryData requestData(int32_t AIndex);
    QFont previewFont(const std::string &AName, int32_t ASize, TFontStyles AStyles) const;
    int32_t drawLines(QPainter &APainter, const std::string &AText, const QFont &AFont,
                      TGraphicsColor AColor, int32_t AY) const;
    void computeFitCount();
    int32_t estimateHeight(int32_t AIndex);
    void forgetHeights();
    void resetItems();
    void updateScrollBar();
    void placeScrollBar();
    QRect drawArea() const;
    void moveTo(int32_t AIndex, bool AUnselectOthers);
    void scrollIntoView(int32_t AIndex);
    void setTopIndex(int32_t AIndex);
    void notifySelection();
    bool typeAhead(const QString &AText);

    // The entry count is kept apart from m_items, and Count() returns this field, not the vector's
    // size.
    int32_t m_count = 0;
    bool m_ownerData = false;
    bool m_showFont = true;
    bool m_showSubTitle = false;
    std::string m_subTitleFont;
    TGraphicsColor m_subTitleFontColor = clGray;
    int32_t m_subTitleFontSize = 0;
    TGraphicsColor m_fontColor = clBlack;
    int32_t m_fontSize = 0;
    TGraphicsColor m_backgroundColor = clWhite;
    bool m_multiSelect = false;
    int32_t m_itemIndex = -1;
    // Both colours start at the same value, and the selection colour has no public setter.
    TGraphicsColor m_highlightColor = 16772055;
    TGraphicsColor m_selectionColor = 16772055;
    int32_t m_spacingBetweenItems = 8;
    int32_t m_spacingInItems = 4;
    TFontListBoxItemInfoRecArr m_items;
    int32_t m_topIndex = 0;
    int32_t m_subTitleBlockHeight = 0;
    int32_t m_fitCount = 0;
    int32_t m_largeStep = 3;
    // The first entry of the last paint that did not fit completely; -1 when all fitted.
    int32_t m_firstCutEntry = -1;
    // Starts null and is handed out as it is by ScrollBar().
    QScrollBar *m_scrollBar = nullptr;
    QString m_typed;
    QElapsedTimer m_typedTimer;
};

} // namespace zarnic
