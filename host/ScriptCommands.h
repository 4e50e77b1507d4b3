#pragma once

#include "host/Script.h"

#include <vector>

namespace host {

// The script lines the host understands (see the table in ScriptCommands.cpp):
// wait S, frames N, tap NAME, touch X Y, hold X Y S, type TEXT, drag X1 Y1 X2 Y2 S, key back, dump,
// expect-scene CLASS, expect-node NAME, expect-text NAME TEXT, profile, http-wait S, summary; and the calls
// the phone's side makes into the library: share STATUS, music on|off, low-memory.
const std::vector<ScriptCommand>& scriptCommandTable();

} // namespace host
