/*
 * Implements SHA-3 hashing as a block hash that keeps a 25-lane Keccak state across calls. The
 * round constants and the rho and pi tables are computed at compile time. Input blocks go through
 * transformBlocks, which XORs each block's rate bytes into the lanes and runs Keccak-f[1600]; the
 * same absorb loop is compiled twice and one build is picked per call by CPU support. Finish pads
 * the buffered tail and absorbs it, and GetResult then reads the digest off the front of State.
 * Initialize must come before new input, and Finish before GetResult.
 */
#include "hash/QRLHash64Funcs.h"
#include "hash/QRLHash64Funcs_Common.h"

#include <array>

namespace zarnic {

using namespace hashdetail;

namespace {

struct KeccakConstants
{
    // One iota constant per round, 24 in all.
    std::array<uint64_t, 24> roundConstants{};
    std::array<unsigned, 25> rho{}; // rotation of lane x + 5y
    std::array<size_t, 25> pi{};    // where lane x + 5y lands
    // Inverse of pi, so that keccakRound can gather each output lane straight from the lane that
    // lands there.
    std::array<size_t, 25> piFrom{}; // which lane lands on x + 5y
};

constexpr KeccakConstants makeKeccakConstants()
{
    KeccakConstants k;
    // Each round takes 7 LFSR outputs; output j sets bit 2^j - 1, so only bits 0, 1, 3, 7, 15, 31
    // and 63 can be set.
    uint8_t lfsr = 1;
    for (size_t round = 0; round < 24; ++round) {
        uint64_t rc = 0;
        for (unsigned j = 0; j < 7; ++j) {
            if (lfsr & 1)
                rc |= uint64_t(1) << ((1u << j) - 1);
            lfsr = static_cast<uint8_t>((lfsr & 0x80) ? (lfsr << 1) ^ 0x71 : lfsr << 1);
        }
        k.roundConstants[round] = rc;
    }
    // The walk starts at (1,0) and moves (x,y) to (y, 2x+3y); its 24 steps visit every lane but
    // (0,0), which keeps offset 0. At t = 0, lane 1 gets (1*2/2) % 64 = 1.
    size_t x = 1, y = 0;
    for (unsigned t = 0; t < 24; ++t) {
        k.rho[x + 5 * y] = ((t + 1) * (t + 2) / 2) % 64;
        const size_t nx = y, ny = (2 * x + 3 * y) % 5;
        x = nx;
        y = ny;
    }
    for (size_t i = 0; i < 25; ++i)
        k.pi[i] = (i / 5) + 5 * ((2 * (i % 5) + 3 * (i / 5)) % 5);
    for (size_t i = 0; i < 25; ++i)
        k.piFrom[k.pi[i]] = i;
    return k;
}

constexpr KeccakConstants kKeccak = makeKeccakConstants();
// Spot checks, so that a slip in the generators fails the build.
static_assert(kKeccak.roundConstants[1] == 0x8082 &&
              kKeccak.roundConstants[23] == 0x8000000080008008ULL);
static_assert(kKeccak.rho[1] == 1 && kKeccak.rho[24] == 14);

// One round from state A into state E, plane by plane, so that only the five lanes of one plane
// are in flight; the column parities C of A come in and those of E go out.
inline __attribute__((always_inline)) void keccakRound(const uint64_t (&A)[25], uint64_t (&E)[25],
                                                       uint64_t (&C)[5], uint64_t roundConstant)
{
    // Theta: D[x] is the parity of column x-1 (written x+4 mod 5) XOR the parity of column x+1
    // rotated by one.
    uint64_t D[5];
    unrolled<5>(ZARNIC_STEP {
        constexpr size_t x = decltype(J)::value;
        D[x] = C[(x + 4) % 5] ^ rotl64(C[(x + 1) % 5], 1);
    });
    // For each output plane, five source lanes are gathered through piFrom with theta and rho
    // applied (from % 5 is the source column). Chi then combines them along the row, iota touches
    // only lane (0,0), and E's column parities are summed into C for the next round.
    unrolled<5>(ZARNIC_STEP {
        constexpr size_t y = decltype(J)::value;
        uint64_t B[5];
        unrolled<5>(ZARNIC_STEP {
            constexpr size_t x = decltype(J)::value;
            constexpr size_t from = kKeccak.piFrom[x + 5 * y];
            B[x] = rotl64(A[from] ^ D[from % 5], kKeccak.rho[from]);
        });
        unrolled<5>(ZARNIC_STEP {
            constexpr size_t x = decltype(J)::value;
            uint64_t lane = B[x] ^ (~B[(x + 1) % 5] & B[(x + 2) % 5]);
            if constexpr (x == 0 && y == 0)
                lane ^= roundConstant;
            E[x + 5 * y] = lane;
            if constexpr (y == 0)
                C[x] = lane;
            else
                C[x] ^= lane;
        });
    });
}

// Runs 24 rounds alternating between A and E. The column parities are computed only once up front;
// each round then hands the next one its parities through C.
inline __attribute__((always_inline)) void keccakF1600(uint64_t (&A)[25])
{
    uint64_t E[25];
    uint64_t C[5];
    unrolled<5>(ZARNIC_STEP {
        constexpr size_t x = decltype(J)::value;
        C[x] = A[x] ^ A[x + 5] ^ A[x + 10] ^ A[x + 15] ^ A[x + 20];
    });
    // Rounds go in pairs so that the second call writes back into A; because 24 is even, A holds
    // the final state.
    for (size_t round = 0; round < 24; round += 2) {
        keccakRound(A, E, C, kKeccak.roundConstants[round]);
        keccakRound(E, A, C, kKeccak.roundConstants[round + 1]);
    }
}

} // namespace

// The rate is 200 - 2*HashSize bytes: a 32-byte digest gives 136 bytes (17 lanes), a 64-byte
// digest gives 72.
THashSHA3::THashSHA3(int32_t HashSize) : TBlockHash(HashSize, 200 - 2 * HashSize), State(25, 0)
{
    DigestSize = GetHashSize();
    Rate = GetBlockSize();
}

void THashSHA3::Initialize()
{
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

// The length argument is ignored; exactly one rate-sized block starting at Data + Index is
// absorbed.
void THashSHA3::TransformBlock(const uint8_t *Data, size_t, size_t Index)
{
    transformBlocks(Data + Index, 1);
}

namespace {

inline __attribute__((always_inline)) void keccakAbsorb(uint64_t (&A)[25], const uint8_t *data,
                                                        size_t blocks, size_t rate)
{
    // Lanes are read little-endian; with blocks == 0 the state stays unchanged.
    const size_t lanes = rate / 8;
    for (; blocks > 0; --blocks, data += rate) {
        for (size_t i = 0; i < lanes; ++i)
            A[i] ^= loadLE64(data + 8 * i);
        keccakF1600(A);
    }
}

// Built twice: with BMI the chi step takes one and-not per lane and rotations need no copies.
[[gnu::target("bmi,bmi2")]] void keccakAbsorbBmi(uint64_t (&A)[25], const uint8_t *data,
                                                  size_t blocks, size_t rate)
{
    keccakAbsorb(A, data, blocks, rate);
}

void keccakAbsorbGeneric(uint64_t (&A)[25], const uint8_t *data, size_t blocks, size_t rate)
{
    keccakAbsorb(A, data, blocks, rate);
}

// Evaluated once, during static initialisation.
const bool kCpuHasBmi = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");

} // namespace

// The absorb runs on a local fixed-size copy of State; the result is copied back, and the copy is
// wiped afterwards.
void THashSHA3::transformBlocks(const uint8_t *Data, size_t Blocks)
{
    uint64_t A[25];
    std::copy(State.begin(), State.end(), A);
    if (kCpuHasBmi && cpuExtensionsEnabled())
        keccakAbsorbBmi(A, Data, Blocks, static_cast<size_t>(Rate));
    else
        keccakAbsorbGeneric(A, Data, Blocks, static_cast<size_t>(Rate));
    std::copy(A, A + 25, State.begin());
    wipe(A, sizeof A);
}

void THashSHA3::Finish()
{
    // The buffered length is read before Position is reset.
    const auto p = static_cast<size_t>(Buffer.Position);
    std::fill(Buffer.Data.begin() + static_cast<std::ptrdiff_t>(p), Buffer.Data.end(), 0);
    Buffer.Position = 0;
    Buffer.Data[p] = PaddingByte;
    // XOR rather than assignment: when p == Rate - 1, the padding byte and 0x80 share the last
    // byte. With Rate 136 and 10 bytes buffered, byte 10 gets PaddingByte and byte 135 gets 0x80.
    Buffer.Data[static_cast<size_t>(Rate) - 1] ^= 0x80;
    TransformBlock(Buffer.Data.data(), static_cast<size_t>(Rate), 0);
}

// Takes the first DigestSize bytes of the lanes in little-endian order; this is only meaningful
// after Finish.
TBytes THashSHA3::GetResult()
{
    TBytes digest(static_cast<size_t>(DigestSize));
    CopyLittleEndian64(State.data(), 0, digest.data(), 0, digest.size());
    return digest;
}

} // namespace zarnic
