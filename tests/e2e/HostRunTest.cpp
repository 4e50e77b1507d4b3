/*
 * Runs the host without arguments through the shell, drops its standard output and expects a zero
 * status.
 */
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Host, DefaultRunExitsCleanly) {
    const std::string command = "'" + testsupport::hostPath() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
