/*
 * Turns a script's text into checked lines before any of them runs. parseScript() splits and trims
 * the text, and parseLine() finds each line's command and takes its values one by one off the
 * front of a shrinking `rest`. Problems travel upwards as message strings, where empty means good,
 * and parseScript() adds the file and line number. Each parsed line points into the given command
 * table, which must therefore outlive the lines and stay unchanged.
 */
#include "host/Script.h"

#include "host/TextParsing.h"

#include <sstream>

namespace host {

namespace {

// The carriage return is here for scripts with Windows line endings: getline leaves it at the end
// of the line.
const char* const BLANKS = " \t\r";

std::string trim(const std::string& text) {
    const std::string::size_type start = text.find_first_not_of(BLANKS);
    if (start == std::string::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(BLANKS) - start + 1);
}

const ScriptCommand* findCommand(const std::vector<ScriptCommand>& commands, const std::string& name) {
    for (const ScriptCommand& command : commands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

// Takes the next word off the front of `rest`.
std::string takeWord(std::string& rest) {
    const std::string::size_type end = rest.find_first_of(BLANKS);
    std::string word = rest.substr(0, end);
    // Trimmed again so that the next word starts at the front: "touch 10  20" gives "touch" and
    // leaves "10  20". An empty rest means that the line is used up.
    rest = end == std::string::npos ? std::string() : trim(rest.substr(end));
    return word;
}

// A quoted text may hold \", \\ and \n, as the dump writes them.
std::string readText(const std::string& rest) {
    // Text without both quotes is taken literally, backslashes included.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
        return rest;
    }
    std::string text;
    for (size_t index = 1; index + 1 < rest.size(); ++index) {
        const char c = rest[index];
        // A backslash right before the closing quote has nothing to escape and is kept: "a\" has
        // four characters, so at index 2 the test 4 < 4 fails and the text is a\.
        if (c == '\\' && index + 2 < rest.size()) {
            const char next = rest[++index];
            text += next == 'n' ? '\n' : next;
        } else {
            text += c;
        }
    }
    return text;
}

// Reads one value of the given kind off the front of `rest`; an error message when it is bad.
std::string readValue(ScriptArgument kind, std::string& rest, ScriptValue& value) {
    if (rest.empty()) {
        return "a value is missing";
    }
    // Takes everything left, so a TEXT argument must be the last of its command. The quoted empty
    // text passes the test above, as its two quotes are still there.
    if (kind == ScriptArgument::TEXT) {
        value.text = readText(rest);
        rest.clear();
        return {};
    }
    value.text = takeWord(rest);
    switch (kind) {
    case ScriptArgument::SECONDS:
        return parseSeconds(value.text, value.number) ? "" : quoted(value.text) + " is no " + secondsRange();
    case ScriptArgument::COUNT: {
        int count = 0;
        if (!parseCount(value.text, count)) {
            return quoted(value.text) + " is no whole number >= 0";
        }
        value.number = count;
        return {};
    }
    case ScriptArgument::COORDINATE:
        return parseNumber(value.text, value.number) ? "" : quoted(value.text) + " is no number";
    default:
        return {};
    }
}

std::string parseLine(const std::vector<ScriptCommand>& commands, ScriptLine& line) {
    // A control byte would cut the timeline's line (a NUL) or reach the terminal.
    if (const std::string::size_type control = findControlByte(line.text); control != std::string::npos) {
        return "a control byte in the line (at column " + std::to_string(control + 1) + ")";
    }
    std::string rest = line.text;
    const std::string name = takeWord(rest);
    // Set before the values are read, because the usage messages below and the command's own check
    // need it.
    line.command = findCommand(commands, name);
    if (line.command == nullptr) {
        return "unknown command " + quoted(name);
    }
    for (ScriptArgument kind : line.command->arguments) {
        ScriptValue value;
        const std::string problem = readValue(kind, rest, value);
        if (!problem.empty()) {
            return problem + " (usage: " + line.command->usage + ")";
        }
        line.values.push_back(value);
    }
    if (!rest.empty()) {
        return "too many values (usage: " + std::string(line.command->usage) + ")";
    }
    // Runs last, so a check may index the values without testing how many there are.
    return line.command->check ? line.command->check(line) : std::string();
}

} // namespace

bool parseScript(const std::string& scriptText, const std::string& fileName,
                 const std::vector<ScriptCommand>& commands, std::vector<ScriptLine>& lines,
                 std::string& error) {
    std::istringstream stream(scriptText);
    std::string raw;
    // Skipped lines are counted too, so the number matches the script as an editor shows it.
    for (int number = 1; std::getline(stream, raw); ++number) {
        ScriptLine line;
        line.number = number;
        line.text = trim(raw);
        if (line.text.empty() || line.text.front() == '#') {
            continue;
        }
        const std::string problem = parseLine(commands, line);
        if (!problem.empty()) {
            error = fileName + ":" + std::to_string(number) + ": " + problem + ": " + quoted(line.text);
            // Stops at the first bad line; `lines` keeps the good ones read before it.
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

} // namespace host
