/*
 * Exercises the goal banner of a battle: its text for different kinds of goal, the timed change
 * from a met goal to the next, and the won and lost endings. The tests write goal state straight
 * onto the field or report kills through checkStageGoal, then advance the arena's clock and read
 * the banner, its stamps and the game state. Waits end just before and just after an expected
 * moment, so a changed duration in the battle scene means redoing the sums here. Tests that time a
 * goal change call buildBanner first, so that their clock starts from a settled banner.
 */
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Stage = StageConfigBaseInfor;

// The goal banner on the arena's battle, built as the end of the pre-battle lines builds it. The arena's
// scene has no frame update: the won and lost states stay as the banner sets them.
class GoalBanner : public testsupport::BattleArena {
protected:
    void SetUp() override {
        BattleArena::SetUp();
        selectStage(1, 2);
    }

    // The choice is written to the shared Player and SetUp puts it back to 1-2, so a test that
    // runs SetUp again in a loop must select its stage after that call and before it creates the
    // banner.
    static void selectStage(int chapter, int stage) {
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = stage;
    }

    // The banner with the stage's first goal, settled and running.
    void buildBanner() {
        // The goal index and the running state are set before the banner is created, so it opens
        // on goal 0 of the selected stage. The wait of 2.1 s just passes the 2.0 s the banner
        // takes to settle. A failed ASSERT returns from this helper only; the calling test carries
        // on.
        field()->goalIndex = 0;
        field()->gameState = BattleField::GAME_STATE_RUNNING;
        battleScene()->createGoalSprite();
        ASSERT_NE(battleScene()->goalBanner, nullptr);
        runSeconds(2.1f);
        ASSERT_FALSE(battleScene()->goalBannerBusy);
    }

    std::string bannerText() const { return battleScene()->goalTextLabel->getString(); }

    // Each unit is reported in a call of its own with a count of 1, as separate kills would be.
    // With a target of 3, the third call is the one that meets the goal.
    void report(Stage::StageGoalType type, int kind, int times = 1) {
        for (int i = 0; i < times; ++i) {
            field()->checkStageGoal(type, kind, 1);
        }
    }

    // Hands out the configuration's own record, not a copy: what a test writes into it is what the
    // battle reads.
    static Stage& record(int chapter) { return *StageConfig::getInstance()->chapterRecord(chapter); }
};

TEST_F(GoalBanner, TheTextOfEachGoalKindReadsAsThePlayerSeesIt) {
    buildBanner();
    // A goal is given as type, kind, target count, text and progress. Progress beyond the target
    // is clamped in the text: 25 of 20 kills reads 20/20, and 62 s of a 60 s defence leaves 0 s,
    // while 45 s leaves 15. For a fort goal a four-character text is kept, but a two-character one
    // gives way to the stock sentence, just as a null text does.
    const struct {
        const char* name;
        Stage::StageGoal goal;
        int32_t hookSeconds;
        std::wstring text;
    } cases[] = {
        {"a kill goal past its count shows the count",
         {Stage::GoalKillEnemies, 0, 20, L"击败", 25},
         0,
         L"击败20/20"},
        {"a kill goal on its way", {Stage::GoalKillEnemies, 0, 20, L"击败", 7}, 0, L"击败7/20"},
        {"a boss goal names its boss",
         {Stage::GoalKillBoss, Boss::OrvenkoType, 1, nullptr, 0},
         0,
         L"击杀BOSS" + Boss::BOSS_NAME[Boss::OrvenkoType]},
        {"any boss: the prefix alone",
         {Stage::GoalSoloBoss, Stage::ANY_BOSS_KIND, 1, nullptr, 0},
         0,
         L"单挑BOSS"},
        {"a fort goal with its own text",
         {Stage::GoalDestroyEnemyFort, 0, 0, L"攻破城门", 0},
         0,
         L"攻破城门"},
        {"a fort goal with a short text",
         {Stage::GoalDestroyEnemyFort, 0, 0, L"城门", 0},
         0,
         L"摧毁敌方堡垒"},
        {"a fort goal without text", {Stage::GoalDestroyEnemyFort, 0, 0, nullptr, 0}, 0, L"摧毁敌方堡垒"},
        {"a defend goal's rest", {Stage::GoalDefendTime, 0, 60, L"坚守高地", 45}, 0, L"坚守高地，剩余15秒"},
        {"a defend goal past its time",
         {Stage::GoalDefendTime, 0, 60, L"坚守高地", 62},
         0,
         L"坚守高地，剩余0秒"},
        {"a hook goal's seconds",
         {Stage::GoalLureHookBoss, Boss::OrvenkoType, 1, nullptr, 0},
         37,
         L"引诱" + Boss::BOSS_NAME[Boss::OrvenkoType] + L"至我方 剩余37秒"},
        {"an ally goal", {Stage::GoalProtectAlly, 5, 90, nullptr, 12}, 0, L"保护艾丝米，12/90秒"},
        {"the messenger", {Stage::GoalChaseMessenger, 13, 1, nullptr, 0}, 0, L"追杀信使：余烬之仆"},
        {"the cart", {Stage::GoalEscortPrisonCar, 0, 1, nullptr, 0}, 0, L"护送囚车至我方城堡"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The goal is written directly and the text rebuilt by hand, so no case depends on the
        // stage's own goals or on progress being reported.
        field()->curGoal = c.goal;
        battleScene()->hookSeconds = c.hookSeconds;
        battleScene()->updateCurGoalText();
        EXPECT_EQ(bannerText(), Util::ws2Utf8(c.text));
        // The banner keeps one size whether its text is short or long.
        EXPECT_EQ(battleScene()->goalBanner->getContentSize(), engine::Size(330, 39));
    }
}

TEST_F(GoalBanner, ProgressRefreshesTheTextOnlyWhileItIsLive) {
    buildBanner();
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalKillEnemies);
    ASSERT_EQ(field()->curGoal.targetCount, 3) << "1-2: the three raiders before the first marker";
    report(Stage::GoalKillEnemies, Soldier::Raider);
    EXPECT_EQ(bannerText(), Util::ws2Utf8(L"击败狼骑兵侍卫 1/3"));
    // Cleared by hand to stand for the time between a met goal and the stamp's full appearance.
    // The second kill must then leave the text at 1/3.
    battleScene()->goalTextLive = false;
    report(Stage::GoalKillEnemies, Soldier::Raider);
    EXPECT_EQ(bannerText(), Util::ws2Utf8(L"击败狼骑兵侍卫 1/3")) << "held while the stamp comes";
}

TEST_F(GoalBanner, OneToTwoGoesFromTheKillsToTheBossToTheFortAndWins) {
    buildBanner();
    BattleScene& scene = *battleScene();
    // The same node serves for every goal of the stage, so one reference is enough to follow it
    // through the changes.
    engine::Node& banner = *scene.goalBanner;
    EXPECT_EQ(banner.getPosition(), engine::Vec2(320, 550)) << "settled";
    EXPECT_FLOAT_EQ(banner.getScaleX(), 1.f);

    // The third kill meets the goal and starts the clock for the sums below. The goal index moves
    // on at once, but the current goal and its text follow only when the stamp is done.
    report(Stage::GoalKillEnemies, Soldier::Raider, 3);
    EXPECT_EQ(field()->goalIndex, 1);
    EXPECT_TRUE(scene.goalBannerBusy);
    EXPECT_FALSE(scene.goalTextLive);
    EXPECT_TRUE(scene.goalCompleteStamp->isVisible());
    runSeconds(0.3f);
    EXPECT_EQ(banner.getPosition(), engine::Vec2(550, 500)) << "large in the middle";
    EXPECT_FLOAT_EQ(banner.getScaleX(), 1.5f);
    runSeconds(0.35f);
    EXPECT_TRUE(scene.goalTextLive) << "once the stamp has faded in";
    EXPECT_FLOAT_EQ(scene.goalCompleteStamp->getScaleX(), 0.5f);
    // 0.3 + 0.35 + 1.2 = 1.85 s since the goal was met, just past the switch at 1.8 s. The banner
    // is hidden from there until 2.3 s.
    runSeconds(1.2f);
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalKillBoss) << "the next goal 1.8 s after the switch";
    EXPECT_FALSE(scene.goalCompleteStamp->isVisible());
    EXPECT_EQ(bannerText(), Util::ws2Utf8(L"击杀BOSS" + Boss::BOSS_NAME[Boss::BovrakChieftainType]));
    EXPECT_FALSE(banner.isVisible()) << "for half a second";
    runSeconds(0.5f);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_TRUE(scene.goalBannerBusy);
    // Now at 1.85 + 0.5 + 1.5 = 3.85 s. The new goal came at 1.8 s and needs 2.0 s to settle, so
    // the banner is free from 3.8 s.
    runSeconds(1.5f);
    EXPECT_FALSE(scene.goalBannerBusy) << "settled 2.0 s after it came";
    EXPECT_EQ(banner.getPosition(), engine::Vec2(320, 550));

    report(Stage::GoalKillBoss, Boss::BovrakChieftainType);
    // Covers the whole change of 3.8 s in one step, so the fort goal is reported to a settled
    // banner.
    runSeconds(3.9f);
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort);
    EXPECT_EQ(bannerText(), Util::ws2Utf8(L"摧毁敌方堡垒"));
    report(Stage::GoalDestroyEnemyFort, 0);
    EXPECT_TRUE(scene.battleOver) << "at once, so the HUD's buttons stop";
    EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_RUNNING);
    // 1.75 s is still short of the 1.8 s delay and the next 0.1 s crosses it, which pins the win
    // between the two checks.
    runSeconds(1.75f);
    EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_RUNNING);
    runSeconds(0.1f);
    EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_WIN) << "won 1.8 s after the last goal";
    EXPECT_EQ(hero()->state, 6) << "the victory pose";
}

TEST_F(GoalBanner, AGoalMetWhileADialogueIsDueSwitchesAtTheDialoguesEnd) {
    buildBanner();
    BattleScene& scene = *battleScene();
    scene.goalSwitchAllowed = false; // the spawner stands at a marker
    report(Stage::GoalKillEnemies, Soldier::Raider, 3);
    // Longer than the 1.8 s a normal change takes, so an unchanged index means the switch is held
    // back and not merely late.
    runSeconds(3.f);
    EXPECT_EQ(field()->goalIndex, 0) << "waits for the dialogue";
    EXPECT_TRUE(scene.goalMetPending);
    // The dialogue's end allows switching again and performs the deferred switch.
    scene.goalSwitchAllowed = true;
    scene.switchToNextGoal();
    EXPECT_EQ(field()->goalIndex, 1);
    runSeconds(1.9f);
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalKillBoss);
}

TEST_F(GoalBanner, ALossFreezesTheFieldAndEndsInTheLostState) {
    for (const bool fortFell : {false, true}) {
        SCOPED_TRACE(fortFell ? "the hero fort fell" : "the hero died");
        // The test framework has already run SetUp once and will run TearDown once at the end.
        // Tearing down first and then setting up gives each round a fresh arena and keeps those
        // calls paired.
        TearDown();
        SetUp();
        buildBanner();
        field()->createFort();
        BattleScene& scene = *battleScene();
        scene.createBackground();
        // Moves the field away from 0, so that the camera's return to the fort shows as a change
        // of position.
        field()->setPosition(-1500, 0);
        field()->followCamera = true;
        testsupport::ArenaUnit* enemy = placeBystander(true, 900, 100);
        // The enemy is put into its run first; otherwise the idle state checked after the loss
        // would prove nothing.
        enemy->setState(UnitInterface::UnitStateRun, "", true);
        if (fortFell) {
            // An empty fort is what tells the two losses apart: the camera then stops following
            // and goes back to it, while after the hero's death it keeps following.
            field()->heroFort->hp = 0;
        }
        scene.showGoalFail();
        EXPECT_TRUE(scene.battleOver);
        EXPECT_EQ(enemy->state, UnitInterface::UnitStateIdle) << "the field idles";
        EXPECT_TRUE(scene.goalFailedStamp->isVisible());
        EXPECT_EQ(field()->followCamera, !fortFell);
        report(Stage::GoalKillEnemies, Soldier::Raider, 3);
        EXPECT_EQ(field()->goalIndex, 0) << "a kill after the loss began changes nothing";
        runSeconds(0.6f);
        if (fortFell) {
            EXPECT_EQ(field()->getPositionX(), 0.f) << "the camera back at the fallen fort";
            EXPECT_EQ(scene.middleLayer->getPositionX(), 0.f);
        }
        // 0.6 + 1.75 = 2.35 s after the failure, just before the 2.4 s mark; the next 0.1 s passes
        // it.
        runSeconds(1.75f);
        EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_RUNNING);
        runSeconds(0.1f);
        EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_LOSE) << "lost 2.4 s after the failure";
        // Reported once more because the field is now in its lost state, whereas the earlier kills
        // came while it was still running.
        report(Stage::GoalKillEnemies, Soldier::Raider, 3);
        EXPECT_EQ(field()->goalIndex, 0);
    }
}

TEST_F(GoalBanner, TwoLosePredicatesInOneFrameStartOneSequence) {
    buildBanner();
    int failures = 0;
    Stage& chapter = record(1);
    // The first predicate counts its calls and is true from the first one; the second is true as
    // well. Both therefore ask for a loss in the same frame, and the action count below shows that
    // only one sequence was started.
    chapter.vLoseConditions = {[&failures] { return ++failures > 0; }, [] { return true; }};
    runFrames(1);
    EXPECT_EQ(failures, 1) << "each predicate asked once";
    EXPECT_TRUE(battleScene()->battleOver);
    runFrames(10);
    EXPECT_EQ(failures, 1) << "the field stops once the battle is over";
    EXPECT_EQ(battleScene()->goalBanner->getNumberOfRunningActions(), 1u) << "one failing sequence";
}

TEST_F(GoalBanner, AWonBattleIsNeverLostAndALostOneNeverWon) {
    buildBanner();
    // The third goal of 1-2 is the fort. Setting the index alone is not enough: updateCurStageGoal
    // has to load that goal before it can be reported.
    field()->goalIndex = 2;
    field()->updateCurStageGoal();
    report(Stage::GoalDestroyEnemyFort, 0);
    ASSERT_TRUE(battleScene()->battleOver);
    // Comes after the win has begun but before gameState says so; battleOver is what already marks
    // the battle as decided.
    battleScene()->showGoalFail();
    EXPECT_FALSE(battleScene()->goalFailedStamp->isVisible()) << "the last goal was met first";
    runSeconds(2.f);
    EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_WIN);
    EXPECT_EQ(hero()->state, 6);
}

TEST_F(GoalBanner, TheHookHintPulsesThreeTimesOnALuringGoal) {
    const struct {
        int chapter;
        int stage;
        bool green;
    } stages[] = {{3, 4, false}, {5, 9, true}};
    for (const auto& s : stages) {
        SCOPED_TRACE(std::to_string(s.chapter) + "-" + std::to_string(s.stage));
        TearDown();
        SetUp();
        selectStage(s.chapter, s.stage);
        const std::vector<Stage::StageGoal> goals = record(s.chapter).getStageGoals();
        const auto lure = std::find_if(goals.begin(), goals.end(), [](const Stage::StageGoal& goal) {
            return goal.goalType == Stage::GoalLureHookBoss;
        });
        ASSERT_NE(lure, goals.end());
        // The luring goal's place is looked up in the stage's list, so reordering the goals does
        // not break the test. The banner then opens directly on it.
        field()->goalIndex = static_cast<int32_t>(lure - goals.begin());
        battleScene()->createGoalSprite();
        // The hint is recognised by its z-order among the scene's children and looked up afresh on
        // each call, so null means that it is not on screen at that moment.
        const auto hint = [this]() -> engine::Node* {
            for (engine::Node* child : battleScene()->getChildren()) {
                if (child->getLocalZOrder() == 999999) {
                    return child;
                }
            }
            return nullptr;
        };
        runSeconds(1.9f);
        EXPECT_EQ(hint(), nullptr) << "once the banner has settled";
        runSeconds(0.2f);
        ASSERT_NE(hint(), nullptr);
        auto* text = dynamic_cast<engine::Label*>(hint()->getChildren().front());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), Util::ws2Utf8(L"不能击杀boss！需靠近boss后向后把boss引到我方城堡！"));
        EXPECT_EQ(text->getTextColor() == engine::Color4B(0, 255, 0, 255), s.green);
        // 1.9 + 0.2 + 7.5 = 9.6 s. The hint comes at 2.0 s and lasts 3 x 2.6 = 7.8 s, so it goes
        // at 9.8 s, between this check and the one at 10.1 s.
        runSeconds(7.5f);
        EXPECT_NE(hint(), nullptr);
        runSeconds(0.5f);
        EXPECT_EQ(hint(), nullptr) << "gone after three pulses of 2.6 s";
    }
}

TEST_F(GoalBanner, TheHookTimerRewritesTheLuringGoalsSeconds) {
    selectStage(3, 4);
    buildBanner();
    // Replaces whatever goal 3-4 opened with, so that the seconds appear in the text. One tick of
    // 1 s then takes 10 down to 9 and rewrites the banner without a separate call.
    field()->curGoal = {Stage::GoalLureHookBoss, Boss::OrvenkoType, 1, nullptr, 0};
    battleScene()->hookSeconds = 10;
    battleScene()->updateHookBossTime(1.f);
    EXPECT_EQ(bannerText(), Util::ws2Utf8(L"引诱" + Boss::BOSS_NAME[Boss::OrvenkoType] + L"至我方 剩余9秒"));
}

TEST_F(GoalBanner, TheModeIconIsBuiltWithItsDigitsAndShownNowhere) {
    const struct {
        int chapter;
        int stage;
        const char* frame;
        // Counts child nodes, not characters: the icon of 1-4 has two children, and the first
        // alone reads 90.
        size_t digits;
    } cases[] = {{1, 2, "normal_mode.png", 0}, {1, 4, "defend_mode.png", 2}, {3, 4, "hook_boss.png", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        TearDown();
        SetUp();
        selectStage(c.chapter, c.stage);
        // The mode list starts at 0, so stage 4 reads element 3. The mode is set before
        // createGoalSprite, which builds the icon.
        EnemyCreateManager::getInstance()->gameMode =
            record(c.chapter).vGameModes[static_cast<size_t>(c.stage - 1)];
        battleScene()->hookSeconds = 30;
        battleScene()->createGoalSprite();
        const engine::Sprite* icon = battleScene()->goalModeIcon.get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getParent(), nullptr);
        EXPECT_EQ(icon->getSpriteFrameName(), c.frame);
        EXPECT_EQ(icon->getChildren().size(), c.digits);
        if (c.digits == 2) {
            auto* defend = dynamic_cast<engine::ui::TextAtlas*>(icon->getChildren().front());
            ASSERT_NE(defend, nullptr);
            EXPECT_EQ(defend->getString(), "90");
            EXPECT_EQ(defend->getCharMapFile(), "Battle/goal_number.png");
            EXPECT_FLOAT_EQ(defend->getCharacterOffset(), -4.f);
        }
    }
}

} // namespace
