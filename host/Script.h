#pragma once

#include <string>
#include <vector>

namespace host {

class ScriptRunner;
struct ScriptLine;

// The kinds of value a script command takes, checked when the script is read.
enum class ScriptArgument {
    SECONDS,    // a number >= 0
    COUNT,      // a whole number >= 0
    COORDINATE, // a number (design pixels)
    WORD,       // one word (a node name, a class, a key)
    TEXT,       // the rest of the line, not empty; "quoted" to keep outer spaces or give the empty text ("")
};

// One row of the script-command table. To add a script line, add a row to the table in
// ScriptCommands.cpp with its handler.
struct ScriptCommand {
    const char* name; // "tap"
    std::vector<ScriptArgument> arguments;
    const char* usage; // "tap NAME"
    // Extra check when the script is read; returns an error message, empty when the line is good.
    std::string (*check)(const ScriptLine& line);
    void (*run)(ScriptRunner& runner, const ScriptLine& line);
};

// A value of a line: `number` for SECONDS, COUNT and COORDINATE, `text` for every kind.
struct ScriptValue {
    double number = 0;
    std::string text;
};

// A line of a script, checked against its command when the script was read.
struct ScriptLine {
    int number = 0;   // from 1
    std::string text; // the line as written, trimmed
    const ScriptCommand* command = nullptr;
    std::vector<ScriptValue> values;
};

// Reads a whole script. Blank lines and lines starting with '#' are skipped. False, with a message naming
// the file, line number and line, at the first unknown command or bad value.
bool parseScript(const std::string& scriptText, const std::string& fileName,
                 const std::vector<ScriptCommand>& commands, std::vector<ScriptLine>& lines,
                 std::string& error);

} // namespace host
