/*
 * Implements two block hashes, GOST R 34.11-94 and Whirlpool, as subclasses of TBlockHash. Each
 * TransformBlock compresses one block at Data + Index into State, and Finish pads the tail and
 * feeds it through TransformBytes or TransformBlock before GetResult serialises State. GOST keeps
 * a 256-bit running sum of the message blocks in ControlSum beside its chaining state and steps
 * that sum in last. Its step function derives four keys from the state and message and runs the
 * table-driven GOST 28147-89 cipher built above. Whirlpool builds its S-box, circulant tables and
 * round constants at compile time and, when the CPU has AVX-512 with GFNI and extensions are
 * switched on, sends blocks through a vector path that has to leave State exactly as the scalar
 * rounds would.
 */
#include "hash/QRLHash64Funcs.h"
#include "hash/QRLHash64Funcs_Common.h"

#include <array>

#include <immintrin.h>

namespace zarnic {

using namespace hashdetail;

namespace {

// ---- GOST R 34.11-94 with the test parameter set ----

constexpr uint8_t kGostSBoxes[8][16] = {{4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
                                        {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
                                        {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
                                        {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
                                        {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
                                        {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
                                        {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
                                        {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12}};

using GostTables = std::array<std::array<uint32_t, 256>, 4>;

// Substitution and the rotation by 11 for each byte of a word, folded into four tables.
constexpr GostTables makeGostSBoxTables()
{
    // Entry 16a+b of table k substitutes nibble b through box 2k and nibble a through box 2k+1,
    // places the byte at position k and rotates the word left by 11. The four bytes occupy
    // disjoint bits before the rotation, and rotation distributes over XOR, so gostF can XOR four
    // lookups instead of substituting first and rotating afterwards.
    GostTables t{};
    for (size_t k = 0; k < 4; ++k)
        for (uint32_t a = 0; a < 16; ++a)
            for (uint32_t b = 0; b < 16; ++b) {
                const uint32_t v = (kGostSBoxes[2 * k][b] + 16u * kGostSBoxes[2 * k + 1][a])
                                   << (8 * k);
                // This is rotl32(v, 11); v fits in 32 bits because the byte shift is at most 24.
                t[k][16 * a + b] = (v << 11) | (v >> 21);
            }
    return t;
}

// Built once at compile time: four tables of 256 words, 4 KiB in all.
constexpr GostTables GostSBoxTables = makeGostSBoxTables();

// Substitutes each nibble of x through its 4-bit box and rotates the result left by 11 bits, using
// four lookups and no separate rotation.
inline uint32_t gostF(uint32_t x)
{
    return GostSBoxTables[0][x & 0xFF] ^ GostSBoxTables[1][(x >> 8) & 0xFF] ^
           GostSBoxTables[2][(x >> 16) & 0xFF] ^ GostSBoxTables[3][x >> 24];
}

// GOST 28147-89 encryption of the 64-bit block (low word first).
void gostEncrypt(const uint32_t *key, const uint32_t *in, uint32_t *out)
{
    // Rounds 1 to 24 use key words 0..7 three times in order, and rounds 25 to 32 use them in
    // reverse. Each pair of statements is two rounds, with the updated half alternating between
    // them.
    uint32_t n1 = in[0], n2 = in[1];
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 8; i += 2) {
            n2 ^= gostF(n1 + key[i]);
            n1 ^= gostF(n2 + key[i + 1]);
        }
    for (int i = 7; i > 0; i -= 2) {
        n2 ^= gostF(n1 + key[i]);
        n1 ^= gostF(n2 + key[i - 1]);
    }
    // The output is n2 then n1, so the low word of the result is the half updated last.
    out[0] = n2;
    out[1] = n1;
}

using Block256 = std::array<uint8_t, 32>; // least significant byte first

// Copies the eight words with memcpy, the same byte order loadLE32 used to build them, so byte 0
// is the low byte of word 0.
Block256 toBytes(const uint32_t *w)
{
    Block256 b;
    std::memcpy(b.data(), w, 32);
    return b;
}

// Treats y as four 8-byte chunks, lowest first. (y1, y2, y3, y4) becomes (y2, y3, y4, y1 ^ y2).
Block256 gostA(const Block256 &y)
{
    Block256 r;
    for (size_t i = 0; i < 24; ++i)
        r[i] = y[i + 8];
    for (size_t i = 0; i < 8; ++i)
        r[24 + i] = static_cast<uint8_t>(y[i] ^ y[i + 8]);
    return r;
}

// Byte transposition: output byte 4i+j is input byte 8j+i, so output bytes 0..3 come from input
// bytes 0, 8, 16 and 24.
Block256 gostP(const Block256 &w)
{
    Block256 k;
    for (size_t i = 0; i < 8; ++i)
        for (size_t j = 0; j < 4; ++j)
            k[4 * i + j] = w[8 * j + i];
    return k;
}

// Shifts the sixteen 16-bit words down by one and feeds the XOR of words 0, 1, 2, 3, 12 and 15
// back in as the new top word. The feedback is computed before the shift overwrites y[0].
void gostPsi(uint16_t (&y)[16])
{
    const uint16_t top = y[0] ^ y[1] ^ y[2] ^ y[3] ^ y[12] ^ y[15];
    for (size_t i = 0; i < 15; ++i)
        y[i] = y[i + 1];
    y[15] = top;
}

Block256 xorBlocks(const Block256 &a, const Block256 &b)
{
    Block256 r;
    for (size_t i = 0; i < 32; ++i)
        r[i] = static_cast<uint8_t>(a[i] ^ b[i]);
    return r;
}

// The step function: four keys from H and M, four encryptions, then the mixing.
void gostStep(uint32_t *H, const uint32_t *M)
{
    // XORed into u only before the third key, when j == 2.
    constexpr uint32_t c3[8] = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                                0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};
    // h and m keep the step's inputs for the final mixing, while u and v evolve separately to
    // derive the keys.
    const Block256 h = toBytes(H);
    const Block256 m = toBytes(M);
    Block256 u = h, v = m;
    uint32_t s[8];
    // Key j comes from u after j applications of A, plus the constant once j reaches 2, and from v
    // after 2j applications. It encrypts the j-th 64-bit word pair of H into s[2j] and s[2j+1].
    for (size_t j = 0; j < 4; ++j) {
        if (j > 0) {
            u = gostA(u);
            if (j == 2)
                u = xorBlocks(u, toBytes(c3));
            v = gostA(gostA(v));
        }
        const Block256 key = gostP(xorBlocks(u, v));
        uint32_t k[8];
        std::memcpy(k, key.data(), 32);
        // H is overwritten only after all four encryptions, so every plaintext is taken from the
        // old state.
        gostEncrypt(k, H + 2 * j, s + 2 * j);
    }
    uint16_t y[16];
    // The mixing applies psi twelve times, XORs in m, applies psi once, XORs in h, then applies
    // psi 61 times. The bytes of m and h are paired into little-endian 16-bit words to match y.
    std::memcpy(y, s, 32);
    for (int i = 0; i < 12; ++i)
        gostPsi(y);
    for (size_t i = 0; i < 16; ++i)
        y[i] ^= static_cast<uint16_t>(m[2 * i] | (m[2 * i + 1] << 8));
    gostPsi(y);
    for (size_t i = 0; i < 16; ++i)
        y[i] ^= static_cast<uint16_t>(h[2 * i] | (h[2 * i + 1] << 8));
    for (int i = 0; i < 61; ++i)
        gostPsi(y);
    std::memcpy(H, y, 32);
}

// ---- Whirlpool ----

// The S-box comes from the standard's three 4-bit mini-boxes E, E^-1 and R.
constexpr std::array<uint8_t, 256> makeWhirlpoolSBox()
{
    constexpr uint8_t E[16] = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3,
                               0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
    constexpr uint8_t R[16] = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF,
                               0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};
    // Ei is filled as the inverse of E, which only works because E is a permutation of 0..15.
    uint8_t Ei[16] = {};
    for (uint8_t i = 0; i < 16; ++i)
        Ei[E[i]] = i;
    std::array<uint8_t, 256> s{};
    // Each byte u is split into nibbles: the high nibble goes through E and the low through its
    // inverse. Both are mixed with R of their XOR, then pass back through E and its inverse.
    for (unsigned u = 0; u < 256; ++u) {
        const uint8_t a = E[u >> 4];
        const uint8_t b = Ei[u & 15];
        const uint8_t r = R[a ^ b];
        s[u] = static_cast<uint8_t>((E[a ^ r] << 4) | Ei[b ^ r]);
    }
    return s;
}

constexpr std::array<uint8_t, 256> WhirlpoolSBox = makeWhirlpoolSBox();
// Pins the first four entries, so any change to E, R or the construction fails to compile.
static_assert(WhirlpoolSBox[0] == 0x18 && WhirlpoolSBox[1] == 0x23 && WhirlpoolSBox[2] == 0xC6 &&
              WhirlpoolSBox[3] == 0xE8);

// GF(2^8) multiplication reduced by 0x11D. It does shift-and-add over the bits of b and reduces x
// whenever x reaches bit 8. Example: gfMul(0x80, 2) shifts x to 0x100 and reduces it to 0x1D,
// giving 0x1D.
constexpr uint8_t gfMul(uint8_t a, uint8_t b)
{
    unsigned r = 0, x = a;
    for (; b != 0; b >>= 1) {
        if (b & 1)
            r ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= 0x11D;
    }
    return static_cast<uint8_t>(r);
}

using WhirlpoolTableSet = std::array<std::array<uint64_t, 256>, 8>;

constexpr WhirlpoolTableSet makeWhirlpoolTables()
{
    // row is the first row of the circulant matrix, and c packs S(x) times each coefficient, with
    // the first coefficient in the top byte.
    constexpr uint8_t row[8] = {1, 1, 4, 1, 8, 5, 2, 9};
    WhirlpoolTableSet t{};
    for (unsigned x = 0; x < 256; ++x) {
        uint64_t c = 0;
        for (uint8_t m : row)
            c = (c << 8) | gfMul(WhirlpoolSBox[x], m);
        // Table k is c rotated right by k bytes, which is the contribution of a byte in column k.
        // k = 0 is handled apart because a 64-bit shift by 64 would be undefined.
        for (unsigned k = 0; k < 8; ++k)
            t[k][x] = k == 0 ? c : (c >> (8 * k)) | (c << (64 - 8 * k));
    }
    return t;
}

constexpr WhirlpoolTableSet WhirlpoolTables = makeWhirlpoolTables();

constexpr std::array<uint64_t, 11> makeWhirlpoolRoundConstants()
{
    std::array<uint64_t, 11> rc{};
    // rc[r] packs S-box entries 8(r-1) .. 8r-1 big-endian, so rc[1] holds S(0) in its top byte.
    // rc[0] stays zero, and the round loops never read it because r runs from 1 to 10.
    for (size_t r = 1; r <= 10; ++r)
        for (size_t j = 0; j < 8; ++j)
            rc[r] = (rc[r] << 8) | WhirlpoolSBox[8 * (r - 1) + j];
    return rc;
}

constexpr std::array<uint64_t, 11> WhirlpoolRoundConstants = makeWhirlpoolRoundConstants();

// out[i] takes column 0 from row i, column 1 from row i-1, and so on up to column 7 from row i-7,
// which is the cyclic shift. Each byte indexes the table of its column, and all eight lookups plus
// key[i] are XORed. in and out must not alias.
inline void whirlpoolRound(const uint64_t (&in)[8], uint64_t (&out)[8], const uint64_t (&key)[8])
{
    const auto &C = WhirlpoolTables;
    for (size_t i = 0; i < 8; ++i)
        out[i] = C[0][in[i] >> 56] ^ C[1][(in[(i + 7) % 8] >> 48) & 0xFF] ^
                 C[2][(in[(i + 6) % 8] >> 40) & 0xFF] ^ C[3][(in[(i + 5) % 8] >> 32) & 0xFF] ^
                 C[4][(in[(i + 4) % 8] >> 24) & 0xFF] ^ C[5][(in[(i + 3) % 8] >> 16) & 0xFF] ^
                 C[6][(in[(i + 2) % 8] >> 8) & 0xFF] ^ C[7][in[(i + 1) % 8] & 0xFF] ^ key[i];
}

// Multiplication by c in Whirlpool's field as the bit matrix of gf2p8affineqb: byte 7 - i of
// the matrix selects the input bits whose products have bit i set.
constexpr uint64_t gfMulMatrix(uint8_t c)
{
    // Example: for c = 1 each product 1<<b has only bit b set, so row i is 1<<i and lands in byte
    // 7-i.
    uint64_t m = 0;
    for (unsigned i = 0; i < 8; ++i) {
        uint64_t row = 0;
        for (unsigned b = 0; b < 8; ++b)
            if ((gfMul(c, static_cast<uint8_t>(1u << b)) >> i) & 1)
                row |= 1u << b;
        m |= row << (8 * (7 - i));
    }
    return m;
}

// The cyclic column shift as a byte permutation of the eight rows held as 64-bit lanes: column
// k of a row is byte 7 - k of its lane and comes from the row k places above.
constexpr std::array<uint8_t, 64> makeWhirlpoolShiftIndex()
{
    // Example: i = 0 and k = 1 give idx[6] = 62, so byte 6 of lane 0 comes from byte 6 of lane 7,
    // just as the scalar round takes column 1 of row i from in[(i+7)%8].
    std::array<uint8_t, 64> idx{};
    for (unsigned i = 0; i < 8; ++i)
        for (unsigned k = 0; k < 8; ++k)
            idx[8 * i + 7 - k] = static_cast<uint8_t>(8 * ((i - k) & 7) + 7 - k);
    return idx;
}

constexpr std::array<uint8_t, 64> WhirlpoolShiftIndex = makeWhirlpoolShiftIndex();

// GCC 12's AVX-512 headers fill unused operands from a deliberately uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define ZARNIC_WHIRLPOOL_TARGET gnu::target("avx512f,avx512bw,avx512vbmi,gfni")

// Loaded once per whirlpoolAvx512 call and shared by all its rounds: the S-box in four 64-byte
// quarters, the shift permutation and five multiply matrices.
struct WhirlpoolVectors
{
    __m512i sbox[4], shift, mul2, mul4, mul5, mul8, mul9;
};

// One round on a whole 64-byte state: the S-box through two 128-byte permutations, the
// column shift as one byte permutation, and each row's circulant product as field
// multiplications by constants (bit matrices) followed by byte rotations of the lanes.
[[gnu::always_inline, ZARNIC_WHIRLPOOL_TARGET]] inline __m512i
whirlpoolRoundAvx512(__m512i x, __m512i key, const WhirlpoolVectors &c)
{
    // The shift runs before the S-box, unlike in the scalar round. Both act byte by byte, so the
    // order does not change the result.
    const __m512i t = _mm512_permutexvar_epi8(c.shift, x);
    // Each two-table permutation looks up the low seven bits of every byte: lo covers entries
    // 0..127 and hi covers 128..255. The top bit of t, taken as a mask, chooses between them.
    const __m512i lo = _mm512_permutex2var_epi8(c.sbox[0], t, c.sbox[1]);
    const __m512i hi = _mm512_permutex2var_epi8(c.sbox[2], t, c.sbox[3]);
    const __m512i s = _mm512_mask_blend_epi8(_mm512_movepi8_mask(t), lo, hi);
    // A zero constant makes each affine transform a plain multiplication of every byte by the
    // matrix's field constant.
    const __m512i s2 = _mm512_gf2p8affine_epi64_epi8(s, c.mul2, 0);
    const __m512i s4 = _mm512_gf2p8affine_epi64_epi8(s, c.mul4, 0);
    const __m512i s5 = _mm512_gf2p8affine_epi64_epi8(s, c.mul5, 0);
    const __m512i s8 = _mm512_gf2p8affine_epi64_epi8(s, c.mul8, 0);
    const __m512i s9 = _mm512_gf2p8affine_epi64_epi8(s, c.mul9, 0);
    // Row coefficients 1, 1, 4, 1, 8, 5, 2, 9 from the most significant column on.
    __m512i r = _mm512_ternarylogic_epi64(s, _mm512_ror_epi64(s, 8), _mm512_ror_epi64(s, 24), 0x96);
    r = _mm512_ternarylogic_epi64(r, _mm512_ror_epi64(s4, 16), _mm512_ror_epi64(s8, 32), 0x96);
    r = _mm512_ternarylogic_epi64(r, _mm512_ror_epi64(s5, 40), _mm512_ror_epi64(s2, 48), 0x96);
    return _mm512_ternarylogic_epi64(r, _mm512_ror_epi64(s9, 56), key, 0x96);
}

// Runs blocks consecutive 64-byte blocks, keeping the chaining value in a register and storing it
// to state once at the end. With blocks = 0 it only reloads and stores the state.
[[ZARNIC_WHIRLPOOL_TARGET]] void whirlpoolAvx512(uint64_t *state, const uint8_t *data,
                                                 size_t blocks)
{
    WhirlpoolVectors c;
    for (size_t i = 0; i < 4; ++i)
        c.sbox[i] = _mm512_loadu_si512(WhirlpoolSBox.data() + 64 * i);
    c.shift = _mm512_loadu_si512(WhirlpoolShiftIndex.data());
    c.mul2 = _mm512_set1_epi64(static_cast<long long>(gfMulMatrix(2)));
    c.mul4 = _mm512_set1_epi64(static_cast<long long>(gfMulMatrix(4)));
    c.mul5 = _mm512_set1_epi64(static_cast<long long>(gfMulMatrix(5)));
    c.mul8 = _mm512_set1_epi64(static_cast<long long>(gfMulMatrix(8)));
    c.mul9 = _mm512_set1_epi64(static_cast<long long>(gfMulMatrix(9)));
    // Byte shuffle applied within each 128-bit lane of every loaded block. The state is loaded and
    // stored without it.
    const __m512i swapBytes =
        _mm512_broadcast_i32x4(_mm_set_epi64x(0x08090A0B0C0D0E0FLL, 0x0001020304050607LL));
    __m512i h = _mm512_loadu_si512(state);
    for (; blocks > 0; --blocks, data += 64) {
        const __m512i block = _mm512_shuffle_epi8(_mm512_loadu_si512(data), swapBytes);
        __m512i k = h;
        __m512i v = _mm512_xor_si512(block, k);
        // The key schedule is a round keyed by the round constant, held only in the low lane like
        // constant[0] in the scalar path. Each data round then uses the freshly updated k.
        for (size_t r = 1; r <= 10; ++r) {
            const __m512i constant = _mm512_zextsi128_si512(
                _mm_cvtsi64_si128(static_cast<long long>(WhirlpoolRoundConstants[r])));
            k = whirlpoolRoundAvx512(k, constant, c);
            v = whirlpoolRoundAvx512(v, k, c);
        }
        // Feed-forward: the new chaining value is h ^ v ^ block, as in the scalar path.
        h = _mm512_ternarylogic_epi64(h, v, block, 0x96);
    }
    _mm512_storeu_si512(state, h);
}

#pragma GCC diagnostic pop

// Evaluated once during static initialisation, while cpuExtensionsEnabled is still checked on
// every block call.
const bool kCpuHasWhirlpoolAvx512 =
    __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
    __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");

} // namespace

// ---- THashGost ----

THashGost::THashGost() : TBlockHash(32, 32), ControlSum(8, 0), State(8, 0) {}

void THashGost::Initialize()
{
    std::fill(ControlSum.begin(), ControlSum.end(), 0);
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

// Adds the block to ControlSum as a 256-bit little-endian integer, carrying between words. The
// carry out of word 7 is dropped, so the sum is taken mod 2^256. Example: ControlSum[0] =
// 0xFFFFFFFF and M[0] = 1 give word 0 = 0 with a carry of 1 into word 1.
void THashGost::compress(const uint32_t *M)
{
    uint64_t carry = 0;
    for (size_t i = 0; i < 8; ++i) {
        const uint64_t sum = uint64_t(ControlSum[i]) + M[i] + carry;
        ControlSum[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    gostStep(State.data(), M);
}

// The size argument is ignored; the block is the 32 bytes at Data + Index, read as little-endian
// words.
void THashGost::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    uint32_t M[8];
    for (size_t i = 0; i < 8; ++i)
        M[i] = loadLE32(Data + Index + 4 * i);
    compress(M);
}

void THashGost::Finish()
{
    // Taken before the partial block is compressed, so it counts message bytes only.
    const uint64_t bits = ProcessedBytes * 8;
    // A partial final block is zero-filled and goes through TransformBlock, so it also enters
    // ControlSum. An empty buffer adds no block.
    if (Buffer.Position > 0) {
        std::fill(Buffer.Data.begin() + Buffer.Position, Buffer.Data.end(), 0);
        Buffer.Position = 0;
        TransformBlock(Buffer.Data.data(), 32, 0);
    }
    // The length is a 256-bit little-endian number: the bit count fills words 0 and 1, and the
    // aggregate initialisation zeroes words 2..7.
    const uint32_t length[8] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    gostStep(State.data(), length);
    // The checksum is stepped in last, after the length.
    const THashLibUInt32Array sum = ControlSum;
    gostStep(State.data(), sum.data());
}

TBytes THashGost::GetResult()
{
    TBytes digest(32);
    CopyLittleEndian32(State.data(), 0, digest.data(), 0, 32);
    return digest;
}

// ---- THashWhirlPool ----

THashWhirlPool::THashWhirlPool() : TBlockHash(64, 64), State(8, 0) {}

void THashWhirlPool::Initialize()
{
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

void THashWhirlPool::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    // Uses the scalar rounds when the CPU lacks the extensions or they are switched off. Either
    // way State must end up identical.
    if (kCpuHasWhirlpoolAvx512 && cpuExtensionsEnabled()) {
        whirlpoolAvx512(State.data(), Data + Index, 1);
        return;
    }
    uint64_t block[8], K[8], L[8], value[8];
    for (size_t i = 0; i < 8; ++i) {
        // Block words are read big-endian. K starts as the chaining value, and value starts as
        // block ^ K.
        block[i] = loadBE64(Data + Index + 8 * i);
        K[i] = State[i];
        value[i] = block[i] ^ K[i];
    }
    for (size_t r = 1; r <= 10; ++r) {
        // Only word 0 of the round key carries the constant; the other seven are zero.
        const uint64_t constant[8] = {WhirlpoolRoundConstants[r]};
        whirlpoolRound(K, L, constant);
        // whirlpoolRound cannot work in place, because every output word reads all eight inputs,
        // so results pass through L and are copied back.
        std::copy(L, L + 8, K);
        whirlpoolRound(value, L, K);
        std::copy(L, L + 8, value);
    }
    for (size_t i = 0; i < 8; ++i)
        State[i] ^= value[i] ^ block[i];
    wipe(block, sizeof block);
}

void THashWhirlPool::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    // Runs all the blocks in one vector call when possible; otherwise the base class takes them.
    if (kCpuHasWhirlpoolAvx512 && cpuExtensionsEnabled())
        whirlpoolAvx512(State.data(), Data, Blocks);
    else
        TBlockHash::transformBlocks(Data, Blocks);
}

void THashWhirlPool::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    const auto position = static_cast<size_t>(Buffer.Position);
    // 0x80, zeros up to 32 bytes before a block end, then the 256-bit length.
    const size_t padLength = position < 32 ? 32 - position : 96 - position;
    // Example: position 40 gives padLength 56 and 88 pad bytes, ending at 128 (two blocks), while
    // position 0 gives 64 bytes (one block). The last 32 bytes hold the length, but only its low 8
    // bytes are written, big-endian.
    TBytes pad(padLength + 32, 0);
    pad[0] = 0x80;
    for (size_t i = 0; i < 8; ++i)
        pad[pad.size() - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    TransformBytes(pad.data(), 0, pad.size());
}

TBytes THashWhirlPool::GetResult()
{
    TBytes digest(64);
    CopyBigEndian64(State.data(), 0, digest.data(), 0, 64);
    return digest;
}

} // namespace zarnic
