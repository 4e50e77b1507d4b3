/*
 * Turns the host's command line into a HostOptions that runHost acts on, and prints the matching
 * usage text. One table drives both: a row pairs an option's name and placeholder with a setter
 * that checks the value and stores it. parseCommandLine walks the arguments in order, looks up
 * each row and calls its setter, whose non-empty return is an error that ends the parse. Nothing
 * here touches the engine or opens a file.
 */
#include "host/HostOptions.h"

#include "host/TextParsing.h"

#include <algorithm>

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace host {

namespace {

// An empty folder name is refused rather than read as "not given" (an unset shell variable, say).
std::string setFolder(std::string& folder, const std::string& value) {
    // An empty dataDir would make DataFolder::prepare use a temporary folder, which it removes at
    // the end of the run.
    if (value.empty()) {
        return "wants a folder, not an empty name";
    }
    folder = value;
    return {};
}

std::string setAssets(HostOptions& options, const std::string* value) {
    return setFolder(options.assetsDir, *value);
}

std::string setDataDir(HostOptions& options, const std::string* value) {
    return setFolder(options.dataDir, *value);
}

// The seed is an optional, so --seed 0 fixes the device to 0 and still differs from no seed.
std::string setSeed(HostOptions& options, const std::string* value) {
    uint32_t seed = 0;
    if (!parseUInt32(*value, seed)) {
        return "wants an integer from 0 to 4294967295";
    }
    options.seed = seed;
    return {};
}

// Both sizes are set together: applyOptions tests only screenWidth before it reads screenHeight.
std::string setScreen(HostOptions& options, const std::string* value) {
    int width = 0;
    int height = 0;
    if (!parseScreenSize(*value, width, height)) {
        return "wants WIDTHxHEIGHT in pixels, e.g. 1136x640";
    }
    options.screenWidth = width;
    options.screenHeight = height;
    return {};
}

// A stored 0 still counts as given: runHost then runs no frames before the script instead of the
// default second.
std::string setFrames(HostOptions& options, const std::string* value) {
    int frames = 0;
    if (!parseCount(*value, frames)) {
        return "wants a whole number of frames, 0 or more";
    }
    options.frames = frames;
    return {};
}

std::string setSeconds(HostOptions& options, const std::string* value) {
    double seconds = 0;
    if (!parseSeconds(*value, seconds)) {
        return "wants a " + secondsRange();
    }
    options.seconds = seconds;
    return {};
}

std::string setScript(HostOptions& options, const std::string* value) {
    options.scriptPath = *value;
    return {};
}

std::string setCloud(HostOptions& options, const std::string* value) {
    const bool http = value->rfind("http://", 0) == 0 && value->size() > 7;
    const bool https = value->rfind("https://", 0) == 0 && value->size() > 8;
    if (!http && !https) {
        return "wants an http:// or https:// URL, e.g. http://127.0.0.1:8080";
    }
    options.cloudUrl = *value;
    return {};
}

std::string setNoJava(HostOptions& options, const std::string*) {
    options.noJava = true;
    return {};
}

std::string setHelp(HostOptions& options, const std::string*) {
    options.help = true;
    return {};
}

// Row order is the order of the usage text. Setters of rows with a placeholder read the value
// unchecked; a row with a null placeholder gets a null pointer, so its setter must ignore it.
const std::vector<HostOption> OPTIONS = {
    {"--assets", "DIR", "the resource root (default: the source assets/ folder)", setAssets},
    {"--data-dir", "DIR", "the game's data folder, created when missing (default: a fresh temporary folder)",
     setDataDir},
    {"--seed", "N", "fix every read of the random device to N", setSeed},
    {"--screen", "WxH", "make the GL view with this frame size before the launch", setScreen},
    {"--frames", "N", "run N frames of 1/60 s before the script (default without a script: 1 second)",
     setFrames},
    {"--seconds", "S", "run S seconds of frames before the script", setSeconds},
    {"--script", "FILE", "run the script's lines, then stop", setScript},
    {"--cloud", "URL", "send the cloud requests to this origin (default: none, they fail at once)", setCloud},
    {"--no-java", nullptr, "run without a Java VM (default: a recording one that prints each call)",
     setNoJava},
    {"--help", nullptr, "print this text", setHelp},
};

const HostOption* findOption(const std::string& name) {
    for (const HostOption& option : OPTIONS) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<HostOption>& hostOptionTable() {
    return OPTIONS;
}

// Later arguments overwrite earlier ones, so a repeated option keeps its last value. On failure,
// options may already hold the values read before the bad one.
bool parseCommandLine(const std::vector<std::string>& arguments, HostOptions& options, std::string& error) {
    options.assetsDir = GAME_ASSETS_DIR;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // "--name=value" is accepted as well as "--name value".
        const std::string::size_type equals = argument.find('=');
        // Splits at the first '=' only, so a value may contain more of them. Without one, equals
        // is npos and substr takes the whole argument.
        const std::string name = argument.substr(0, equals);
        const HostOption* option = findOption(name);
        if (option == nullptr) {
            error = "unknown option '" + argument + "'";
            return false;
        }
        std::string value;
        const bool inlineValue = equals != std::string::npos;
        if (option->argument == nullptr) {
            if (inlineValue) {
                error = "option '" + name + "' takes no value";
                return false;
            }
        } else if (inlineValue) {
            value = argument.substr(equals + 1);
        } else if (index + 1 < arguments.size()) {
            // The next argument is taken as it is, even if it starts with "--"; the increment
            // keeps the loop from reading it as an option.
            value = arguments[++index];
        } else {
            error = "option '" + name + "' wants " + option->argument;
            return false;
        }
        const std::string problem = option->apply(options, option->argument ? &value : nullptr);
        if (!problem.empty()) {
            error = "option '" + name + " " + value + "' " + problem;
            return false;
        }
    }
    // Tests presence, not value: --frames 0 with --seconds 1 is refused too.
    if (options.frames && options.seconds) {
        error = "options '--frames' and '--seconds' exclude each other";
        return false;
    }
    return true;
}

std::string usage() {
    std::string text = "usage: game-host [options]\n";
    for (const HostOption& option : OPTIONS) {
        std::string left =
            std::string("  ") + option.name + (option.argument ? std::string(" ") + option.argument : "");
        // Pads to column 20 but leaves at least two blanks: "  --seed N" grows from 10 to 20
        // characters, a 25-character left part to 27.
        left.resize(std::max<size_t>(left.size() + 2, 20), ' ');
        text += left + option.help + "\n";
    }
    return text;
}

} // namespace host
