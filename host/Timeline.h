#pragma once

#include <string>

namespace host {

// The run's timeline on standard output: one line an event, "KIND DETAILS" ("scene CoverScene",
// "expect ok expect-node Start"), flushed at once so that a reader of the pipe sees it as it happens.
// Facilities that report into the timeline (scene changes, the recording Java VM, the store's saves,
// HTTP completions) print through `event`. Main thread only.
class Timeline {
public:
    static void event(const std::string& kind, const std::string& details);
};

} // namespace host
