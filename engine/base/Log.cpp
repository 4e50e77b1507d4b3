/*
 * Formats each message on the caller's stack, then writes and counts it under one lock; the atomic
 * count is read without it.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::atomic<unsigned long> s_nLines{0};
} // namespace

void log(const char* format, ...) {
    static std::mutex mutex;
    char line[2048];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut off.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(stderr, "%s\n", line);
    ++s_nLines;
}

unsigned long loggedLineCount() {
    return s_nLines.load();
}

} // namespace engine
