#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace zarnic {

inline void WriteFixtureFile(const std::filesystem::path &APath, const std::string &AContent)
{
    std::ofstream(APath, std::ios::binary) << AContent;
}

// A small tree made by the tests: text and binary files, a hidden file and folder, a link loop,
// a folder that cannot be read ("locked"; unlock it before the tree is removed) and a name of
// 17 digits.
inline void MakeFixtureTree(const std::filesystem::path &ARoot)
{
    namespace fs = std::filesystem;
    fs::create_directories(ARoot / "sub" / "deep");
    fs::create_directories(ARoot / ".hiddendir");
    fs::create_directories(ARoot / "locked");
    WriteFixtureFile(ARoot / "notes.txt", "plain text\n");
    WriteFixtureFile(ARoot / "data.bin", std::string("\x00\x01\x02\x03binary", 10));
    WriteFixtureFile(ARoot / ".hidden.txt", "hidden\n");
    WriteFixtureFile(ARoot / ".hiddendir" / "inside.txt", "x\n");
    WriteFixtureFile(ARoot / "12345678901234567.txt", "digits\n");
    WriteFixtureFile(ARoot / "sub" / "song.mp3", "ID3");
    WriteFixtureFile(ARoot / "sub" / "deep" / "photo.jpg", "jpg");
    WriteFixtureFile(ARoot / "locked" / "secret.txt", "s");
    fs::create_directory_symlink(ARoot, ARoot / "sub" / "loop");
    fs::permissions(ARoot / "locked", fs::perms::none);
}

inline void UnlockFixtureTree(const std::filesystem::path &ARoot)
{
    std::filesystem::permissions(ARoot / "locked", std::filesystem::perms::owner_all);
}

} // namespace zarnic
