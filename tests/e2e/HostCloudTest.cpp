/*
 * Runs the host twice against one loopback cloud with the same arguments, so both launches share a
 * data folder. The first launch leaves one Login record, and the second must reach that record by
 * its objectId with a PUT instead of adding another.
 */
#include "game/services/Networker.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

namespace {

// Skips the two characters of the ": " separator, so "Name: abc" gives "abc"; the line must
// contain that separator.
std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

} // namespace

TEST(HostCloud, TheNextLaunchUpdatesTheLoginRecordTheFirstOneCreated) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    cloud.setClock(1435541975); // 2015-06-29T01:39:35Z
    const std::string folder = testsupport::dataDir() + "/data";
    const std::string script = testsupport::writeScript("cloud.txt", "http-wait 10\n");
    const std::vector<std::string> arguments = {"--cloud", cloud.getOrigin(), "--data-dir",
                                                folder,    "--script",        script};

    const testsupport::HostRun first = testsupport::runHost(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(cloud.getObjects("Login").size(), 1u);
    const std::string objectId = cloud.getObjects("Login").at(0)["objectId"];

    // 86400 seconds is one day, so the next launch happens at 2015-06-30T01:39:35Z by the cloud's
    // clock.
    cloud.advanceClock(86400);
    const testsupport::HostRun next = testsupport::runHost(arguments);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.linesStartingWith("http"),
              (std::vector<std::string>{"http PUT /1.1/classes/Login/" + objectId + " 200",
                                        "http GET /1.1/classes/Configure 200"}));
    ASSERT_EQ(cloud.getObjects("Login").size(), 1u) << "no second record";
    EXPECT_EQ(cloud.getObjects("Login").at(0)["Counter"], 1) << "the counter the first launch saved";
}
