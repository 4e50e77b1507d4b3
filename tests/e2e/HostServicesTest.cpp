#include "support/HostProcess.h"

#include <gtest/gtest.h>

using testsupport::runHost;

TEST(HostServices, CloudWantsAnHttpOriginAndNoJavaIsAFlag) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* named; // in standard error; empty when the run is good
    } cases[] = {
        {{"--cloud", "http://127.0.0.1:9", "--frames", "1"}, 0, ""},
        {{"--cloud=https://cloud.example", "--no-java", "--frames", "1"}, 0, ""},
        {{"--cloud", "ftp://cloud.example"}, 2, "'--cloud ftp://cloud.example'"},
        {{"--cloud", "cloud.example"}, 2, "'--cloud cloud.example'"},
        {{"--cloud", "http://"}, 2, "'--cloud http://'"},
        {{"--cloud"}, 2, "'--cloud' wants URL"},
        {{"--no-java=1"}, 2, "'--no-java' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const testsupport::HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
    const testsupport::HostRun help = runHost({"--help"});
    EXPECT_NE(help.out.find("--cloud URL"), std::string::npos);
    EXPECT_NE(help.out.find("--no-java"), std::string::npos);
}
