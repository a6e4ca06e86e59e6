#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pylons {

// A double's bits and back; a standard library without std::bit_cast (the browser build's) has
// the compiler's own.
template <typename To, typename From> constexpr To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// IEEE 754 doubles, little-endian, whatever the machine's own order.
inline void PutDouble(std::span<std::uint8_t, 8> out, double value) {
    auto bits = BitCast<std::uint64_t>(value);
    for (std::uint8_t& byte : out) {
        byte = static_cast<std::uint8_t>(bits & 0xFFu);
        bits >>= 8;
    }
}

inline double GetDouble(std::span<const std::uint8_t, 8> in) {
    std::uint64_t bits = 0;
    for (std::size_t i = 8; i-- > 0;) {
        bits = (bits << 8) | in[i];
    }
    return BitCast<double>(bits);
}

// A count kept as a double (moves, seconds): whole, not below nought, and exact.
inline bool IsCountable(double value) {
    return std::isfinite(value) && value >= 0 && value <= 9007199254740992.0 &&
           value == std::floor(value);
}

} // namespace pylons
