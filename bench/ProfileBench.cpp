#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A profile as full as play makes it: every list at its largest usual size.
void fillFullProfile(Player& player) {
    player = Player();
    player.initPlayerFirstTime();
    player.m_strLoginID = "5f1e2d3c4b5a69788796a5b4";
    player.m_nGuideStep2 = 0xffffffffu;
    player.m_vInventory.clear();
    for (int32_t serial = 0; serial < 8; ++serial) {
        std::vector<Equipment> column;
        for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
            column.emplace_back(static_cast<Equipment::Serial>(serial), static_cast<Equipment::Type>(part),
                                false, 20, 3, 0, 0);
        }
        player.m_vInventory.push_back(column);
    }
    Equipment::sortInventory(player.m_vInventory);
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        player.m_vEquipments.emplace_back(Equipment::BrassKnight, static_cast<Equipment::Type>(part), false,
                                          20, 3, 0, part);
    }
    for (int32_t i = 0; i < 60; ++i) {
        player.m_vFragments.emplace_back(static_cast<Equipment::Serial>(i % 8),
                                         static_cast<Equipment::Type>(i % Equipment::TYPE_COUNT), true, 0, 1,
                                         0, 0);
    }
    for (int32_t i = 0; i < 200; ++i) {
        player.m_vSupplies.emplace_back(static_cast<Supply::Type>(i % Supply::TYPE_COUNT));
    }
    for (int32_t type = 0; type < 3; ++type) {
        player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(type), TalentPoint::Tier0, 0, 6);
        for (int32_t index = 0; index < 6; ++index) {
            player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(type), TalentPoint::Tier1,
                                                index, 2);
        }
        player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(type), TalentPoint::Tier2, 0, 1);
    }
    for (Achievement& achievement : player.m_vAchievements) {
        achievement.m_nCount = 150;
    }
}

class StoreFolder {
public:
    StoreFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-profile-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_strPath = pattern;
            engine::KeyValueStore::setDirectory(m_strPath);
        }
    }
    ~StoreFolder() {
        if (!m_strPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_strPath, ignored);
        }
    }
    bool ok() const { return !m_strPath.empty(); }

private:
    std::string m_strPath;
};

void BM_ProfileSerialize(benchmark::State& state) {
    Player* player = Player::getInstance();
    fillFullProfile(*player);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = player->Serialize();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfileSerialize)->Unit(benchmark::kMicrosecond);

void BM_ProfileDigest(benchmark::State& state) {
    Player* player = Player::getInstance();
    fillFullProfile(*player);
    const std::string text = player->Serialize();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Player::EncodeMD5String(text));
    }
}
BENCHMARK(BM_ProfileDigest)->Unit(benchmark::kMicrosecond);

// The goal: under 100 us on the reference machine.
void BM_ProfileSerializeAndDigest(benchmark::State& state) {
    Player* player = Player::getInstance();
    fillFullProfile(*player);
    for (auto _ : state) {
        std::string text = player->Serialize();
        benchmark::DoNotOptimize(Player::EncodeMD5String(text));
    }
}
BENCHMARK(BM_ProfileSerializeAndDigest)->Unit(benchmark::kMicrosecond);

void BM_ProfileFlush(benchmark::State& state) {
    StoreFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    Player* player = Player::getInstance();
    fillFullProfile(*player);
    player->save2Flash();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::KeyValueStore::getInstance()->flush());
    }
}
BENCHMARK(BM_ProfileFlush)->Unit(benchmark::kMicrosecond);

void BM_ProfileSave2Flash(benchmark::State& state) {
    StoreFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    Player* player = Player::getInstance();
    fillFullProfile(*player);
    for (auto _ : state) {
        player->save2Flash();
    }
}
BENCHMARK(BM_ProfileSave2Flash)->Unit(benchmark::kMicrosecond);

} // namespace
