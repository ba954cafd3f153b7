/*
 * Gives a QSplitter handles that draw themselves through PaintStyleSplitterBar and fall back to
 * Qt's own handle painting when that function declines the style. The splitter holds the style,
 * and each handle reads it from its parent at paint time. So SetStyle only has to repaint the
 * handles that already exist.
 */
#include "controls/StyleSplitter.h"

#include <QPaintEvent>
#include <QPainter>

namespace zarnic {

namespace {

class StyleSplitterHandle final : public QSplitterHandle
{
public:
    // Keeps the typed parent so paintEvent can read the style without a cast.
    StyleSplitterHandle(Qt::Orientation AOrientation, TStyleSplitter *AParent)
        : QSplitterHandle(AOrientation, AParent), m_splitter(AParent)
    {
    }

protected:
    void paintEvent(QPaintEvent *AEvent) override
    {
        QPainter painter(this);
        // A horizontal splitter puts its panes side by side, so its handles are upright.
        if (!PaintStyleSplitterBar(painter, rect(), orientation() == Qt::Horizontal,
                                   m_splitter->Style(), palette())) {
            // The painter is ended first because the base class opens its own painter on this
            // widget, and a device takes one active painter at a time.
            painter.end();
            QSplitterHandle::paintEvent(AEvent);
        }
    }

private:
    TStyleSplitter *m_splitter;
};

// A 2 x 2 dot in the button highlight with its top-left pixel in the button shadow.
void paintDot(QPainter &APainter, int AX, int AY, const QPalette &APalette)
{
    APainter.fillRect(QRect(AX, AY, 2, 2), APalette.color(QPalette::Light));
    APainter.fillRect(QRect(AX, AY, 1, 1), APalette.color(QPalette::Dark));
}

} // namespace

TStyleSplitter::TStyleSplitter(Qt::Orientation AOrientation, QWidget *AParent)
    : QSplitter(AOrientation, AParent)
{
}

TStyleSplitter::TStyleSplitter(QWidget *AParent) : QSplitter(AParent) {}

void TStyleSplitter::SetStyle(TStyleSplitterStyle AValue)
{
    m_style = AValue;
    // QSplitter makes one handle per widget; each is repainted so the new look shows at once.
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
}

QSplitterHandle *TStyleSplitter::createHandle()
{
    // QSplitter calls this for every widget added.
    return new StyleSplitterHandle(orientation(), this);
}

bool PaintStyleSplitterBar(QPainter &APainter, const QRect &ARect, bool AUpright,
                           TStyleSplitterStyle AStyle, const QPalette &APalette)
{
    switch (AStyle) {
    case ssStyleNone:
        // Nothing is drawn, yet true is returned, so the handle stays blank instead of taking the
        // default look.
        return true;
    case ssStyleDots: {
        APainter.fillRect(ARect, APalette.color(QPalette::Window));
        const QPoint centre = ARect.center();
        // Five dots 3 px apart around the centre: on an upright bar they span centre.y() - 6 to
        // centre.y() + 6.
        for (int k = -2; k <= 2; ++k) {
            if (AUpright)
                paintDot(APainter, centre.x(), centre.y() + 3 * k, APalette);
            else
                paintDot(APainter, centre.x() + 3 * k, centre.y(), APalette);
        }
        return true;
    }
    case ssStyleOrthLine:
        APainter.setPen(APalette.color(QPalette::Dark));
        if (AUpright)
            APainter.drawLine(ARect.left(), ARect.top() + 45, ARect.right() + 1, ARect.top() + 45);
        else
            APainter.drawLine(ARect.left() + 45, ARect.top(), ARect.left() + 45,
                              ARect.bottom() + 1);
        return true;
    default:
        // ssStyleDefault and any other value reach here.
        return false;
    }
}

} // namespace zarnic
