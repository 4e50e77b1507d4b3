#pragma once

#include <string>

namespace engine {

// The dump text of a playback: ` KIND="NAME" time=T timeScale=S`, or ` KIND=none timeScale=S` without
// a name; the name escaped and the numbers written as Node::describeField does.
std::string describePlayback(const char* kind, const std::string* name, float time, float timeScale);

} // namespace engine
