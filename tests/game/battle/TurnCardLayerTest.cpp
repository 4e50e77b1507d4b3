/*
 * Checks the cards shown after a won stage, from the draw to the profile. Building a layer turns
 * the stage's drop record and two scripted draws into a list of rewards, with the prize first, and
 * into the amounts in the static DROP_LIST; saveReward then writes the grant and the stage
 * progress to the player. The first group of tests calls saveReward directly, while the CardFlip
 * group gets there through taps and the countdown on a dealt layer. The player, the stage
 * configuration and DROP_LIST are shared, so the stage, record and draws must be set before a
 * layer is built.
 */
#include "game/battle/TurnCardLayer.h"

#include "engine/platform/RandomDevice.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "game/stage/StageConfig.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using Reward = TurnCardLayer::Reward;
using DropList = StageConfigBaseInfor::DropList;

// Flattens the record so that one comparison covers all eight amounts. The order is the one used
// by the tables below: part, serial, fragments, coal, potions, coins, diamonds, experience.
std::array<int32_t, 8> asArray(const DropList& drop) {
    return {drop.equipType, drop.equipSerial, drop.fragmentCount, drop.coalCount,
            drop.drugCount, drop.coins,       drop.diamonds,      drop.heroExp};
}

// A card layer over a battle of the chapter and stage chosen, whose drop record the test writes, with
// the draws r and p scripted; built on the menus' fixture (a first-start profile, counted saves, the
// recording Java VM) with the device random fixed.
class Cards : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        // Fixed before the base builds the menus, so random device values drawn during set-up are
        // already repeatable.
        engine::RandomDevice::setFixedValue(20);
        MenuFixture::SetUp();
        player()->m_nGuideStep2 = ~0u;
        // Both doubling flags start off, so the amounts in the tables are undoubled unless a test
        // turns one on.
        player()->m_b2EXP = player()->m_b2Droplist = false;
        player()->BookNewMarks = {};
    }
    void TearDown() override {
        // Reverse of SetUp: the base goes down while the value is still fixed, and clearing it
        // last keeps it from reaching other tests.
        MenuFixture::TearDown();
        engine::RandomDevice::clearFixedValue();
    }

    // The battle of `chapter`-`stage` with the reached stage at reachedChapter-reachedStage.
    static void select(int chapter, int stage, int reachedChapter, int reachedStage) {
        // Passing the same pair twice asks for a first clear, and a reached stage further on asks
        // for a replay. 6-10 has no stage beyond it and needs a flag of its own.
        player()->m_nCurChapter = chapter;
        player()->m_nCurStage = stage;
        player()->m_nChapter = reachedChapter;
        player()->m_nStage = reachedStage;
    }
    // The layer of the selected stage with `drop` as its record, drawing r then p; in the running scene.
    TurnCardLayer* build(const DropList& drop, int r, int p) {
        StageConfigBaseInfor* record = StageConfig::getInstance()->chapterRecord(player()->m_nCurChapter);
        EXPECT_NE(record, nullptr);
        // resize fills up with the given drop but keeps entries that already exist, so the chosen
        // stage's entry is written separately. Stages count from 1 and the list from 0, so stage 3
        // is entry 2.
        record->vDropLists.resize(10, drop);
        record->vDropLists[static_cast<size_t>(player()->m_nCurStage - 1)] = drop;
        EnemyCreateManager::getInstance()->stageRecord = record;
        // Queued before the layer exists, because its rewards are settled by the time this
        // function returns. The order matters: r is taken first, then p.
        Util::scriptRandom({r, p});
        TurnCardLayer* layer = engine::initAndAutorelease(new TurnCardLayer());
        EXPECT_NE(layer, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a failed build
        // is passed on as null and the caller has to assert on it.
        if (layer) {
            scene->addChild(layer);
        }
        return layer;
    }
    // Each fragment is an entry of its own in the player's list, so a grant of 5 shows as five
    // more matches. Callers take the difference, as the profile may already hold some.
    static int fragmentsOf(int serial, int part) {
        const auto& fragments = player()->m_vFragments;
        return static_cast<int>(std::count_if(fragments.begin(), fragments.end(), [&](const Equipment& fragment) {
            return fragment.m_eSerial == serial && fragment.m_eType == part;
        }));
    }
    // Reads the first mission's counter, so the mission list must not be empty.
    static int passedStages() { return player()->m_vMissions.front().m_nCount; }
};

TEST_F(Cards, TheTwoWorkedExamplesDrawAndGrantAsTheRewardRulesSay) {
    // The same p of 40 leads with the fragments on the first clear of 1-1 and with the potions on
    // the replay of 1-2. In the replay, coal 8 halves to 4, potions 2 halve to 1 and gain the
    // prize of 1, coins 2400 / 4 = 600, diamonds fall to 0 and experience 100 halves to 50. The 5
    // fragments are shown on a card but, not being the prize, are not granted.
    const struct {
        const char* name;
        int stage, reachedStage, p;
        DropList drop;
        std::vector<Reward> rewards;
        std::array<int32_t, 8> after;
        int fragmentsGranted;
    } cases[] = {
        {"first clear of 1-1", 1, 1, 40, {0, 7, 5, 5, 2, 2000, 0, 30},
         {{3, 5}, {2, 500}, {1, 1}}, {0, 7, 5, 2, 0, 1000, 0, 30}, 5},
        {"replay of 1-2", 2, 3, 40, {0, 7, 5, 8, 2, 2400, 5, 100},
         {{1, 1}, {2, 600}, {3, 5}}, {0, 7, 0, 4, 2, 600, 0, 50}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player()->initPlayerFirstTime();
        select(1, c.stage, 1, c.reachedStage);
        TurnCardLayer* layer = build(c.drop, 1, c.p);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->rewards, c.rewards);
        // DROP_LIST belongs to the class and holds the result of the latest build, so it is read
        // before another layer is made.
        EXPECT_EQ(asArray(TurnCardLayer::DROP_LIST), c.after);
        const int held = fragmentsOf(7, 0);
        layer->saveReward();
        EXPECT_EQ(fragmentsOf(7, 0) - held, c.fragmentsGranted);
        layer->removeFromParent();
    }
}

TEST_F(Cards, TheDrawChoosesThePrizeByPAndTheStagesFragments) {
    // A replay of 2-3: no first clear, so the record's diamonds drop to 0 and its experience halves.
    const Reward coin{2, 500};
    const Reward potion{1, 3};
    const Reward diamond{0, 2};
    const Reward fragments{3, 4};
    // The rows sit on both sides of the limits: 25 gives coins, 26 potions, 55 diamonds and 56
    // fragments. With p 25 the coins are 2000 / 4 = 500 plus the prize of 500, and with p 26 the
    // potions are 6 / 2 = 3 plus 3. A stage without fragments turns p 56 into potions, and a
    // diamond card takes the empty place without being granted.
    const struct {
        int p;
        int fragments;
        std::vector<Reward> rewards;
        std::array<int32_t, 8> after;
    } cases[] = {
        {25, 4, {coin, potion, fragments}, {1, 3, 0, 3, 3, 1000, 0, 20}},
        {26, 4, {potion, coin, fragments}, {1, 3, 0, 3, 6, 500, 0, 20}},
        {55, 4, {diamond, coin, potion}, {1, 3, 0, 3, 3, 500, 2, 20}},
        {56, 4, {fragments, coin, potion}, {1, 3, 4, 3, 3, 500, 0, 20}},
        {56, 0, {potion, coin, diamond}, {1, 3, 0, 3, 6, 500, 0, 20}},
        {25, 0, {coin, potion, diamond}, {1, 3, 0, 3, 3, 1000, 0, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << ", fragments " << c.fragments);
        select(2, 3, 3, 1);
        TurnCardLayer* layer = build({1, 3, c.fragments, 6, 6, 2000, 9, 40}, 2, c.p);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->rewards, c.rewards);
        EXPECT_EQ(asArray(TurnCardLayer::DROP_LIST), c.after);
        EXPECT_FALSE(player()->m_bFirstWin);
        layer->removeFromParent();
    }
}

TEST_F(Cards, EachDoublingFlagDoublesItsAmounts) {
    // The drop flag takes the fragments from 4 to 8 and the halved coal from 3 to 6; the
    // experience flag takes 40 to 80. Coins and diamonds stay at 500 and 9 under either flag.
    const struct {
        bool droplist, exp;
        std::array<int32_t, 8> after;
    } cases[] = {
        {false, false, {1, 3, 4, 3, 3, 500, 9, 40}},
        {true, false, {1, 3, 8, 6, 6, 500, 9, 40}},
        {false, true, {1, 3, 4, 3, 3, 500, 9, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.droplist << c.exp);
        player()->m_b2Droplist = c.droplist;
        player()->m_b2EXP = c.exp;
        select(2, 3, 2, 3); // a first clear: diamonds and experience whole
        TurnCardLayer* layer = build({1, 3, 4, 6, 6, 2000, 9, 40}, 1, 56);
        ASSERT_NE(layer, nullptr);
        // The fragment prize keeps its count; beside the stage's diamonds the potions drop to 0.
        std::array<int32_t, 8> expected = c.after;
        expected[4] = 0;
        EXPECT_EQ(asArray(TurnCardLayer::DROP_LIST), expected);
        EXPECT_TRUE(player()->m_bFirstWin);
        EXPECT_EQ(layer->firstClearChapter, 2);
        EXPECT_EQ(layer->firstClearStage, 3);
        layer->removeFromParent();
    }
}

TEST_F(Cards, TheFinalStageIsAFirstClearOnlyOnceButCountsEveryWin) {
    // The reached stage cannot move past 6-10, so it looks the same before and after the win.
    // m_bFirstWinStage60 tells the two apart: saveReward clears it, and the second build then
    // gives 0 diamonds and half of the 100 experience.
    select(6, 10, 6, 10);
    const DropList drop = {-1, -1, 0, 4, 4, 1000, 6, 100};
    TurnCardLayer* first = build(drop, 1, 30);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TurnCardLayer::DROP_LIST.diamonds, 6);
    EXPECT_EQ(TurnCardLayer::DROP_LIST.heroExp, 100);
    first->saveReward();
    EXPECT_FALSE(player()->m_bFirstWinStage60);
    EXPECT_EQ(passedStages(), 1);
    EXPECT_EQ(player()->m_nChapter, 6);
    EXPECT_EQ(player()->m_nStage, 10);
    EXPECT_EQ(player()->BookNewMarks, (std::array<bool, 4>{})) << "the reached stage is the one won";

    TurnCardLayer* later = build(drop, 1, 30);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(TurnCardLayer::DROP_LIST.diamonds, 0);
    EXPECT_EQ(TurnCardLayer::DROP_LIST.heroExp, 50);
    // This flag is still true on the later win although the first-clear rewards are gone, so it
    // must not be used to decide them here.
    EXPECT_TRUE(player()->m_bFirstWin);
    // Set back to 0 so that the second win's count is seen by itself.
    player()->m_vMissions.front().m_nCount = 0;
    later->saveReward();
    EXPECT_EQ(passedStages(), 1);
    EXPECT_EQ(player()->m_nStage, 10);
}

TEST_F(Cards, AWinOnTheReachedStageAdvancesItAndMarksTheHandbook) {
    // Winning the reached stage moves it on by one, and from stage 10 to stage 1 of the next
    // chapter: 2-10 becomes 3-1. A replay moves nothing and counts no mission, yet it can still
    // set marks, as 1-1 does with 1-2 reached. The second row differs from the first in the locks
    // alone and loses the mark at index 1.
    const struct {
        const char* name;
        int chapter, stage, reachedChapter, reachedStage;
        bool lockAll;
        int afterChapter, afterStage, missions;
        std::array<bool, 4> marks;
    } cases[] = {
        {"first clear of 2-10", 2, 10, 2, 10, true, 3, 1, 1, {false, true, false, true}},
        {"first clear of 2-10, kind 4 unlocked", 2, 10, 2, 10, false, 3, 1, 1, {false, false, false, true}},
        {"first clear of 2-3", 2, 3, 2, 3, true, 2, 4, 1, {false, true, false, false}},
        {"replay of 1-1 at 1-2", 1, 1, 1, 2, true, 1, 2, 0, {false, true, false, true}},
        {"replay of 1-1 at 1-4", 1, 1, 1, 4, true, 1, 4, 0, {false, false, false, false}},
        {"first clear of 3-3", 3, 3, 3, 3, true, 3, 4, 1, {false, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player()->initPlayerFirstTime();
        player()->BookNewMarks = {};
        // Done after the profile is reset, so that the locks of this case are the ones saveReward
        // sees.
        for (Mentor::BasicInfo& mentor : player()->m_vMentorInfos) {
            mentor.m_bLock = c.lockAll;
        }
        select(c.chapter, c.stage, c.reachedChapter, c.reachedStage);
        // A part and serial of -1 mean no equipment, which keeps fragments out of a test about
        // progress.
        TurnCardLayer* layer = build({-1, -1, 0, 2, 2, 100, 0, 10}, 1, 30);
        ASSERT_NE(layer, nullptr);
        // Compared as a difference because set-up may have saved already; the whole grant must
        // cost one save.
        const int savesBefore = saves;
        layer->saveReward();
        EXPECT_EQ(saves, savesBefore + 1);
        EXPECT_EQ(player()->m_nChapter, c.afterChapter);
        EXPECT_EQ(player()->m_nStage, c.afterStage);
        EXPECT_EQ(passedStages(), c.missions);
        EXPECT_EQ(player()->BookNewMarks, c.marks);
        layer->removeFromParent();
    }
}

TEST_F(Cards, AShortListOfAssistingHeroesReadsUnlocked) {
    // Two records, both locked, so the lookup for the newly reached stage runs past what the list
    // holds. It must cope with the missing entry, and the win must still advance the stage.
    player()->m_vMentorInfos.resize(2);
    for (Mentor::BasicInfo& mentor : player()->m_vMentorInfos) {
        mentor.m_bLock = true;
    }
    select(2, 1, 2, 1);
    TurnCardLayer* layer = build({-1, -1, 0, 2, 2, 100, 0, 10}, 1, 30);
    ASSERT_NE(layer, nullptr);
    layer->saveReward();
    EXPECT_EQ(player()->m_nStage, 2);
    EXPECT_EQ(player()->BookNewMarks, (std::array<bool, 4>{})) << "kind 5 has no record: it reads unlocked";
}

TEST_F(Cards, TheFirstClearOf12UnlocksTheFirstAssistingHero) {
    player()->m_vMentorInfos.front().m_bLock = true;
    // The hero is found by position, so this makes sure that the first record is the one that 1-2
    // unlocks.
    ASSERT_EQ(player()->m_vMentorInfos.front().m_eType, Mentor::BovrakChieftain2);
    select(1, 2, 1, 2);
    TurnCardLayer* layer = build({0, 7, 5, 2, 2, 100, 0, 10}, 1, 30);
    ASSERT_NE(layer, nullptr);
    // The first clear of 1-2 leads with its fragments, as that of 1-1 does, although p is 30 and
    // not in the fragments' range.
    EXPECT_EQ(layer->rewards.front(), (Reward{3, 5}));
    layer->saveReward();
    EXPECT_EQ(player()->m_nStage, 3);
    EXPECT_FALSE(player()->m_vMentorInfos.front().m_bLock);
}

TEST_F(Cards, AFullBagTakesAFragmentPrizeOnlyBesideTheSameFragments) {
    const struct {
        const char* name;
        bool bagUnlocked;
        bool holdsOne;
        int granted;
    } cases[] = {
        {"full bag, none held", false, false, 0},
        {"full bag, one held", false, true, 4},
        {"full bag, bag unlocked", true, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player()->initPlayerFirstTime();
        // The bag is just as full in the third case; this flag alone lets the 4 fragments in.
        player()->m_bSupplyBagUnLock = c.bagUnlocked;
        player()->m_vFragments.clear();
        // Twenty bag places in use: kinds of fragment fill what the supplies leave.
        for (int kind = 0; kind < 40 && Player::getSupplyBagUsedSize() < 20; ++kind) {
            const auto serial = static_cast<Equipment::Serial>(kind / 5);
            const auto part = static_cast<Equipment::Type>(kind % 5);
            if (serial != Equipment::RazorSaint || part != Equipment::Weapon) {
                player()->m_vFragments.emplace_back(serial, part, true, 0, 0, 0, 0);
            }
        }
        // Added after the filling, so the used size can pass 20; the assertion below therefore
        // asks for at least 20.
        if (c.holdsOne) {
            player()->m_vFragments.emplace_back(Equipment::RazorSaint, Equipment::Weapon, true, 0, 0, 0, 0);
        }
        ASSERT_GE(Player::getSupplyBagUsedSize(), 20);
        select(2, 3, 3, 1);
        // With p at 80 and 4 fragments in the record, the fragments are the prize, so a refusal
        // can only come from the bag.
        TurnCardLayer* layer = build({Equipment::Weapon, Equipment::RazorSaint, 4, 2, 2, 100, 0, 10}, 1, 80);
        ASSERT_NE(layer, nullptr);
        const int held = fragmentsOf(Equipment::RazorSaint, Equipment::Weapon);
        layer->saveReward();
        EXPECT_EQ(fragmentsOf(Equipment::RazorSaint, Equipment::Weapon) - held, c.granted);
        layer->removeFromParent();
    }
}

TEST_F(Cards, WinsOf34And410OpenTheSecondSlots) {
    const struct {
        int chapter, stage;
        bool mentorSlot, skillSlot;
    } cases[] = {{3, 4, true, false}, {4, 10, false, true}, {3, 5, false, false}};
    for (const auto& c : cases) {
        // Both flags are closed again for each stage, since the one before may have opened them.
        // The 3-5 row shows that an ordinary win opens neither.
        player()->m_bMentorSlot2UnLock = false;
        player()->m_bSkillSlot2Unlock = false;
        select(c.chapter, c.stage, 6, 1); // replays open them too
        TurnCardLayer* layer = build({-1, -1, 0, 2, 2, 100, 0, 10}, 1, 30);
        ASSERT_NE(layer, nullptr);
        layer->saveReward();
        EXPECT_EQ(player()->m_bMentorSlot2UnLock, c.mentorSlot) << c.chapter << "-" << c.stage;
        EXPECT_EQ(player()->m_bSkillSlot2Unlock, c.skillSlot) << c.chapter << "-" << c.stage;
        layer->removeFromParent();
    }
}

TEST_F(Cards, AStageWithoutADropRecordDropsNothing) {
    select(1, 1, 1, 1);
    StageConfigBaseInfor* record = StageConfig::getInstance()->chapterRecord(1);
    // build would fill the list again, so this test sets up the layer by hand with the list left
    // empty.
    record->vDropLists.clear();
    EnemyCreateManager::getInstance()->stageRecord = record;
    Util::scriptRandom({1, 40});
    TurnCardLayer* layer = engine::initAndAutorelease(new TurnCardLayer());
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    // The fallback is -1 for part and serial and 0 for the amounts. Code that reads DROP_LIST has
    // to test for the -1 before using either as equipment.
    EXPECT_EQ(asArray(TurnCardLayer::DROP_LIST), (std::array<int32_t, 8>{-1, -1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(layer->rewards.front(), (Reward{3, 0})) << "1-1's first clear shows the fragment card";
    const size_t fragments = player()->m_vFragments.size();
    layer->saveReward();
    EXPECT_EQ(player()->m_vFragments.size(), fragments) << "no equipment, no fragment";
    EXPECT_EQ(player()->m_nStage, 2);
}

TEST_F(Cards, TheCardSheetHoldsEveryPictureTheCardsShow) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The frames must be in the cache before the lookups at the end, which go by name.
    frames->addSpriteFramesWithFile("UI/Battle/TurnCardLayer/TurnCardLayer.plist");
    std::vector<std::string> names = {"TurnCard_Diamond.png", "TurnCard_Coal.png", "TurnCard_XpDrug.png",
                                      "TurnCard_Drug.png",    "TurnCard_Gold.png", "TurnCard_Coin.png"};
    for (int digit = 0; digit <= 4; ++digit) {
        names.push_back("TurnCard_Num" + std::to_string(digit) + ".png");
        names.push_back("TurnCard_TipNum" + std::to_string(digit) + ".png");
    }
    for (int frame = 1; frame <= 12; ++frame) {
        names.push_back("TurnCard_Animation1_" + std::to_string(frame) + ".png");
    }
    for (int frame = 1; frame <= 14; ++frame) {
        names.push_back("TurnCard_Animation2_" + std::to_string(frame) + ".png");
    }
    // Every stage's fragment: its equipment's picture and the card's name picture of it.
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (const DropList& drop : StageConfig::getInstance()->chapterRecord(chapter)->vDropLists) {
            // Entries without equipment hold -1, which must not be cast to a serial or part and
            // has no picture.
            if (drop.equipSerial >= 0 && drop.equipType >= 0) {
                // The name comes from a temporary Equipment, the game's own source for it, so the
                // test follows a change of naming. For a RazorSaint weapon the two files are
                // RazorSaint_Weapon.png and TurnCard_RazorSaint_Weapon.png.
                const std::string picture =
                    Equipment(static_cast<Equipment::Serial>(drop.equipSerial),
                              static_cast<Equipment::Type>(drop.equipType), true, 0, 0, 0, 0)
                        .getSpriteResName();
                names.push_back(picture + ".png");
                names.push_back("TurnCard_" + picture + ".png");
            }
        }
    }
    for (const std::string& name : names) {
        // A non-fatal check, so one run lists all the missing pictures.
        EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
    }
}

// --- the presentation, frame by frame

// The layer shown and dealt as the battle scene starts it after its victory animation.
class CardFlip : public Cards {
protected:
    // Starts both card actions at time 0, which the times in the tests below count from. The drop
    // and draws make 4 RazorSaint weapon fragments the prize, on a replay in chapter 2. Returns
    // null if the build failed.
    TurnCardLayer* deal(int stage = 3) {
        select(2, stage, 3, 1);
        layer = build({Equipment::Weapon, Equipment::RazorSaint, 4, 6, 6, 2000, 0, 40}, 1, 80);
        if (layer) {
            layer->setVisible(true);
            layer->cardAction1();
            layer->cardAction2();
        }
        return layer.get();
    }
    // The amount shown on card `position`.
    std::string amountOn(int position) const { return layer->rewardLabels[position]->getString(); }
    static std::string amountOf(const Reward& reward) { return std::to_string(reward.amount); }
    // Converts to whole frames at 60 a second. Adding 0.5 rounds to the nearest, so a product that
    // falls just under a whole number does not lose a frame: 2.4 s is 144.
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Holds its own reference, so a layer that has left the scene can still be examined; a plain
    // pointer could dangle after the tap that closes it.
    engine::RefPtr<TurnCardLayer> layer;
};

TEST_F(CardFlip, ATapBeforeTheBacksArriveDoesNothing) {
    ASSERT_NE(deal(), nullptr);
    runSeconds(2.0f);
    tapWidget(layer->backImages[1]);
    EXPECT_EQ(layer->tappedBack, nullptr);
    // Brings the time to 2.35 s. The backs take taps from about here, and the countdown shows its
    // 4.
    runSeconds(0.35f);
    EXPECT_EQ(layer->numImage->getTextureFile(), "TurnCard_Num4.png");
    EXPECT_TRUE(layer->numImage->isVisible());
    tapWidget(layer->backImages[1]);
    EXPECT_EQ(layer->tappedBack, layer->backImages[1]);
}

TEST_F(CardFlip, TheTappedBackShowsThePrizeAndASecondTapIsRefused) {
    ASSERT_NE(deal(), nullptr);
    runSeconds(2.4f);
    const int savesBefore = saves;
    const size_t turns = audio()->countEffectPlays("Audio/BattleField/Battle/battle_turn_card_2.ogg");
    tapWidget(layer->backImages[2]);
    ASSERT_EQ(layer->tappedBack, layer->backImages[2]);
    // The prize was settled by the draw, so whichever back is tapped shows the first reward; the
    // choice decides the place, not the amount.
    EXPECT_EQ(amountOn(2), amountOf(layer->rewards[0]));
    EXPECT_EQ(layer->rewardIcons[2]->getTextureFile(), "RazorSaint_Weapon.png");
    EXPECT_FLOAT_EQ(layer->rewardIcons[2]->getScaleX(), 0.8f);
    EXPECT_TRUE(layer->fragmentMarks[2]->isVisible());
    // The other two rewards may land on either remaining card, so both sides are sorted before
    // they are compared.
    std::vector<std::string> others = {amountOn(0), amountOn(1)};
    std::sort(others.begin(), others.end());
    std::vector<std::string> rest = {amountOf(layer->rewards[1]), amountOf(layer->rewards[2])};
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(others, rest);
    EXPECT_EQ(saves, savesBefore + 1);

    runSeconds(0.1f);
    tapWidget(layer->backImages[0]);
    // Calls the handler directly as well, so the refusal is checked in the handler itself and not
    // just in whether the widget can be touched.
    layer->cardBackCallback(layer->backImages[0], engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(layer->tappedBack, layer->backImages[2]);
    // Runs to 6.5 s, beyond the point where an untouched countdown would choose a back. A second
    // choice there would save and grant again.
    runSeconds(4.f); // past the countdown's end
    EXPECT_EQ(layer->tappedBack, layer->backImages[2]);
    EXPECT_EQ(saves, savesBefore + 1) << "granted once";
    EXPECT_EQ(audio()->countEffectPlays("Audio/BattleField/Battle/battle_turn_card_2.ogg"), turns + 1);
}

TEST_F(CardFlip, TheCountdownChoosesABackAtItsEnd) {
    ASSERT_NE(deal(), nullptr);
    runSeconds(6.2f);
    EXPECT_EQ(layer->numImage->getTextureFile(), "TurnCard_Num1.png");
    EXPECT_EQ(layer->tappedBack, nullptr);
    // Queued just before the countdown runs out, so that the value is left for the choice itself:
    // 1 picks the back at index 1.
    Util::scriptRandom({1});
    runSeconds(0.15f);
    EXPECT_EQ(layer->tappedBack, layer->backImages[1]);
    EXPECT_EQ(amountOn(1), amountOf(layer->rewards[0]));
    EXPECT_FALSE(layer->numImage->isVisible());
}

TEST_F(CardFlip, TheClickHintOpensAtOnceThePanelOnlyAfterAMoment) {
    // The panel needs a moment after the flip before it closes the layer, so a quick second tap
    // does not skip the reward; the hint closes it without a wait.
    const struct {
        const char* name;
        bool onHint;
        float wait;
        bool leaves;
    } cases[] = {
        {"hint at once", true, 0.f, true},
        {"panel at once", false, 0.f, false},
        {"panel after 0.3 s", false, 0.35f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(deal(2), nullptr);
        runSeconds(2.4f);
        tapWidget(layer->backImages[0]);
        EXPECT_TRUE(layer->clickImage->isVisible());
        EXPECT_FALSE(layer->chooseImage->isVisible());
        runSeconds(c.wait);
        // Drops the calls recorded so far, so the check after the tap sees what leaving the layer
        // sends.
        takeJavaCalls();
        if (c.onHint) {
            tapWidget(layer->clickImage);
        } else {
            tap(1000, 620); // the panel, away from every card and hint
        }
        // Having no parent is how the test sees that the layer has closed itself.
        EXPECT_EQ(layer->getParent() == nullptr, c.leaves);
        EXPECT_TRUE(takeJavaCalls().empty()) << "2-2 sends no pass event";
        // The case that stays open would otherwise leave its layer in the scene, under the one
        // dealt next.
        layer->removeFromParent();
    }
}

TEST_F(CardFlip, TheFirstTwoStagesSendTheirPassEvent) {
    // deal is tied to chapter 2, so the same steps are repeated here for 1-2.
    select(1, 2, 1, 2);
    layer = build({0, 7, 5, 2, 2, 100, 0, 10}, 1, 30);
    ASSERT_NE(layer.get(), nullptr);
    layer->setVisible(true);
    layer->cardAction1();
    layer->cardAction2();
    runSeconds(2.4f);
    tapWidget(layer->backImages[0]);
    // Flipping the card may have recorded calls too; they are dropped so that the event can be
    // tied to the tap that closes the layer.
    takeJavaCalls();
    tapWidget(layer->clickImage);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"eventLog \"PassStage1_2\""});
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(CardFlip, TheSameDeviceValueDealsTheSameFaces) {
    ASSERT_NE(deal(), nullptr);
    // Copied, because the second deal replaces the layer this list belongs to. Sorted, it must be
    // 0, 1, 2: a permutation, with no reward dealt twice or left out.
    const std::vector<int32_t> order = layer->cardOrder;
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2}));
    std::vector<std::string> faces = {amountOn(0), amountOn(1), amountOn(2)};
    layer->removeFromParent();
    ASSERT_NE(deal(), nullptr);
    // The fixed device value from SetUp and the same scripted draws go into both deals, so the
    // order and the amounts on the cards must repeat.
    EXPECT_EQ(layer->cardOrder, order);
    EXPECT_EQ((std::vector<std::string>{amountOn(0), amountOn(1), amountOn(2)}), faces);
}

} // namespace
