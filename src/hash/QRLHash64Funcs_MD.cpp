/*
 * Implements MD2, MD4, MD5 and the RIPEMD family on top of TBlockHash. THashMDBase owns the 32-bit
 * word state, the padding with a little-endian 64-bit bit count and the little-endian digest, and
 * it routes TransformBlock to the transformBlocks of each subclass, which compresses whole 64-byte
 * blocks. Subclass Initialize methods fill their extra state words and then call
 * THashMDBase::Initialize, which writes words 0..3. The compression loops are unrolled at compile
 * time, and slot4 and slot5 rename which array element plays each role instead of moving words
 * between steps. MD2 derives straight from TBlockHash, with a byte state, a checksum and padding
 * of its own.
 */
#include "hash/QRLHash64Funcs.h"
#include "hash/QRLHash64Funcs_Common.h"

#include <array>

namespace zarnic {

using namespace hashdetail;

namespace {

// Initial chaining words: THashMDBase uses the first four, RIPEMD-160 and -320 use word 4,
// RIPEMD-256 uses words 5..8 and RIPEMD-320 uses words 5..9.
constexpr uint32_t kInit[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
                                0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};

// ---- MD4 and MD5 ----

constexpr uint8_t kMd4Index[48] = {0, 1, 2, 3,  4, 5,  6, 7,  8, 9, 10, 11, 12, 13, 14, 15,
                                   0, 4, 8, 12, 1, 5,  9, 13, 2, 6, 10, 14, 3,  7,  11, 15,
                                   0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5,  13, 3,  11, 7,  15};
// Indexed by round*4 + j%4, so each round repeats its four shifts.
constexpr uint8_t kMd4Shift[12] = {3, 7, 11, 19, 3, 5, 9, 13, 3, 9, 11, 15};

constexpr uint32_t kMd5T[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};
// Indexed like kMd4Shift, with four shifts per 16-step quarter.
constexpr uint8_t kMd5Shift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// The message word read by MD5 step j. Example: j = 17 gives i = 1 and word (1+5)%16 = 6, j = 33
// gives (5+3)%16 = 8, and j = 49 gives 7.
constexpr size_t md5Index(size_t j)
{
    const size_t i = j % 16;
    switch (j / 16) {
    case 0:
        return i;
    case 1:
        return (1 + 5 * i) % 16;
    case 2:
        return (5 + 3 * i) % 16;
    default:
        return (7 * i) % 16;
    }
}

// MD4's three round functions, also used by the original RIPEMD.
template <size_t R>
inline uint32_t md4F(uint32_t x, uint32_t y, uint32_t z)
{
    // Round 0 picks y or z bit by bit as x selects, round 1 takes the majority and round 2 the
    // parity.
    if constexpr (R == 0)
        return z ^ (x & (y ^ z));
    else if constexpr (R == 1)
        return (x & y) | (z & (x | y));
    else
        return x ^ y ^ z;
}

// ---- RIPEMD family ----

// Message-word orders and shifts of RIPEMD-128/160 (left and right line, five rounds).
constexpr uint8_t kRmdL[80] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,
                               7, 4,  13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,
                               3, 10, 14, 4,  9,  15, 8,  1,  2,  7, 0,  6,  13, 11, 5,  12,
                               1, 9,  11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2,
                               4, 0,  5,  9,  7,  12, 2,  10, 14, 1, 3,  8,  11, 6,  15, 13};
constexpr uint8_t kRmdR[80] = {5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,
                               6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,
                               15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,
                               8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14,
                               12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};
constexpr uint8_t kRmdSL[80] = {11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
                                7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
                                11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
                                11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12,
                                9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr uint8_t kRmdSR[80] = {8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
                                9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
                                9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
                                15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,
                                8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
// Left and right additive constants per round. RIPEMD-128's right line has four, the last being
// zero.
constexpr uint32_t kRmdKL[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
constexpr uint32_t kRmd160KR[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0x00000000};
constexpr uint32_t kRmd128KR[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

// The original RIPEMD: MD4's three rounds with their own orders and shifts.
constexpr uint8_t kRipeIndex[48] = {0, 1,  2,  3, 4,  5,  6,  7, 8,  9, 10, 11, 12, 13, 14, 15,
                                    7, 4,  13, 1, 10, 6,  15, 3, 12, 0, 9,  5,  14, 2,  11, 8,
                                    3, 10, 2,  4, 9,  15, 8,  1, 14, 7, 0,  6,  11, 13, 5,  12};
constexpr uint8_t kRipeShift[48] = {11, 14, 15, 12, 5,  8, 7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
                                    7,  6,  8,  13, 11, 9, 7,  15, 7,  12, 15, 9,  7,  11, 13, 12,
                                    11, 13, 14, 7,  14, 9, 13, 15, 6,  8,  13, 6,  12, 5,  7,  5};
constexpr uint32_t kRipeKL[3] = {0x00000000, 0x5A827999, 0x6ED9EBA1};
constexpr uint32_t kRipeKR[3] = {0x50A28BE6, 0x00000000, 0x5C4DD124};

// f1..f5 of RIPEMD-128/160, numbered from 0.
template <size_t F>
inline uint32_t rmdF(uint32_t x, uint32_t y, uint32_t z)
{
    // F = 0 is parity, F = 1 picks y or z by x and F = 3 picks x or y by z.
    if constexpr (F == 0)
        return x ^ y ^ z;
    else if constexpr (F == 1)
        return z ^ (x & (y ^ z));
    else if constexpr (F == 2)
        return (x | ~y) ^ z;
    else if constexpr (F == 3)
        return y ^ (z & (x ^ y));
    else
        return x ^ (y | ~z);
}

// One step of a four-word line (MD4, RIPEMD, RIPEMD-128): the word written rotates backwards.
template <size_t J>
constexpr size_t slot4(size_t role)
{
    // Rotates the roles every step: J = 0 gives a, b, c, d = 0, 1, 2, 3 and J = 1 gives 3, 0, 1,
    // 2. After four steps the mapping repeats, and no words are moved.
    return ((4 - J % 4) % 4 + role) % 4;
}

template <size_t J>
constexpr size_t slot5(size_t role)
{
    // J = 1 gives a..e = 4, 0, 1, 2, 3; the mapping repeats every five steps.
    return ((5 - J % 5) % 5 + role) % 5;
}

template <size_t J, size_t F>
inline __attribute__((always_inline)) void rmd128Step(uint32_t (&v)[4], uint32_t x, uint32_t k,
                                                      unsigned s)
{
    constexpr size_t a = slot4<J>(0), b = slot4<J>(1), c = slot4<J>(2), d = slot4<J>(3);
    v[a] = rotl32(v[a] + rmdF<F>(v[b], v[c], v[d]) + x + k, s);
}

template <size_t J, size_t F>
inline __attribute__((always_inline)) void rmd160Step(uint32_t (&v)[5], uint32_t x, uint32_t k,
                                                      unsigned s)
{
    constexpr size_t a = slot5<J>(0), b = slot5<J>(1), c = slot5<J>(2), d = slot5<J>(3),
                     e = slot5<J>(4);
    // Unlike the four-word step, this adds e after the rotation and then rotates c by 10 in place.
    v[a] = rotl32(v[a] + rmdF<F>(v[b], v[c], v[d]) + x + k, s) + v[e];
    v[c] = rotl32(v[c], 10);
}

// Both lines of RIPEMD-128 (and of RIPEMD-256, which exchanges a word after each round).
template <bool Wide>
inline __attribute__((always_inline)) void rmd128Lines(uint32_t (&l)[4], uint32_t (&r)[4],
                                                       const uint32_t *X)
{
    // The right line runs the functions in reverse order (3 - round) with its own word order,
    // shifts and constants. With Wide, element round of the two lines is exchanged after each
    // 16-step round, when the 4-word slot mapping is back at its start since 16 is a multiple of
    // 4.
    unrolled<64>(ZARNIC_STEP {
        constexpr size_t j = decltype(J)::value;
        constexpr size_t round = j / 16;
        rmd128Step<j, round>(l, X[kRmdL[j]], kRmdKL[round], kRmdSL[j]);
        rmd128Step<j, 3 - round>(r, X[kRmdR[j]], kRmd128KR[round], kRmdSR[j]);
        if constexpr (Wide && j % 16 == 15)
            std::swap(l[round], r[round]);
    });
}

template <bool Wide>
inline __attribute__((always_inline)) void rmd160Lines(uint32_t (&l)[5], uint32_t (&r)[5],
                                                       const uint32_t *X)
{
    // The same for five words, with the right line using function 4 - round and Wide exchanging
    // array element round after each round.
    unrolled<80>(ZARNIC_STEP {
        constexpr size_t j = decltype(J)::value;
        constexpr size_t round = j / 16;
        rmd160Step<j, round>(l, X[kRmdL[j]], kRmdKL[round], kRmdSL[j]);
        rmd160Step<j, 4 - round>(r, X[kRmdR[j]], kRmd160KR[round], kRmdSR[j]);
        if constexpr (Wide && j % 16 == 15)
            std::swap(l[round], r[round]);
    });
}

// Copies the block in host order, the same byte order loadLE32 gives.
void loadWords(uint32_t (&X)[16], const uint8_t *p)
{
    std::memcpy(X, p, 64);
}

} // namespace

// ---- THashMDBase ----

THashMDBase::THashMDBase(int32_t StateWords, int32_t HashSize)
    : TBlockHash(HashSize, 64), State(static_cast<size_t>(StateWords), 0)
{
}

// Writes only words 0..3; subclasses with larger states fill the rest before calling this.
void THashMDBase::Initialize()
{
    std::copy(kInit, kInit + 4, State.begin());
    TBlockHash::Initialize();
}

// The size argument is ignored; one block starting at Index is compressed.
void THashMDBase::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    transformBlocks(Data + Index, 1);
}

void THashMDBase::Finish()
{
    // Taken before the pad is fed through TransformBytes, so it counts message bytes only.
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t position = Buffer.Position;
    // Example: position 10 gives padLength 46 and a 54-byte pad, ending at 64, while position 60
    // gives padLength 60 and a 68-byte pad, ending at 128. The 0x80 marker is the first pad byte
    // and the bit count fills the last 8, little-endian.
    const size_t padLength = static_cast<size_t>(position < 56 ? 56 - position : 120 - position);
    TBytes pad(padLength + 8, 0);
    pad[0] = 0x80;
    for (size_t i = 0; i < 8; ++i)
        pad[padLength + i] = static_cast<uint8_t>(bits >> (8 * i));
    TransformBytes(pad.data(), 0, pad.size());
}

TBytes THashMDBase::GetResult()
{
    // The digest length follows the state: 4 bytes per word, so 20 bytes for five words.
    TBytes digest(State.size() * 4);
    CopyLittleEndian32(State.data(), 0, digest.data(), 0, digest.size());
    return digest;
}

// ---- MD4 ----

void THashMD4::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    // The state is cached in h across blocks and written back once, after the loop.
    uint32_t h[4] = {State[0], State[1], State[2], State[3]};
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        uint32_t v[4] = {h[0], h[1], h[2], h[3]};
        // Step j uses round function j/16, message word kMd4Index[j], constant k[j/16] and shift
        // kMd4Shift[round*4 + j%4]. slot4 decides which word of v is overwritten.
        unrolled<48>(ZARNIC_STEP {
            constexpr size_t j = decltype(J)::value;
            constexpr size_t round = j / 16;
            constexpr uint32_t k[3] = {0, 0x5A827999, 0x6ED9EBA1};
            constexpr size_t a = slot4<j>(0), b = slot4<j>(1), c = slot4<j>(2), d = slot4<j>(3);
            v[a] = rotl32(v[a] + md4F<round>(v[b], v[c], v[d]) + X[kMd4Index[j]] + k[round],
                          kMd4Shift[round * 4 + j % 4]);
        });
        // Feed-forward of the block result into the chaining value.
        for (int i = 0; i < 4; ++i)
            h[i] += v[i];
    }
    std::copy(h, h + 4, State.begin());
    wipe(X, sizeof X);
}

// ---- MD5 ----

void THashMD5::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    uint32_t h[4] = {State[0], State[1], State[2], State[3]};
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        uint32_t v[4] = {h[0], h[1], h[2], h[3]};
        // Step j takes its boolean function from its quarter, message word md5Index(j), constant
        // kMd5T[j] and a shift. Unlike MD4, the rotated sum is added to v[b] before it is stored.
        unrolled<64>(ZARNIC_STEP {
            constexpr size_t j = decltype(J)::value;
            constexpr size_t a = slot4<j>(0), b = slot4<j>(1), c = slot4<j>(2), d = slot4<j>(3);
            uint32_t f;
            if constexpr (j < 16)
                f = v[d] ^ (v[b] & (v[c] ^ v[d]));
            else if constexpr (j < 32)
                f = (v[b] & v[d]) + (v[c] & ~v[d]); // the two parts share no bit
            else if constexpr (j < 48)
                f = v[b] ^ v[c] ^ v[d];
            else
                f = v[c] ^ (v[b] | ~v[d]);
            v[a] = v[b] +
                   rotl32(v[a] + f + X[md5Index(j)] + kMd5T[j], kMd5Shift[(j / 16) * 4 + j % 4]);
        });
        for (int i = 0; i < 4; ++i)
            h[i] += v[i];
    }
    std::copy(h, h + 4, State.begin());
    wipe(X, sizeof X);
}

// ---- RIPEMD (the original of the RIPE project) ----

void THashRIPEMD::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        // Both lines start from the same chaining value. At each step they share the function,
        // message word and shift, and differ only in their constants.
        uint32_t l[4] = {State[0], State[1], State[2], State[3]};
        uint32_t r[4] = {State[0], State[1], State[2], State[3]};
        unrolled<48>(ZARNIC_STEP {
            constexpr size_t j = decltype(J)::value;
            constexpr size_t round = j / 16;
            constexpr size_t a = slot4<j>(0), b = slot4<j>(1), c = slot4<j>(2), d = slot4<j>(3);
            const uint32_t x = X[kRipeIndex[j]];
            l[a] = rotl32(l[a] + md4F<round>(l[b], l[c], l[d]) + x + kRipeKL[round], kRipeShift[j]);
            r[a] = rotl32(r[a] + md4F<round>(r[b], r[c], r[d]) + x + kRipeKR[round], kRipeShift[j]);
        });
        // The combination rotates which words pair up. t holds the new word 0 because State[0] is
        // still needed for State[3].
        const uint32_t t = State[1] + l[2] + r[3];
        State[1] = State[2] + l[3] + r[0];
        State[2] = State[3] + l[0] + r[1];
        State[3] = State[0] + l[1] + r[2];
        State[0] = t;
    }
    wipe(X, sizeof X);
}

// ---- RIPEMD-128 and RIPEMD-256 ----

void THashRIPEMD128::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        uint32_t l[4] = {State[0], State[1], State[2], State[3]};
        uint32_t r[4] = {State[0], State[1], State[2], State[3]};
        rmd128Lines<false>(l, r, X);
        // Same combination as the original RIPEMD, with t keeping the new word 0 until State[0]
        // has been read.
        const uint32_t t = State[1] + l[2] + r[3];
        State[1] = State[2] + l[3] + r[0];
        State[2] = State[3] + l[0] + r[1];
        State[3] = State[0] + l[1] + r[2];
        State[0] = t;
    }
    wipe(X, sizeof X);
}

void THashRIPEMD256::Initialize()
{
    // Fills words 4..7 for the right line; the base call then fills words 0..3.
    std::copy(kInit + 5, kInit + 9, State.begin() + 4);
    THashMDBase::Initialize();
}

void THashRIPEMD256::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        uint32_t l[4] = {State[0], State[1], State[2], State[3]};
        // The two lines stay apart here: left from words 0..3 and right from words 4..7, each fed
        // forward only into its own half.
        uint32_t r[4] = {State[4], State[5], State[6], State[7]};
        rmd128Lines<true>(l, r, X);
        for (size_t i = 0; i < 4; ++i) {
            State[i] += l[i];
            State[4 + i] += r[i];
        }
    }
    wipe(X, sizeof X);
}

// ---- RIPEMD-160 and RIPEMD-320 ----

void THashRIPEMD160::Initialize()
{
    // Sets word 4; the base call then sets words 0..3.
    State[4] = kInit[4];
    THashMDBase::Initialize();
}

void THashRIPEMD160::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    uint32_t h[5] = {State[0], State[1], State[2], State[3], State[4]};
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        uint32_t l[5] = {h[0], h[1], h[2], h[3], h[4]};
        uint32_t r[5] = {h[0], h[1], h[2], h[3], h[4]};
        rmd160Lines<false>(l, r, X);
        // h[0] is still needed for h[4], so the new word 0 waits in t. The pairing shifts by one
        // word per output.
        const uint32_t t = h[1] + l[2] + r[3];
        h[1] = h[2] + l[3] + r[4];
        h[2] = h[3] + l[4] + r[0];
        h[3] = h[4] + l[0] + r[1];
        h[4] = h[0] + l[1] + r[2];
        h[0] = t;
    }
    std::copy(h, h + 5, State.begin());
    wipe(X, sizeof X);
}

void THashRIPEMD320::Initialize()
{
    State[4] = kInit[4];
    // Words 5..9 seed the right line, independent of the left.
    std::copy(kInit + 5, kInit + 10, State.begin() + 5);
    THashMDBase::Initialize();
}

void THashRIPEMD320::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint32_t X[16];
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadWords(X, Data);
        uint32_t l[5] = {State[0], State[1], State[2], State[3], State[4]};
        uint32_t r[5] = {State[5], State[6], State[7], State[8], State[9]};
        rmd160Lines<true>(l, r, X);
        for (size_t i = 0; i < 5; ++i) {
            State[i] += l[i];
            State[5 + i] += r[i];
        }
    }
    wipe(X, sizeof X);
}

// ---- MD2 ----

namespace {

// The substitution table of MD2, a permutation of 0..255 drawn from the digits of pi.
constexpr uint8_t kMd2S[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,
    243, 192, 199, 115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212,
    224, 22,  103, 66,  111, 24,  138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160,
    251, 245, 142, 187, 47,  238, 122, 169, 104, 121, 145, 21,  178, 7,   63,  148, 194, 16,  137,
    11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,  53,  62,  204, 231, 191, 247, 151,
    3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,  170, 198, 79,  184,
    56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,  100,
    113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246,
    28,  70,  97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249,
    206, 186, 197, 234, 38,  44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129,
    77,  82,  106, 220, 55,  200, 108, 193, 171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120,
    136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254, 59,  0,   29,  57,  242, 239, 183, 14,
    102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,  80,  180, 143, 237, 31,
    26,  219, 153, 141, 51,  159, 17,  131, 20};

// Checked at compile time: a duplicate value in kMd2S stops the build at the static_assert below.
constexpr bool isPermutation(const uint8_t (&s)[256])
{
    bool seen[256] = {};
    for (uint8_t v : s) {
        if (seen[v])
            return false;
        seen[v] = true;
    }
    return true;
}
static_assert(isPermutation(kMd2S));

} // namespace

THashMD2::THashMD2() : TBlockHash(16, 16), State(16, 0), Checksum(16, 0) {}

void THashMD2::Initialize()
{
    std::fill(State.begin(), State.end(), 0);
    std::fill(Checksum.begin(), Checksum.end(), 0);
    TBlockHash::Initialize();
}

void THashMD2::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    const uint8_t *M = Data + Index;
    uint8_t T[48];
    // T is the state, the message block and their XOR, 48 bytes in all.
    for (size_t i = 0; i < 16; ++i) {
        T[i] = State[i];
        T[16 + i] = M[i];
        T[32 + i] = static_cast<uint8_t>(M[i] ^ State[i]);
    }
    uint8_t t = 0;
    // 18 passes over all 48 bytes. t carries from byte to byte and across passes, with the pass
    // number added after each pass.
    for (uint8_t j = 0; j < 18; ++j) {
        for (uint8_t &b : T) {
            b ^= kMd2S[t];
            t = b;
        }
        t = static_cast<uint8_t>(t + j);
    }
    // Only the first 16 bytes of T become the new state.
    std::copy(T, T + 16, State.begin());
    // The checksum update chains through L, which starts at the checksum's last byte from the
    // previous block.
    uint8_t L = Checksum[15];
    for (size_t i = 0; i < 16; ++i) {
        Checksum[i] ^= kMd2S[M[i] ^ L];
        L = Checksum[i];
    }
    wipe(T, sizeof T);
}

void THashMD2::Finish()
{
    // n is between 1 and 16, and the pad is n bytes each equal to n, so an empty buffer gets a
    // full block of 16s.
    const auto n = static_cast<uint8_t>(16 - Buffer.Position);
    const TBytes pad(n, n);
    TransformBytes(pad.data(), 0, pad.size());
    // A copy is needed because compressing this block rewrites Checksum while it reads the message
    // bytes.
    const TBytes checksum = Checksum;
    TransformBytes(checksum.data(), 0, checksum.size());
}

TBytes THashMD2::GetResult()
{
    // The 16-byte state is returned as the digest.
    return State;
}

} // namespace zarnic
