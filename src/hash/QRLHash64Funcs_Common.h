#pragma once

// Helpers shared by the algorithm sources of the hash unit.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zarnic::hashdetail {

[[gnu::always_inline]] inline uint32_t rotl32(uint32_t v, unsigned s)
{
    return (v << (s & 31)) | (v >> ((32 - s) & 31));
}

[[gnu::always_inline]] inline uint64_t rotl64(uint64_t v, unsigned s)
{
    return (v << (s & 63)) | (v >> ((64 - s) & 63));
}

[[gnu::always_inline]] inline uint64_t rotr64(uint64_t v, unsigned s)
{
    return (v >> (s & 63)) | (v << ((64 - s) & 63));
}

[[gnu::always_inline]] inline uint32_t rotr32(uint32_t v, unsigned s)
{
    return (v >> (s & 31)) | (v << ((32 - s) & 31));
}

[[gnu::always_inline]] inline uint32_t loadLE32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

[[gnu::always_inline]] inline uint32_t loadBE32(const uint8_t *p)
{
    return __builtin_bswap32(loadLE32(p));
}

[[gnu::always_inline]] inline uint64_t loadLE64(const uint8_t *p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

[[gnu::always_inline]] inline uint64_t loadBE64(const uint8_t *p)
{
    return __builtin_bswap64(loadLE64(p));
}

// The step of an unrolled loop: a lambda taking its index as a compile-time constant J.
#define ZARNIC_STEP [&](auto J) __attribute__((always_inline))

// Runs f(std::integral_constant<size_t, I>) for I = 0 .. N-1, unrolled at compile time.
template <size_t N, typename F>
inline __attribute__((always_inline)) void unrolled(F &&f)
{
    [&]<size_t... I>(std::index_sequence<I...>) __attribute__((always_inline))
    {
        (f(std::integral_constant<size_t, I>{}), ...);
    }
    (std::make_index_sequence<N>{});
}

// Message words and schedules are wiped once a call has used them, in one sweep that the
// compiler may not drop as dead stores.
inline void wipe(void *p, size_t n)
{
    explicit_bzero(p, n);
}

// Whether the CPU's SHA instructions are there and switched on.
bool useCpuExtensions();
// Whether code for CPU extensions is switched on at all; each caller checks the extension
// it needs.
bool cpuExtensionsEnabled();

} // namespace zarnic::hashdetail
