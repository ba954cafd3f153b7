#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

#include <QWidget>

namespace zarnic {

// A caption drawn as a small table: rows at CR LF, cells at TAB. A cell starting with "#CLS#"
// spans on into the next columns without widening its own.
class TColumnLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TColumnLabel(QWidget *AParent = nullptr);

    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    bool FormattingEnabled() const { return m_formattingEnabled; }
    void SetFormattingEnabled(bool AValue);
    int32_t FixedColumnWidth() const { return m_fixedColumnWidth; }
    void SetFixedColumnWidth(int32_t AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    const TStrArray2D &Cells() const { return m_cells; }
    const TBooleanArray2D &SpanMarks() const { return m_spanMarks; }
    // The left edge of every column position, as painting places the cells.
    TIntArray ColumnLefts() const;
    // What a screen reader reads: one line per row, its first cell, ": " and the other cells,
    // as in "Keyboard Shortcut: CTRL + F5".
    std::string ReadingText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    int32_t preferredHeight() const;
    void applyAutoSize();

    std::string m_caption;
    TStrArray2D m_cells;
    TBooleanArray2D m_spanMarks;
    int32_t m_fixedColumnWidth = 0;
    bool m_formattingEnabled = false;
    bool m_autoSize = true;
};

} // namespace zarnic
