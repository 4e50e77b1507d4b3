/*
 * Walks the assets folder, runs the layout reader's check over every layout file found there, and
 * turns each problem into a test failure.
 */
#include "engine/resources/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/WidgetTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class LayoutCheck : public enginetest::WidgetFixture {};

} // namespace

// Every layout stand-in shipped under assets/ (a ".ExportJson" file that is no armature file) must read
// without a problem.
TEST_F(LayoutCheck, EveryLayoutUnderAssetsIsGood) {
    namespace fs = std::filesystem;
    const fs::path root = testsupport::assetsDir();
    // checkFile is given paths relative to assets, so the resource root must point there first.
    engine::FileUtils::getInstance()->setResourceRoot(root.string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".ExportJson" ||
            testsupport::isArmatureFile(entry.path().string())) {
            continue;
        }
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        SCOPED_TRACE(relative);
        // ADD_FAILURE does not stop the test, so one run lists the problems of all layouts.
        for (const std::string& problem : engine::ui::LayoutReader::checkFile(relative)) {
            ADD_FAILURE() << problem;
        }
    }
}
