#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Each test runs in its own process (ctest runs one gtest case per process); this environment gives
// that process a fresh, empty data folder, removed when the process ends.
class TestEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// The data folder of the running test: exists and is empty when the test starts.
const std::string& dataDir();

// The source assets folder and the built host program.
std::string assetsDir();
std::string hostPath();

} // namespace testsupport
