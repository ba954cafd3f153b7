// File information readers over many small files, warm cache: the checked-in fixtures of one
// folder (image headers, further image formats, Ogg and ASF media) copied round-robin to
// 10,000 files in a fresh folder under /tmp; the video containers and the audio files to 2,000
// files each.

#include "fileinfo/QRLAudioInfo.h"
#include "fileinfo/QRLImageInfo.h"
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoOGG.h"
#include "fileinfo/QRLVideoInfo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zarnic;
namespace fs = std::filesystem;

constexpr int kFiles = 10000;

class FixtureCopies
{
public:
    explicit FixtureCopies(const std::string &Folder, int Count = kFiles)
    {
        std::string pattern = (fs::temp_directory_path() / "zarnic-bench-image-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        std::vector<fs::path> sources;
        for (const auto &entry :
             fs::directory_iterator(std::string(ZARNIC_FIXTURES_DIR) + "/" + Folder)) {
            if (entry.path().filename() != "values.txt")
                sources.push_back(entry.path());
        }
        for (int i = 0; i < Count && !sources.empty(); ++i) {
            const fs::path &source = sources[i % sources.size()];
            const std::string target =
                m_root + "/" + std::to_string(i) + source.extension().string();
            fs::copy_file(source, target);
            m_files.push_back(target);
        }
    }
    ~FixtureCopies()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    const std::vector<std::string> &files() const { return m_files; }

private:
    std::string m_root;
    std::vector<std::string> m_files;
};

// Creating the information object reads the file.
template <typename Info = TImageInfo>
void readImageHeaders(benchmark::State &State, const FixtureCopies &Images)
{
    int64_t read = 0;
    for (auto _ : State) {
        for (const std::string &file : Images.files()) {
            Info info(file);
            benchmark::DoNotOptimize(info.Width);
            ++read;
        }
    }
    State.SetItemsProcessed(read);
}

void BM_ImageHeaders(benchmark::State &State)
{
    static const FixtureCopies images("image");
    readImageHeaders(State, images);
}
BENCHMARK(BM_ImageHeaders)->Unit(benchmark::kMillisecond);

void BM_FurtherImageFormats(benchmark::State &State)
{
    static const FixtureCopies images("formats");
    readImageHeaders(State, images);
}
BENCHMARK(BM_FurtherImageFormats)->Unit(benchmark::kMillisecond);

void BM_OggAndAsfMedia(benchmark::State &State)
{
    static const FixtureCopies media("streams");
    int64_t read = 0;
    for (auto _ : State) {
        for (const std::string &file : media.files()) {
            if (file.find(".w") != std::string::npos) {
                TMediaInfoASF asf;
                asf.ReadFile(file);
                benchmark::DoNotOptimize(asf.Duration);
            } else {
                TMediaInfoOGG ogg;
                ogg.ReadFile(file);
                benchmark::DoNotOptimize(ogg.Duration);
            }
            ++read;
        }
    }
    State.SetItemsProcessed(read);
}
BENCHMARK(BM_OggAndAsfMedia)->Unit(benchmark::kMillisecond);

// The video facade over AVI, FLV, MPEG, MP4, Matroska and WebM, the audio-only MKA included.
void BM_VideoInfo(benchmark::State &State)
{
    static const FixtureCopies videos("videos", 2000);
    readImageHeaders<TVideoInfo>(State, videos);
}
BENCHMARK(BM_VideoInfo)->Unit(benchmark::kMillisecond);

// The audio facade over MPEG audio, WAV, FLAC (native and Ogg) and WavPack with their tags.
void BM_AudioInfo(benchmark::State &State)
{
    static const FixtureCopies audio("audio", 2000);
    int64_t read = 0;
    for (auto _ : State) {
        for (const std::string &file : audio.files()) {
            TAudioInfo info(file);
            benchmark::DoNotOptimize(info.DurationExact);
            ++read;
        }
    }
    State.SetItemsProcessed(read);
}
BENCHMARK(BM_AudioInfo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
