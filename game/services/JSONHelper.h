#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <string>

// Tolerant readers of one member of a JSON object by name. The default is returned only when the member
// is absent (or `node` is not an object); a member of another kind is converted by JSONNode's own
// conversions, not replaced by the default. With several members of one name the first counts.
class JSONHelper {
public:
    // The member as a 64-bit integer, narrowed to its low 32 bits (4294967295 reads as -1).
    static int32_t optInt(const engine::JSONNode& node, const std::string& key, int32_t def);
    // The same conversion; kept for the 32-bit long of the original interface.
    static int32_t optLong(const engine::JSONNode& node, const std::string& key, int32_t def);
    static bool optBool(const engine::JSONNode& node, const std::string& key, bool def);
    // The member as a double, rounded to float.
    static float optFloat(const engine::JSONNode& node, const std::string& key, float def);
    // The member's text; the empty text when absent.
    static std::string optString(const engine::JSONNode& node, const std::string& key);
    // The member converted to an array; a new empty object when absent (no children either way).
    static engine::JSONNode optArray(const engine::JSONNode& node, const std::string& key);
    // The member converted to an object; a new empty object when absent.
    static engine::JSONNode optNode(const engine::JSONNode& node, const std::string& key);
    // The first child of an object or array, converted to an object; a null node when there is none.
    static engine::JSONNode optFirstJSONNode(const engine::JSONNode& node);
};
