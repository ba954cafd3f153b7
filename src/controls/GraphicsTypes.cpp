/*
 * Turns a stored colour into a QColor, answering three palette values from the application palette
 * and splitting every other value into bytes.
 */
#include "controls/GraphicsTypes.h"

#include <QGuiApplication>
#include <QPalette>

namespace zarnic {

QColor ToQColor(TGraphicsColor AColor)
{
    if (AColor == clHighlight)
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    if (AColor == clHighlightText)
        return QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    if (AColor == clBtnShadow)
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Dark);
    // Example: clBlue, 0xFF0000, gives red 0, green 0 and blue 255. The top byte is dropped, so
    // other palette-tagged values go through here too.
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

} // namespace zarnic
