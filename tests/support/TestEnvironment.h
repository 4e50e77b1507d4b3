#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

// The test binaries' process: one temporary root folder for the run (removed at its end), and before
// and after each test the process-wide state put back as a fresh process has it, so that the binaries
// pass run whole in one process, in any order, as well as one case a process under ctest.
class TestEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Resets the process-wide state around each test: before it starts (with a fresh, empty data folder)
// and after it ended (its fixture gone). Installed by the test programs' main.
class ProcessStateReset : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
};

// Adds a reset of state above the engine (the game's), run after the engine's own, in the order added.
// A test program registers its own from a static object of one of its files.
void addStateReset(std::function<void()> reset);

// The engine's process-wide state back as a fresh process has it (the director, its scheduler, action
// manager and dispatcher, the caches, the store, the audio engine, files, clock, random device, Java VM,
// HTTP client), then the registered resets. The audio engine records (tests read what played).
void resetProcessState();

// The data folder of the running test: exists and is empty when the test starts.
const std::string& dataDir();

// The source assets folder and the built host program.
std::string assetsDir();
std::string hostPath();

} // namespace testsupport
