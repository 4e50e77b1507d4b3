#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::runHost;

TEST(HostCover, TheBackKeyOnTheCoverAsksTheActivityToExit) {
    const std::string script = testsupport::writeScript("cover-back.txt", "key back\n");
    const testsupport::HostRun run = runHost({"--screen", "1136x640", "--data-dir",
        testsupport::pastFirstLessonFolder("handbook-1"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.linesStartingWith("java exitGame"), std::vector<std::string>{"java exitGame"});
}

// The lines of each `dump` command, in order; each starts at the running scene's own line.
std::vector<std::vector<std::string>> dumpsOf(const testsupport::HostRun& run) {
    std::vector<std::vector<std::string>> dumps;
    for (const std::string& line : run.linesStartingWith("dump")) {
        if (line.rfind("dump Scene", 0) == 0) {
            dumps.emplace_back();
        }
        if (!dumps.empty()) {
            dumps.back().push_back(line);
        }
    }
    return dumps;
}

size_t indentOf(const std::string& line) {
    return line.find_first_not_of(' ', 4) - 4;
}

// Whether the cell showing `frame` carries a grey cover directly below it.
bool greyCell(const std::vector<std::string>& dump, const std::string& frame) {
    const auto cell = std::find_if(dump.begin(), dump.end(), [&frame](const std::string& line) {
        return line.find("image=\"" + frame + "\"") != std::string::npos;
    });
    if (cell == dump.end()) {
        ADD_FAILURE() << "no cell of " << frame;
        return false;
    }
    for (auto line = cell + 1; line != dump.end() && indentOf(*line) > indentOf(*cell); ++line) {
        if (indentOf(*line) == indentOf(*cell) + 2 && line->find("name=\"GreyEffect\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The introduction panel's own line: the layer that holds "LoadingLayerPanel".
std::string panelLine(const std::vector<std::string>& dump) {
    const auto root = std::find_if(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("name=\"LoadingLayerPanel\"") != std::string::npos;
    });
    return root == dump.begin() || root == dump.end() ? std::string() : *(root - 1);
}

// A new player opens the handbook from the map: the player's hero, the suit it starts with and the
// first soldier kind are open, the rest locked; the hero's cell shows the introduction panel, a tap on
// the panel hides it.
TEST(HostHandbook, ANewPlayerFindsTheHeroOpenAndItsCellShowsTheIntroduction) {
    // The first hero cell: at (43, 482) from its top left in the hero page (20, -10) of the 960-wide
    // layout, which stands (1136 - 960) / 2 = 88 to the right; 110 x 110 scaled 1.15, so its centre is
    // (88 + 20 + 43 + 63, -10 + 482 - 63) = (214, 409).
    const std::string script = testsupport::writeScript("handbook.txt", "wait 2.6\n"
                                                                        "tap CoverImage\n"
                                                                        "wait 2\n"
                                                                        "expect-scene MainMenuScene\n"
                                                                        "wait 1\n"
                                                                        "tap MainMenu_BookButton\n"
                                                                        "wait 0.1\n"
                                                                        "dump\n"
                                                                        "touch 214 409\n"
                                                                        "wait 0.1\n"
                                                                        "expect-node LoadingLayerPanel\n"
                                                                        "dump\n"
                                                                        "touch 214 409\n"
                                                                        "wait 0.1\n"
                                                                        "dump\n");
    const testsupport::HostRun run = runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
        testsupport::pastFirstLessonFolder("handbook-2"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;

    const std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    const std::vector<std::string>& book = dumps[0];
    EXPECT_FALSE(greyCell(book, "Avatar_SteelSage.png"));
    EXPECT_FALSE(greyCell(book, "Avatar_RazorSaint.png")) << "the starting suit is whole";
    EXPECT_TRUE(greyCell(book, "Avatar_MossHermit.png"));
    EXPECT_TRUE(greyCell(book, "Avatar_BovrakChieftain.png"));
    EXPECT_TRUE(greyCell(book, "BookBoss_Gorvash.png"));
    EXPECT_FALSE(greyCell(book, "Soldier_Grunt.png"));
    EXPECT_TRUE(greyCell(book, "Soldier_Raider.png"));
    EXPECT_NE(panelLine(book).find(" hidden"), std::string::npos) << panelLine(book);

    EXPECT_NE(panelLine(dumps[1]).find(" visible"), std::string::npos) << panelLine(dumps[1]);
    const auto picture = std::find_if(dumps[1].begin(), dumps[1].end(), [](const std::string& line) {
        return line.find("name=\"Loading_RightPic\"") != std::string::npos;
    });
    ASSERT_NE(picture, dumps[1].end());
    EXPECT_NE(picture->find("image=\"UI/Misc/Loading/PicDes_SteelSage.jpg\""), std::string::npos) << *picture;
    EXPECT_NE(panelLine(dumps[2]).find(" hidden"), std::string::npos) << panelLine(dumps[2]);
}

} // namespace
