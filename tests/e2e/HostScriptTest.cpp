/*
 * Plays short command scripts through the host program and checks what comes back: the exit code,
 * standard output and standard error. The tests write a script to a file, hand its path to runHost
 * with --script and read the finished run. Exit code 2 with a message in standard error means the
 * script was refused, 1 that an expectation failed while it ran, and 0 that it passed. Output
 * lines are picked out by their first word, such as expect, dump or end.
 */
#include "support/HostProcess.h"

#include <gtest/gtest.h>

using testsupport::runHost;
using testsupport::writeScript;

TEST(HostScript, BadLineExitsTwoNamingItsFileLineAndTextBeforeAnythingRuns) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"tapp Start", "unknown command 'tapp'"},
        {"wait", "a value is missing"},
        {"wait -1", "'-1' is no number of seconds"},
        {"frames 1.5", "'1.5' is no whole number"},
        {"touch 10", "usage: touch X Y"},
        {"touch 10 up", "'up' is no number"},
        {"hold 1 2", "usage: hold X Y S"},
        {"drag 1 2 3 4", "usage: drag X1 Y1 X2 Y2 S"},
        {"key home", "unknown key 'home'"},
        {"dump now", "too many values"},
        {"expect-scene", "usage: expect-scene CLASS"},
        {"expect-node A B", "too many values"},
        {"expect-text Label", "a value is missing"},
        {"share ok", "'ok' is no whole number"},
        {"music loud", "'loud' is neither on nor off"},
        {"low-memory now", "too many values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Three good lines, a comment, a blank and a wait, come first, so the bad line is number
        // 4. The wait could run by itself, so a run that prints nothing shows that the script is
        // checked as a whole before its first command.
        const std::string script =
            writeScript("bad.txt", std::string("# a comment\n\nwait 0.1\n") + c.line + "\n");
        const testsupport::HostRun run = runHost({"--script", script});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(script + ":4: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("'") + c.line + "'"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing runs";
    }
}

// The message quotes a bounded excerpt of the line, its control bytes escaped; a control byte inside a
// word is refused before anything runs.
TEST(HostScript, ABadLineIsQuotedShortAndEscapedAndControlBytesAreRefused) {
    const struct {
        const char* label;
        // A std::string, since a const char* would end at the NUL. The length 16 given below
        // counts it: "tap " is 4, "Start" 5, the NUL 1 and "Button" 6, which puts the NUL at
        // column 10, counted from 1.
        std::string line;
        // An excerpt keeps 80 characters before its dots: "tapp" and 76 of the 5000 x.
        std::string problem;
        std::string quoted;
    } cases[] = {
        {"a NUL inside a word", std::string("tap Start\0Button", 16),
         "a control byte in the line (at column 10)", "'tap Start\\x00Button'"},
        {"an escape sequence", "tap \x1b[2JStart", "a control byte in the line (at column 5)",
         "'tap \\x1b[2JStart'"},
        {"a very long word", "tapp" + std::string(5000, 'x'),
         "unknown command 'tapp" + std::string(76, 'x') + "...'", "'tapp" + std::string(76, 'x') + "...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script = writeScript("bad.txt", c.line + "\n");
        const testsupport::HostRun run = runHost({"--script", script});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        // The newline right after the closing quote pins the excerpt to the end of its message
        // line.
        EXPECT_NE(run.err.find(": " + c.quoted + "\n"), std::string::npos) << run.err;
        EXPECT_LT(run.err.size(), 400u) << "bounded";
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "no raw control byte reaches the terminal";
        EXPECT_EQ(run.out, "") << "nothing runs";
    }
}

TEST(HostScript, ExpectationsReportEachResultAndAFailureExitsOneAfterTheScript) {
    // A tap that finds no shown node is reported like a failed expectation, so four expect
    // commands and one tap give the five result lines below.
    const std::string script = writeScript("expect.txt", "expect-scene CoverScene\n"
                                                         "expect-node Start\n"
                                                         "expect-text Start \"Go\"\n"
                                                         "tap Start\n"
                                                         "expect-scene MainMenuScene\n"
                                                         "frames 2\n");
    const testsupport::HostRun run = runHost({"--script", script});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Comparing the whole list also fixes the order of the results, which is the order of the
    // script.
    EXPECT_EQ(
        run.linesStartingWith("expect"),
        (std::vector<std::string>{
            "expect ok expect-scene CoverScene", "expect failed expect-node Start: no node of that name",
            "expect failed expect-text Start \"Go\": no node of that name",
            "expect failed tap Start: no shown node of that name",
            "expect failed expect-scene MainMenuScene: the running scene is CoverScene"}));
    // The expectations and the failed tap take no frames, so the total is just the 2 of the last
    // command.
    EXPECT_EQ(run.lines().back(), "end 2 frames") << "the script runs on after a failure";
}

TEST(HostScript, InputLinesRunTheirFramesAndAPassingScriptExitsZero) {
    const std::string script = writeScript("input.txt", "touch 100 200\n"
                                                        "hold 480 320 0.5\n"
                                                        "drag 10 10 300 40 0.25\n"
                                                        "drag 10 10 20 20 0\n"
                                                        "key back\n"
                                                        "wait 1\n"
                                                        "frames 4\n"
                                                        "  # indented comment\n"
                                                        "expect-scene Scene\n");
    const testsupport::HostRun run = runHost({"--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // At 60 frames a second the hold takes 0.5 s or 30 frames, the first drag 0.25 s or 15, and
    // the wait 60; "frames 4" adds its 4, which makes 109. The touch, the drag of 0 seconds and
    // the key add none.
    EXPECT_EQ(run.lines().back(), "end " + std::to_string(30 + 15 + 60 + 4) + " frames");
}

TEST(HostScript, DumpPrintsTheRunningTree) {
    const testsupport::HostRun run = runHost({"--script", writeScript("dump.txt", "dump\n")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    // Asserted rather than expected, because the checks below index into the list.
    ASSERT_EQ(dump.size(), 5u) << "the scene, the cover, its first background and its two buttons";
    // A child is indented two spaces deeper than its parent, after the space that follows the word
    // dump.
    EXPECT_EQ(dump[0], "dump Scene pos=0,0 visible");
    EXPECT_EQ(dump[1], "dump   CoverScene pos=0,0 visible");
    // Compared as a prefix, since more may follow on the line.
    EXPECT_EQ(dump[2].rfind("dump     Sprite pos=568,320 visible", 0), 0u) << dump[2];
    EXPECT_EQ(dump[3].rfind("dump     ui::Button pos=94.6667,42.6667 visible touchable", 0), 0u) << dump[3];
}
