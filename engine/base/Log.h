#pragma once

namespace engine {

// Writes one line to standard error: the platform's report of a problem (a missing file, a bad field).
// printf-style; a newline is added. Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The lines `log` has written since the process started (a run that must report no problem checks it).
unsigned long loggedLineCount();

} // namespace engine
