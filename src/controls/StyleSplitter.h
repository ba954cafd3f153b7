#pragma once

#include <QSplitter>
#include <QSplitterHandle>

class QPainter;

namespace zarnic {

enum TStyleSplitterStyle : int32_t { ssStyleNone, ssStyleDots, ssStyleOrthLine, ssStyleDefault };

// A splitter whose bars are drawn in one of a few looks. A horizontal splitter (panes side by
// side) has upright bars: the bars of a splitter aligned left or right.
class TStyleSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit TStyleSplitter(Qt::Orientation AOrientation, QWidget *AParent = nullptr);
    explicit TStyleSplitter(QWidget *AParent = nullptr);

    TStyleSplitterStyle Style() const { return m_style; }
    void SetStyle(TStyleSplitterStyle AValue);

protected:
    QSplitterHandle *createHandle() override;

private:
    TStyleSplitterStyle m_style = ssStyleNone;
};

// Draws the look of a bar into ARect; false for ssStyleDefault, which the platform draws.
bool PaintStyleSplitterBar(QPainter &APainter, const QRect &ARect, bool AUpright,
                           TStyleSplitterStyle AStyle, const QPalette &APalette);

} // namespace zarnic
