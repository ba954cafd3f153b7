// File information readers over many small files, warm cache. Image headers: the checked-in
// image fixtures copied round-robin to 10,000 files in a fresh folder under /tmp.

#include "fileinfo/QRLImageInfo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zarnic;
namespace fs = std::filesystem;

constexpr int kFiles = 10000;

class ImageFiles
{
public:
    ImageFiles()
    {
        std::string pattern = (fs::temp_directory_path() / "zarnic-bench-image-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        std::vector<fs::path> sources;
        for (const auto &entry : fs::directory_iterator(std::string(ZARNIC_FIXTURES_DIR) + "/image")) {
            if (entry.path().filename() != "values.txt")
                sources.push_back(entry.path());
        }
        for (int i = 0; i < kFiles && !sources.empty(); ++i) {
            const fs::path &source = sources[i % sources.size()];
            const std::string target =
                m_root + "/" + std::to_string(i) + source.extension().string();
            fs::copy_file(source, target);
            m_files.push_back(target);
        }
    }
    ~ImageFiles()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    const std::vector<std::string> &files() const { return m_files; }

private:
    std::string m_root;
    std::vector<std::string> m_files;
};

void BM_ImageHeaders(benchmark::State &State)
{
    static const ImageFiles images;
    int64_t read = 0;
    for (auto _ : State) {
        for (const std::string &file : images.files()) {
            TImageInfo info(file);
            benchmark::DoNotOptimize(info.Width);
            ++read;
        }
    }
    State.SetItemsProcessed(read);
}
BENCHMARK(BM_ImageHeaders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
