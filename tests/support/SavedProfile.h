#pragma once

#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A player's data folder `name` in the test's data folder, holding a first-start profile with every
// lesson behind it, then `adjust`ed, saved through the game's own save.
inline std::string savedProfileFolder(const std::string& name, const std::function<void(Player&)>& adjust) {
    const std::filesystem::path folder = std::filesystem::path(dataDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::KeyValueStore::setDirectory(folder.string());
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    player->m_nGuideStep2 = ~0u;
    if (adjust) {
        adjust(*player);
    }
    player->save2Flash();
    return folder.string();
}

// A new player's data folder `name` past the first lesson only (its mask keeps the map to the first
// stage until the first battle begins): what the roads that visit the map's screens start from.
inline std::string pastFirstLessonFolder(const std::string& name) {
    return savedProfileFolder(name, [](Player& player) { player.m_nGuideStep2 = 1u; });
}

// A fresh copy of the folder `source` (a fixture kept beside the tests) as the player's data folder
// `name` in the test's data folder; its path.
inline std::string copyOfFolder(const std::string& source, const std::string& name) {
    const std::filesystem::path copy = std::filesystem::path(dataDir()) / name;
    std::filesystem::remove_all(copy);
    std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
    return copy.string();
}

// The profile a host run's `profile` line shows; expects that line and "profile digest ok" after it.
inline engine::JSONNode printedProfile(const HostRun& run) {
    const std::vector<std::string> lines = run.linesStartingWith("profile ");
    EXPECT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "profile digest ok");
    return engine::JSONNode::parse(lines.empty() ? "{}"
                                                 : lines.front().substr(std::string("profile ").size()));
}

// The profile stored in a player's data folder, read as the game reads it.
inline engine::JSONNode storedProfile(const std::string& folder) {
    const engine::KeyValueStore store(folder);
    return engine::JSONNode::parse(store.getStringForKey(Util::TAG(Player::KEY_Player)));
}

// The number under `key` of a profile record, -1 when it has none.
inline int64_t storedNumber(const engine::JSONNode* node, const char* key) {
    const engine::JSONNode* value = node ? node->find(Util::TAG(key)) : nullptr;
    return value ? value->asInt() : -1;
}

} // namespace testsupport
