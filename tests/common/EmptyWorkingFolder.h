#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace zarnic::testdata {

// Moves into an empty folder for the lifetime of the object, so that no data file is at hand.
class EmptyWorkingFolder final
{
public:
    explicit EmptyWorkingFolder(const std::string &Prefix)
        : m_previous(std::filesystem::current_path()),
          m_folder(std::filesystem::temp_directory_path() / (Prefix + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);
    }
    ~EmptyWorkingFolder()
    {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    EmptyWorkingFolder(const EmptyWorkingFolder &) = delete;
    EmptyWorkingFolder &operator=(const EmptyWorkingFolder &) = delete;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

} // namespace zarnic::testdata
