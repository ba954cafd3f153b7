#pragma once
// The tree of 200,000 files that the search benchmarks walk: made once in /tmp and reused by
// later runs.

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zarnic::bench {

inline constexpr int kTop = 20;
inline constexpr int kSub = 20;
inline constexpr int kFilesPerFolder = 500; // 20 * 20 * 500 = 200,000 files
inline const std::string kRoot = "/tmp/zarnic_bench_finder_tree";

inline const char *const kExts[] = {"txt", "doc", "png", "jpg", "cpp", "h", "TXT", "mp3"};

// The name of the n-th file of such a tree, the f-th of its folder.
inline std::string treeFileName(int n, int f)
{
    return "file" + std::to_string(f) + "." + kExts[n % (sizeof kExts / sizeof kExts[0])];
}

// Makes ATop * ASub folders of AFilesPerFolder files below ARoot once, marked done by a file
// beside it. AName(n, f) names the n-th file (the f-th of its folder), AText(n) is its content.
template <typename TName, typename TText>
void makeTreeOnce(const std::string &ARoot, int ATop, int ASub, int AFilesPerFolder, TName AName,
                  TText AText)
{
    const std::string doneMark = ARoot + ".done";
    if (std::filesystem::exists(doneMark))
        return;
    std::fprintf(stderr, "making %s ...\n", ARoot.c_str());
    std::filesystem::remove_all(ARoot);
    int n = 0;
    for (int t = 0; t < ATop; ++t)
        for (int s = 0; s < ASub; ++s) {
            const std::string folder =
                ARoot + "/top" + std::to_string(t) + "/sub" + std::to_string(s);
            std::filesystem::create_directories(folder);
            for (int f = 0; f < AFilesPerFolder; ++f, ++n) {
                const std::string path = folder + "/" + AName(n, f);
                const std::string text = AText(n);
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    if (!text.empty())
                        (void)::write(fd, text.data(), text.size());
                    ::close(fd);
                }
            }
        }
    std::FILE *mark = std::fopen(doneMark.c_str(), "w");
    if (mark != nullptr)
        std::fclose(mark);
}

// The same with kTop * kSub folders of kFilesPerFolder files.
template <typename TName, typename TText>
void makeTreeOnce(const std::string &ARoot, TName AName, TText AText)
{
    makeTreeOnce(ARoot, kTop, kSub, kFilesPerFolder, AName, AText);
}

inline void makeTree()
{
    makeTreeOnce(kRoot, treeFileName, [](int n) { return std::string(n % 3 == 0 ? "x" : ""); });
}

} // namespace zarnic::bench
