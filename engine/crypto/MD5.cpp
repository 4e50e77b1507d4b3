#include "engine/crypto/MD5.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// MD5 as RFC 1321 defines it, written here rather than taken from a crypto library: the game needs
// nothing else of one, and loading and starting such a library was a noticeable part of the launch.

namespace engine {

namespace {

// The additive constants: the integer part of |sin(i + 1)| * 2^32.
constexpr uint32_t ROUND_CONSTANTS[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The left rotations of each round's four steps.
constexpr int ROTATIONS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr size_t BLOCK_BYTES = 64;

uint32_t rotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

uint32_t littleEndianWord(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Folds one 64-byte block into the state.
void processBlock(std::array<uint32_t, 4>& state, const unsigned char* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = littleEndianWord(block + 4 * i);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // One step: the round's mix of b, c and d, a message word and a constant, rotated into b.
    const auto step = [&](int i, uint32_t mixed, int word) {
        const uint32_t next =
            b + rotateLeft(a + mixed + ROUND_CONSTANTS[i] + words[word], ROTATIONS[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    };
    // Unrolled, each step's word, rotation and constant are known when it is compiled.
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
        step(i, (b & c) | (~b & d), i);
    }
#pragma GCC unroll 16
    for (int i = 16; i < 32; ++i) {
        step(i, (d & b) | (~d & c), (5 * i + 1) % 16);
    }
#pragma GCC unroll 16
    for (int i = 32; i < 48; ++i) {
        step(i, b ^ c ^ d, (3 * i + 5) % 16);
    }
#pragma GCC unroll 16
    for (int i = 48; i < 64; ++i) {
        step(i, c ^ (b | ~d), (7 * i) % 16);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// The digest of bytes given in pieces, in order, as of their concatenation.
class Digest {
public:
    void add(const unsigned char* bytes, size_t size) {
        m_uTotal += size;
        if (m_uBuffered > 0) {
            const size_t taken = std::min(size, BLOCK_BYTES - m_uBuffered);
            std::memcpy(m_buffer + m_uBuffered, bytes, taken);
            m_uBuffered += taken;
            bytes += taken;
            size -= taken;
            if (m_uBuffered < BLOCK_BYTES) {
                return;
            }
            processBlock(m_state, m_buffer);
            m_uBuffered = 0;
        }
        const size_t whole = size - size % BLOCK_BYTES;
        for (size_t offset = 0; offset < whole; offset += BLOCK_BYTES) {
            processBlock(m_state, bytes + offset);
        }
        std::memcpy(m_buffer, bytes + whole, size - whole);
        m_uBuffered = size - whole;
    }

    // The rest, a 1 bit, zeros up to 56 bytes of the last block, and the length in bits
    // (little-endian); then the state as hexadecimal digits.
    std::string hex() {
        static constexpr char HEX[] = "0123456789abcdef";
        unsigned char tail[2 * BLOCK_BYTES] = {};
        std::memcpy(tail, m_buffer, m_uBuffered);
        tail[m_uBuffered] = 0x80;
        const size_t tailBytes = m_uBuffered < BLOCK_BYTES - 8 ? BLOCK_BYTES : 2 * BLOCK_BYTES;
        const uint64_t bits = static_cast<uint64_t>(m_uTotal) * 8;
        for (int i = 0; i < 8; ++i) {
            tail[tailBytes - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
        }
        for (size_t offset = 0; offset < tailBytes; offset += BLOCK_BYTES) {
            processBlock(m_state, tail + offset);
        }
        std::string hex(32, '0');
        for (int i = 0; i < 16; ++i) {
            const unsigned char byte = static_cast<unsigned char>(m_state[i / 4] >> (8 * (i % 4)));
            hex[2 * i] = HEX[byte >> 4];
            hex[2 * i + 1] = HEX[byte & 0xF];
        }
        return hex;
    }

private:
    std::array<uint32_t, 4> m_state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    unsigned char m_buffer[BLOCK_BYTES] = {};
    size_t m_uBuffered = 0;
    size_t m_uTotal = 0;
};

} // namespace

std::string md5Hex(const void* data, size_t size) {
    Digest digest;
    digest.add(static_cast<const unsigned char*>(data), size);
    return digest.hex();
}

std::string md5Hex(std::string_view bytes) {
    return md5Hex(bytes.data(), bytes.size());
}

std::string md5Hex(std::string_view first, std::string_view second) {
    Digest digest;
    digest.add(reinterpret_cast<const unsigned char*>(first.data()), first.size());
    digest.add(reinterpret_cast<const unsigned char*>(second.data()), second.size());
    return digest.hex();
}

} // namespace engine
