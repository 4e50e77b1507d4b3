#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What the command line asks of a run. Empty optionals: the option was not given.
struct HostOptions {
    std::string assetsDir;          // the resource root
    std::string dataDir;            // the game's data folder; empty: a fresh temporary folder
    std::optional<uint32_t> seed;   // the fixed value of the random device
    std::optional<int> screenWidth; // the GL view's frame size, with screenHeight
    std::optional<int> screenHeight;
    std::optional<int> frames; // frames to run before the script
    std::optional<double> seconds;
    std::string scriptPath;
    std::string cloudUrl; // the HTTP client's origin; empty: none
    bool noJava = false;  // run without a Java VM
    bool help = false;
};

// One row of the option table. To add an option, add a field to HostOptions, a row to the table in
// HostOptions.cpp, and apply the field where HostRun starts the engine.
struct HostOption {
    const char* name;     // "--assets"
    const char* argument; // the value's placeholder ("DIR"); null for a flag
    const char* help;
    // Stores the value (null for a flag); returns an error message, empty when the value is good.
    std::string (*apply)(HostOptions& options, const std::string* value);
};

const std::vector<HostOption>& hostOptionTable();

// Reads the arguments after the program name. False, with a message naming the argument, on an
// unknown option, a missing or bad value, or options that exclude each other.
bool parseCommandLine(const std::vector<std::string>& arguments, HostOptions& options, std::string& error);

// The usage text: one line per option of the table.
std::string usage();

} // namespace host
