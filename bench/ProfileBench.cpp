// The profile's save: building its text, its digest, the store's flush, and the whole `save2Flash`
// beside the floor of digesting the same text and writing the same file (write, fsync, rename, folder
// fsync); the profile text's parse and write beside nlohmann-json's.
#include "BenchPairs.h"
#include "engine/crypto/MD5.h"
#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// A profile as full as play makes it: every list at its largest usual size.
void fillFullProfile(Player& player) {
    // The instance is shared by the benchmarks in this process. Starting from a new Player keeps
    // the lists appended to below from growing with each call.
    player = Player();
    player.initPlayerFirstTime();
    player.m_strLoginID = "5f1e2d3c4b5a69788796a5b4";
    player.m_nGuideStep2 = 0xffffffffu;
    player.m_vInventory.clear();
    // One column per serial, each with one item of every type, makes 8 * TYPE_COUNT items.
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
    // Serial and type cycle independently. As 60 = 7 * 8 + 4, serials 0 to 3 occur eight times and
    // 4 to 7 seven times.
    for (int32_t i = 0; i < 60; ++i) {
        player.m_vFragments.emplace_back(static_cast<Equipment::Serial>(i % 8),
                                         static_cast<Equipment::Type>(i % Equipment::TYPE_COUNT), true, 0, 1,
                                         0, 0);
    }
    for (int32_t i = 0; i < 200; ++i) {
        player.m_vSupplies.emplace_back(static_cast<Supply::Type>(i % Supply::TYPE_COUNT));
    }
    // Each type gets 1 + 6 + 1 = 8 entries, 24 over the three types.
    for (int32_t type = 0; type < 3; ++type) {
        player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(type), TalentPoint::Tier0, 0, 6);
        for (int32_t index = 0; index < 6; ++index) {
            player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(type), TalentPoint::Tier1,
                                                index, 2);
        }
        player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(type), TalentPoint::Tier2, 0, 1);
    }
    // Only the counts change here; the number of achievements stays as the initialisation left it.
    for (Achievement& achievement : player.m_vAchievements) {
        achievement.m_nCount = 150;
    }
}

void fillFirstStartProfile(Player& player) {
    player = Player();
    player.initPlayerFirstTime();
}

// A fresh folder for the process-wide store, removed at the end: in the temporary folder (a disk: the
// fsyncs wait for it) or, with `inMemory`, in /dev/shm (what a save costs without the wait).
class StoreFolder {
public:
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of the string.
    // On failure the path stays empty and the store's directory is left alone, so callers check
    // ok() before saving.
    explicit StoreFolder(bool inMemory = false) {
        const std::filesystem::path parent =
            inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "bench-profile-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_strPath = pattern;
            engine::KeyValueStore::setDirectory(m_strPath);
        }
    }
    // The error code overload keeps a failed removal from throwing out of the destructor. The
    // store is not pointed elsewhere, so saves belong within this object's lifetime.
    ~StoreFolder() {
        if (!m_strPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_strPath, ignored);
        }
    }
    bool ok() const { return !m_strPath.empty(); }
    const std::string& path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// The profile is filled once outside the loop; an iteration covers building the text and freeing
// it.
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

// The text is built before the loop, so that only the digest is timed.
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
    // One full save hands the profile to the store first; the loop then repeats the flush alone.
    player->save2Flash();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::KeyValueStore::getInstance()->flush());
    }
}
BENCHMARK(BM_ProfileFlush)->Unit(benchmark::kMicrosecond);

// The profile a save benchmark writes: state.range(0) is 0 for a first-start profile, 1 for a heavy
// one. False (the benchmark skipped) when the store's folder could not be made.
bool prepareSave(benchmark::State& state, const StoreFolder& folder) {
    // SkipWithError only marks the run and does not leave the function, hence the false that tells
    // the caller to return.
    if (!folder.ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return false;
    }
    if (state.range(0) == 1) {
        fillFullProfile(*Player::getInstance());
    } else {
        fillFirstStartProfile(*Player::getInstance());
    }
    return true;
}

// state.range(1): 0 on disk, 1 in memory.
void Save2Flash(benchmark::State& state) {
    // Declared ahead of the save so that the store already points at the new folder, which is
    // removed once the loop has ended.
    StoreFolder folder(state.range(1) == 1);
    if (!prepareSave(state, folder)) {
        return;
    }
    Player* player = Player::getInstance();
    for (auto _ : state) {
        player->save2Flash();
    }
}

// write may take fewer bytes than asked, so the loop continues from the offset reached: if 4096 of
// 5000 bytes go through, the next call gets the remaining 904. A result of zero or below counts as
// failure, and an empty string succeeds without a call.
bool writeFile(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

// The floor of a save: the MD5 the format needs (of the profile's text and a suffix of 14 bytes, here
// joined before the loop), and the bytes the store writes for this profile, written the way it writes
// them.
void FloorSave2Flash(benchmark::State& state) {
    StoreFolder folder(state.range(1) == 1);
    if (!prepareSave(state, folder)) {
        return;
    }
    Player* player = Player::getInstance();
    // The work of MD5 depends on the length of its input and not on the content, so any 14
    // characters will do.
    const std::string digested = player->Serialize() + std::string(14, '-');
    // A real save produces the file whose bytes the floor then writes, so both sides put the same
    // amount on disk.
    player->save2Flash();
    std::ifstream stored(folder.path() + "/" + engine::KeyValueStore::FILE_NAME, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    // The temporary file sits in the same folder as its target, since rename cannot cross file
    // systems.
    const std::string temporary = folder.path() + "/floor.json.tmp";
    const std::string target = folder.path() + "/floor.json";
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::md5Hex(digested));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && writeFile(fd, bytes) && ::fsync(fd) == 0;
        // close stands on the left of the condition so that it also runs after a failed write or
        // fsync; the other way round the descriptor would leak.
        ok = ::close(fd) == 0 && ok;
        // Renaming only after a successful fsync and close means that the target name never refers
        // to a partly written file.
        ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
        // The fsync of the file does not cover its directory entry; syncing the folder makes the
        // rename itself durable.
        const int directory = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && directory >= 0 && ::fsync(directory) == 0;
        ::close(directory);
        if (!ok) {
            state.SkipWithError("cannot write the floor's file");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// ArgsProduct combines the two lists into 0/0, 0/1, 1/0 and 1/1, profile first and place second,
// and these become the name suffixes used in the pairs below. Objects at namespace scope are
// initialised in the order of definition, so this has to stay above the registrations that read
// it.
const std::vector<std::vector<int64_t>> kSaveCases = {{0, 1}, {0, 1}};
BENCHMARK(Save2Flash)->ArgsProduct(kSaveCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorSave2Flash)->ArgsProduct(kSaveCases)->Unit(benchmark::kMicrosecond);

// Gives both JSON libraries the same input, so that their times can be compared.
std::string heavyProfileText() {
    Player* player = Player::getInstance();
    fillFullProfile(*player);
    return player->Serialize();
}

void JsonParseProfile(benchmark::State& state) {
    const std::string text = heavyProfileText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::JSONNode::parse(text));
    }
}

void NlohmannParseProfile(benchmark::State& state) {
    const std::string text = heavyProfileText();
    for (auto _ : state) {
        // No callback and no exceptions: text that does not parse would give a discarded value
        // instead of a throw.
        benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    }
}

void JsonWriteProfile(benchmark::State& state) {
    // Parsed once ahead of the loop, which leaves only the writing in the figure.
    const engine::JSONNode document = engine::JSONNode::parse(heavyProfileText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.write());
    }
}

void NlohmannWriteProfile(benchmark::State& state) {
    const nlohmann::json document = nlohmann::json::parse(heavyProfileText(), nullptr, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.dump());
    }
}

BENCHMARK(JsonParseProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannParseProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonWriteProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannWriteProfile)->Unit(benchmark::kMicrosecond);

const bool g_bPairs = addBenchPairs({
    {"save2Flash, first start, memory (cpu)", "Save2Flash/0/1", "FloorSave2Flash/0/1", 2.0,
     BenchPair::Time::Cpu},
    {"save2Flash, heavy profile, memory (cpu)", "Save2Flash/1/1", "FloorSave2Flash/1/1", 2.0,
     BenchPair::Time::Cpu},
    {"save2Flash, first start, data folder (real)", "Save2Flash/0/0", "FloorSave2Flash/0/0", 1.05,
     BenchPair::Time::Real},
    {"save2Flash, heavy profile, data folder (real)", "Save2Flash/1/0", "FloorSave2Flash/1/0", 1.05,
     BenchPair::Time::Real},
    {"JSON parse of the heavy profile, nlohmann", "JsonParseProfile", "NlohmannParseProfile", 1.0,
     BenchPair::Time::Cpu},
    {"JSON write of the heavy profile, nlohmann", "JsonWriteProfile", "NlohmannWriteProfile", 1.0,
     BenchPair::Time::Cpu},
});

} // namespace
