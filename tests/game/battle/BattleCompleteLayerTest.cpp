/*
 * Checks what the battle's result screen grants, shows and leads to. The tests set the player's
 * progress, then open() builds the battle, sets the drop record and opens the screen, which stores
 * the gains at once and lets its bars and labels catch up over simulated seconds. So stored values
 * can be read right after opening, but final looks only after time has run. Platform calls and
 * saves are cleared, and sound plays counted, beforehand, so that a test sees those of its own
 * step. The button tests then tap and look at the scene that follows a frame later.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleCompleteLayer.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleScreenFixture.h"
#include "game/battle/CartoonScene.h"
#include "game/battle/TurnCardLayer.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/MentorData.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/RandomScript.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* LEVEL_UP_SOUND = "Audio/MainMenu/hero_skill_upgrade.ogg";
// 0 is a real equipment type and serial, as the fragment test uses, so having no equipment needs
// -1 in those two fields. The other six are amounts, where 0 is enough.
constexpr StageConfigBaseInfor::DropList NOTHING = {-1, -1, 0, 0, 0, 0, 0, 0};

// The result screen over a battle of the menus' fixture profile: the stage's battle is built, the drop
// record the cards would leave is set, then the screen is opened as the game opens it.
class ResultScreen : public battletest::BattleScreens {
protected:
    void SetUp() override {
        BattleScreens::SetUp();
        // Takes each assisting hero off the HUD, because the plates follow it: a hero left there
        // by the profile would fill a plate and gain experience in tests that count on an empty
        // one.
        for (Mentor::BasicInfo& record : player()->m_vMentorInfos) {
            record.m_nDashBoardIndex = -1;
        }
    }

    BattleCompleteLayer* open(int chapter, int stage, BattleField::GameState kind,
                              const StageConfigBaseInfor::DropList& drop = NOTHING) {
        // The battle has to exist first, as the screen is laid over it. A battle that cannot be
        // entered gives nullptr, which the tests assert on before they touch the screen.
        if (!enterBattle(chapter, stage)) {
            return nullptr;
        }
        TurnCardLayer::DROP_LIST = drop;
        // Entering the battle can make platform calls and saves of its own. Both records are
        // emptied here, so what a test finds afterwards comes from the opening alone.
        takeJavaCalls();
        saves = 0;
        return BattleCompleteLayer::openOverBattle(kind, kind == BattleField::GAME_STATE_WIN ? 1111 : 7);
    }

    // The assisting hero of `kind` taken into the battle on HUD place `slot`, its skeleton cached as the
    // battle's loading screen caches it.
    Mentor::BasicInfo& slotted(Mentor::MentorType kind, int level, int exp, int slot) {
        UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        // A record the player already has is changed in place. The returned reference points into
        // the player's list, so it holds only as long as that list is not replaced and does not
        // grow.
        for (Mentor::BasicInfo& record : player()->m_vMentorInfos) {
            if (record.m_eType == kind) {
                record.m_nLv = level;
                record.m_nExp = exp;
                record.m_nDashBoardIndex = slot;
                record.m_bLock = false;
                return record;
            }
        }
        // The function must return a reference even when no record matches, so it records the
        // failure and hands back the first record. The test is marked as failed but runs on.
        ADD_FAILURE() << "no record of kind " << kind;
        return player()->m_vMentorInfos.front();
    }

    // `slot` is a position in the player's list and must lie inside it, since operator[] does not
    // check the index.
    int achievement(int slot) const { return player()->m_vAchievements[static_cast<size_t>(slot)].m_nCount; }
};

// The hero's bar: level and experience before, the stage's experience, what is stored after and what
// the bar and label show once the animation has run.
struct HeroBarCase {
    const char* name;
    int level;
    int exp;
    int drop;
    int storedLevel;
    int storedExp;
    // Both percents are whole numbers, because the test cuts off the fraction of the bar's value
    // before it compares.
    int oldPercent;
    int finalPercent;
    bool levelUp;
};

class HeroBar : public ResultScreen, public ::testing::WithParamInterface<HeroBarCase> {};

TEST_P(HeroBar, GrantsSavesAndRunsTheBar) {
    const HeroBarCase& c = GetParam();
    player()->m_nHeroLv = c.level;
    player()->m_nHeroExp = c.exp;
    StageConfigBaseInfor::DropList drop = NOTHING;
    drop.heroExp = c.drop;
    // The play count adds up over time, so the test takes the difference between two readings and
    // not the count itself.
    const size_t sounds = audio()->countEffectPlays(LEVEL_UP_SOUND);
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(player()->m_nHeroLv, c.storedLevel);
    EXPECT_EQ(player()->m_nHeroExp, c.storedExp);
    EXPECT_GE(saves, 1) << "saved before any bar moves";
    engine::ui::LoadingBar* bar = screen->xpBars[BattleCompleteLayer::HERO_PLATE_INDEX];
    ASSERT_NE(bar, nullptr);
    // The new level is stored by now, yet the bar and label still start from the old one; that is
    // what the player watches change. A stored level of 0 is shown as 1, hence the max.
    EXPECT_EQ(static_cast<int>(bar->getPercent()), std::min(c.oldPercent, 100));
    EXPECT_EQ(screen->levelLabels[BattleCompleteLayer::HERO_PLATE_INDEX]->getString(),
              std::to_string(std::max(c.level, 1)));
    // Three seconds let the animation run out even when it passes several levels, as from level 1
    // to 5. Reading the final percent earlier would catch the bar on its way.
    runSeconds(3);
    EXPECT_EQ(static_cast<int>(bar->getPercent()), c.finalPercent);
    EXPECT_EQ(screen->levelLabels[BattleCompleteLayer::HERO_PLATE_INDEX]->getString(), std::to_string(c.storedLevel));
    EXPECT_EQ(audio()->countEffectPlays(LEVEL_UP_SOUND) - sounds, c.levelUp ? 1u : 0u);
    EXPECT_EQ(screen->xpLabel->getString(), std::to_string(c.drop));
}

// OneLevelUp: 500 is 70 percent of level 4, and 500 + 100 = 600 lies past its end, so level 5 is
// stored and the bar ends at 2 percent. AnEqualEntryKeepsTheLevel: 200 + 87 = 287 is exactly the
// entry that ends level 3, so the bar fills to 100 with no level-up and no sound. SeveralLevels
// reaches the same 600 from 0 and still plays the sound once.
INSTANTIATE_TEST_SUITE_P(
    ResultScreen, HeroBar,
    ::testing::Values(
        HeroBarCase{"FullAtForty", 40, HeroData::EXP[39], 50, 40, HeroData::EXP[39], 100, 100, false},
        HeroBarCase{"OneLevelUp", 4, 500, 100, 5, 600, 70, 2, true},
        HeroBarCase{"AnEqualEntryKeepsTheLevel", 3, 200, 87, 3, 287, 52, 100, false},
        HeroBarCase{"SeveralLevels", 1, 0, 600, 5, 600, 0, 2, true},
        HeroBarCase{"NoExperienceAtAllIsLevelOne", 0, 0, 0, 1, 0, 0, 0, false},
        HeroBarCase{"FortyWithNothingDroppedStaysForty", 40, HeroData::EXP[39], 0, 40, HeroData::EXP[39], 100, 100,
                    false}),
    [](const ::testing::TestParamInfo<HeroBarCase>& info) { return info.param.name; });

// The top of the tables: experience up to the 40th entry is level 39 (an equal entry counts), only past
// it is level 40, kept at that entry. An assisting hero with the hero at 40 levels alike; with the hero
// at 39 it stops there, one below the last entry. Every plate gains 100 from the level shown first.
enum class Plate { Hero, AssistingBelowTheHero, AssistingAtTheHerosLevel };
// How much of the gained experience is stored: all of it, or cut to the table's last entry at
// level 40, or cut to one below that entry when the hero's level 39 holds an assisting hero back.
enum class StoredExp { Kept, LastEntry, BelowLastEntry };

struct TopLevelCase {
    const char* name;
    Plate plate;
    size_t entry; // the new experience is this entry of the plate's table plus `offset`
    int offset;
    int startLevel;
    int level;
    StoredExp exp;
};

class TopLevels : public ResultScreen, public ::testing::WithParamInterface<TopLevelCase> {};

TEST_P(TopLevels, LevelFortyIsOnlyPastTheLastEntryAndAnAssistingHeroStopsAtTheHerosLevel) {
    const TopLevelCase& c = GetParam();
    constexpr int DROP = 100;
    constexpr Mentor::MentorType KIND = Mentor::Orvenko2;
    const bool hero = c.plate == Plate::Hero;
    const std::vector<int32_t> table =
        hero ? std::vector<int32_t>(HeroData::EXP.begin(), HeroData::EXP.end()) : MentorData::EXP[KIND];
    // The case names the experience to arrive at, so the start is worked backwards: the plate
    // begins 100 below it, and the drop of 100 lands exactly on the entry plus the offset.
    const int32_t gained = table[c.entry] + c.offset;
    player()->m_nHeroLv = c.startLevel;
    player()->m_nHeroExp = gained - DROP;
    Mentor::BasicInfo* record = nullptr;
    if (!hero) {
        const bool heroAtForty = c.plate == Plate::AssistingBelowTheHero;
        // The hero gets the same drop, so both starting points are chosen to keep the level
        // through 100 more: level 40 at the last entry cannot rise, and level 39 begins just past
        // the 39th entry, with the whole level ahead.
        player()->m_nHeroLv = heroAtForty ? 40 : 39;
        player()->m_nHeroExp = heroAtForty ? HeroData::EXP[39] : HeroData::EXP[38] + 1; // the drop keeps it
        record = &slotted(KIND, c.startLevel, gained - DROP, 1);
    }
    StageConfigBaseInfor::DropList drop = NOTHING;
    drop.heroExp = DROP;
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    const int32_t storedLevel = hero ? player()->m_nHeroLv : record->m_nLv;
    const int32_t storedExp = hero ? player()->m_nHeroExp : record->m_nExp;
    EXPECT_EQ(storedLevel, c.level);
    // The two cut values come from the plate's own table, as the hero and each kind of assisting
    // hero have separate ones.
    const int32_t expected =
        c.exp == StoredExp::Kept ? gained : c.exp == StoredExp::LastEntry ? table[39] : table[39] - 1;
    EXPECT_EQ(storedExp, expected);
    runSeconds(3);
    // The assisting hero stands alone on the HUD, so its plate is the first one, index 0.
    const size_t plate = hero ? BattleCompleteLayer::HERO_PLATE_INDEX : 0;
    EXPECT_EQ(screen->levelLabels[plate]->getString(), std::to_string(c.level));
}

// The last rows of the three groups show the difference. Each gains up to one past the last entry,
// table[39] + 1. The hero, and an assisting hero below a level 40 hero, become 40 and store
// table[39]. With the hero at 39 the assisting hero stays 39 and stores table[39] - 1.
INSTANTIATE_TEST_SUITE_P(
    ResultScreen, TopLevels,
    ::testing::Values(
        TopLevelCase{"HeroBelow39thEntry", Plate::Hero, 38, -1, 38, 38, StoredExp::Kept},
        TopLevelCase{"HeroAt39thEntry", Plate::Hero, 38, 0, 38, 38, StoredExp::Kept},
        TopLevelCase{"HeroPast39thEntry", Plate::Hero, 38, 1, 38, 39, StoredExp::Kept},
        TopLevelCase{"HeroBelowLastEntry", Plate::Hero, 39, -1, 39, 39, StoredExp::Kept},
        TopLevelCase{"HeroAtLastEntry", Plate::Hero, 39, 0, 39, 39, StoredExp::Kept},
        TopLevelCase{"HeroPastLastEntry", Plate::Hero, 39, 1, 39, 40, StoredExp::LastEntry},
        TopLevelCase{"BelowHeroBelow39thEntry", Plate::AssistingBelowTheHero, 38, -1, 38, 38, StoredExp::Kept},
        TopLevelCase{"BelowHeroAt39thEntry", Plate::AssistingBelowTheHero, 38, 0, 38, 38, StoredExp::Kept},
        TopLevelCase{"BelowHeroPast39thEntry", Plate::AssistingBelowTheHero, 38, 1, 38, 39, StoredExp::Kept},
        TopLevelCase{"BelowHeroBelowLastEntry", Plate::AssistingBelowTheHero, 39, -1, 39, 39, StoredExp::Kept},
        TopLevelCase{"BelowHeroAtLastEntry", Plate::AssistingBelowTheHero, 39, 0, 39, 39, StoredExp::Kept},
        TopLevelCase{"BelowHeroPastLastEntry", Plate::AssistingBelowTheHero, 39, 1, 39, 40, StoredExp::LastEntry},
        TopLevelCase{"AtHeroBelow39thEntry", Plate::AssistingAtTheHerosLevel, 38, -1, 38, 38, StoredExp::Kept},
        TopLevelCase{"AtHeroAt39thEntry", Plate::AssistingAtTheHerosLevel, 38, 0, 38, 38, StoredExp::Kept},
        TopLevelCase{"AtHeroPast39thEntry", Plate::AssistingAtTheHerosLevel, 38, 1, 38, 39, StoredExp::Kept},
        TopLevelCase{"AtHeroBelowLastEntry", Plate::AssistingAtTheHerosLevel, 39, -1, 39, 39, StoredExp::Kept},
        TopLevelCase{"AtHeroAtLastEntry", Plate::AssistingAtTheHerosLevel, 39, 0, 39, 39, StoredExp::Kept},
        TopLevelCase{"AtHeroPastLastEntry", Plate::AssistingAtTheHerosLevel, 39, 1, 39, 39,
                     StoredExp::BelowLastEntry}),
    [](const ::testing::TestParamInfo<TopLevelCase>& info) { return info.param.name; });

TEST(ResultBars, PercentIsTruncatedWithinTheLevelAndReadsLevelsOutsideTheTableAsTheNearest) {
    const std::vector<int32_t> table(HeroData::EXP.begin(), HeroData::EXP.end());
    // Measured within the level and not from zero: 500 fills 70 percent of level 4, while the
    // larger 600 is only 2 percent, because it has just entered level 5.
    EXPECT_EQ(BattleCompleteLayer::getPercent(4, 500, table), 70);
    EXPECT_EQ(BattleCompleteLayer::getPercent(5, 600, table), 2);
    EXPECT_EQ(BattleCompleteLayer::getPercent(40, table[39], table), 100);
    EXPECT_EQ(BattleCompleteLayer::getPercent(0, 0, table), 0) << "level 0 reads as level 1";
    // Level 99 reads as level 40, where the last entry fills the bar.
    EXPECT_EQ(BattleCompleteLayer::getPercent(99, table[39], table), 100);
    // With an empty table there is no level to measure, and the result is 0.
    EXPECT_EQ(BattleCompleteLayer::getPercent(3, 0, {}), 0);
}

TEST_F(ResultScreen, AnAssistingHeroStopsAtTheHerosLevelAndOneAlreadyPastItLosesNothing) {
    player()->m_nHeroLv = 3;
    player()->m_nHeroExp = 200;
    Mentor::BasicInfo& first = slotted(Mentor::BovrakChieftain2, 3, 150, 1);
    Mentor::BasicInfo& second = slotted(Mentor::Orvenko2, 5, 600, 2);
    StageConfigBaseInfor::DropList drop = NOTHING;
    // 87 brings the hero from 200 to 287, the entry that still counts as level 3, so the limit for
    // the assisting heroes is 3 before and after the drop. One more point would lift the hero and
    // spoil the case.
    drop.heroExp = 87;
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(first.m_nLv, 3) << "237 would be level 4, past the hero's 3";
    // The first gets as far as one point below the entry that ends level 3, so it is ready to rise
    // as soon as the hero does.
    EXPECT_EQ(first.m_nExp, MentorData::EXP[0][3] - 1);
    EXPECT_EQ(second.m_nLv, 5);
    EXPECT_EQ(second.m_nExp, 600);
    EXPECT_TRUE(screen->mentorPanels[0]->isVisible());
    EXPECT_TRUE(screen->mentorPanels[1]->isVisible());
}

TEST_F(ResultScreen, PlatesFollowTheHud) {
    // HUD place 2 is chosen on purpose: it shows that plates are filled in order from the left and
    // not by the number of the place.
    slotted(Mentor::Orvenko2, 2, 20, 2);
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mentorPanels[0]->isVisible());
    EXPECT_FALSE(screen->mentorPanels[1]->isVisible());
    EXPECT_EQ(screen->levelLabels[0]->getString(), "2") << "the only one takes the left plate";
}

TEST_F(ResultScreen, SeveralBarsLevellingUpPlayTheSoundOnce) {
    // The hero starts one point below the tenth entry and ends 59 past it, which is inside level
    // 10, so the hero's bar gives no level-up. Both assisting heroes start at 0 and rise with the
    // same 60, so one sound for each bar would count 2.
    player()->m_nHeroLv = 10;
    player()->m_nHeroExp = HeroData::EXP[9] - 1;
    slotted(Mentor::BovrakChieftain2, 1, 0, 1);
    slotted(Mentor::Orvenko2, 1, 0, 2);
    StageConfigBaseInfor::DropList drop = NOTHING;
    drop.heroExp = 60;
    const size_t sounds = audio()->countEffectPlays(LEVEL_UP_SOUND);
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    runSeconds(3);
    EXPECT_EQ(player()->m_nHeroLv, 10);
    EXPECT_EQ(audio()->countEffectPlays(LEVEL_UP_SOUND) - sounds, 1u);
    // Each kind has its own table, so the same 60 makes one level 3 and the other level 2. The
    // labels of the two are at 0 and 2, while their panels are at 0 and 1.
    EXPECT_EQ(screen->levelLabels[0]->getString(), "3");
    EXPECT_EQ(screen->levelLabels[2]->getString(), "2");
}

TEST_F(ResultScreen, TheLastStageHasNoNextStageAndEveryWinHidesBeStronger) {
    BattleCompleteLayer* screen = open(6, 10, BattleField::GAME_STATE_WIN);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->nextStageButton->isVisible());
    EXPECT_FALSE(screen->beStrongerButton->isVisible());
    EXPECT_TRUE(screen->winPanel->isVisible());
    EXPECT_FALSE(screen->losePanel->isVisible());
    // open() has emptied the record, so these two calls are the whole report of a win here, level
    // first and player level second. The size is asserted before the entries are read.
    const std::vector<std::string> calls = takeJavaCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "finishLevel \"6-10\"");
    EXPECT_EQ(calls[1], "setPlayerLevel " + std::to_string(player()->m_nHeroLv));
}

TEST_F(ResultScreen, ALossShowsTheFallenHeroAndReportsTheFailure) {
    player()->m_nCoin = 100;
    const int coal = Supply::countOf(player()->m_vSupplies, Supply::Coal);
    const int level = player()->m_nHeroLv;
    const int exp = player()->m_nHeroExp;
    // The drop is filled although the battle is lost. With an empty one the unchanged coins,
    // experience and coal would prove nothing; here a grant would turn 100 coins into 600.
    StageConfigBaseInfor::DropList drop = NOTHING;
    drop.coins = 500;
    drop.heroExp = 300;
    drop.coalCount = 2;
    const size_t sounds = audio()->countEffectPlays("Audio/BattleField/Battle/battle_lose.ogg");
    BattleCompleteLayer* screen = open(1, 1, BattleField::GAME_STATE_LOSE, drop);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"failLevel \"1-1\""});
    EXPECT_TRUE(screen->losePanel->isVisible());
    EXPECT_FALSE(screen->winPanel->isVisible());
    EXPECT_FALSE(screen->nextStageButton->isVisible());
    EXPECT_TRUE(screen->againButton->isVisible());
    EXPECT_TRUE(screen->beStrongerButton->isVisible());
    EXPECT_TRUE(screen->rewardRow.empty());
    EXPECT_EQ(player()->m_nCoin, 100);
    EXPECT_EQ(player()->m_nHeroLv, level);
    EXPECT_EQ(player()->m_nHeroExp, exp);
    EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Coal), coal);
    EXPECT_EQ(achievement(30), 1);
    Hero* fallen = nullptr;
    for (engine::Node* child : screen->losePanel->getChildren()) {
        // Keeps the first Hero among the children and passes over the rest; for other nodes the
        // cast gives null.
        fallen = fallen ? fallen : dynamic_cast<Hero*>(child);
    }
    ASSERT_NE(fallen, nullptr);
    EXPECT_EQ(fallen->state, Hero::HeroStateDead2);
    EXPECT_TRUE(screen->loseTipImage->isVisible());
    EXPECT_EQ(audio()->countEffectPlays("Audio/BattleField/Battle/battle_lose.ogg") - sounds, 1u);
}

TEST_F(ResultScreen, TheFirstClearOfStage1_2PointsAtTheMenuOnce) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("UI/MainMenu/GuideLayer/GuideLayer.plist");
    // Bit 7 records that this pointer has been followed. It is cleared so the pointer shows, the
    // tap on the menu button sets it and logs step 8, counted from one, and the second opening
    // finds it set and shows nothing.
    player()->m_nGuideStep2 &= ~(1u << 7);
    player()->m_nChapter = 1;
    player()->m_nStage = 3; // the cards have advanced it
    BattleCompleteLayer* screen = open(1, 2, BattleField::GAME_STATE_WIN);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->againButton->isTouchEnabled());
    EXPECT_FALSE(screen->nextStageButton->isTouchEnabled());
    EXPECT_EQ(screen->mainMenuButton->getChildrenCount(), 2u) << "circle and arrow";
    EXPECT_EQ(achievement(25), 1) << "reached 1-3";
    takeJavaCalls();
    tapWidget(screen->mainMenuButton);
    EXPECT_NE(player()->m_nGuideStep2 & (1u << 7), 0u);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"eventLog \"GuideStep8\""});
    // The next scene takes over with the following frame, so one has to run before the running
    // layer is looked up.
    runFrames(1);
    auto* loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, LoadingScene::RETURN_MAIN_MENU);

    BattleCompleteLayer* again = open(1, 2, BattleField::GAME_STATE_WIN);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->againButton->isTouchEnabled()) << "a second clear shows no pointer";
}

TEST_F(ResultScreen, AWinAt4_10WithChapter5ReachedSetsItsMapFlag) {
    player()->m_nChapter = 5;
    player()->m_nStage = 1;
    // Set beforehand so that the check below proves the win at 4-10 clears it; left false, the
    // check would pass without any change.
    player()->m_bChapter6Opened = true;
    BattleCompleteLayer* screen = open(4, 10, BattleField::GAME_STATE_WIN);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(player()->m_bChapter5Opened);
    EXPECT_FALSE(player()->m_bChapter6Opened);
    EXPECT_FALSE(screen->againButton->isTouchEnabled()) << "the pointer";
    EXPECT_EQ(achievement(21), 1);
}

struct CountScaleCase {
    int coins;
    float scale;
};

class CoinScale : public ResultScreen, public ::testing::WithParamInterface<CountScaleCase> {};

TEST_P(CoinScale, LargeCountsShrink) {
    const CountScaleCase& c = GetParam();
    player()->m_nCoin = 7;
    StageConfigBaseInfor::DropList drop = NOTHING;
    drop.coins = c.coins;
    // Coins have a label of their own and take no place in the row. The diamonds, alone in it,
    // fill slot 0, so one case checks the scale of both kinds of label.
    drop.diamonds = c.coins;
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(player()->m_nCoin, 7 + c.coins);
    EXPECT_FLOAT_EQ(screen->coinLabel->getScale(), c.scale);
    EXPECT_FLOAT_EQ(screen->rewardLabels[0]->getScale(), c.scale);
    EXPECT_EQ(screen->rewardLabels[0]->getString(), std::to_string(c.coins));
}

// The limits go by the number of digits: up to four, as in 9999, keep full size, 10000 is the
// first at 0.6 and 100000 the first at 0.5.
INSTANTIATE_TEST_SUITE_P(ResultScreen, CoinScale,
                         ::testing::Values(CountScaleCase{9999, 1.f}, CountScaleCase{10000, 0.6f},
                                           CountScaleCase{100000, 0.5f}));

TEST_F(ResultScreen, AFullBagWithoutCoalShowsTheCoalButKeepsTheSupplies) {
    // The bag is kept at its smaller size, so that the 20 places filled below leave no room for a
    // new kind.
    player()->m_bSupplyBagUnLock = false;
    // 20 places: the potions and 19 kinds of fragment.
    player()->m_vSupplies.assign(5, Supply(Supply::Drug));
    player()->m_vFragments.clear();
    // Division and remainder give each of the 19 a different pair of serial and type, from 0 and 0
    // up to 4 and 2 for kind 18. Equal pairs would not stand for separate kinds, and the bag would
    // not be full.
    for (int kind = 0; kind < 19; ++kind) {
        player()->m_vFragments.emplace_back(static_cast<Equipment::Serial>(kind / 4),
                                            static_cast<Equipment::Type>(kind % 4), true, 0, 0, 0, 0);
    }
    ASSERT_EQ(Player::getSupplyBagUsedSize(), 20);
    StageConfigBaseInfor::DropList drop = NOTHING;
    drop.coalCount = 4;
    drop.drugCount = 2;
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->rewardRow.size(), 2u);
    EXPECT_EQ(screen->rewardRow[0].picture, "GameComplete_Mine.png");
    EXPECT_EQ(screen->rewardRow[0].count, 4);
    EXPECT_EQ(screen->rewardLabels[0]->getString(), "4");
    EXPECT_TRUE(screen->rewardSlots[0]->isVisible());
    EXPECT_FALSE(screen->rewardSlots[2]->isVisible());
    // The row shows what dropped, not what was stored: it reads 4 coal while the player still has
    // none. The potions already have a place, so 5 + 2 gives 7.
    EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Coal), 0);
    EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Drug), 7) << "a kind the bag holds still joins";
}

TEST_F(ResultScreen, TheFragmentIsShownOnlyInItsOwnSlot) {
    const size_t before = player()->m_vFragments.size();
    StageConfigBaseInfor::DropList drop = NOTHING;
    // Type and serial 0 are valid here and must not be taken for an empty drop, which is -1.
    drop.equipType = 0;
    drop.equipSerial = 0;
    drop.fragmentCount = 3;
    drop.diamonds = 5;
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN, drop);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fragmentEntryIndex, 1);
    EXPECT_FLOAT_EQ(screen->rewardPictures[1]->getScale(), 0.65f);
    EXPECT_EQ(screen->rewardLabels[1]->getChildrenCount(), 1u) << "the fragment mark";
    // The screen only shows the fragment: the player's list is as long as before the opening.
    EXPECT_EQ(player()->m_vFragments.size(), before);
}

TEST_F(ResultScreen, Reaching2_1CountsBothOfItsAchievementsOnce) {
    // The achievements go by the stage the player has reached and not by the one just fought, so
    // progress is set to 2-1 while the battle is 1-10.
    player()->m_nChapter = 2;
    player()->m_nStage = 1;
    ASSERT_NE(open(1, 10, BattleField::GAME_STATE_WIN), nullptr);
    EXPECT_EQ(achievement(18), 1);
    EXPECT_EQ(achievement(29), 1);
    EXPECT_EQ(achievement(26), 0);
    // A second win with the same progress must not count again, so the achievement stays at 1.
    ASSERT_NE(open(1, 10, BattleField::GAME_STATE_WIN), nullptr);
    EXPECT_EQ(achievement(18), 1);
}

struct NextStageCase {
    int chapter;
    int stage;
    int nextChapter;
    int nextStage;
    bool comic;
};

class NextStage : public ResultScreen, public ::testing::WithParamInterface<NextStageCase> {};

TEST_P(NextStage, SelectsTheFollowingStageAndOpensItsComicWhenItHasOne) {
    const NextStageCase& c = GetParam();
    BattleCompleteLayer* screen = open(c.chapter, c.stage, BattleField::GAME_STATE_WIN);
    ASSERT_NE(screen, nullptr);
    takeJavaCalls();
    tapWidget(screen->nextStageButton);
    EXPECT_EQ(player()->m_nCurChapter, c.nextChapter);
    EXPECT_EQ(player()->m_nCurStage, c.nextStage);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"startLevel \"" + std::to_string(c.nextChapter) + "-" +
                                                        std::to_string(c.nextStage) + "\""});
    EXPECT_EQ(BattleScene::s_ptrBattleScene, nullptr) << "the battle's layer left its scene";
    // The battle is gone as soon as the button is tapped, but the scene after it runs only from
    // the next frame, so the checks stand on either side of this step.
    runFrames(1);
    EXPECT_EQ(runningLayer<CartoonScene>() != nullptr, c.comic);
    EXPECT_EQ(runningLayer<LoadingScene>() != nullptr, !c.comic);
}

// Stage 10 is the last of its chapter, so 3-10 leads to 4-1, while the others stay in theirs. The
// stage being entered decides on the comic: 1-2 and 4-6 have one, 4-1 and 1-4 go straight to
// loading.
INSTANTIATE_TEST_SUITE_P(ResultScreen, NextStage,
                         ::testing::Values(NextStageCase{3, 10, 4, 1, false}, NextStageCase{4, 5, 4, 6, true},
                                           NextStageCase{1, 1, 1, 2, true}, NextStageCase{1, 3, 1, 4, false}));

TEST_F(ResultScreen, AgainReplaysWithoutTheComic) {
    BattleCompleteLayer* screen = open(1, 1, BattleField::GAME_STATE_LOSE);
    ASSERT_NE(screen, nullptr);
    takeJavaCalls();
    tapWidget(screen->againButton);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"startLevel \"1-1\""});
    runFrames(1);
    auto* loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, LoadingScene::ENTER_BATTLE);
}

TEST_F(ResultScreen, BeStrongerOpensTheEquipmentOnTheWayToTheMenu) {
    BattleCompleteLayer* screen = open(1, 1, BattleField::GAME_STATE_LOSE);
    ASSERT_NE(screen, nullptr);
    tapWidget(screen->beStrongerButton);
    // The wish for the equipment is left as a flag on the player, because the way there is the
    // ordinary return to the menu and the loading scene's type does not tell them apart.
    EXPECT_TRUE(player()->m_bBeStronger);
    runFrames(1);
    auto* loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, LoadingScene::RETURN_MAIN_MENU);
}

TEST_F(ResultScreen, AScreenThatCannotBeMadeAddsNothingAndGrantsNothing) {
    ASSERT_NE(enterBattle(1, 4), nullptr);
    BattleScene* battle = BattleScene::s_ptrBattleScene;
    battle->takeResultScreen(); // the screen the battle built is set aside: this one is made at the end
    const size_t children = battle->getChildrenCount();
    const int coins = player()->m_nCoin;
    TurnCardLayer::DROP_LIST = NOTHING;
    // A drop of 50 makes a grant visible: had the failed opening still given it, the coins would
    // differ at the end.
    TurnCardLayer::DROP_LIST.coins = 50;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string root = files->getResourceRoot();
    files->setResourceRoot(testsupport::dataDir()); // no layout there
    EXPECT_EQ(BattleCompleteLayer::openOverBattle(BattleField::GAME_STATE_WIN, 1111), nullptr);
    // The root is put back before anything is checked, since it belongs to a shared object and
    // whatever loads later needs the real resources.
    files->setResourceRoot(root);
    EXPECT_EQ(battle->getChildrenCount(), children);
    EXPECT_EQ(player()->m_nCoin, coins);
}

// The battle builds its result screen while it loads and keeps it off the tree; its end opens that one,
// and opened it looks as one built at the end. Each battle keeps its own, and a screen is opened once.
TEST_F(ResultScreen, TheBattleOpensTheScreenItBuiltWhileLoadingAndItLooksAsOneBuiltAtTheEnd) {
    // Holding a reference keeps the first screen alive, so a later one cannot get the same address
    // and the comparisons of pointers mean what they say.
    struct Opened {
        engine::RefPtr<BattleCompleteLayer> screen;
        std::vector<std::string> dump;
    };
    // The ASSERT macros return without a value and so cannot be used in a function that returns
    // one. Failures are noted with EXPECT instead, and an empty Opened goes back for the caller to
    // assert on.
    const auto openLost = [this](bool kept) {
        BattleScene* battle = enterBattle(1, 1);
        EXPECT_NE(battle, nullptr);
        if (!battle) {
            return Opened{};
        }
        const engine::RefPtr<BattleCompleteLayer> built(battle->keptResultScreen());
        EXPECT_NE(built.get(), nullptr);
        EXPECT_EQ(built ? built->getParent() : nullptr, nullptr) << "not in the battle's tree";
        // Taking the kept screen away leaves the battle without one, so the opening has to build
        // its own. `built` still holds the old one, which makes the later comparison with it
        // valid.
        if (!kept) {
            battle->takeResultScreen();
        }
        TurnCardLayer::DROP_LIST = NOTHING;
        // The tip is drawn at random. Both openings are given the same value, or the two dumps
        // could differ for that reason alone, and the check below makes sure that the value was
        // really used.
        Util::scriptRandom({4}); // the lose tip
        BattleCompleteLayer* screen = BattleCompleteLayer::openOverBattle(BattleField::GAME_STATE_LOSE, 7);
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
        EXPECT_NE(screen, nullptr);
        if (!screen) {
            return Opened{};
        }
        EXPECT_EQ(screen == built.get(), kept);
        EXPECT_EQ(battle->keptResultScreen(), nullptr) << "handed over once";
        EXPECT_EQ(screen->getParent(), battle);
        return Opened{screen, host::dumpTree(screen)};
    };
    const Opened first = openLost(true);
    ASSERT_NE(first.screen.get(), nullptr);
    BattleCompleteLayer* again = BattleCompleteLayer::openOverBattle(BattleField::GAME_STATE_LOSE, 7);
    EXPECT_NE(again, first.screen.get()) << "a second opening in the same battle builds its own";

    const Opened fresh = openLost(false);
    ASSERT_NE(fresh.screen.get(), nullptr);
    EXPECT_NE(fresh.screen.get(), first.screen.get()) << "a new battle does not reuse the last one's";
    EXPECT_EQ(first.dump, fresh.dump);
}

TEST_F(ResultScreen, TheRatingPanelsThreeLooks) {
    BattleCompleteLayer* screen = open(1, 4, BattleField::GAME_STATE_WIN);
    ASSERT_NE(screen, nullptr);
    // The order is first tip, second tip, reward tip, store button, OK button; the lists below are
    // read the same way.
    const auto looks = [screen] {
        return std::vector<bool>{screen->ratingTipFirst->isVisible(), screen->ratingTipSecond->isVisible(),
                                 screen->ratingTipReward->isVisible(), screen->ratingStoreButton->isVisible(),
                                 screen->ratingOkButton->isVisible()};
    };
    // The numbers cross over: the first panel shows the second tip and the second panel the first.
    // Both offer the store button, while the reward look has only OK, which closes the panel.
    screen->show5StarGradePanel1();
    EXPECT_EQ(looks(), (std::vector<bool>{false, true, false, true, false}));
    screen->show5StarGradePanel2();
    EXPECT_EQ(looks(), (std::vector<bool>{true, false, false, true, false}));
    screen->show5Star4GetReawrd();
    EXPECT_EQ(looks(), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_TRUE(screen->ratingPanel->isVisible());
    tapWidget(screen->ratingOkButton);
    EXPECT_FALSE(screen->ratingPanel->isVisible());
}

} // namespace
