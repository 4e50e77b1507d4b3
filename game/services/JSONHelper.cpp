/*
 * Looks up one member by name and converts it, or falls back when the lookup finds nothing. The
 * fallback is the caller's default for numbers and flags, and an empty value for text and nodes.
 */
#include "game/services/JSONHelper.h"

namespace {

// Going through unsigned types drops the upper half without clamping: 4294967301, which is 2^32 +
// 5, becomes 5.
int32_t lowBits(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

} // namespace

int32_t JSONHelper::optInt(const engine::JSONNode& node, const std::string& key, int32_t def) {
    const engine::JSONNode* member = node.find(key);
    return member ? lowBits(member->asInt()) : def;
}

int32_t JSONHelper::optLong(const engine::JSONNode& node, const std::string& key, int32_t def) {
    return optInt(node, key, def);
}

bool JSONHelper::optBool(const engine::JSONNode& node, const std::string& key, bool def) {
    const engine::JSONNode* member = node.find(key);
    return member ? member->asBool() : def;
}

float JSONHelper::optFloat(const engine::JSONNode& node, const std::string& key, float def) {
    const engine::JSONNode* member = node.find(key);
    return member ? static_cast<float>(member->asDouble()) : def;
}

std::string JSONHelper::optString(const engine::JSONNode& node, const std::string& key) {
    const engine::JSONNode* member = node.find(key);
    return member ? member->asString() : std::string();
}

engine::JSONNode JSONHelper::optArray(const engine::JSONNode& node, const std::string& key) {
    const engine::JSONNode* member = node.find(key);
    // The fallback is an object, so a caller that tests for an array sees a difference, while a
    // loop over the children runs zero times.
    return member ? member->asArray() : engine::JSONNode::makeObject();
}

engine::JSONNode JSONHelper::optNode(const engine::JSONNode& node, const std::string& key) {
    const engine::JSONNode* member = node.find(key);
    return member ? member->asObject() : engine::JSONNode::makeObject();
}

engine::JSONNode JSONHelper::optFirstJSONNode(const engine::JSONNode& node) {
    // Must precede `at(0)`, which needs a child to return.
    if (!node.isContainer() || node.empty()) {
        return engine::JSONNode();
    }
    return node.at(0).asObject();
}
