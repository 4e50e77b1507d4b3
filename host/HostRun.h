#pragma once

#include "host/HostOptions.h"

#include <string>
#include <vector>

namespace host {

// Exit codes of the host.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1; // an expectation, the game's launch or a save failed; an uncaught exception
constexpr int EXIT_BAD_ARGUMENTS = 2; // a bad command line or script line (the message names it)

// One run of the game as a phone would start it: the options applied, the start-up entry (which calls
// the game's application-init hook and the delegate's launch), the frames, the script. Returns the exit
// code. Main thread only; once per process.
int runHost(const std::vector<std::string>& arguments);

} // namespace host
