#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace zarnic {

// The one pair of conversions between our UTF-8 texts and Qt's, used at the GUI boundary.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string fromQString(const QString &text)
{
    return text.toStdString();
}

} // namespace zarnic
