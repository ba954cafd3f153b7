/*
 * Hands out theme icons by index for file lists. TSysIconsImageList finds an icon either from an
 * extension, through the MIME database, or from an existing path, through QFileIconProvider. It
 * scales the icon to the list's size, appends it and returns its position. Extension results are
 * kept in a hash table, so each extension adds at most one entry. The file also turns file times
 * into day-based local date values and forwards property-window requests to a handler that the
 * program installs.
 */
#include "controls/QRLSysIcons.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "platform/QtText.h"

#include <utility>

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace zarnic {

namespace {

TItemPropertiesShower &itemPropertiesShower()
{
    // The handler starts empty, so ShowFilePropertiesDialog returns false until
    // SetItemPropertiesShower has run.
    static TItemPropertiesShower shower;
    return shower;
}

QFileIconProvider &iconProvider()
{
    static QFileIconProvider provider;
    return provider;
}

// The theme's icon for a kind of file, found from the name alone; no file needs to exist.
QIcon iconOfExtension(const std::string &AExt)
{
    static const QMimeDatabase mimes;
    // A dummy name lets the database match on the extension alone, so "PDF" is looked up as
    // "x.pdf".
    const QString name = "x." + toQString(AExt).toLower();
    // An empty extension falls back to the generic binary type instead of the bare name "x.".
    const QMimeType type = AExt.empty() ? mimes.mimeTypeForName("application/octet-stream")
                                        : mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Tries the type's own theme icon first, then its generic one, then the provider's plain file
    // icon.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = iconProvider().icon(QFileIconProvider::File);
    return icon;
}

QIcon iconOfPath(const std::string &APath)
{
    const QFileInfo info(toQString(APath));
    // A path that does not exist gives a null icon, which GetIconIndex turns into -1.
    if (!info.exists())
        return {};
    return iconProvider().icon(info);
}

} // namespace

TSysIconsImageList::TSysIconsImageList(QObject *AOwner) : QObject(AOwner) {}

int32_t TSysIconsImageList::GetFileIconIndex(const std::string &AFileName)
{
    // Upper-casing makes "a.exe" and "b.EXE" share one cache key. EXE and ICO files carry their
    // own images, so they are looked up by the full name instead.
    const std::string ext = utf8::UpperCase(ExtractFileExtNoDot(AFileName));
    if (ext == "EXE" || ext == "ICO")
        return GetIconIndex(AFileName, true);
    return GetIconIndex(ext, false);
}

int32_t TSysIconsImageList::GetFolderIconIndex(const std::string &AFolderPath)
{
    // The theme's plain folder: the first folder asked for may be a link or a special place
    // whose own icon would then stand for every folder.
    if (m_folderIconIndex == -1 && IsExistingDirectory(AFolderPath))
        m_folderIconIndex = add(iconProvider().icon(QFileIconProvider::Folder));
    // Stays -1 until a call is made with an existing directory; after that, every call returns the
    // same index whatever path it is given.
    return m_folderIconIndex;
}

int32_t TSysIconsImageList::GetPathIconIndex(const std::string &APath)
{
    return GetIconIndex(APath, true);
}

int32_t TSysIconsImageList::GetIconIndex(const std::string &AName, bool AByPath)
{
    // Only extension lookups are cached. Path lookups append a new icon on every call, so the list
    // grows with each one.
    if (!AByPath) {
        int32_t cached = -1;
        if (m_cache.TryGetValue(AName, cached))
            return cached;
    }
    const QIcon icon = AByPath ? iconOfPath(AName) : iconOfExtension(AName);
    // A failed lookup is not cached, so the same extension is tried again on the next call.
    if (icon.isNull())
        return -1;
    const int32_t index = add(icon);
    if (!AByPath)
        m_cache.SetValue(AName, index);
    return index;
}

QIcon TSysIconsImageList::Icon(int32_t AIndex) const
{
    // Indices are positions in m_icons, so any value outside 0 to Count()-1 gives an empty icon.
    if (AIndex < 0 || AIndex >= Count())
        return {};
    return m_icons[static_cast<size_t>(AIndex)];
}

int32_t TSysIconsImageList::add(const QIcon &AIcon)
{
    // A fixed-size copy, so that every image of the list has the list's size.
    QIcon sized(AIcon.pixmap(m_iconSize, m_iconSize));
    // If the 16 x 16 pixmap comes out null, the unscaled icon is kept, so the returned index still
    // matches a pushed entry.
    m_icons.push_back(sized.isNull() ? AIcon : sized);
    return Count() - 1;
}

double FileTimeToLocalDateTime(const timespec &AFileTime)
{
    // Nanoseconds outside 0 to 999999999 are not a valid timespec and give 0.
    if (AFileTime.tv_nsec < 0 || AFileTime.tv_nsec >= 1000000000L)
        return 0;
    tm local{};
    if (localtime_r(&AFileTime.tv_sec, &local) == nullptr)
        return 0;
    // Days from 30 December 1899 to 1 January 1970.
    constexpr double kUnixEpochSerial = 25569.0;
    // tm_gmtoff, the local offset east of UTC in seconds, shifts UTC to local wall time. For
    // example, tv_sec 86400 with offset 3600 gives 90000 / 86400 = 1.0417, plus 25569, which is
    // 25570.0417.
    const double seconds = static_cast<double>(AFileTime.tv_sec) +
                           static_cast<double>(local.tm_gmtoff) +
                           static_cast<double>(AFileTime.tv_nsec) / 1e9;
    return seconds / 86400.0 + kUnixEpochSerial;
}

double FileTimeToLocalDateTime(time_t AFileTime)
{
    return FileTimeToLocalDateTime(timespec{AFileTime, 0});
}

void SetItemPropertiesShower(TItemPropertiesShower AShower)
{
    itemPropertiesShower() = std::move(AShower);
}

bool ShowFilePropertiesDialog(const std::string &APath)
{
    // Control characters, spaces and a trailing slash are stripped first. If nothing is left, or
    // no handler is installed, the result is false.
    const std::string path = WithoutTrailingSlash(TrimControlAndSpace(APath));
    if (path.empty() || !itemPropertiesShower())
        return false;
    return itemPropertiesShower()(path);
}

} // namespace zarnic
