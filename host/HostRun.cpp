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
#include <filesystem>
#include <system_error>

namespace host {

namespace {

// Frames of the run without a script and without --frames or --seconds: one second.
constexpr double DEFAULT_SECONDS = 1.0;

const char* const VIEW_NAME = "game-host";

void complain(const std::string& message) {
    std::fprintf(stderr, "game-host: %s\n", message.c_str());
}

// The whole file; false with errno set when it cannot be opened or read (a folder opens but is not read).
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    errno = error;
    return !failed;
}

bool readScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
    std::string text;
    if (!readWholeFile(path, text)) {
        error = "option '--script " + path + "': cannot read the script (" + std::strerror(errno) + ")";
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
    return {};
}

// The data folder: the one given (created when missing) or a fresh temporary one, removed at the end.
class DataFolder {
public:
    bool prepare(const std::string& requested, std::string& error) {
        std::error_code failure;
        if (!requested.empty()) {
            std::filesystem::create_directories(requested, failure);
            if (failure) {
                error = "option '--data-dir " + requested + "': cannot make the data folder (" +
                        failure.message() + ")";
                return false;
            }
            error = folderProblem("--data-dir", requested);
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
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(director->getAnimationInterval());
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
