#pragma once

#include "host/HostOptions.h"

#include <string>

namespace host {

// Connects the engine's services to the command line and the timeline: the key-value store in the data
// folder, a "save BYTES" line for each flush (the size of its file) and a "save failed REASON" line for
// each flush that failed; the HTTP client's origin (--cloud) and an "http METHOD URL STATUS" line for each
// completed request; the recording Java VM (unless --no-java) and a "java METHOD ARGS" line for each
// static call. Main thread, before the launch.
void connectServices(const HostOptions& options, const std::string& dataDir);

// Whether a flush of the store failed during the run (the run then ends with exit code 1).
bool hasASaveFailed();

// What the start-up entry is given as the process's Java VM and the main thread's environment: the
// recording stand-in's, or null with --no-java (a desktop without Java). Valid until the process ends.
void* hostJavaVM();
void* hostJavaEnv();

} // namespace host
