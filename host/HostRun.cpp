#include "host/HostRun.h"

#include "engine/app/GLView.h"
#include "engine/app/StartUp.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/FileUtils.h"
#include "host/HostServices.h"
#include "host/Script.h"
#include "host/ScriptCommands.h"
#include "host/ScriptRunner.h"
#include "host/Timeline.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// Frames of the run without a script and without --frames or --seconds: one second.
constexpr double DEFAULT_SECONDS = 1.0;

const char* const VIEW_NAME = "game-host";

void complain(const std::string& message) {
    std::fprintf(stderr, "game-host: %s\n", message.c_str());
}

// A script longer than this is no script of ours.
constexpr size_t MAX_SCRIPT_BYTES = size_t{16} << 20;

bool readScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
    std::string text;
    std::string failure;
    if (!engine::FileUtils::readRegularFile(path, MAX_SCRIPT_BYTES, text, failure)) {
        error = "option '--script " + path + "': cannot read the script (" + failure + ")";
        return false;
    }
    return parseScript(text, path, scriptCommandTable(), lines, error);
}

// What is wrong with a folder named by an option ("--assets"); empty when it is a folder the host can use.
// Never throws: a path too long, a loop of links or a parent folder that may not be searched is named.
std::string folderProblem(const char* option, const std::string& path) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    const std::string named = std::string("option '") + option + " " + path + "': ";
    if (status.type() == std::filesystem::file_type::not_found) {
        return named + "no such folder";
    }
    if (failure) {
        return named + "cannot use it (" + failure.message() + ")";
    }
    if (status.type() != std::filesystem::file_type::directory) {
        return named + "not a folder";
    }
    std::filesystem::directory_iterator listing(path, failure);
    if (failure) {
        return named + "cannot read the folder (" + failure.message() + ")";
    }
    return {};
}

// The name of a probe file where the file system cannot make a file without a name: this prefix and six
// characters of mkstemp's.
constexpr const char* NAMED_PROBE_PREFIX = ".game-host-";
constexpr size_t NAMED_PROBE_LENGTH = 17;

// Probes left by earlier starts that were killed between making and removing theirs.
void removeStaleProbes(const std::string& path) {
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(path, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        if (name.size() == NAMED_PROBE_LENGTH && name.rfind(NAMED_PROBE_PREFIX, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

// Whether `open` refused O_TMPFILE because the file system (or kernel) cannot make such files.
bool isUnnamedFileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// What keeps the host from writing into a data folder; empty when a file can be made in it. The probe
// file has no name, so a kill at any moment leaves nothing in the folder; only a file system that cannot
// make one gets a named probe. Named probes that killed starts (or earlier builds) left are removed.
std::string unwritableProblem(const std::string& path) {
    removeStaleProbes(path);
    int fd = ::open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && isUnnamedFileUnsupported(errno)) {
        std::string probe = path + "/" + NAMED_PROBE_PREFIX + "XXXXXX";
        fd = ::mkstemp(probe.data());
        if (fd >= 0) {
            ::unlink(probe.c_str());
        }
    }
    if (fd < 0) {
        return "option '--data-dir " + path + "': cannot write into the folder (" + std::strerror(errno) +
               ")";
    }
    ::close(fd);
    return {};
}

// The folders from `path` up that do not exist yet, the outermost last.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> missing;
    std::error_code failure;
    for (std::filesystem::path folder = path; !folder.empty() && !std::filesystem::exists(folder, failure);
         folder = folder.parent_path()) {
        if (failure || folder == folder.parent_path()) {
            break;
        }
        missing.push_back(folder);
    }
    return missing;
}

// Makes each new folder's entry in its parent durable, as the store does for its file.
void syncIntoParents(const std::vector<std::filesystem::path>& created) {
    for (const std::filesystem::path& folder : created) {
        const std::filesystem::path parent = folder.has_parent_path() ? folder.parent_path() : ".";
        const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

// The data folder: the one given (created when missing) or a fresh temporary one, removed at the end.
class DataFolder {
public:
    bool prepare(const std::string& requested, std::string& error) {
        std::error_code failure;
        if (!requested.empty()) {
            const std::vector<std::filesystem::path> created = missingFolders(requested);
            std::filesystem::create_directories(requested, failure);
            if (failure) {
                error = "option '--data-dir " + requested + "': cannot make the data folder (" +
                        failure.message() + ")";
                return false;
            }
            syncIntoParents(created);
            error = folderProblem("--data-dir", requested);
            if (error.empty()) {
                error = unwritableProblem(requested);
            }
            if (!error.empty()) {
                return false;
            }
            m_strPath = requested;
            return true;
        }
        std::string pattern = (std::filesystem::temp_directory_path(failure) / "game-host-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary data folder";
            return false;
        }
        m_strPath = pattern;
        m_bTemporary = true;
        return true;
    }
    ~DataFolder() {
        if (m_bTemporary) {
            std::error_code ignored;
            std::filesystem::remove_all(m_strPath, ignored);
        }
    }
    const std::string& path() const { return m_strPath; }
    bool isTemporary() const { return m_bTemporary; }

private:
    std::string m_strPath;
    bool m_bTemporary = false;
};

// Everything the command line sets up before the game starts.
void applyOptions(const HostOptions& options, const DataFolder& dataFolder) {
    if (options.seed) {
        engine::RandomDevice::setFixedValue(*options.seed);
    }
    // The game's time moves with the frames, not with the host's speed: the clocks start at the system's
    // time and then advance by each frame's dt, so the battle's timed reads repeat from run to run.
    engine::Clock::setFixedTime(std::time(nullptr));
    engine::Clock::setFixedMonotonic(0);
    engine::Clock::setFollowFrames(true);
    engine::FileUtils::getInstance()->setResourceRoot(options.assetsDir);
    engine::FileUtils::getInstance()->setWritablePath(dataFolder.path());
    connectServices(options, dataFolder.path());
    if (options.screenWidth) {
        engine::Director::getInstance()->setOpenGLView(engine::GLView::createWithRect(
            VIEW_NAME, engine::Rect(0, 0, float(*options.screenWidth), float(*options.screenHeight))));
    }
}

// Starts the game as the phone's native start-up does: the delegate's launch makes the view when the
// command line made none, loads the profile and runs the first scene. False when the launch failed.
bool launchGame(ScriptRunner& runner) {
    if (!engine::StartUp::launch(hostJavaVM(), hostJavaEnv(), nullptr)) {
        complain("the game's launch failed");
        return false;
    }
    // The first scene shows from the next frame on; this start-up frame is not counted as a run frame.
    // An answer that came back during the launch waits for the first counted frame, however fast the
    // network was, so a script sees each round of answers at a known frame.
    engine::Director* director = engine::Director::getInstance();
    director->mainLoopKeepingQueuedFunctions(director->getAnimationInterval());
    runner.reportSceneChange();
    return true;
}

} // namespace

int runHost(const std::vector<std::string>& arguments) {
    HostOptions options;
    std::string error;
    if (!parseCommandLine(arguments, options, error)) {
        complain(error);
        std::fputs(usage().c_str(), stderr);
        return EXIT_BAD_ARGUMENTS;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return EXIT_OK;
    }
    error = folderProblem("--assets", options.assetsDir);
    if (!error.empty()) {
        complain(error);
        return EXIT_BAD_ARGUMENTS;
    }
    std::vector<ScriptLine> script;
    DataFolder dataFolder;
    if ((!options.scriptPath.empty() && !readScript(options.scriptPath, script, error)) ||
        !dataFolder.prepare(options.dataDir, error)) {
        complain(error);
        return EXIT_BAD_ARGUMENTS;
    }
    applyOptions(options, dataFolder);

    ScriptRunner runner;
    if (!launchGame(runner)) {
        engine::Director::getInstance()->end();
        return EXIT_FAILED;
    }
    runner.summary().start(dataFolder.isTemporary());
    if (options.frames) {
        runner.runFrames(*options.frames);
    } else if (options.seconds) {
        runner.runFrames(runner.framesFor(*options.seconds));
    } else if (options.scriptPath.empty()) {
        runner.runFrames(runner.framesFor(DEFAULT_SECONDS));
    }
    runner.run(script);
    Timeline::event("end", std::to_string(runner.getFramesRun()) + " frames");
    engine::Director::getInstance()->end();
    return runner.hasFailed() || hasASaveFailed() ? EXIT_FAILED : EXIT_OK;
}

} // namespace host
