/*
 * Prints one event per call; without details the kind stands alone, with no trailing space.
 */
#include "host/Timeline.h"

#include <cstdio>

namespace host {

void Timeline::event(const std::string& kind, const std::string& details) {
    if (details.empty()) {
        std::printf("%s\n", kind.c_str());
    } else {
        std::printf("%s %s\n", kind.c_str(), details.c_str());
    }
    std::fflush(stdout);
}

} // namespace host
