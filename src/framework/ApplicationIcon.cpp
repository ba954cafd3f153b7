/*
 * Serves the program's icon from Qt resources. Each size in a fixed list maps to one resource
 * path, and that path is either read as raw PNG bytes or added, size by size, to one QIcon.
 */
#include "framework/ApplicationIcon.h"

#include <QFile>
#include <QString>

namespace zarnic {
namespace {

QString resourceName(int32_t ASize)
{
    return QStringLiteral(":/icons/zarnic_%1.png").arg(ASize);
}

} // namespace

const std::vector<int32_t> &ApplicationIconSizes()
{
    static const std::vector<int32_t> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

std::string ApplicationIconPNG(int32_t ASize)
{
    QFile file(resourceName(ASize));
    // A size with no resource fails to open, so the caller gets an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QIcon LoadApplicationIcon()
{
    QIcon icon;
    for (const int32_t size : ApplicationIconSizes())
        icon.addFile(resourceName(size), QSize(size, size));
    return icon;
}

} // namespace zarnic
