/*
 * Launches the host program as a child process and gathers its exit code and output for a test. A
 * start joins launcher, host path and arguments into one argument list and sends the child's two
 * output streams to fixed files in the data folder. Waiting reaps the child first and only then
 * reads those files back. Since every start reuses the same two files, one run has to be waited
 * for before the next begins.
 */
#include "support/HostProcess.h"

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

// A final line without a newline still counts, and empty output gives an empty list.
std::vector<std::string> HostRun::lines() const {
    std::vector<std::string> result;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

std::vector<std::string> HostRun::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const std::string& line : lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            result.push_back(line);
        }
    }
    return result;
}

namespace {

std::string outPath() {
    return dataDir() + "/host-stdout.txt";
}
std::string errPath() {
    return dataDir() + "/host-stderr.txt";
}

pid_t spawnHost(const std::vector<std::string>& arguments, const std::vector<std::string>& launcher) {
    std::vector<std::string> words = launcher;
    words.push_back(hostPath());
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of `words`, so `words` must stay unchanged until the
    // spawn call returns.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the files itself, leaving the test's own streams alone; O_TRUNC drops an
    // earlier run's output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so a launcher's first word must be a path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

} // namespace

HostRun runHost(const std::vector<std::string>& arguments, const std::vector<std::string>& launcher) {
    const pid_t pid = spawnHost(arguments, launcher);
    if (pid < 0) {
        HostRun run;
        run.err = "cannot start " + (launcher.empty() ? hostPath() : launcher.front());
        return run;
    }
    return waitForHost(pid);
}

int startHost(const std::vector<std::string>& arguments) {
    return spawnHost(arguments, {});
}

HostRun waitForHost(int pid) {
    HostRun run;
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with status 3 gives 3, while death by a signal gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWhole(outPath());
    run.err = readWhole(errPath());
    return run;
}

std::string writeScript(const std::string& name, const std::string& text) {
    return writeFile(dataDir(), name, text);
}

} // namespace testsupport
