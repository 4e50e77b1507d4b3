/*
 * Runs all registered tests; GoogleTest takes ownership of the environment and the listener, so
 * neither is deleted here.
 */
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new testsupport::TestEnvironment());
    testing::UnitTest::GetInstance()->listeners().Append(new testsupport::ProcessStateReset());
    return RUN_ALL_TESTS();
}
