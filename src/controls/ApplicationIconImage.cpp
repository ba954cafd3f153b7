#include "controls/ApplicationIconImage.h"

#include <algorithm>

#include <QApplication>
#include <QIcon>

namespace zarnic {

TApplicationIconImage::TApplicationIconImage(QWidget *AParent) : QLabel(AParent)
{
    setScaledContents(true);
    resize(48, 48);
    showIconImage();
}

void TApplicationIconImage::SetSize(int32_t AValue)
{
    if (AValue == m_size)
        return;
    m_size = AValue;
    showIconImage();
}

void TApplicationIconImage::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    showIconImage();
}

QSize TApplicationIconImage::sizeHint() const
{
    return QSize(m_size, m_size);
}

// The icon picks its own best image for the size.
void TApplicationIconImage::showIconImage()
{
    const int side = std::max(m_size, 0);
    setPixmap(QApplication::windowIcon().pixmap(QSize(side, side)));
    // A layout would stretch the picture over the room it has: auto size keeps the icon's.
    if (m_autoSize) {
        setFixedSize(side, side);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

} // namespace zarnic
