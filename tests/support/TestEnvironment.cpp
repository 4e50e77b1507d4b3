#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {
std::string g_strDataDir;
}

void TestEnvironment::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        g_strDataDir = pattern;
    }
}

void TestEnvironment::TearDown() {
    if (!g_strDataDir.empty() && std::getenv("GAME_KEEP_TEST_DATA") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(g_strDataDir, ignored);
    }
}

const std::string& dataDir() {
    return g_strDataDir;
}

std::string assetsDir() {
    return GAME_ASSETS_DIR;
}

std::string hostPath() {
    return GAME_HOST_PATH;
}

} // namespace testsupport
