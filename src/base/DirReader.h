#pragma once

#include <dirent.h>
#include <unistd.h>

namespace zarnic {

// Owns one open folder; at most one per level of a walk.
class DirReader final
{
public:
    // Takes over Fd, closing it even when it cannot be read as a folder.
    explicit DirReader(int Fd)
    {
        if (Fd < 0)
            return;
        m_dir = ::fdopendir(Fd);
        if (m_dir == nullptr)
            ::close(Fd);
    }
    ~DirReader()
    {
        if (m_dir != nullptr)
            ::closedir(m_dir);
    }
    DirReader(const DirReader &) = delete;
    DirReader &operator=(const DirReader &) = delete;

    bool Ok() const { return m_dir != nullptr; }
    int Fd() const { return ::dirfd(m_dir); }
    // The next entry other than "." and "..", or nullptr at the end or on a read error.
    const dirent *Next()
    {
        while (const dirent *e = ::readdir(m_dir)) {
            const char *n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            return e;
        }
        return nullptr;
    }

private:
    DIR *m_dir = nullptr;
};

} // namespace zarnic
