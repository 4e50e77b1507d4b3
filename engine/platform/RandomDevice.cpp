/*
 * Fills buffers with bytes from the system device, or with a repeated fixed value once one is set.
 * The fixed flag and value sit behind a mutex, which is released before the device is opened, so
 * file reads do not block other threads.
 */
#include "engine/platform/RandomDevice.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

struct DeviceState {
    std::mutex mutex;
    bool fixed = false;
    uint32_t value = 0;
};

DeviceState& state() {
    static DeviceState deviceState;
    return deviceState;
}

} // namespace

void RandomDevice::read(void* bytes, size_t count) {
    auto* out = static_cast<unsigned char*>(bytes);
    {
        DeviceState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.fixed) {
            for (size_t i = 0; i < count; ++i) {
                // Takes the lowest byte first and starts over every four bytes: 0x01020304 gives
                // 04 03 02 01 04 and so on.
                out[i] = static_cast<unsigned char>((s.value >> (8 * (i % 4))) & 0xFFu);
            }
            return;
        }
    }
    size_t got = 0;
    if (FILE* device = std::fopen(DEVICE_PATH, "rb")) {
        got = std::fread(out, 1, count, device);
        std::fclose(device);
    }
    if (got < count) {
        log("RandomDevice: could not read %zu bytes from %s; using zeros", count, DEVICE_PATH);
        // Bytes already read are kept; zeros fill just the rest, or the whole buffer when the open
        // failed.
        std::memset(out + got, 0, count - got);
    }
}

void RandomDevice::setFixedValue(uint32_t value) {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = true;
    s.value = value;
}

void RandomDevice::clearFixedValue() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = false;
}

bool RandomDevice::isFixed() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed;
}

} // namespace engine
