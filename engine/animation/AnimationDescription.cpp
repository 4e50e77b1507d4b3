#include "engine/animation/AnimationDescription.h"

#include <cstdio>

namespace engine {

namespace {

std::string formatNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string describePlayback(const char* kind, const std::string* name, float time, float timeScale) {
    std::string description = std::string(" ") + kind + "=";
    if (name == nullptr) {
        description += "none";
    } else {
        description += "\"";
        for (char c : *name) {
            if (c == '"' || c == '\\') {
                description += '\\';
            }
            description += c;
        }
        description += "\" time=" + formatNumber(time);
    }
    return description + " timeScale=" + formatNumber(timeScale);
}

} // namespace engine
