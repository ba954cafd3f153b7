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
inline const std::string kDoneMark = "/tmp/zarnic_bench_finder_tree.done";

inline const char *const kExts[] = {"txt", "doc", "png", "jpg", "cpp", "h", "TXT", "mp3"};

inline void makeTree()
{
    if (std::filesystem::exists(kDoneMark))
        return;
    std::fprintf(stderr, "making %s ...\n", kRoot.c_str());
    std::filesystem::remove_all(kRoot);
    int n = 0;
    for (int t = 0; t < kTop; ++t)
        for (int s = 0; s < kSub; ++s) {
            const std::string folder =
                kRoot + "/top" + std::to_string(t) + "/sub" + std::to_string(s);
            std::filesystem::create_directories(folder);
            for (int f = 0; f < kFilesPerFolder; ++f, ++n) {
                const std::string path = folder + "/file" + std::to_string(f) + "." +
                                         kExts[n % (sizeof kExts / sizeof kExts[0])];
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    if (n % 3 == 0)
                        (void)::write(fd, "x", 1);
                    ::close(fd);
                }
            }
        }
    std::FILE *mark = std::fopen(kDoneMark.c_str(), "w");
    if (mark != nullptr)
        std::fclose(mark);
}


} // namespace zarnic::bench
