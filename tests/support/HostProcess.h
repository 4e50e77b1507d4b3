#pragma once

#include <string>
#include <vector>

namespace testsupport {

// What a run of the built game-host gave.
struct HostRun {
    int exitCode = -1; // -1 when the host did not exit normally
    std::string out;   // the timeline (standard output)
    std::string err;   // the problems logged (standard error)

    // The timeline's lines.
    std::vector<std::string> lines() const;
    // The timeline's lines that start with `prefix`.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;
};

// Runs game-host with the arguments (no shell) and waits for it; its output goes through files in the
// test's data folder. `launcher`: words run before the host's path (a program that starts it).
HostRun runHost(const std::vector<std::string>& arguments, const std::vector<std::string>& launcher = {});

// Starts game-host as `runHost` does without waiting for it: its process id, or -1 when it could not
// start. `waitForHost` then waits for it (after a kill too) and gives its run.
int startHost(const std::vector<std::string>& arguments);
HostRun waitForHost(int pid);

// Writes a script into the test's data folder and returns its path.
std::string writeScript(const std::string& name, const std::string& text);

} // namespace testsupport
