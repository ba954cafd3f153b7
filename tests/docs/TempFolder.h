/*
 * Test helpers for files on disk. TempFolder makes a unique folder under the system temp folder
 * and deletes it, with all its contents, when it goes out of scope. The free functions write and
 * read whole files as raw bytes, show bytes as hex and count a folder's entries.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <cstdlib>
#include <unistd.h>

namespace zarnic::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarnic-docs-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable buffer.
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ec;
        // Owner rights are added back first so a folder whose rights a test took away can still be
        // removed; the error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string path(std::string_view name) const { return m_path + "/" + std::string(name); }
    const std::string &root() const { return m_path; }

private:
    std::string m_path;
};

inline void writeBytes(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string hex(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        // Each byte becomes two uppercase digits, high nibble first, with a blank between bytes:
        // 0x0A and 0xFF give "0A FF".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

inline std::size_t countEntries(const std::string &folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace zarnic::testing
