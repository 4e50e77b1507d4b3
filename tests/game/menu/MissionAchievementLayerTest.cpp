// The missions and achievements screen: the order of its rows, what a row shows, claims one at a time
// and all at once, the tabs and their markers, where the go-to buttons lead, and reopening it.
#include "game/menu/MissionAchievementLayer.h"

#include "engine/json/JSONNode.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/services/Util.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::ui::Button;
using engine::ui::TextAtlas;
using engine::ui::Widget;

// Path of the claim sound as handed to the audio double's play counter, so it has to match the
// played path character for character.
constexpr const char* kClaimSound = "Audio/MainMenu/get_coin.ogg";

// The eleven children of a row bar, in the order the screen adds them; the cover comes last.
enum Child {
    // The values count up from 0 and convert to an index without a cast, so child() can pass them
    // straight to getChildren().at(). Moving a name here without moving the child on the bar makes
    // the tests read the wrong node.
    NAME,
    DESCRIPTION,
    GO_TO,
    CURRENCY,
    TIMES,
    AMOUNT,
    PROGRESS,
    COUNT,
    TARGET,
    SLASH,
    CLAIM,
    // Equals 11, the number of children on a bar without a cover. A twelfth child is therefore
    // what makes a bar count as claimed in hasCover().
    COVER
};

// Tests write counts into the profile first and call openScreen() afterwards, since the rows are
// sorted and filled from the profile on opening. A record's count carries its state: below the
// target it is open, at the target it is complete and can be claimed, and at target plus one it is
// claimed. For a target of 30 that means 12 is open, 30 complete and 31 claimed.
class MissionScreen : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Setting the one low bit with an or leaves the other guide steps as the base set-up made
        // them. It has to happen before the menu is created in openScreen().
        player()->m_nGuideStep2 |= 1u; // past the first tutorial step: the menu carries no overlay
    }

    // The main menu (made on first use, past its entry), then its mission button tapped.
    MissionAchievementLayer* openScreen() {
        // The menu is kept for the whole test while screens come and go, so a loop over cases
        // reopens the screen on the same menu. The scene holds the menu once it is added.
        if (!menu) {
            menu = MainMenuScene::create();
            scene->addChild(menu);
            runPastMenuEntry();
        }
        // Going through the real button also runs the menu's own opening code, including the
        // recount of the all-done mission and the removal of the button's marker.
        tapWidget(menu->m_ptrMainMenu_MissionButton);
        runFrames(1); // from now on only its parent holds the screen
        // Stays null when the tap opened nothing, which is why callers assert on the result. If
        // several screens hung on the menu the last one would win, so the tests take a screen off
        // before they open the next.
        MissionAchievementLayer* screen = nullptr;
        for (engine::Node* child : menu->getChildren()) {
            if (auto* found = dynamic_cast<MissionAchievementLayer*>(child)) {
                screen = found;
            }
        }
        return screen;
    }

    // Writes the counts by mission slot into the profile in memory and saves nothing. A list
    // shorter than six leaves the later missions as they were; a longer one would index past the
    // profile's list.
    static void setMissions(const std::vector<int32_t>& counts) {
        for (size_t type = 0; type < counts.size(); ++type) {
            player()->m_vMissions[type].m_nCount = counts[type];
        }
    }

    // The row bars of a list, top to bottom.
    static std::vector<engine::Node*> rowsOf(const engine::ui::ScrollView* list) {
        // The returned vector is a snapshot of pointers. They stay usable while the screen lives,
        // but not after it has been removed.
        return list->getChildren();
    }
    // A wrong type gives null and a missing child makes at() throw. A reordered bar therefore
    // shows up as a failure and not as a quiet read of another node.
    template <typename T = engine::Node> static T* child(engine::Node* bar, Child which) {
        return dynamic_cast<T*>(bar->getChildren().at(which));
    }
    // Anything that is not a sprite gives an empty name, so comparing a button or label with a
    // frame name fails without a crash.
    static std::string frameOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getSpriteFrameName() : "";
    }
    static bool hasCover(engine::Node* bar) {
        // The count is tested first because at() throws on a bar of eleven children, which is the
        // normal state of an unclaimed row.
        return bar->getChildrenCount() > COVER && frameOf(child(bar, COVER)) == "Mission_GetRewardCover.png";
    }
    // The slot of each row, read from its name picture ("DailyMission_Name4.png" is slot 3).
    static std::vector<int32_t> slotsOf(const engine::ui::ScrollView* list) {
        std::vector<int32_t> slots;
        for (engine::Node* bar : rowsOf(list)) {
            const std::string name = frameOf(child(bar, NAME));
            // The number starts at the first digit and stoi stops at the dot:
            // "DailyMission_Name4.png" leaves "4.png", which reads as 4 and becomes slot 3. A bar
            // without a name picture gives no digit, and substr then throws.
            const size_t digits = name.find_first_of("0123456789");
            slots.push_back(std::stoi(name.substr(digits)) - 1);
        }
        return slots;
    }
    static size_t markers(const engine::Node* image) {
        size_t count = 0;
        for (const engine::Node* node : image->getChildren()) {
            // Each comparison adds 0 or 1. Counting, instead of looking for one child by name,
            // also catches a marker that was added twice.
            count += node->getName() == MainMenuScene::RED_SPOT_NAME;
        }
        return count;
    }
    // Both signs are needed for true: the grey effect hangs on the button and its touch is off.
    static bool greyed(const Button* button) {
        return button->getChildByName(Util::GREY_EFFECT_NAME) != nullptr && !button->isTouchEnabled();
    }

    // The counts saved in the store's profile text under a list key and its count key.
    static std::vector<int64_t> storedCounts(const char* listKey, const char* countKey) {
        // Reads the text back from the store and not from the profile in memory, so a result here
        // shows that a save really took place.
        const engine::JSONNode document =
            engine::JSONNode::parse(engine::KeyValueStore::getInstance()->getStringForKey("_0"));
        std::vector<int64_t> counts;
        // A missing list gives an empty result, and a record without its count gives -1, a value
        // that none of the expected lists contains.
        if (const engine::JSONNode* list = document.find(Util::TAG(listKey))) {
            for (const engine::JSONNode& record : *list) {
                const engine::JSONNode* count = record.find(Util::TAG(countKey));
                counts.push_back(count ? count->asInt() : -1);
            }
        }
        return counts;
    }
    static std::vector<int64_t> storedMissions() {
        return storedCounts(Player::KEY_Mission, Player::KEY_MissionCount);
    }

    // Null until the first openScreen() of a test. Tests that go through the menu directly have to
    // open the screen before they use it.
    MainMenuScene* menu = nullptr;
};

// Complete rows first by slot, then open ones by falling ratio (equal ratios in slot order), claimed
// ones last with the smaller targets first; the reserved achievement has no row.
TEST_F(MissionScreen, RowsAreOrderedCompleteThenOpenByRatioThenClaimed) {
    // The six daily rows are compared in full. Of the 38 achievement rows just the two ends are
    // given, which is where the sorting groups meet the edges of the list.
    struct Case {
        const char* label;
        std::vector<int32_t> missions;
        std::vector<std::pair<int32_t, int32_t>> achievements; // slot, count
        std::vector<int32_t> dailyOrder;
        std::vector<int32_t> achievementsFirst, achievementsLast;
    };
    // In the first case slots 0 and 3 are complete and slot 4, at 2 of 1, is claimed. These three
    // make the all-done mission 3 of 5, or 0.6, which puts slot 5 ahead of slot 1 at 12 of 30, or
    // 0.4, and slot 2 at 0. In the last case slot 5 has 75 of 150 and so comes before slot 1,
    // which has nothing.
    const Case cases[] = {
        {"the all-done mission recounts to 3 of 5 and stands between the complete and the open ones",
         {1, 12, 0, 10, 2, 2},
         {},
         {0, 3, 5, 1, 2, 4},
         {0, 1, 2},
         {36, 37, 38}},
        {"nothing done keeps the list order (0/1 beside 0/30)",
         {0, 0, 0, 0, 0, 0},
         {},
         {0, 1, 2, 3, 4, 5},
         {0, 1},
         {37, 38}},
        {"claimed achievements: target 1 before target 150, both after the open ones",
         {0, 0, 0, 0, 0, 0},
         {{0, 151}, {8, 2}, {5, 75}, {31, 500000}},
         {0, 1, 2, 3, 4, 5},
         {31, 5, 1},
         {38, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case from a new profile, so that counts set by the case before do not reach
        // this one.
        player()->initPlayerFirstTime();
        setMissions(c.missions);
        for (const auto& [slot, count] : c.achievements) {
            player()->m_vAchievements[slot].m_nCount = count;
        }
        MissionAchievementLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(slotsOf(screen->m_ptrMission_DailyScrollView), c.dailyOrder);
        const std::vector<int32_t> achievements = slotsOf(screen->m_ptrMission_AchievementScrollView);
        // The slots run from 0 to 38, which makes 39, and slot 33 gets no row. The assertion also
        // keeps the iterator arithmetic below inside the list.
        ASSERT_EQ(achievements.size(), 38u) << "every slot but the reserved one";
        EXPECT_EQ(std::count(achievements.begin(), achievements.end(), 33), 0);
        EXPECT_EQ(
            std::vector<int32_t>(achievements.begin(), achievements.begin() + c.achievementsFirst.size()),
            c.achievementsFirst);
        EXPECT_EQ(std::vector<int32_t>(achievements.end() - c.achievementsLast.size(), achievements.end()),
                  c.achievementsLast);
        // The menu is reused by the next case, and openScreen() searches its children, so this
        // screen has to be gone by then.
        screen->removeFromParent();
    }
    // The last case has no mission done, so its recount leaves 0 even though the first case had
    // reached 3.
    EXPECT_EQ(player()->m_vMissions[Mission::AllDone].m_nCount, 0);
}

// The stored sixth count of 2 is stale: slots 0, 3 and 4 are done, the claimed slot 4 included, so
// opening corrects it to 3. setMissions() saves nothing, so the stored list compared here must
// come from a save made on the way to the open screen.
TEST_F(MissionScreen, TheRecountOfTheAllDoneMissionIsSaved) {
    setMissions({1, 12, 0, 10, 2, 2});
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(player()->m_vMissions[Mission::AllDone].m_nCount, 3);
    EXPECT_EQ(storedMissions(), (std::vector<int64_t>{1, 12, 0, 10, 2, 3}));
    EXPECT_EQ(player()->m_vAchievements[33].m_nIndex, -1) << "the reserved slot is not labelled";
    // The neighbour of the reserved slot is checked too, which shows that the labelling steps over
    // slot 33 and does not stop short of it.
    EXPECT_EQ(player()->m_vAchievements[32].m_nIndex, 32);
    EXPECT_EQ(player()->m_vAchievements[32].m_nRewardType, 1);
}

// A row's eleven children: pictures by slot, the currency by reward, the amount and the progress.
TEST_F(MissionScreen, ARowShowsItsRecordOnItsBar) {
    // The 5 set for slot 5 is replaced by a recount of 0, as no other mission is done. Slot 1 with
    // 12 of 30 is the single row with progress and goes to the top; slots 0, 2, 3, 4 and 5 tie at
    // 0 and follow in slot order.
    setMissions({0, 12, 0, 0, 0, 5}); // mission 5 recounts to 0: rows 0, 1 (12/30), 2, 3, 4, 5
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const std::vector<engine::Node*> rows = rowsOf(screen->m_ptrMission_DailyScrollView);
    ASSERT_EQ(rows.size(), 6u);
    const engine::Size inner = screen->m_ptrMission_DailyScrollView->getInnerContainerSize();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(frameOf(rows[i]), "Mission_Bar1.png");
        // Rows hang from the top of the inner container: the first centre lies 67 below it, the
        // second 192 and the sixth 692. The width is cut to an integer before halving, so the
        // division drops any half. The index is cast to int to keep the subtraction signed.
        EXPECT_EQ(rows[i]->getPosition(), engine::Vec2(static_cast<int>(inner.width) / 2,
                                                       static_cast<int>(inner.height) - 67 - 125 * int(i)));
    }

    engine::Node* bar = rows[0]; // mission 1, 12 of 30 kills for 500 coins
    ASSERT_EQ(slotsOf(screen->m_ptrMission_DailyScrollView)[0], 1);
    // A null frame marks the children that are buttons or number labels; their files and texts are
    // checked separately after the loop.
    struct Expected {
        Child which;
        const char* frame; // sprites only
        engine::Vec2 anchor, position;
    };
    // The anchors matter as much as the positions. The count ends at 622 and the target starts at
    // 641 with the slash at 635 between them, so longer numbers grow away from the slash. The
    // amount starts at 663 and grows to the right.
    const Expected children[] = {
        {NAME, "DailyMission_Name2.png", {0, 0.5f}, {13, 90}},
        {DESCRIPTION, "DailyMission_Des2.png", {0, 0.5f}, {13, 25}},
        {GO_TO, nullptr, {0.5f, 0.5f}, {425, 88}},
        {CURRENCY, "Mission_CoinIcon.png", {0.5f, 0.5f}, {588, 84}},
        {TIMES, "Mission_Symbolx.png", {0.5f, 0.5f}, {654, 84}},
        {AMOUNT, nullptr, {0, 0.5f}, {663, 86}},
        {PROGRESS, "Mission_ProgressBar.png", {0, 0}, {532, 3}},
        {COUNT, nullptr, {1, 0}, {622, 10}},
        {TARGET, nullptr, {0, 0}, {641, 10}},
        {SLASH, "Mission_Slash.png", {0.5f, 0}, {635, 14}},
        {CLAIM, nullptr, {0, 0}, {531, 1}},
    };
    // Eleven children mean no cover, and they also make every index used in the loop valid.
    ASSERT_EQ(bar->getChildrenCount(), 11u);
    for (const Expected& e : children) {
        SCOPED_TRACE(e.which);
        engine::Node* node = child(bar, e.which);
        if (e.frame) {
            EXPECT_EQ(frameOf(node), e.frame);
        }
        EXPECT_EQ(node->getAnchorPoint(), e.anchor);
        EXPECT_EQ(node->getPosition(), e.position);
    }
    EXPECT_EQ(child<Button>(bar, GO_TO)->getNormalFile(), "Mission_GoTo.png");
    EXPECT_EQ(child<Button>(bar, CLAIM)->getNormalFile(), "Mission_GetReward.png");
    EXPECT_FALSE(child(bar, CLAIM)->isVisible()) << "12 of 30: nothing to claim";
    const auto* amount = child<TextAtlas>(bar, AMOUNT);
    EXPECT_EQ(amount->getString(), "500");
    EXPECT_EQ(amount->getCharMapFile(), "UI/MainMenu/MissionLayer/Mission_Number1.png");
    EXPECT_EQ(amount->getCharacterOffset(), -8.f);
    EXPECT_EQ(child<TextAtlas>(bar, COUNT)->getString(), "12");
    EXPECT_EQ(child<TextAtlas>(bar, TARGET)->getString(), "30");
    EXPECT_EQ(child<TextAtlas>(bar, COUNT)->getCharacterOffset(), -9.f);
    EXPECT_EQ(child<TextAtlas>(bar, TARGET)->getCharMapFile(),
              "UI/MainMenu/MissionLayer/Mission_ProgressNumber.png");
    // The bar is anchored at its left edge, so scaling it in x fills it from left to right. With
    // 12 of 30 it is 0.4 of its full width.
    EXPECT_FLOAT_EQ(child(bar, PROGRESS)->getScaleX(), 12.f / 30.f);

    // Slot 5 is last because it lost its count to the recount and has the highest slot among the
    // rows tied at 0.
    engine::Node* diamonds = rows[5]; // mission 5 pays 10 diamonds
    EXPECT_EQ(frameOf(child(diamonds, CURRENCY)), "Mission_DiamondIcon.png");
    EXPECT_EQ(frameOf(child(rowsOf(screen->m_ptrMission_AchievementScrollView)[0], NAME)),
              "Achievement_Name1.png");
    // Achievement names sit at y 92, two units above the daily names at y 90, so the two lists do
    // not share this position.
    EXPECT_EQ(child(rowsOf(screen->m_ptrMission_AchievementScrollView)[0], NAME)->getPosition(),
              engine::Vec2(13, 92));
}

TEST_F(MissionScreen, TheRewardAmountShrinksFromFiveAndFromSixDigits) {
    // The pairs stand on both sides of each step: 9999 keeps full size, 10000 and 99999 share
    // 0.75, and 100000 gets 0.66.
    const std::pair<int32_t, float> cases[] = {{9999, 1.f}, {10000, 0.75f}, {99999, 0.75f}, {100000, 0.66f}};
    for (const auto& [amount, scale] : cases) {
        EXPECT_FLOAT_EQ(MissionAchievementLayer::rewardAmountScale(amount), scale) << amount;
    }
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // achievement 31 pays 50000 coins
    for (engine::Node* bar : rowsOf(screen->m_ptrMission_AchievementScrollView)) {
        if (frameOf(child(bar, NAME)) == "Achievement_Name32.png") {
            // The amount has five digits, so the row must use the middle scale. This ties the
            // static helper to what a real row shows.
            EXPECT_EQ(child<TextAtlas>(bar, AMOUNT)->getString(), "50000");
            EXPECT_FLOAT_EQ(child(bar, AMOUNT)->getScale(), 0.75f);
        }
    }
}

// A complete row shows its claim button; a claimed one the cover, its target as count, a full bar and a
// go-to button that takes no touch.
TEST_F(MissionScreen, CompleteAndClaimedRowsShowTheirState) {
    // Slot 0 is complete at 1 of 1, and slot 1 is claimed at 31 for a target of 30.
    setMissions({1, 31, 0, 0, 0, 0});
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const std::vector<engine::Node*> rows = rowsOf(screen->m_ptrMission_DailyScrollView);
    // two done: the sixth recounts to 2 of 5
    ASSERT_EQ(slotsOf(screen->m_ptrMission_DailyScrollView), (std::vector<int32_t>{0, 5, 2, 3, 4, 1}));
    engine::Node* complete = rows.front();
    EXPECT_TRUE(child(complete, CLAIM)->isVisible());
    EXPECT_FALSE(hasCover(complete));
    EXPECT_TRUE(child(complete, GO_TO)->isVisible());
    EXPECT_TRUE(child<Button>(complete, GO_TO)->isTouchEnabled());
    // Claimed rows no longer count, and neither do open ones, so slot 0 is the one row left here.
    EXPECT_EQ(screen->claimableMissionCount, 1);

    engine::Node* claimed = rows.back();
    EXPECT_FALSE(child(claimed, CLAIM)->isVisible());
    EXPECT_TRUE(hasCover(claimed));
    EXPECT_EQ(child(claimed, COVER)->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(child(claimed, COVER)->getPosition(), engine::Vec2(0, 2));
    // The profile holds 31 for this row. The label shows the target, so the extra one that marks a
    // claim does not reach the player, and the bar below stays at 1 instead of 31/30.
    EXPECT_EQ(child<TextAtlas>(claimed, COUNT)->getString(), "30");
    EXPECT_EQ(child<TextAtlas>(claimed, TARGET)->getString(), "30");
    EXPECT_FLOAT_EQ(child(claimed, PROGRESS)->getScaleX(), 1.f);
    EXPECT_FALSE(child<Button>(claimed, GO_TO)->isTouchEnabled());

    EXPECT_FALSE(greyed(screen->m_ptrMission_getAllRewardButton)) << "one reward waits";
    EXPECT_TRUE(greyed(screen->m_ptrAchievement_getAllRewardButton)) << "no achievement is complete";
}

// One claim pays its reward into the profile and both header bars, marks the record claimed in the
// profile and the store, covers the row and shows the reward panel with its currency.
TEST_F(MissionScreen, OneClaimPaysOnceMarksTheRecordAndShowsThePanel) {
    // The pointer to member picks the purse a case is paid into, which lets one test body serve
    // both currencies.
    struct Case {
        const char* label;
        size_t slot;
        int32_t Player::*money;
        const char* icon;
        int32_t amount;
    };
    const Case cases[] = {
        {"coins", 0, &Player::m_nCoin, "Mission_CoinIcon.png", 1000},
        {"diamonds", 5, &Player::m_nDiamond, "Mission_DiamondIcon.png", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->initPlayerFirstTime();
        setMissions({1, 30, 10, 10, 1, 0}); // every mission done: the sixth recounts to 5 of 5
        // Starting from amounts other than zero tells adding from overwriting: the coins must end
        // at 1007 and the diamonds at 13.
        player()->m_nCoin = 7;
        player()->m_nDiamond = 3;
        MissionAchievementLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        // Taken once the screen is open, so whatever opening does to the profile is already in it.
        const int32_t before = player()->*c.money;
        engine::Node* bar = nullptr;
        for (engine::Node* row : rowsOf(screen->m_ptrMission_DailyScrollView)) {
            // Picture names count from 1 and slots from 0, hence the plus one. The row is found by
            // its picture because its place depends on the sorting.
            if (frameOf(child(row, NAME)) == "DailyMission_Name" + std::to_string(c.slot + 1) + ".png") {
                bar = row;
            }
        }
        ASSERT_NE(bar, nullptr);
        auto* claim = child<Button>(bar, CLAIM);
        // Opening can save too, through the recount, so the baseline is taken after it.
        const int savesBefore = saves;
        screen->missionGetRewardButtonCallBack(claim, Widget::TouchEventType::ENDED);
        // The second call stands for a repeated touch on the same button. By then the record is at
        // target plus one, so it must neither pay nor save again.
        screen->missionGetRewardButtonCallBack(claim, Widget::TouchEventType::ENDED);

        EXPECT_EQ(player()->*c.money, before + c.amount) << "paid once";
        EXPECT_EQ(saves, savesBefore + 1);
        // The claimed state is one past the target: slot 0 goes from 1 to 2 and slot 5 from 5 to
        // 6. The next line asks the same of the store.
        EXPECT_EQ(player()->m_vMissions[c.slot].m_nCount, Mission::targetOf(int32_t(c.slot)) + 1);
        EXPECT_EQ(storedMissions()[c.slot], Mission::targetOf(int32_t(c.slot)) + 1);
        EXPECT_TRUE(hasCover(bar));
        EXPECT_FALSE(claim->isVisible());
        EXPECT_TRUE(child<Button>(bar, GO_TO)->isTouchEnabled()) << "until the screen is built again";
        const std::string money = std::to_string(player()->*c.money);
        // The menu underneath keeps its own header while the screen is open. Both have to be
        // updated, or the old amount would show again after leaving.
        const TitleLayer* menuTitle = menu->getTitleLayer();
        const TitleLayer* ownTitle = screen->getTitleLayer();
        ASSERT_NE(menuTitle, nullptr);
        ASSERT_NE(ownTitle, nullptr);
        // Picks the label that belongs to the purse of this case, so both headers can be read in
        // the same way.
        TextAtlas* TitleLayer::*label =
            c.money == &Player::m_nCoin ? &TitleLayer::m_ptrCoinLabel : &TitleLayer::m_ptrDiamondLabel;
        EXPECT_EQ((menuTitle->*label)->getString(), money);
        EXPECT_EQ((ownTitle->*label)->getString(), money);

        DialogBoxLayer* host = screen->dialogBox.get();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->getParent(), screen);
        EXPECT_TRUE(host->m_ptrMissionGetRewardPanel->isVisible());
        EXPECT_EQ(host->m_ptrMisssion_Icon->getTextureFile(), c.icon);
        EXPECT_EQ(host->m_ptrMission_RewardNum->getString(), std::to_string(c.amount));
        // All six rows could be claimed on opening, and this claim took one of them.
        EXPECT_EQ(screen->claimableMissionCount, 5);
        screen->removeFromParent();
    }
}

// The last claimable row of a tab greys its get-all button and takes the markers off both of its
// images; the other tab keeps its own.
TEST_F(MissionScreen, TheLastClaimOfATabClosesItsGetAllAndMarkers) {
    // Slot 0 is the one complete mission, as the sixth recounts to 1 of 5. Achievement 8 has a
    // target of 1 and is complete too, so each tab starts with one reward waiting.
    setMissions({1, 0, 0, 0, 0, 0});
    player()->m_vAchievements[8].m_nCount = 1;
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(markers(screen->m_ptrMissionTab_DailyMissionChosenImage), 1u);
    ASSERT_EQ(markers(screen->m_ptrMissionTab_DailyMissionNoChosenImage), 1u);
    // Complete rows are sorted to the top, so the front row is the one whose claim button is
    // visible.
    engine::Node* bar = rowsOf(screen->m_ptrMission_DailyScrollView).front();
    tapWidget(child(bar, CLAIM));

    EXPECT_EQ(screen->claimableMissionCount, 0);
    EXPECT_TRUE(greyed(screen->m_ptrMission_getAllRewardButton));
    EXPECT_EQ(markers(screen->m_ptrMissionTab_DailyMissionChosenImage), 0u);
    EXPECT_EQ(markers(screen->m_ptrMissionTab_DailyMissionNoChosenImage), 0u);
    EXPECT_EQ(markers(screen->m_ptrMissionTab_AchievementChosenImage), 1u);
    EXPECT_EQ(markers(screen->m_ptrMissionTab_AchievementNoChosenImage), 1u);
    EXPECT_FALSE(greyed(screen->m_ptrAchievement_getAllRewardButton));
}

// Get-all over three complete rows: three payments and saves, four sounds, no panel.
TEST_F(MissionScreen, GetAllClaimsEveryCompleteRowWithoutThePanel) {
    // Slots 0, 3 and 4 are complete.
    setMissions({1, 0, 0, 10, 1, 0}); // the sixth recounts to 3 of 5: open
    player()->m_nCoin = 0;
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->claimableMissionCount, 3);
    // Both baselines are read after opening, so that only the effects of the tap are measured.
    const int savesBefore = saves;
    const size_t sounds = audio()->countEffectPlays(kClaimSound);
    tapWidget(screen->m_ptrMission_getAllRewardButton);

    EXPECT_EQ(player()->m_nCoin, 1000 + 500 + 600);
    EXPECT_EQ(saves, savesBefore + 3);
    EXPECT_EQ(audio()->countEffectPlays(kClaimSound), sounds + 4);
    // The three claimed slots go one past their targets of 1, 10 and 1. The sixth stays at 3,
    // because a claimed mission counts as done just as a complete one does.
    EXPECT_EQ(storedMissions(), (std::vector<int64_t>{2, 0, 0, 11, 2, 3}));
    // The host still exists and is held by the screen; having no parent is what shows that no
    // panel was put up.
    EXPECT_EQ(screen->dialogBox->getParent(), nullptr) << "no panel";
    EXPECT_FALSE(screen->isGettingAll);
    EXPECT_TRUE(greyed(screen->m_ptrMission_getAllRewardButton));
    EXPECT_EQ(markers(screen->m_ptrMissionTab_DailyMissionChosenImage), 0u);
    EXPECT_EQ(markers(screen->m_ptrMissionTab_DailyMissionNoChosenImage), 0u);

    // The button is greyed and takes no touch by now, and the three records are past their
    // targets, so the coins stay at 2100.
    tapWidget(screen->m_ptrMission_getAllRewardButton);
    EXPECT_EQ(player()->m_nCoin, 2100) << "a second tap pays nothing";
}

TEST_F(MissionScreen, EachAchievementClaimPaysByItsOwnCurrency) {
    // Both achievements have a target of 1 and are complete, but they pay in different currencies.
    // One get-all must therefore choose the purse row by row.
    player()->m_vAchievements[11].m_nCount = 1; // 15 diamonds
    player()->m_vAchievements[9].m_nCount = 1;  // 2000 coins
    player()->m_nCoin = 0;
    player()->m_nDiamond = 0;
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->claimableAchievementCount, 2);
    // The screen opens on the daily tab, where the achievement get-all button is hidden, so the
    // tab has to be switched before the tap.
    tapWidget(screen->m_ptrMissionTab_AchievementNoChosenImage);
    tapWidget(screen->m_ptrAchievement_getAllRewardButton);
    EXPECT_EQ(player()->m_nCoin, 2000);
    EXPECT_EQ(player()->m_nDiamond, 15);
    // Stored records are indexed by slot, unlike the sorted rows on screen, so index 11 is
    // achievement 11.
    EXPECT_EQ(storedCounts(Player::KEY_Achievement, Player::KEY_AchievementCount)[11], 2);
    EXPECT_EQ(player()->m_vAchievements[9].m_nCount, 2);
}

// The tabs switch the eight visibilities each way.
TEST_F(MissionScreen, TheTabsSwitchListsImagesAndGetAllButtons) {
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    using Shown = std::vector<bool>;
    // Reads the widgets anew at each call. The order of the values must match the two expected
    // lists below: four tab images, two lists, two get-all buttons.
    const auto shown = [screen]() {
        return Shown{screen->m_ptrMissionTab_DailyMissionChosenImage->isVisible(),
                     screen->m_ptrMissionTab_DailyMissionNoChosenImage->isVisible(),
                     screen->m_ptrMissionTab_AchievementChosenImage->isVisible(),
                     screen->m_ptrMissionTab_AchievementNoChosenImage->isVisible(),
                     screen->m_ptrMission_DailyScrollView->isVisible(),
                     screen->m_ptrMission_AchievementScrollView->isVisible(),
                     screen->m_ptrMission_getAllRewardButton->isVisible(),
                     screen->m_ptrAchievement_getAllRewardButton->isVisible()};
    };
    // Each tab has a chosen and a not-chosen image, of which exactly one is shown. The two lists
    // are exact opposites, so a switch has to flip all eight values.
    const Shown daily = {true, false, false, true, true, false, true, false};
    const Shown achievements = {false, true, true, false, false, true, false, true};
    EXPECT_EQ(shown(), daily) << "opens on the daily tab";
    tapWidget(screen->m_ptrMissionTab_AchievementNoChosenImage);
    EXPECT_EQ(shown(), achievements);
    runFrames(5); // past the click guard
    tapWidget(screen->m_ptrMissionTab_DailyMissionNoChosenImage);
    EXPECT_EQ(shown(), daily);
    // Called directly because the list is not one of the tab images and its touches would not
    // arrive here. The callback has to tell its senders apart and ignore this one.
    screen->Tab_NoChosenCallback(screen->m_ptrMission_DailyScrollView, Widget::TouchEventType::ENDED);
    EXPECT_EQ(shown(), daily) << "another sender changes nothing";
}

// On entering, each tab whose list holds a complete record gets a marker on both images.
TEST_F(MissionScreen, TabsAreMarkedOnEnteringWhereARewardWaits) {
    struct Case {
        const char* label;
        int32_t mission0, achievement5;
        size_t daily, achievements;
    };
    // Slot 0 of the missions has a target of 1 and achievement 5 one of 150. The last case puts
    // both one past their targets, which means claimed, so no marker is due.
    const Case cases[] = {
        {"a mission", 1, 0, 1, 0},
        {"an achievement", 0, 150, 0, 1},
        {"both", 1, 150, 1, 1},
        {"claimed ones wait for nothing", 2, 151, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->initPlayerFirstTime();
        player()->m_vMissions[0].m_nCount = c.mission0;
        player()->m_vAchievements[5].m_nCount = c.achievement5;
        // Set in each case, so in those that expect no achievement marker a screen that counted
        // the reserved slot would fail.
        player()->m_vAchievements[33].m_nCount = 1; // reserved: never a reward
        MissionAchievementLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        const std::pair<engine::ui::ImageView*, size_t> images[] = {
            {screen->m_ptrMissionTab_DailyMissionChosenImage, c.daily},
            {screen->m_ptrMissionTab_DailyMissionNoChosenImage, c.daily},
            {screen->m_ptrMissionTab_AchievementChosenImage, c.achievements},
            {screen->m_ptrMissionTab_AchievementNoChosenImage, c.achievements},
        };
        for (const auto& [image, expected] : images) {
            EXPECT_EQ(markers(image), expected) << image->getName();
            // Cases that expect no marker find null here and skip the placement checks; the count
            // above has already settled them.
            if (engine::Node* marker = image->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
                EXPECT_EQ(marker->getPosition(), engine::Vec2(220, 30));
                EXPECT_EQ(marker->getLocalZOrder(), 1000);
                EXPECT_EQ(frameOf(marker), "CompleteSpot.png");
            }
        }
        screen->removeFromParent();
    }
}

// Each go-to button takes the screen off first, then the main menu opens where the progress is made.
TEST_F(MissionScreen, GoToButtonsLeaveForWhereTheProgressIsMade) {
    struct Case {
        const char* label;
        bool daily;
        int32_t slot;
        // The layers that open have unrelated types, so each case carries a test for its own type
        // instead of a name.
        std::function<bool(engine::Node*)> opened;
    };
    const auto prepare = [](engine::Node* node) { return dynamic_cast<BattlePrepare*>(node) != nullptr; };
    const auto shop = [](engine::Node* node) { return dynamic_cast<ShopLayer*>(node) != nullptr; };
    const auto equipment = [](engine::Node* node) { return dynamic_cast<EquipmentLayer*>(node) != nullptr; };
    const auto hero = [](engine::Node* node) { return dynamic_cast<NewCharacterLayer*>(node) != nullptr; };
    const Case cases[] = {
        {"a daily mission", true, 3, prepare},    {"achievement 0", false, 0, prepare},
        {"achievement 30", false, 30, prepare},   {"achievement 34", false, 34, prepare},
        {"achievement 31", false, 31, shop},      {"achievement 32", false, 32, shop},
        {"achievement 38", false, 38, shop},      {"achievement 35", false, 35, equipment},
        {"achievement 36", false, 36, equipment}, {"achievement 37", false, 37, hero},
    };
    // The reached stage differs from a plain first stage, so the check further down shows that
    // battle preparation took it over from the profile.
    player()->m_nChapter = 2;
    player()->m_nStage = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MissionAchievementLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        const engine::ui::ScrollView* list =
            c.daily ? screen->m_ptrMission_DailyScrollView : screen->m_ptrMission_AchievementScrollView;
        const std::vector<int32_t> slots = slotsOf(list);
        // Rows are sorted and slot 33 has none, so a slot is not a row number: without progress,
        // slot 34 stands in row 33. A slot that is not found gives the size of the list, which the
        // assertion below rejects.
        const size_t row = static_cast<size_t>(std::find(slots.begin(), slots.end(), c.slot) - slots.begin());
        ASSERT_LT(row, slots.size());
        Button* goTo = child<Button>(rowsOf(list)[row], GO_TO);
        // The callback takes the screen off the menu and may free it, so the raw pointer must not
        // be used after the call. The weak reference can still be asked.
        const engine::WeakRef<MissionAchievementLayer> watch(screen);
        if (c.daily) {
            screen->missionGoToButtonCallBack(goTo, Widget::TouchEventType::ENDED);
        } else {
            screen->achievementGoToButtonCallBack(goTo, Widget::TouchEventType::ENDED);
        }
        EXPECT_TRUE(!watch || watch->getParent() == nullptr) << "the missions screen is gone";
        ASSERT_FALSE(menu->getChildren().empty());
        // The newly opened layer is the menu's newest child, so it is looked for at the back.
        engine::Node* opened = menu->getChildren().back();
        EXPECT_TRUE(c.opened(opened)) << opened->getDescription();
        // Shops, equipment and the hero layer have no stage, so the chosen stage is compared for
        // battle preparation alone.
        if (prepare(opened)) {
            EXPECT_EQ(player()->m_nCurChapter, 2);
            EXPECT_EQ(player()->m_nCurStage, 4);
        }
        // Leaves the menu free for the next case, and the frame after it lets the removal finish
        // before the mission button is tapped again.
        opened->removeFromParent();
        runFrames(1);
    }
}

// A stored progress outside the map's lists (an older save's stage 11, a chapter past 6) opens the
// nearest stage instead of nothing.
TEST_F(MissionScreen, AReachedStageOutsideTheMapOpensItsNearestStage) {
    // Each entry holds the stored chapter and stage, then the opened ones. The two numbers are
    // limited separately: 3-11 keeps chapter 3 and drops to stage 10, 7-2 keeps stage 2 in chapter
    // 6, and 0-0 rises to 1-1.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> cases[] = {
        {3, 11, 3, 10}, {7, 2, 6, 2}, {0, 0, 1, 1}};
    for (const auto& [chapter, stage, openedChapter, openedStage] : cases) {
        SCOPED_TRACE(testing::Message() << chapter << "-" << stage);
        MissionAchievementLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        // Written after the screen has opened, so the values must be read at the moment of the tap
        // and not when the rows were built.
        player()->m_nChapter = chapter;
        player()->m_nStage = stage;
        // Clears the chapter left by the case before, so that an old value cannot pass for a newly
        // opened one.
        player()->m_nCurChapter = 0;
        screen->missionGoToButtonCallBack(screen->missionGoToButtons.front(), Widget::TouchEventType::ENDED);
        engine::Node* opened = menu->getChildren().back();
        EXPECT_NE(dynamic_cast<BattlePrepare*>(opened), nullptr);
        EXPECT_EQ(player()->m_nCurChapter, openedChapter);
        EXPECT_EQ(player()->m_nCurStage, openedStage);
        opened->removeFromParent();
        runFrames(1);
    }
}

// After every daily reward was claimed the rows all show claimed and the sixth is not recounted; the
// main menu's new-day reset opens them all again.
TEST_F(MissionScreen, ReopeningShowsTheClaimsUntilTheNewDayReset) {
    // Each count is one past its target, the targets being 1, 30, 10, 10, 1 and 5.
    setMissions({2, 31, 11, 11, 2, 6});
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    for (engine::Node* bar : rowsOf(screen->m_ptrMission_DailyScrollView)) {
        EXPECT_TRUE(hasCover(bar)) << frameOf(child(bar, NAME));
    }
    // A recount would find five missions done and write 5, which is exactly the target, and the
    // claimed reward would be open to claim a second time.
    EXPECT_EQ(player()->m_vMissions[Mission::AllDone].m_nCount, 6);
    screen->removeFromParent();

    // Called directly in place of a change of date. The screen is off by now, so the reset shows
    // in the rows built by the next opening.
    Mission::refreshDailyMissions();
    screen = openScreen();
    ASSERT_NE(screen, nullptr);
    for (engine::Node* bar : rowsOf(screen->m_ptrMission_DailyScrollView)) {
        EXPECT_FALSE(hasCover(bar)) << frameOf(child(bar, NAME));
        EXPECT_FALSE(child(bar, CLAIM)->isVisible());
    }
    EXPECT_EQ(slotsOf(screen->m_ptrMission_DailyScrollView), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

// The main menu's mission button opens the screen at z 0 and takes its marker off; the screen holds its
// dialog host until it starts leaving.
TEST_F(MissionScreen, TheMissionButtonOpensTheScreenAndTakesItsMarkerOff) {
    // A complete mission gives the menu a reason to mark its button, so the check below is about a
    // marker being taken off.
    player()->m_vMissions[0].m_nCount = 1;
    MissionAchievementLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLocalZOrder(), 0);
    EXPECT_EQ(menu->m_ptrMainMenu_MissionButton->getChildByName(MainMenuScene::RED_SPOT_NAME), nullptr);
    EXPECT_EQ(screen->getShade()->getName(), "MissionPanel");
    // A weak reference watches the host without keeping it alive, so the two checks below depend
    // on what the screen itself holds.
    const engine::WeakRef<DialogBoxLayer> host(screen->dialogBox.get());
    // The host has no parent yet, as no panel is showing. Letting frames pass shows that the
    // screen's own reference is enough to keep it.
    runFrames(2);
    EXPECT_NE(host.get(), nullptr) << "held while open";
    screen->removeFromParent();
    // Gives the released objects time to be freed before the weak reference is asked again.
    runFrames(2);
    EXPECT_EQ(host.get(), nullptr) << "let go on leaving";
}

} // namespace
