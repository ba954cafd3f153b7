/*
 * Computes SHA-0 and SHA-1 digests over 64-byte blocks. Initialize loads the five-word starting
 * state, and each block is read big-endian into an 80-word schedule and run through 80 steps that
 * add into State. Finish pads the message with its bit length, and GetResult writes State out
 * big-endian. SHA-1 differs from SHA-0 only in its schedule expansion. For runs of whole blocks it
 * may use the CPU's SHA instructions instead of the portable steps.
 */
#include "hash/QRLHash64Funcs.h"
#include "hash/QRLHash64Funcs_Common.h"

#include <immintrin.h>

namespace zarnic {

using namespace hashdetail;

namespace {

constexpr uint32_t kSha1K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
constexpr uint32_t kSha1Init[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// The 80 steps over a filled schedule; the word written rotates backwards through v.
inline __attribute__((always_inline)) void sha1Rounds(uint32_t (&h)[5], const uint32_t *W)
{
    // Working copy of the state; the steps update it in place and h only gets the sum at the end.
    uint32_t v[5] = {h[0], h[1], h[2], h[3], h[4]};
    // At j = 1, base is 4, so "a" is v[4], the slot that step 0 wrote as its new value.
    unrolled<80>(ZARNIC_STEP {
        constexpr size_t j = decltype(J)::value;
        constexpr size_t base = (5 - j % 5) % 5;
        constexpr size_t a = base, b = (base + 1) % 5, c = (base + 2) % 5, d = (base + 3) % 5,
                         e = (base + 4) % 5;
        uint32_t f;
        if constexpr (j < 20)
            f = v[d] ^ (v[b] & (v[c] ^ v[d]));
        else if constexpr (j < 40 || j >= 60)
            f = v[b] ^ v[c] ^ v[d];
        else
            f = (v[b] & v[c]) | (v[d] & (v[b] | v[c]));
        v[e] += rotl32(v[a], 5) + f + kSha1K[j / 20] + W[j];
        v[b] = rotl32(v[b], 30);
    });
    // 80 is a multiple of 5, so every value is back under its own index before the feed-forward.
    for (int i = 0; i < 5; ++i)
        h[i] += v[i];
}

inline void loadSchedule(uint32_t *W, const uint8_t *block)
{
    for (size_t t = 0; t < 16; ++t)
        W[t] = loadBE32(block + 4 * t);
}

inline void expandSha1(uint32_t *W)
{
    for (size_t t = 16; t < 80; ++t)
        W[t] = rotl32(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);
}

// Lambdas inside do not inherit a function's target attribute: switch it on for the region.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sha,sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sha,sse4.1")
#endif

// The unrolling helper again, compiled for the same target as the code that calls it.
template <size_t N, typename F>
inline __attribute__((always_inline)) void unrolledSha(F &&f)
{
    // The fold calls f once per index, passing each as a compile-time constant so the steps can
    // use if constexpr.
    [&]<size_t... I>(std::index_sequence<I...>) __attribute__((always_inline))
    {
        (f(std::integral_constant<size_t, I>{}), ...);
    }
    (std::make_index_sequence<N>{});
}

void sha1Blocks(uint32_t *state, const uint8_t *data, size_t blocks)
{
    // Whole-register byte reversal: word 0 of the block ends in the highest lane.
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    // Shuffle 0x1B reverses the lanes so that A sits in the highest lane, the order the
    // instructions expect.
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state)), 0x1B);
    // E is kept alone in the top lane.
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        __m128i w[4];
        __m128i previous = abcd;
        // Twenty groups of four rounds: groups 0 to 3 load words, and later groups build four new
        // words from the ring w with msg1 and msg2.
        unrolledSha<20>(ZARNIC_STEP {
            constexpr size_t i = decltype(J)::value;
            if constexpr (i < 4) {
                w[i] = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * i)), reverse);
            } else {
                w[i % 4] = _mm_sha1msg2_epu32(
                    _mm_xor_si128(_mm_sha1msg1_epu32(w[i % 4], w[(i + 1) % 4]), w[(i + 2) % 4]),
                    w[(i + 3) % 4]);
            }
            __m128i e;
            if constexpr (i == 0)
                e = _mm_add_epi32(e0, w[0]);
            else
                e = _mm_sha1nexte_epu32(previous, w[i % 4]);
            previous = abcd;
            abcd = _mm_sha1rnds4_epu32(abcd, e, i / 5);
        });
        // Feeds the saved E forward: nexte rotates the last group's A into E and adds eSaved.
        e0 = _mm_sha1nexte_epu32(previous, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_shuffle_epi32(abcd, 0x1B));
    // Lane 3 is where E lives.
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace

// Digest of 20 bytes, blocks of 64, five state words left at zero until Initialize.
THashSHA0::THashSHA0() : TBlockHash(20, 64), State(5, 0) {}

void THashSHA0::Initialize()
{
    std::copy(kSha1Init, kSha1Init + 5, State.begin());
    TBlockHash::Initialize();
}

void THashSHA0::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    uint32_t W[80];
    loadSchedule(W, Data + Index);
    // A virtual call: SHA-1 replaces this with the rotating expansion.
    Expand(W);
    uint32_t h[5] = {State[0], State[1], State[2], State[3], State[4]};
    sha1Rounds(h, W);
    std::copy(h, h + 5, State.begin());
    // Clears the message schedule from the stack.
    wipe(W, sizeof W);
}

void THashSHA0::Expand(uint32_t *Words) const
{
    // No rotation here, which is the SHA-0 schedule.
    for (size_t t = 16; t < 80; ++t)
        Words[t] = Words[t - 3] ^ Words[t - 8] ^ Words[t - 14] ^ Words[t - 16];
}

void THashSHA0::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t position = Buffer.Position;
    // Position 50 gives 6 pad bytes plus 8 length bytes, filling the block at 64. Position 60
    // gives 60 plus 8, so the padding spills into a second block and ends at 128.
    const size_t padLength = static_cast<size_t>(position < 56 ? 56 - position : 120 - position);
    TBytes pad(padLength + 8, 0);
    pad[0] = 0x80;
    for (size_t i = 0; i < 8; ++i)
        pad[padLength + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    TransformBytes(pad.data(), 0, pad.size());
}

TBytes THashSHA0::GetResult()
{
    TBytes digest(20);
    CopyBigEndian32(State.data(), 0, digest.data(), 0, digest.size());
    return digest;
}

void THashSHA1::Expand(uint32_t *Words) const
{
    expandSha1(Words);
}

void THashSHA1::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    if (useCpuExtensions()) {
        sha1Blocks(State.data(), Data, Blocks);
        return;
    }
    uint32_t W[80];
    uint32_t h[5] = {State[0], State[1], State[2], State[3], State[4]};
    // h stays local across all blocks, and State is written only once at the end.
    for (size_t n = 0; n < Blocks; ++n, Data += 64) {
        loadSchedule(W, Data);
        expandSha1(W);
        sha1Rounds(h, W);
    }
    std::copy(h, h + 5, State.begin());
    wipe(W, sizeof W);
}

} // namespace zarnic
