/*
 * Declares the hashing library's types. IHashResult, implemented by THashResult, carries a
 * finished digest. THashBase sets the protocol every hash follows: Initialize, then TransformBytes
 * any number of times, then TransformFinal. TBlockHash adds block buffering, so its subclasses see
 * only whole blocks plus a Finish and GetResult step, and the concrete checksum, CRC, GOST,
 * Whirlpool, MD, RIPEMD and SHA classes build on one of the two. Results are handed out as shared
 * pointers to const, so a digest can pass between owners without being changed.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

using TBytes = std::vector<uint8_t>;
using THashLibUInt32Array = std::vector<uint32_t>;
using THashLibUInt64Array = std::vector<uint64_t>;
using THashLibStringArray = std::vector<std::string>;
using THashLibCharArray = std::vector<char>;
using THashLibMatrixUInt32Array = std::vector<THashLibUInt32Array>;

// A stream that fails while it is read.
class EHashStreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A digest as handed out by every hash.
class IHashResult
{
public:
    virtual ~IHashResult() = default;
    // THashResult returns its digest by value, so callers get their own copy.
    virtual TBytes GetBytes() const = 0;
    // The Get* readers take the digest as a big-endian number; a digest of another length than
    // theirs gives 0.
    virtual uint8_t GetUInt8() const = 0;
    virtual uint16_t GetUInt16() const = 0;
    virtual uint32_t GetUInt32() const = 0;
    virtual int32_t GetInt32() const = 0;
    virtual uint64_t GetUInt64() const = 0;
    // Upper-case hexadecimal; with AGroup a dash separates every four bytes.
    virtual std::string ToStringGrouped(bool AGroup) const = 0;
    virtual std::string ToString() const = 0;
    // Compares in constant time for a given length.
    virtual bool IsEqualTo(const IHashResult &Other) const = 0;
    // Derived from the digest bytes alone, so equal digests give equal codes.
    virtual int32_t GetHashCode() const = 0;
};
using IHashResultPtr = std::shared_ptr<const IHashResult>;

// The one implementation of IHashResult; every hash here returns its digest in one of these.
class THashResult final : public IHashResult
{
public:
    explicit THashResult(TBytes Digest);
    explicit THashResult(uint8_t Value);
    explicit THashResult(uint16_t Value);
    explicit THashResult(uint32_t Value);
    explicit THashResult(uint64_t Value);

    TBytes GetBytes() const override { return Digest; }
    uint8_t GetUInt8() const override;
    uint16_t GetUInt16() const override;
    uint32_t GetUInt32() const override;
    int32_t GetInt32() const override;
    uint64_t GetUInt64() const override;
    std::string ToStringGrouped(bool AGroup) const override;
    std::string ToString() const override;
    bool IsEqualTo(const IHashResult &Other) const override;
    int32_t GetHashCode() const override;

    // Const, so a result never changes after construction, even when shared.
    const TBytes Digest;
};

// None hashes no bytes at all, whatever the text.
enum class THashTextEncoding { None, UTF8 };

// Not copyable; the hashing state lives in the subclasses and is reused from message to message.
class THashBase
{
public:
    THashBase(int32_t HashSize, int32_t BlockSize);
    virtual ~THashBase() = default;
    THashBase(const THashBase &) = delete;
    THashBase &operator=(const THashBase &) = delete;

    virtual int32_t GetBlockSize() const { return BlockSize; }
    virtual void SetBlockSize(int32_t Value) { BlockSize = Value; }
    virtual int32_t GetHashSize() const { return HashSize; }
    virtual void SetHashSize(int32_t Value) { HashSize = Value; }
    virtual std::string GetName() const = 0;
    // Without an encoding the digest is that of the empty message.
    virtual IHashResultPtr ComputeString(std::string_view Text,
                                         THashTextEncoding Encoding = THashTextEncoding::UTF8);
    virtual IHashResultPtr ComputeBytes(const TBytes &Data);
    // From the stream's current position; Length -1 reads to the end. A stream that ends
    // before Length bytes stops there. Throws EHashStreamError when the stream fails.
    IHashResultPtr ComputeStream(std::istream *Stream, int64_t Length = -1);
    // Feeds bytes without Initialize or TransformFinal, so it can be mixed with TransformBytes
    // inside one message.
    void TransformStream(std::istream *Stream, int64_t Length);
    // Takes the Count bytes starting at Data + Index and may be called any number of times between
    // Initialize and TransformFinal.
    virtual void TransformBytes(const uint8_t *Data, size_t Index, size_t Count) = 0;
    virtual void Initialize() = 0;
    // TBlockHash, Adler-32 and both CRC families re-initialize after producing the digest, so the
    // object can take the next message at once.
    virtual IHashResultPtr TransformFinal() = 0;

protected:
    // The chunk size, in bytes, that TransformStream reads at a time.
    int32_t BufferSize = 65536;
    // Bytes per block; TBlockHash sizes its buffer from it when no BufferLength is given.
    int32_t BlockSize;
    // Digest length in bytes; THashCRC sizes its digest from it.
    int32_t HashSize;
};

// The bytes of an incomplete block.
struct THashBuffer
{
    // Sized once by the TBlockHash constructor and never resized.
    TBytes Data;
    // Bytes held, from 0 to Data.size(); the caller resets it to 0 after handing a full buffer to
    // TransformBlock.
    int32_t Position = 0;

    // Takes what fits from Data[Index..Index+Count), moving Index and Count on; answers
    // whether the buffer is now full.
    bool Fill(const uint8_t *Source, size_t DataLength, size_t &Index, size_t &Count,
              uint64_t &ProcessedBytes);
};

// Buffers input so that TransformBlock and transformBlocks are only ever given whole blocks.
class TBlockHash : public THashBase
{
public:
    // BufferLength -1 makes the buffer exactly one block long.
    TBlockHash(int32_t HashSize, int32_t BlockSize, int32_t BufferLength = -1);

    void TransformBytes(const uint8_t *Data, size_t Index, size_t Count) override;
    void Initialize() override;
    IHashResultPtr TransformFinal() override;

protected:
    // Called by TransformFinal before GetResult, while Buffer still holds the last Buffer.Position
    // bytes and ProcessedBytes counts the whole message.
    virtual void Finish() = 0;
    // Processes one block at Data + Index; DataLength is the buffer's length.
    virtual void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) = 0;
    virtual TBytes GetResult() = 0;
    // Whole blocks straight from the caller's data; overridden where keeping the state in
    // registers across blocks pays.
    virtual void transformBlocks(const uint8_t *Data, size_t Blocks);

    THashBuffer Buffer;
    // Every byte accepted since Initialize, whether buffered or taken as a whole block.
    uint64_t ProcessedBytes = 0;
};

// ---- Checksums ----

class THashAdler32 final : public THashBase
{
public:
    THashAdler32();
    std::string GetName() const override { return "THashAdler32"; }
    void TransformBytes(const uint8_t *Data, size_t Index, size_t Count) override;
    void Initialize() override;
    IHashResultPtr TransformFinal() override;

private:
    // Adler-32's two running sums; the digest is (S2 << 16) | S1, so the empty message gives
    // 0x00000001.
    uint32_t S1 = 1;
    uint32_t S2 = 0;
};

class THashCRC : public THashBase
{
public:
    // Width is the register size in bits; HashSize follows from it, for example 16 bits give 2
    // bytes and 32 bits give 4. ReverseResultBytes puts the least significant byte of the result
    // first.
    THashCRC(int32_t Width, uint64_t Polynomial, uint64_t InitialValue, bool InputReflected,
             bool OutputReflected, uint64_t OutputXor, uint64_t CheckValue,
             bool ReverseResultBytes);
    std::string GetName() const override { return "THashCRC"; }
    void TransformBytes(const uint8_t *Data, size_t Index, size_t Count) override;
    void Initialize() override;
    IHashResultPtr TransformFinal() override;

private:
    void buildTable();
    uint32_t transform32(uint32_t c, const uint8_t *p, size_t count) const;

    int32_t Width;
    uint64_t Polynomial;
    uint64_t InitialValue;
    uint64_t OutputXor;
    [[maybe_unused]] uint64_t CheckValue;
    // Set by Initialize from Width: Width 16 gives Mask 0xFFFF and HighBit 0x8000.
    uint64_t Mask = 0;
    uint64_t HighBit = 0;
    // The running CRC; for Width 8 and more with InputReflected it is held in reflected form until
    // TransformFinal.
    uint64_t Register = 0;
    bool InputReflected;
    bool OutputReflected;
    // The tables depend only on constructor arguments, so they are built on the first Initialize
    // and kept afterwards.
    bool TableBuilt = false;
    bool ReverseResultBytes;
    // One entry per byte value, masked to Width bits.
    THashLibUInt64Array Table;
    // 32-bit registers take 16 bytes per step through 16 derived tables of 256 entries.
    std::vector<uint32_t> Slices;
};

// Width 32, polynomial 0x04C11DB7, start and final XOR all ones, no reflection, and the digest
// bytes reversed.
class THashCRC32_BZIP2_REVERSED final : public THashCRC
{
public:
    THashCRC32_BZIP2_REVERSED();
    std::string GetName() const override { return "THashCRC32_BZIP2_REVERSED"; }
};

// Shares a zeroed start state between both ZIP CRC variants.
class THashCRC32Fast : public THashBase
{
public:
    THashCRC32Fast();
    void Initialize() override { CurrentCRC = 0; }

protected:
    // Held already inverted, as a finished CRC, so 0 is the value of the empty message.
    uint32_t CurrentCRC = 0;
};

class THashCRC32_PKZIP : public THashCRC32Fast
{
public:
    std::string GetName() const override { return "THashCRC32_PKZIP"; }
    void TransformBytes(const uint8_t *Data, size_t Index, size_t Count) override;
    IHashResultPtr TransformFinal() override;

protected:
    // When true, the digest's four bytes are reversed.
    virtual bool reverseBytes() const { return false; }
};

class THashCRC32_PKZIP_REVERSED final : public THashCRC32_PKZIP
{
public:
    std::string GetName() const override { return "THashCRC32_PKZIP_REVERSED"; }

protected:
    bool reverseBytes() const override { return true; }
};

// ---- GOST and Whirlpool ----

class THashGost final : public TBlockHash
{
public:
    THashGost();
    std::string GetName() const override { return "THashGost"; }
    void Initialize() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    TBytes GetResult() override;

private:
    void compress(const uint32_t *M);

    THashLibUInt32Array ControlSum;
    THashLibUInt32Array State;
};

class THashWhirlPool final : public TBlockHash
{
public:
    THashWhirlPool();
    std::string GetName() const override { return "THashWhirlPool"; }
    void Initialize() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
    TBytes GetResult() override;

private:
    THashLibUInt64Array State;
};

// ---- MD family and RIPEMD ----

class THashMDBase : public TBlockHash
{
public:
    THashMDBase(int32_t StateWords, int32_t HashSize);
    void Initialize() override;

protected:
    void Finish() override;
    TBytes GetResult() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;

    THashLibUInt32Array State;
};

class THashMD4 final : public THashMDBase
{
public:
    THashMD4() : THashMDBase(4, 16) {}
    std::string GetName() const override { return "THashMD4"; }

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashMD5 final : public THashMDBase
{
public:
    THashMD5() : THashMDBase(4, 16) {}
    std::string GetName() const override { return "THashMD5"; }

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashRIPEMD final : public THashMDBase
{
public:
    THashRIPEMD() : THashMDBase(4, 16) {}
    std::string GetName() const override { return "THashRIPEMD"; }

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashRIPEMD128 final : public THashMDBase
{
public:
    THashRIPEMD128() : THashMDBase(4, 16) {}
    std::string GetName() const override { return "THashRIPEMD128"; }

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashRIPEMD160 final : public THashMDBase
{
public:
    THashRIPEMD160() : THashMDBase(5, 20) {}
    std::string GetName() const override { return "THashRIPEMD160"; }
    void Initialize() override;

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashRIPEMD256 final : public THashMDBase
{
public:
    THashRIPEMD256() : THashMDBase(8, 32) {}
    std::string GetName() const override { return "THashRIPEMD256"; }
    void Initialize() override;

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashRIPEMD320 final : public THashMDBase
{
public:
    THashRIPEMD320() : THashMDBase(10, 40) {}
    std::string GetName() const override { return "THashRIPEMD320"; }
    void Initialize() override;

protected:
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

class THashMD2 final : public TBlockHash
{
public:
    THashMD2();
    std::string GetName() const override { return "THashMD2"; }
    void Initialize() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    TBytes GetResult() override;

private:
    TBytes State;
    TBytes Checksum;
};

// ---- SHA-0 and SHA-1 ----

class THashSHA0 : public TBlockHash
{
public:
    THashSHA0();
    std::string GetName() const override { return "THashSHA0"; }
    void Initialize() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    TBytes GetResult() override;
    // Fills words 16..79 of the message schedule.
    virtual void Expand(uint32_t *Words) const;

    THashLibUInt32Array State;
};

// Differs from THashSHA0 only in how the schedule is expanded and in its own whole-block path.
class THashSHA1 final : public THashSHA0
{
public:
    std::string GetName() const override { return "THashSHA1"; }

protected:
    void Expand(uint32_t *Words) const override;
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
};

// ---- SHA-2 ----

class THashSHA2_256Base : public TBlockHash
{
public:
    explicit THashSHA2_256Base(int32_t HashSize);

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;

    THashLibUInt32Array State;
};

class THashSHA2_224 final : public THashSHA2_256Base
{
public:
    THashSHA2_224() : THashSHA2_256Base(28) {}
    std::string GetName() const override { return "THashSHA2_224"; }
    void Initialize() override;

protected:
    TBytes GetResult() override;
};

class THashSHA2_256 final : public THashSHA2_256Base
{
public:
    THashSHA2_256() : THashSHA2_256Base(32) {}
    std::string GetName() const override { return "THashSHA2_256"; }
    void Initialize() override;

protected:
    TBytes GetResult() override;
};

class THashSHA2_512Base : public TBlockHash
{
public:
    explicit THashSHA2_512Base(int32_t HashSize);

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;

    THashLibUInt64Array State;
};

class THashSHA2_384 final : public THashSHA2_512Base
{
public:
    THashSHA2_384() : THashSHA2_512Base(48) {}
    std::string GetName() const override { return "THashSHA2_384"; }
    void Initialize() override;

protected:
    TBytes GetResult() override;
};

class THashSHA2_512 final : public THashSHA2_512Base
{
public:
    THashSHA2_512() : THashSHA2_512Base(64) {}
    std::string GetName() const override { return "THashSHA2_512"; }
    void Initialize() override;

protected:
    TBytes GetResult() override;
};

// ---- SHA-3 ----

class THashSHA3 : public TBlockHash
{
public:
    explicit THashSHA3(int32_t HashSize);
    void Initialize() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t *Data, size_t DataLength, size_t Index) override;
    void transformBlocks(const uint8_t *Data, size_t Blocks) override;
    TBytes GetResult() override;

    THashLibUInt64Array State;
    int32_t DigestSize;
    int32_t Rate;
    // Stays 0 in THashSHA3; each SHA3 subclass sets 0x06 in its constructor.
    uint8_t PaddingByte = 0;
};

class THashSHA3_224 final : public THashSHA3
{
public:
    THashSHA3_224() : THashSHA3(28) { PaddingByte = 0x06; }
    std::string GetName() const override { return "THashSHA3_224"; }
};

class THashSHA3_256 final : public THashSHA3
{
public:
    THashSHA3_256() : THashSHA3(32) { PaddingByte = 0x06; }
    std::string GetName() const override { return "THashSHA3_256"; }
};

class THashSHA3_384 final : public THashSHA3
{
public:
    THashSHA3_384() : THashSHA3(48) { PaddingByte = 0x06; }
    std::string GetName() const override { return "THashSHA3_384"; }
};

class THashSHA3_512 final : public THashSHA3
{
public:
    THashSHA3_512() : THashSHA3(64) { PaddingByte = 0x06; }
    std::string GetName() const override { return "THashSHA3_512"; }
};

// ---- Byte-order copies (Count bytes between word arrays and byte arrays) ----

void CopyBigEndian32(const void *Source, size_t SourceIndex, void *Destination,
                     size_t DestinationIndex, size_t Count);
// A plain byte copy: the host's own layout is little-endian.
void CopyLittleEndian32(const void *Source, size_t SourceIndex, void *Destination,
                        size_t DestinationIndex, size_t Count);
void CopyBigEndian64(const void *Source, size_t SourceIndex, void *Destination,
                     size_t DestinationIndex, size_t Count);
void CopyLittleEndian64(const void *Source, size_t SourceIndex, void *Destination,
                        size_t DestinationIndex, size_t Count);

// SHA-1 and SHA-256 use the CPU's SHA instructions when it has them, SHA-384 and SHA-512 its
// AVX2, SHA-3 its BMI2 and Whirlpool its AVX-512 with GFNI, each where the CPU has them.
// Turning them off makes every hash take the portable code (the tests run both);
// hashCpuExtensionsAvailable answers for the SHA instructions.
bool hashCpuExtensionsAvailable();
// Applies to every hash object in the process at once.
void setHashCpuExtensionsEnabled(bool Enabled);

} // namespace zarnic
