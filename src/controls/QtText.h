#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace zarnic {

// The one place where our UTF-8 texts cross into Qt and back.
inline QString QStr(std::string_view AText)
{
    return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}

inline std::string StdStr(const QString &AText)
{
    const QByteArray bytes = AText.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace zarnic
