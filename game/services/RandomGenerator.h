#pragma once

#include <cstdint>

// The game's random generator: MINSTD, x(n+1) = 48271 x(n) mod (2^31 - 1), outputs 1 .. 2^31 - 2.
class RandomGenerator {
public:
    static constexpr uint32_t MODULUS = 2147483647u;
    static constexpr uint32_t MULTIPLIER = 48271u;
    static constexpr uint32_t MIN_OUTPUT = 1u;
    static constexpr uint32_t MAX_OUTPUT = MODULUS - 1u;

    // x(0) = seed mod (2^31 - 1), and 1 when that is 0.
    explicit RandomGenerator(uint32_t seed) : m_uState(seed % MODULUS) {
        if (m_uState == 0) {
            m_uState = 1;
        }
    }

    uint32_t operator()() {
        // The product modulo 2^31 - 1 by folding its high bits onto its low ones (2^31 = 1 modulo it).
        const uint64_t product = uint64_t(m_uState) * MULTIPLIER;
        uint64_t folded = (product & MODULUS) + (product >> 31);
        folded = (folded & MODULUS) + (folded >> 31);
        m_uState = static_cast<uint32_t>(folded >= MODULUS ? folded - MODULUS : folded);
        return m_uState;
    }

private:
    uint32_t m_uState;
};

// drawUniformInt for any range, by the rules given there.
template <typename Next> int32_t drawUniformIntAnyRange(int32_t min, int32_t max, Next& next) {
    if (min == max) {
        return min;
    }
    constexpr uint32_t span = RandomGenerator::MAX_OUTPUT - RandomGenerator::MIN_OUTPUT + 1u; // 2^31 - 2
    auto takeBits = [&next](uint32_t bits) -> uint32_t {
        const uint32_t limit = (span >> bits) << bits;
        const uint32_t mask = bits >= 32 ? 0xffffffffu : (1u << bits) - 1u;
        for (;;) {
            uint32_t u = static_cast<uint32_t>(next()) - RandomGenerator::MIN_OUTPUT;
            if (u < limit) {
                return u & mask;
            }
        }
    };
    auto candidate = [&takeBits](uint32_t width) -> uint32_t {
        if (width <= 30) {
            return takeBits(width);
        }
        // Two statements: the operands of one expression may be evaluated in either order, and the high
        // half must take the first output.
        const uint32_t high = takeBits(width - 16); // 15 or 16 bits
        const uint32_t low = takeBits(16);
        return (high << 16) | low;
    };
    const uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    if (range == 0) {
        return static_cast<int32_t>(candidate(32));
    }
    const uint32_t rest = range - 1u;
    const uint32_t width = rest == 0 ? 0u : 32u - static_cast<uint32_t>(__builtin_clz(rest));
    uint32_t c;
    do {
        c = candidate(width);
    } while (c >= range);
    return static_cast<int32_t>(static_cast<uint32_t>(min) + c);
}

// A uniform integer in min .. max (both included, min <= max) made from the outputs of `next`, which
// must give values in RandomGenerator's output range. The number of outputs each draw consumes is part
// of the contract (the game's sequences are reproducible from the seed):
// - min == max consumes nothing;
// - otherwise a candidate of w bits (w = bits of max - min) is drawn until it is below the range size;
//   w <= 30 takes one output per candidate, w = 31 two (15 then 16 bits), w = 32 two (16 and 16 bits),
//   the first output giving the high bits;
// - an output x gives its low b bits of x - 1, unless x - 1 is at or above the largest multiple of 2^b
//   not above 2^31 - 2; then it is discarded and another is drawn.
// Ranges of up to 2^30 values (a candidate of at most 30 bits, one output each) take a short path
// that the compiler folds where the bounds are constants: the battle draws for every unit every frame.
template <typename Next> inline int32_t drawUniformInt(int32_t min, int32_t max, Next& next) {
    const uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    if (range < 2u || range > (1u << 30)) {
        return drawUniformIntAnyRange(min, max, next);
    }
    constexpr uint32_t span = RandomGenerator::MAX_OUTPUT - RandomGenerator::MIN_OUTPUT + 1u; // 2^31 - 2
    const uint32_t width = 32u - static_cast<uint32_t>(__builtin_clz(range - 1u));
    const uint32_t limit = (span >> width) << width;
    const uint32_t mask = (1u << width) - 1u;
    for (;;) {
        // An output at or above the limit, or a candidate outside the range, is discarded alike.
        const uint32_t u = static_cast<uint32_t>(next()) - RandomGenerator::MIN_OUTPUT;
        if (u < limit && (u & mask) < range) {
            return static_cast<int32_t>(static_cast<uint32_t>(min) + (u & mask));
        }
    }
}
