#include "game/services/Networker.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

namespace {

std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

} // namespace

TEST(HostCloud, TheLaunchLogsInAtTheGivenBackendAndTheTimelineShowsEachRequest) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    cloud.createObject("Configure", {{"GDT_AD", "1"}});
    // The host runs its frames as fast as it can; a long run leaves the loopback answers ample time.
    const testsupport::HostRun run =
        testsupport::runHost({"--cloud", cloud.getOrigin(), "--seconds", "30000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.linesStartingWith("http"),
              (std::vector<std::string>{"http POST /1.1/classes/Login 201",
                                        "http GET /1.1/classes/Configure 200"}));
    ASSERT_EQ(cloud.getObjects("Login").size(), 1u);
    EXPECT_EQ(cloud.getObjects("Login").at(0)["Counter"], 0);
}
