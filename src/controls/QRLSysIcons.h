#pragma once

#include "base/QRLHashTables.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <QIcon>
#include <QObject>

namespace zarnic {

// 16 x 16 icons of the desktop's icon theme, fetched on demand: one per file extension
// (cached), one per asked path, and one folder icon shared by every folder.
class TSysIconsImageList final : public QObject
{
    Q_OBJECT
public:
    explicit TSysIconsImageList(QObject *AOwner = nullptr);

    // EXE and ICO files get an icon of their own (uncached); other names the icon of their
    // upper-cased extension, fetched once. -1 when no icon could be had.
    int32_t GetFileIconIndex(const std::string &AFileName);
    // The icon of the first folder asked for stands for every folder.
    int32_t GetFolderIconIndex(const std::string &AFolderPath);
    // Fetched every time: drives and special folders have icons of their own.
    int32_t GetPathIconIndex(const std::string &APath);
    // AName is the upper-case extension unless AByPath; -1 when no icon could be had.
    int32_t GetIconIndex(const std::string &AName, bool AByPath);

    int32_t FolderIconIndex() const { return m_folderIconIndex; }
    int32_t Count() const { return static_cast<int32_t>(m_icons.size()); }
    int32_t Width() const { return m_iconSize; }
    int32_t Height() const { return m_iconSize; }
    // An empty icon outside the list.
    QIcon Icon(int32_t AIndex) const;

private:
    int32_t add(const QIcon &AIcon);

    TStrIntHashTable m_cache{263};
    int32_t m_folderIconIndex = -1;
    int32_t m_iconSize = 16;
    std::vector<QIcon> m_icons;
};

// The local date-time (days since 30 December 1899) of a file time; 0 when it cannot be
// converted.
double FileTimeToLocalDateTime(const timespec &AFileTime);
double FileTimeToLocalDateTime(time_t AFileTime);

// Asks the file manager to show its properties window of one local path; false when none
// answers.
using TItemPropertiesShower = std::function<bool(const std::string &Path)>;
// The program installs the file manager's at start; until then no window opens.
void SetItemPropertiesShower(TItemPropertiesShower AShower);

// Opens the file manager's properties window of a file or folder. False, and no window, when
// no file manager answers.
bool ShowFilePropertiesDialog(const std::string &APath);

} // namespace zarnic
