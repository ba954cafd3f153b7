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
    updateGeometry();
    if (m_autoSize)
        resize(side, side);
}

} // namespace zarnic
