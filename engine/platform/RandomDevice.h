#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The system's random device ("/dev/urandom"), which the game reads once to seed its generator.
// The host (--seed) and tests may fix it before the first read. Any thread.
class RandomDevice {
public:
    // Fills `count` bytes. Fixed: the value's 4 bytes little-endian, repeated. When the device cannot be
    // read, logs one line and fills zeros.
    static void read(void* bytes, size_t count);
    // From now on every read yields this value's bytes.
    static void setFixedValue(uint32_t value);
    // Back to the system device.
    static void clearFixedValue();
    static bool isFixed();

    // The device path read when not fixed.
    static constexpr const char* DEVICE_PATH = "/dev/urandom";
};

} // namespace engine
