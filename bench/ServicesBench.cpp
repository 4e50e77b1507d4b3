#include "engine/crypto/MD5.h"
#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// About the size of a full profile's text.
constexpr size_t PROFILE_BYTES = 20 * 1024;

std::string profileSizedText() {
    std::string text;
    while (text.size() < PROFILE_BYTES) {
        text += "{\"_26\":12,\"_27\":3,\"_30\":false,\"_31\":4,\"_32\":7,\"_28\":1,\"_29\":2},";
    }
    text.resize(PROFILE_BYTES);
    return text;
}

// state.range(0): 0 flushes into the temporary folder (a disk: the fsyncs wait for it), 1 into /dev/shm
// (memory: what a save costs without the wait).
void BM_KeyValueStoreFlush20KB(benchmark::State& state) {
    const std::filesystem::path parent =
        state.range(0) == 1 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string folder = (parent / "bench-store-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::KeyValueStore store(folder);
    const std::string text = profileSizedText();
    for (auto _ : state) {
        store.setStringForKey("_0", text);
        store.setStringForKey("_1", engine::md5Hex(text));
        benchmark::DoNotOptimize(store.flush());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PROFILE_BYTES));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyValueStoreFlush20KB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MD5Of20KB(benchmark::State& state) {
    const std::string text = profileSizedText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::md5Hex(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PROFILE_BYTES));
}
BENCHMARK(BM_MD5Of20KB)->Unit(benchmark::kMicrosecond);

// The file writing without the two fsyncs' wait: what a save costs the main thread beyond the disk.
void BM_KeyValueStoreSerialize20KB(benchmark::State& state) {
    const std::string text = profileSizedText();
    for (auto _ : state) {
        std::string file;
        engine::JSONNode::appendQuoted(file, text);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PROFILE_BYTES));
}
BENCHMARK(BM_KeyValueStoreSerialize20KB)->Unit(benchmark::kMicrosecond);

} // namespace
