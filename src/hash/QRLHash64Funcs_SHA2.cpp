#include "hash/QRLHash64Funcs.h"
#include "hash/QRLHash64Funcs_Common.h"

#include <algorithm>
#include <immintrin.h>

namespace zarnic {

using namespace hashdetail;

namespace {

alignas(16) constexpr uint32_t kSha256K[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};

constexpr uint64_t kSha512K[80] = {
    0x428A2F98D728AE22, 0x7137449123EF65CD, 0xB5C0FBCFEC4D3B2F, 0xE9B5DBA58189DBBC,
    0x3956C25BF348B538, 0x59F111F1B605D019, 0x923F82A4AF194F9B, 0xAB1C5ED5DA6D8118,
    0xD807AA98A3030242, 0x12835B0145706FBE, 0x243185BE4EE4B28C, 0x550C7DC3D5FFB4E2,
    0x72BE5D74F27B896F, 0x80DEB1FE3B1696B1, 0x9BDC06A725C71235, 0xC19BF174CF692694,
    0xE49B69C19EF14AD2, 0xEFBE4786384F25E3, 0x0FC19DC68B8CD5B5, 0x240CA1CC77AC9C65,
    0x2DE92C6F592B0275, 0x4A7484AA6EA6E483, 0x5CB0A9DCBD41FBD4, 0x76F988DA831153B5,
    0x983E5152EE66DFAB, 0xA831C66D2DB43210, 0xB00327C898FB213F, 0xBF597FC7BEEF0EE4,
    0xC6E00BF33DA88FC2, 0xD5A79147930AA725, 0x06CA6351E003826F, 0x142929670A0E6E70,
    0x27B70A8546D22FFC, 0x2E1B21385C26C926, 0x4D2C6DFC5AC42AED, 0x53380D139D95B3DF,
    0x650A73548BAF63DE, 0x766A0ABB3C77B2A8, 0x81C2C92E47EDAEE6, 0x92722C851482353B,
    0xA2BFE8A14CF10364, 0xA81A664BBC423001, 0xC24B8B70D0F89791, 0xC76C51A30654BE30,
    0xD192E819D6EF5218, 0xD69906245565A910, 0xF40E35855771202A, 0x106AA07032BBD1B8,
    0x19A4C116B8D2D0C8, 0x1E376C085141AB53, 0x2748774CDF8EEB99, 0x34B0BCB5E19B48A8,
    0x391C0CB3C5C95A63, 0x4ED8AA4AE3418ACB, 0x5B9CCA4F7763E373, 0x682E6FF3D6B2B8A3,
    0x748F82EE5DEFB2FC, 0x78A5636F43172F60, 0x84C87814A1F0AB72, 0x8CC702081A6439EC,
    0x90BEFFFA23631E28, 0xA4506CEBDE82BDE9, 0xBEF9A3F7B2C67915, 0xC67178F2E372532B,
    0xCA273ECEEA26619C, 0xD186B8C721C0C207, 0xEADA7DD6CDE0EB1E, 0xF57D4F7FEE6ED178,
    0x06F067AA72176FBA, 0x0A637DC5A2C898A6, 0x113F9804BEF90DAE, 0x1B710B35131C471B,
    0x28DB77F523047D84, 0x32CAAB7B40C72493, 0x3C9EBE0A15C9BEBC, 0x431D67C49C100D4C,
    0x4CC5D4BECB3E42B6, 0x597F299CFC657E2A, 0x5FCB6FAB3AD6FAEC, 0x6C44198C4A475817};

constexpr uint32_t kSha224Init[8] = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939,
                                     0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};
constexpr uint32_t kSha256Init[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                     0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
constexpr uint64_t kSha384Init[8] = {0xCBBB9D5DC1059ED8, 0x629A292A367CD507, 0x9159015A3070DD17,
                                     0x152FECD8F70E5939, 0x67332667FFC00B31, 0x8EB44A8768581511,
                                     0xDB0C2E0D64F98FA7, 0x47B5481DBEFA4FA4};
constexpr uint64_t kSha512Init[8] = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B,
                                     0xA54FF53A5F1D36F1, 0x510E527FADE682D1, 0x9B05688C2B3E6C1F,
                                     0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};

// Rounds with the message schedule kept as a ring of sixteen words. The word that becomes the
// new "a" rotates backwards through v, so no values move between rounds.
template <typename Word, size_t Rounds, typename Traits>
inline __attribute__((always_inline)) void sha2Rounds(Word (&h)[8], Word (&W)[16], const Word *K)
{
    Word v[8] = {h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]};
    // Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)), and this round's a ^ b is the next round's b ^ c.
    Word bc = v[1] ^ v[2];
    unrolled<Rounds>(ZARNIC_STEP {
        constexpr size_t j = decltype(J)::value;
        constexpr size_t base = (8 - j % 8) % 8;
        constexpr size_t a = base, b = (base + 1) % 8, d = (base + 3) % 8, e = (base + 4) % 8,
                         f = (base + 5) % 8, g = (base + 6) % 8, hh = (base + 7) % 8;
        if constexpr (j >= 16) {
            W[j % 16] += Traits::sigma1(W[(j - 2) % 16]) + W[(j - 7) % 16] +
                         Traits::sigma0(W[(j - 15) % 16]);
        }
        const Word t1 =
            v[hh] + Traits::Sigma1(v[e]) + (v[g] ^ (v[e] & (v[f] ^ v[g]))) + K[j] + W[j % 16];
        const Word ab = v[a] ^ v[b];
        const Word t2 = Traits::Sigma0(v[a]) + (v[b] ^ (ab & bc));
        bc = ab;
        v[d] += t1;
        v[hh] = t1 + t2;
    });
    for (int i = 0; i < 8; ++i)
        h[i] += v[i];
}

struct Sha256Traits
{
    [[gnu::always_inline]] static uint32_t Sigma0(uint32_t x)
    {
        return rotr32(x, 2) ^ rotr32(x, 13) ^ rotr32(x, 22);
    }
    [[gnu::always_inline]] static uint32_t Sigma1(uint32_t x)
    {
        return rotr32(x, 6) ^ rotr32(x, 11) ^ rotr32(x, 25);
    }
    [[gnu::always_inline]] static uint32_t sigma0(uint32_t x)
    {
        return rotr32(x, 7) ^ rotr32(x, 18) ^ (x >> 3);
    }
    [[gnu::always_inline]] static uint32_t sigma1(uint32_t x)
    {
        return rotr32(x, 17) ^ rotr32(x, 19) ^ (x >> 10);
    }
};

struct Sha512Traits
{
    [[gnu::always_inline]] static uint64_t Sigma0(uint64_t x)
    {
        return rotr64(x, 28) ^ rotr64(x, 34) ^ rotr64(x, 39);
    }
    [[gnu::always_inline]] static uint64_t Sigma1(uint64_t x)
    {
        return rotr64(x, 14) ^ rotr64(x, 18) ^ rotr64(x, 41);
    }
    [[gnu::always_inline]] static uint64_t sigma0(uint64_t x)
    {
        return rotr64(x, 1) ^ rotr64(x, 8) ^ (x >> 7);
    }
    [[gnu::always_inline]] static uint64_t sigma1(uint64_t x)
    {
        return rotr64(x, 19) ^ rotr64(x, 61) ^ (x >> 6);
    }
};

void sha256Portable(uint32_t *state, const uint8_t *data, size_t blocks)
{
    uint32_t W[16];
    uint32_t h[8];
    std::copy(state, state + 8, h);
    for (; blocks > 0; --blocks, data += 64) {
        for (size_t t = 0; t < 16; ++t)
            W[t] = loadBE32(data + 4 * t);
        sha2Rounds<uint32_t, 64, Sha256Traits>(h, W, kSha256K);
    }
    std::copy(h, h + 8, state);
    wipe(W, sizeof W);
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
    [&]<size_t... I>(std::index_sequence<I...>) __attribute__((always_inline))
    {
        (f(std::integral_constant<size_t, I>{}), ...);
    }
    (std::make_index_sequence<N>{});
}

void sha256Blocks(uint32_t *state, const uint8_t *data, size_t blocks)
{
    const __m128i swapWords = _mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);
    // The instructions keep the state as ABEF and CDGH.
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefSaved = abef;
        const __m128i cdghSaved = cdgh;
        __m128i w[4];
        unrolledSha<16>(ZARNIC_STEP {
            constexpr size_t i = decltype(J)::value;
            if constexpr (i < 4) {
                w[i] = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * i)), swapWords);
            } else {
                const __m128i t7 = _mm_alignr_epi8(w[(i + 3) % 4], w[(i + 2) % 4], 4);
                w[i % 4] = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w[i % 4], w[(i + 1) % 4]), t7),
                    w[(i + 3) % 4]);
            }
            __m128i wk = _mm_add_epi32(
                w[i % 4], _mm_load_si128(reinterpret_cast<const __m128i *>(kSha256K + 4 * i)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
            wk = _mm_shuffle_epi32(wk, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
        });
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

using U64x2 = uint64_t __attribute__((vector_size(16)));
using U64x4 = uint64_t __attribute__((vector_size(32)));

// Hides a value's origin from the optimiser, so that it cannot regroup a sum and put a slow term
// back onto the chain from one round to the next.
[[gnu::always_inline]] inline uint64_t pinned(uint64_t x)
{
    asm("" : "+r"(x));
    return x;
}

// Eight rounds over a schedule that already holds W[t] + K[t], word t at WK[t * Stride]. After
// eight rounds every value is back under its own name, so a loop of these needs no moves.
[[gnu::always_inline]] inline void sha512Rounds8(uint64_t (&v)[8], const uint64_t *WK,
                                                 size_t Stride)
{
    unrolled<8>(ZARNIC_STEP {
        constexpr size_t j = decltype(J)::value;
        constexpr size_t a = (8 - j) % 8, b = (a + 1) % 8, c = (a + 2) % 8, d = (a + 3) % 8,
                         e = (a + 4) % 8, f = (a + 5) % 8, g = (a + 6) % 8, hh = (a + 7) % 8;
        // The new e is d + h + W + K + Ch(e, f, g) + Sigma1(e): four steps from e to the new e.
        uint64_t x = v[d] + v[hh];
        x += WK[j * Stride];
        x += v[g] ^ (v[e] & (v[f] ^ v[g]));
        const uint64_t en = pinned(x) + Sha512Traits::Sigma1(v[e]);
        // The new a is the new e - d + Maj(a, b, c) + Sigma0(a), with Maj as the sum of the
        // disjoint b & c and a & (b ^ c): four steps from a to the new a as well.
        uint64_t an = pinned(((v[b] & v[c]) - v[d]) + en);
        an = pinned(an + (v[a] & (v[b] ^ v[c])));
        an += Sha512Traits::Sigma0(v[a]);
        v[d] = en;
        v[hh] = an;
    });
}

// The message schedules of a group of blocks, one block per vector lane. While the rounds of
// one group run, the schedule of the next one is worked out a few words at a time in between,
// so that the vector unit works beside the scalar rounds instead of before them.
template <typename V>
struct TSha512Schedule
{
    static constexpr size_t Lanes = sizeof(V) / sizeof(uint64_t);

    // Word t of the schedules and the same plus K[t], side by side so that one pointer walks
    // both.
    struct Word
    {
        V W;
        V WK;
    };
    Word Words[2][80];

    // Words 0..15 of Count blocks; lanes beyond Count repeat the first block.
    [[gnu::always_inline]] static void load(Word *Out, const uint8_t *Data, size_t Count)
    {
        const uint8_t *block[Lanes];
        for (size_t lane = 0; lane < Lanes; ++lane)
            block[lane] = Data + 128 * (lane < Count ? lane : 0);
        for (size_t t = 0; t < 16; ++t) {
            for (size_t lane = 0; lane < Lanes; ++lane)
                Out[t].W[lane] = loadBE64(block[lane] + 8 * t);
            Out[t].WK = Out[t].W + kSha512K[t];
        }
    }

    // Word t of the schedules, at Out, from the sixteen before it.
    [[gnu::always_inline]] static void expand(Word *Out, uint64_t K)
    {
        const V w2 = Out[-2].W, w15 = Out[-15].W;
        // sigma1 and sigma0 with their shifts nested, which takes fewer register copies where
        // vector instructions overwrite their first operand.
        const V s1 = ((((w2 >> 42) ^ w2) >> 13 ^ w2) >> 6) ^ (((w2 << 42) ^ w2) << 3);
        const V r = w15 >> 1;
        const V s0 = (((r >> 1) ^ r) >> 6 ^ r) ^ (((w15 << 7) ^ w15) << 56);
        Out->W = s1 + Out[-7].W + s0 + Out[-16].W;
        Out->WK = Out->W + K;
    }
};

template <typename V>
[[gnu::always_inline]] inline void sha512Compress(uint64_t *state, const uint8_t *data,
                                                  size_t blocks)
{
    using Schedule = TSha512Schedule<V>;
    using Word = typename Schedule::Word;
    constexpr size_t Lanes = Schedule::Lanes;
    constexpr size_t stride = sizeof(Word) / sizeof(uint64_t);
    // The 64 expanded words of the next group, spread over the 10 * Lanes passes of eight
    // rounds of this one.
    constexpr size_t wordsPerPass = (64 + 10 * Lanes - 1) / (10 * Lanes);
    static_assert(64 % wordsPerPass == 0);
    if (blocks == 0)
        return;
    const uint8_t *const first = data;
    Schedule schedule;
    const bool twoBuffers = blocks > Lanes;
    size_t count = std::min(blocks, Lanes);
    Schedule::load(schedule.Words[0], data, count);
    uint64_t h[8];
    std::copy(state, state + 8, h);
    Word *out = nullptr;
    const uint64_t *K = nullptr;
    // The 80 rounds of one block. During the first block, its group's own words 16..79 are
    // worked out eight at a time, two passes before they are needed, so that a short message
    // does not wait for them; during every block, some words of the next group.
    auto block = [&](uint64_t(&v)[8], const uint64_t *WK, const Word *outEnd, auto FirstBlock)
        __attribute__((always_inline))
    {
        for (size_t pass = 0; pass < 10; ++pass, WK += 8 * stride) {
            if constexpr (decltype(FirstBlock)::value) {
                for (size_t k = 0; k < 8 && pass < 8; ++k)
                    Schedule::expand(schedule.Words[0] + 16 + 8 * pass + k,
                                     kSha512K[16 + 8 * pass + k]);
            }
            sha512Rounds8(v, WK, stride);
            if (out == outEnd)
                continue;
            for (size_t k = 0; k < wordsPerPass; ++k)
                Schedule::expand(out + k, K[k]);
            out += wordsPerPass;
            K += wordsPerPass;
        }
    };
    for (size_t group = 0; count > 0; group ^= 1) {
        const uint8_t *next = data + 128 * count;
        const size_t nextCount = std::min(blocks - count, Lanes);
        Word *nextWords = schedule.Words[group ^ 1];
        out = nextWords + 80;
        K = kSha512K + 80;
        if (nextCount > 0) {
            Schedule::load(nextWords, next, nextCount);
            out = nextWords + 16;
            K = kSha512K + 16;
        }
        for (size_t lane = 0; lane < count; ++lane) {
            uint64_t v[8] = {h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]};
            const auto *WK =
                reinterpret_cast<const uint64_t *>(&schedule.Words[group][0].WK) + lane;
            if (data == first && lane == 0)
                block(v, WK, nextWords + 80, std::true_type{});
            else
                block(v, WK, nextWords + 80, std::false_type{});
            for (int i = 0; i < 8; ++i)
                h[i] += v[i];
        }
        blocks -= count;
        data = next;
        count = nextCount;
    }
    std::copy(h, h + 8, state);
    wipe(schedule.Words[0], sizeof schedule.Words[0]);
    if (twoBuffers)
        wipe(schedule.Words[1], sizeof schedule.Words[1]);
}

// Built twice: CPUs with AVX2 take four schedules at once and have rotations (rorx) that keep
// their source; the portable build takes two.
[[gnu::target("avx2,bmi,bmi2")]] void sha512Avx2(uint64_t *state, const uint8_t *data,
                                                 size_t blocks)
{
    sha512Compress<U64x4>(state, data, blocks);
}

void sha512Generic(uint64_t *state, const uint8_t *data, size_t blocks)
{
    sha512Compress<U64x2>(state, data, blocks);
}

const bool kCpuHasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                         __builtin_cpu_supports("bmi2");

void sha512Blocks(uint64_t *state, const uint8_t *data, size_t blocks)
{
    // AVX2 does not come with the SHA instructions on every CPU, so only the switch counts.
    if (kCpuHasAvx2 && cpuExtensionsEnabled())
        sha512Avx2(state, data, blocks);
    else
        sha512Generic(state, data, blocks);
}

TBytes bigEndianWords32(const THashLibUInt32Array &state, size_t bytes)
{
    TBytes digest(bytes);
    CopyBigEndian32(state.data(), 0, digest.data(), 0, bytes);
    return digest;
}

TBytes bigEndianWords64(const THashLibUInt64Array &state, size_t bytes)
{
    TBytes digest(bytes);
    CopyBigEndian64(state.data(), 0, digest.data(), 0, bytes);
    return digest;
}

} // namespace

// ---- SHA-224 and SHA-256 ----

THashSHA2_256Base::THashSHA2_256Base(int32_t HashSize) : TBlockHash(HashSize, 64), State(8, 0) {}

void THashSHA2_256Base::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    transformBlocks(Data + Index, 1);
}

void THashSHA2_256Base::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    if (useCpuExtensions())
        sha256Blocks(State.data(), Data, Blocks);
    else
        sha256Portable(State.data(), Data, Blocks);
}

void THashSHA2_256Base::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t position = Buffer.Position;
    const size_t padLength = static_cast<size_t>(position < 56 ? 56 - position : 120 - position);
    TBytes pad(padLength + 8, 0);
    pad[0] = 0x80;
    for (size_t i = 0; i < 8; ++i)
        pad[padLength + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    TransformBytes(pad.data(), 0, pad.size());
}

void THashSHA2_224::Initialize()
{
    std::copy(kSha224Init, kSha224Init + 8, State.begin());
    TBlockHash::Initialize();
}

TBytes THashSHA2_224::GetResult()
{
    return bigEndianWords32(State, 28);
}

void THashSHA2_256::Initialize()
{
    std::copy(kSha256Init, kSha256Init + 8, State.begin());
    TBlockHash::Initialize();
}

TBytes THashSHA2_256::GetResult()
{
    return bigEndianWords32(State, 32);
}

// ---- SHA-384 and SHA-512 ----

THashSHA2_512Base::THashSHA2_512Base(int32_t HashSize) : TBlockHash(HashSize, 128), State(8, 0) {}

void THashSHA2_512Base::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    sha512Blocks(State.data(), Data + Index, 1);
}

void THashSHA2_512Base::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    sha512Blocks(State.data(), Data, Blocks);
}

void THashSHA2_512Base::Finish()
{
    const uint64_t high = ProcessedBytes >> 61;
    const uint64_t low = ProcessedBytes << 3;
    const int32_t position = Buffer.Position;
    const size_t padLength = static_cast<size_t>(position < 112 ? 112 - position : 240 - position);
    TBytes pad(padLength + 16, 0);
    pad[0] = 0x80;
    for (size_t i = 0; i < 8; ++i) {
        pad[padLength + i] = static_cast<uint8_t>(high >> (56 - 8 * i));
        pad[padLength + 8 + i] = static_cast<uint8_t>(low >> (56 - 8 * i));
    }
    TransformBytes(pad.data(), 0, pad.size());
}

void THashSHA2_384::Initialize()
{
    std::copy(kSha384Init, kSha384Init + 8, State.begin());
    TBlockHash::Initialize();
}

TBytes THashSHA2_384::GetResult()
{
    return bigEndianWords64(State, 48);
}

void THashSHA2_512::Initialize()
{
    std::copy(kSha512Init, kSha512Init + 8, State.begin());
    TBlockHash::Initialize();
}

TBytes THashSHA2_512::GetResult()
{
    return bigEndianWords64(State, 64);
}

} // namespace zarnic
