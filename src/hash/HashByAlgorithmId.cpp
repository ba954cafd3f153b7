/*
 * Maps numeric algorithm ids to hash objects and hashes text, streams or whole files with them.
 * The digest comes back in hexadecimal or converted to another number base. File hashing reads
 * through a stream buffer that checks an optional stop flag before each read, so another thread
 * can end a long run. A stopped or failed run gives an empty digest and an error text.
 */
#include "hash/HashByAlgorithmId.h"

#include "base/QRLNumbers.h"
#include "hash/QRLHash64Funcs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace zarnic {

namespace {

std::string toOutputBase(std::string hex, int32_t outputBase)
{
    // An unknown id stays empty in every base: "0" would pass for a digest. Bases outside
    // 2..62 are no number base, so the hexadecimal text stays.
    if (hex.empty() || outputBase == 16 || outputBase < 2 || outputBase > 62)
        return hex;
    // Example: with base 10 the hexadecimal digest is converted as one number; base 16 returns it
    // as computed.
    return ConvertNumberBase(hex, 16, static_cast<uint8_t>(outputBase));
}

// A file buffer that stops delivering bytes once the stop flag is set.
class StoppableFileBuf final : public std::filebuf
{
public:
    // AStop may be null, and then the buffer never stops; the flag is not owned and must outlive
    // the buffer.
    explicit StoppableFileBuf(const std::atomic<bool> *AStop) : m_stop(AStop) {}
    bool Stopped() const { return m_stopped; }

protected:
    // Both the bulk and the single-character read paths check the flag, so reading stops whichever
    // path the stream uses.
    std::streamsize xsgetn(char_type *AData, std::streamsize ACount) override
    {
        if (stopNow())
            return 0;
        return std::filebuf::xsgetn(AData, ACount);
    }
    int_type underflow() override
    {
        if (stopNow())
            return traits_type::eof();
        return std::filebuf::underflow();
    }

private:
    // Sticky: once the flag has been seen set, the buffer stays stopped even if the flag is
    // cleared later.
    bool stopNow()
    {
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            m_stopped = true;
        return m_stopped;
    }

    const std::atomic<bool> *m_stop;
    bool m_stopped = false;
};

} // namespace

// Returns null for any id not listed, and the Hash functions then give an empty digest.
std::unique_ptr<THashBase> CreateHashByAlgorithmId(int32_t AlgorithmId)
{
    switch (AlgorithmId) {
    case 1000:
        return std::make_unique<THashAdler32>();
    case 1001:
        return std::make_unique<THashWhirlPool>();
    case 2001:
        return std::make_unique<THashCRC32_BZIP2_REVERSED>();
    case 2002:
        return std::make_unique<THashCRC32_PKZIP>();
    case 2003:
        return std::make_unique<THashCRC32_PKZIP_REVERSED>();
    case 3001:
        return std::make_unique<THashGost>();
    case 5001:
        return std::make_unique<THashMD2>();
    case 5002:
        return std::make_unique<THashMD4>();
    case 5003:
        return std::make_unique<THashMD5>();
    case 6000:
        return std::make_unique<THashRIPEMD>();
    case 6001:
        return std::make_unique<THashRIPEMD128>();
    case 6002:
        return std::make_unique<THashRIPEMD160>();
    case 6003:
        return std::make_unique<THashRIPEMD256>();
    case 6004:
        return std::make_unique<THashRIPEMD320>();
    case 7001:
        return std::make_unique<THashSHA1>();
    case 7002:
        return std::make_unique<THashSHA2_224>();
    case 7003:
        return std::make_unique<THashSHA2_256>();
    case 7004:
        return std::make_unique<THashSHA2_384>();
    case 7005:
        return std::make_unique<THashSHA2_512>();
    case 7006:
        return std::make_unique<THashSHA3_224>();
    case 7007:
        return std::make_unique<THashSHA3_256>();
    case 7008:
        return std::make_unique<THashSHA3_384>();
    case 7009:
        return std::make_unique<THashSHA3_512>();
    default:
        return nullptr;
    }
}

std::string HashStringByAlgorithm(std::string_view Text, int32_t AlgorithmId, int32_t OutputBase)
{
    std::string hex;
    if (auto hash = CreateHashByAlgorithmId(AlgorithmId))
        hex = hash->ComputeString(Text, THashTextEncoding::UTF8)->ToString();
    return toOutputBase(std::move(hex), OutputBase);
}

std::string HashStreamByAlgorithm(std::istream &Stream, int32_t AlgorithmId, int32_t OutputBase)
{
    std::string hex;
    if (auto hash = CreateHashByAlgorithmId(AlgorithmId))
        hex = hash->ComputeStream(&Stream, -1)->ToString();
    return toOutputBase(std::move(hex), OutputBase);
}

THashFileResult HashFileByAlgorithm(const std::string &FileName, int32_t AlgorithmId,
                                    int32_t OutputBase, const std::atomic<bool> *Stop)
{
    THashFileResult result;
    struct stat st
    {
    };
    // A missing file or a directory gives an empty digest and no error text.
    if (::stat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return result;
    // Reading a pipe or a device could wait or run for ever inside a worker thread.
    if (!S_ISREG(st.st_mode)) {
        result.Error = "\"" + FileName + "\" is not a regular file";
        return result;
    }
    try {
        // Declared inside the try, so an exception while opening or reading is caught below.
        StoppableFileBuf buffer(Stop);
        if (!buffer.open(FileName, std::ios::in | std::ios::binary)) {
            result.Error = "cannot open \"" + FileName + "\": " + std::strerror(errno);
            return result;
        }
        std::istream file(&buffer);
        result.Digest = HashStreamByAlgorithm(file, AlgorithmId, OutputBase);
        // A stopped run has hashed only part of the file, so its digest is dropped.
        if (buffer.Stopped()) {
            result.Digest.clear();
            result.Error = "hashing of \"" + FileName + "\" was stopped";
        }
    } catch (const std::exception &e) {
        result.Digest.clear();
        result.Error = "cannot read \"" + FileName + "\": " + e.what();
    }
    return result;
}

} // namespace zarnic
