/*
 * Checks how the demon lord gives way to its shade. A hit that takes the lord to 40 % of its hit
 * points starts a change, and when that change ends, or a fury kill cuts it short, one DarkBlade
 * takes its place with the hit points it had left. DemonLord readies the skeletons and puts units
 * on the field, and the later fixtures add test parameters to it. The tests drive the units by
 * direct hits, by hooks called by hand or by running frames. The goal's progress then shows that
 * lord and shade count as one kill.
 */
#include "game/bosses/Nyxarch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/DarkBlade.h"
#include "game/profile/Player.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The demon lord's full hit points and 40 % of them.
constexpr int32_t FULL = 48000;
constexpr int32_t AT_FORTY = 19200;

// The demon lord on its stand-in skeleton and the shade on the hero's. Geometry: the lord's half width
// is 98.8, its melee reach 104, its skill's 700; the shade's half width is 80, its reach 190.
class DemonLord : public BossArena {
protected:
    // The base arena has to be up before the skeletons go into the cache. Pointing Hero::SPINE_RES
    // at the cached one lets a shade made later find it, and clearing the audio events makes the
    // play counts start at zero.
    void SetUp() override {
        BossArena::SetUp();
        cacheSkeleton(Boss::SPINE_RES[Boss::NyxarchType], Boss::ARMATURE_SCALE[Boss::NyxarchType]);
        cacheSkeleton(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        Hero::SPINE_RES = HERO_SKELETON; // the arena puts the old one back
        audio()->clearEvents();
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // A demon lord on the field at x that stands still.
    Nyxarch* lordAt(float x) {
        // Speed 0 keeps the lord at x while frames run, so the distances between front edges
        // worked out in the tests hold.
        auto* lord = static_cast<Nyxarch*>(Boss::createBoss(Boss::NyxarchType, false));
        EXPECT_NE(lord, nullptr);
        place(lord, x);
        lord->speed = 0;
        return lord;
    }
    // A shade on the field at x, as the demon lord leaves it.
    DarkBlade* shadeAt(float x, int32_t hitPoints = 5000) {
        // The maximum is the lord's 48000 whatever hitPoints is, because the shade carries on a
        // partly emptied bar. 1600 is the attack power that the strike tests multiply.
        DarkBlade* shade = DarkBlade::createDarkBlade(hitPoints, FULL, 1600);
        EXPECT_NE(shade, nullptr);
        return place(shade, x);
    }

    // Reads the field's enemy list afresh at each call. The pointers keep nothing alive, so fetch
    // them again after running frames.
    std::vector<DarkBlade*> listedShades() const {
        std::vector<DarkBlade*> shades;
        for (UnitInterface* unit : field()->enemyUnits) {
            if (auto* shade = dynamic_cast<DarkBlade*>(unit)) {
                shades.push_back(shade);
            }
        }
        return shades;
    }

    // Looks at the unit's direct children and skips those that are not a TextAtlas. It sees the
    // numbers on show now, not a log of past hits.
    static std::vector<std::string> numbersOn(const engine::Node* unit) {
        std::vector<std::string> shown;
        for (const engine::Node* child : unit->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(child)) {
                shown.push_back(label->getString());
            }
        }
        return shown;
    }
};

// --- the demon lord

TEST_F(DemonLord, TheChangeReadsTheDamageAsGivenAndAnyOtherHitCostsOnceAsItsNumberShows) {
    struct Case {
        const char* name;
        int damage;
        float takenFactor;
        int32_t hpAfter;
        bool changes;
        const char* number;
    };
    // In the second and third rows the damage as given reaches the line: 48000 - 28800 = 19200. In
    // the last two it would not (48000 - 15000 = 33000, 48000 - 28000 = 20000); only the doubled
    // cost crosses it, and the hit shows that cost as its number. In all four the hit points stop
    // at 19200, however large the hit.
    const Case cases[] = {
        {"a hit above 40 %", 1000, 1.f, 47000, false, "1000"},
        {"a hit to exactly 40 %", 28800, 1.f, AT_FORTY, true, ""},
        {"a hit past death", 100000, 1.f, AT_FORTY, true, ""},
        {"a hit doubled past 40 % by the taken factor", 15000, 2.f, AT_FORTY, true, "30000"},
        {"a hit made lethal by the taken factor", 28000, 2.f, AT_FORTY, true, "56000"},
    };
    setGoal(Stage::GoalKillBoss, Boss::NyxarchType, 1);
    float x = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nyxarch* lord = lordAt(x);
        lord->damageTakenFactor = c.takenFactor;
        // Put up first, so that the null check further down proves that the change took it away.
        lord->showSkillAlert();
        lord->beAttacked(nullptr, c.damage, true, 0);
        EXPECT_EQ(lord->hp, c.hpAfter);
        EXPECT_EQ(lord->transformed, c.changes);
        EXPECT_EQ(lord->turning, c.changes);
        // A row whose number is empty expects no label at all, not one label without text.
        EXPECT_EQ(numbersOn(lord),
                  c.number[0] ? std::vector<std::string>{c.number} : std::vector<std::string>{});
        EXPECT_EQ(dashBoard()->bossHpLabel->getString(), std::to_string(c.hpAfter));
        EXPECT_EQ(dashBoard()->bossMaxHpLabel->getString(), std::to_string(FULL));
        EXPECT_EQ(field()->curGoal.progress, 0) << "the demon lord itself never dies";
        if (c.changes) {
            EXPECT_EQ(lord->state, Boss::BossStateSkill2);
            EXPECT_EQ(lord->getArmatureAnimationName(), "skill2");
            EXPECT_EQ(lord->getSkillAlert(), nullptr);
            EXPECT_FLOAT_EQ(dashBoard()->bossHpBar->getPercent(), 40.f);
            // The rows with a taken factor of 2 come through here too, and 5000 still costs 5000
            // (19200 - 5000 = 14200): the factor plays no part during the change.
            lord->beAttacked(nullptr, 5000, true, 0);
            EXPECT_EQ(lord->hp, AT_FORTY - 5000) << "silently";
            lord->beAttacked(nullptr, 100000, true, 0);
            EXPECT_EQ(lord->hp, 1) << "it keeps 1 hp for its shade";
            // The same count as before the two extra hits, so neither of them added a number.
            EXPECT_EQ(numbersOn(lord).size(), std::string(c.number).empty() ? 0u : 1u);
            lord->handleAttackState();
            EXPECT_EQ(lord->state, Boss::BossStateSkill2) << "no more attacks";
        }
        // The mark is acted on in the frame that follows, so this lord is off the field before the
        // next one is placed 200 px further on.
        lord->removeNow = true;
        runFrames(1);
        x += 200;
    }
}

TEST_F(DemonLord, ItsOrderCastsTheSkillAt700ForTwiceItsAttack) {
    ArenaUnit* ally = allyAt(500); // front edge 520: 381 from the lord's at x 1000
    Nyxarch* lord = lordAt(1000);
    lord->setState(UnitInterface::UnitStateIdle, "", true);
    // This position in the order is the skill's. The ally is 381 px away, out of the melee reach
    // of 104, so the cast also depends on the reach having become 700.
    lord->cyclePosition = 2;
    lord->handleIdleState();
    EXPECT_EQ(lord->state, Boss::BossStateSkill1);
    EXPECT_EQ(lord->attackRange, 700);
    // The state changes at once, but the damage waits for the animation's event, so frames have to
    // run before the ally's loss of 3200, twice 1600, can be seen.
    runUntil([&] { return ally->hp < 10000; }, 60); // "skillAttack1" at 0.72 s
    EXPECT_EQ(ally->hp, 10000 - 3200);
}

// How the change ends: the end of "skill2", or the fury kill's hooks.
enum class Ending { CHANGE_ENDS, FURY_BEGINS, FURY_SLICE_CHANGES };

// shadeHp is what the lord holds when it is replaced, not when the change starts, so hits taken in
// between lower it.
struct EndingCase {
    const char* name;
    Ending ending;
    int32_t shadeHp;
    float lordLeavesAfter; // seconds from the replacement
};

class DemonLordEnding : public DemonLord, public testing::WithParamInterface<EndingCase> {};

// Each ending leads to the replacement by its own road, and the checks after the switch serve all
// three. The lord outlives its replacement for a moment, which is why its position and draw order
// can still be read and compared with the shade's.
TEST_P(DemonLordEnding, OneShadeTakesItsPlaceWithItsHpAtThatMoment) {
    const EndingCase& c = GetParam();
    Nyxarch* lord = lordAt(1500);
    // Tells when the lord is freed without keeping it alive. Once it has expired, the plain
    // pointer must not be used.
    const engine::WeakRef<Nyxarch> alive(lord);
    switch (c.ending) {
    case Ending::CHANGE_ENDS:
        // 48000 starts the change at 19200, and the next hit leaves the 14200 that the shade has
        // to take over.
        lord->beAttacked(nullptr, FULL, true, 0);
        lord->beAttacked(nullptr, 5000, true, 0); // silently, during the change
        // Stops just short of the animation's end to catch a shade that comes too early; the small
        // limit on the next wait catches one that comes too late.
        runSeconds(1.4f);
        EXPECT_TRUE(listedShades().empty());
        runUntil([&] { return !listedShades().empty(); }, 12); // "skill2" lasts 1.5 s
        break;
    case Ending::FURY_BEGINS:
        lord->beAttacked(nullptr, FULL, true, 0);
        lord->beAttacked(nullptr, 5000, true, 0);
        // The change has only just begun, so the hook has to complete it at once and not wait for
        // the animation.
        furyKillBegins();
        lord->afterFuryAttack(); // and the fury kill hits it
        break;
    case Ending::FURY_SLICE_CHANGES:
        furyKillBegins();
        // 48000 - 30000 = 18000 is below the line, so the change starts and holds the lord at
        // 19200. The hook follows with no hit in between, hence a shade with all of the 19200.
        lord->beAttacked(nullptr, 30000, true, 0); // the slice
        lord->afterFuryAttack();
        break;
    }
    const std::vector<DarkBlade*> shades = listedShades();
    ASSERT_EQ(shades.size(), 1u);
    DarkBlade* shade = shades.front();
    EXPECT_EQ(shade->hp, c.shadeHp);
    EXPECT_EQ(shade->maxHp, FULL);
    EXPECT_EQ(shade->attackPower, 1600);
    EXPECT_EQ(shade->getParent(), field());
    EXPECT_EQ(shade->getPosition(), lord->getPosition());
    EXPECT_EQ(shade->getLocalZOrder(), lord->getLocalZOrder());

    EXPECT_FALSE(alive.expired());
    lord->afterFuryAttack(); // a further hook makes no second shade
    // For 0.2 s the lord has to be there after 0.15 s and gone after 0.25 s. A row of 0.01 s
    // leaves no time for the first check, so it only has to be gone after 0.1 s.
    if (c.lordLeavesAfter > 0.1f) {
        runSeconds(c.lordLeavesAfter - 0.05f);
        EXPECT_FALSE(alive.expired());
    }
    runSeconds(0.1f);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(listedShades().size(), 1u);
    // Longer than the 1.5 s of "skill2", so a change that was cut short but still ran to its end
    // would show up as a second shade.
    runSeconds(2.f);
    EXPECT_EQ(listedShades().size(), 1u);
}

const EndingCase ENDINGS[] = {
    {"TheChangeEnds", Ending::CHANGE_ENDS, AT_FORTY - 5000, 0.01f},
    {"AFuryKillCutsTheChangeShort", Ending::FURY_BEGINS, AT_FORTY - 5000, 0.2f},
    {"AFuryKillsSliceStartsTheChange", Ending::FURY_SLICE_CHANGES, AT_FORTY, 0.2f},
};

INSTANTIATE_TEST_SUITE_P(EachEnding, DemonLordEnding, testing::ValuesIn(ENDINGS),
                         [](const testing::TestParamInfo<EndingCase>& info) {
                             // GoogleTest wants these names unique and free of spaces and
                             // punctuation, so a new row needs a name of that form.
                             return std::string(info.param.name);
                         });

// Without the hero's skeleton no shade can be made: the demon lord, however its change ends, says so
// once, fights on as itself from where the change left it and its own death counts for the goal, once.
TEST_F(DemonLord, WithoutTheHerosSkeletonTheDemonLordFightsOnAndItsOwnDeathCounts) {
    for (const Ending ending : {Ending::CHANGE_ENDS, Ending::FURY_BEGINS}) {
        SCOPED_TRACE(ending == Ending::CHANGE_ENDS ? "the change ends" : "a fury kill cuts it short");
        // Each round needs a fresh arena: the loop closes the open one and sets up the next, and
        // the framework's own TearDown() closes the last.
        TearDown();
        SetUp();
        // Has to come after SetUp(), which would point SPINE_RES back at the cached skeleton.
        Hero::SPINE_RES = "Hero/NotLoaded/Qzk"; // the arena puts the old one back
        setGoal(Stage::GoalKillBoss, Boss::NyxarchType, 1);
        ArenaUnit* ally = allyAt(1300);
        Nyxarch* lord = lordAt(1500);
        const engine::WeakRef<Nyxarch> alive(lord);
        lord->beAttacked(nullptr, FULL, true, 0);
        lord->beAttacked(nullptr, 5000, true, 0);
        // The capture spans both the end of the change and the later hook, so the count below
        // covers both attempts.
        testing::internal::CaptureStderr();
        if (ending == Ending::CHANGE_ENDS) {
            runSeconds(1.6f); // "skill2" lasts 1.5 s
        } else {
            furyKillBegins();
            lord->afterFuryAttack();
            hero()->inFuryKill = false;
        }
        lord->afterFuryAttack(); // a later hook tries no second time
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(listedShades().empty());
        size_t lines = 0;
        // Starting again one character past the last match keeps the search moving until npos ends
        // it.
        for (size_t at = logged.find("Nyxarch:"); at != std::string::npos; at = logged.find("Nyxarch:", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u) << logged;
        EXPECT_FALSE(lord->turning);
        EXPECT_EQ(lord->hp, AT_FORTY - 5000) << "what the change left";

        // The ally's edge at 1320 is 81 px from the lord's at 1401, inside the melee reach of 104,
        // so a lord back in its order can strike without moving.
        runUntil([&] { return ally->hp < 10000; }, 180);
        EXPECT_TRUE(listed(field()->enemyUnits, lord)) << "it stays and strikes";
        EXPECT_EQ(field()->curGoal.progress, 0);
        // With the change over, the floor of 1 hp no longer holds, and 48000 against the 14200
        // left kills. The next hit lands on a dead lord and must not count again.
        lord->beAttacked(nullptr, FULL, true, 0);
        EXPECT_EQ(lord->state, UnitInterface::UnitStateDead);
        lord->beAttacked(nullptr, FULL, true, 0);
        runSeconds(3.f);
        EXPECT_EQ(field()->curGoal.progress, 1) << "its death counts once, as the shade's would";
        EXPECT_TRUE(listedShades().empty());
    }
}

// --- the shade

TEST_F(DemonLord, TheShadeWearsTheHerosSkeletonDarkFacingLeftWithItsOwnSizes) {
    DarkBlade* shade = shadeAt(1500);
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->isEnemy);
    EXPECT_FALSE(shade->isBoss);
    EXPECT_EQ(shade->facing, -1);
    EXPECT_FLOAT_EQ(shade->armatureScale, 0.65f);
    EXPECT_FLOAT_EQ(shade->halfWidth, 80.f);
    EXPECT_EQ(shade->attackRange, 190);
    EXPECT_FLOAT_EQ(shade->hitStaggerTime, 3.f);
    EXPECT_NE(shade->hpBar, nullptr);
    EXPECT_EQ(shade->skeleton->getSkin(), "Qzk_10");
    // The turn to the left is a Y skew of 180 on the skeleton and goes with the facing of -1
    // checked above.
    EXPECT_FLOAT_EQ(shade->skeleton->getRotationSkewY(), 180.f);
    const std::string dumped = host::dumpTree(shade->skeleton.get()).front();
    EXPECT_NE(dumped.find("skin=\"Qzk_10\""), std::string::npos) << dumped;

    // Gives the shade something to run at. The edges at 1420 and 220 are 1200 px apart, and after
    // a second at 300 px/s still about 900, far beyond its reach of 190, so it does not stop to
    // strike while it is measured.
    allyAt(200);
    runFrames(2);
    const float from = shade->getPositionX();
    runSeconds(1.f);
    EXPECT_NEAR(from - shade->getPositionX(), 300.f, 6.f);
    EXPECT_EQ(shade->getArmatureAnimationName(), "run");
}

TEST_F(DemonLord, TheShadeStrikesOnlyOnTheHerosAttack1To3WithTheirSounds) {
    ArenaUnit* ally = allyAt(1000);
    DarkBlade* shade = shadeAt(1200); // its front edge 1120, 100 from the ally's
    shade->speed = 0;
    // The number is how many strikes the event must cause: "attack1" costs the ally 1600, while
    // "attack" costs it nothing.
    const std::pair<const char*, int> events[] = {
        {"attack", 0},  {"attackEnd1", 0}, {"skillAttack", 0}, {"HeroFlashKillEnable", 0},
        {"attack1", 1}, {"attack2", 1},    {"attack3", 1},
    };
    for (const auto& [name, strikes] : events) {
        SCOPED_TRACE(name);
        const int32_t before = ally->hp;
        engine::SkeletonEvent event;
        event.name = name;
        // Called directly and outside any animation, so each event is judged alone.
        shade->eventHelper->eventListener(0, event);
        EXPECT_EQ(before - ally->hp, strikes * 1600);
        // The sound's file name is built from the event's, so an event that must not strike is
        // also checked for staying silent.
        EXPECT_EQ(audio()->countEffectPlays("Audio/BattleField/Hero/" + std::string(name) + ".ogg"),
                  static_cast<size_t>(strikes));
    }
    // In the field its "attack" strikes three times a pass, back to back.
    ally->hp = 10000;
    // The time is counted from the start of the attack state, so it holds one pass with its three
    // events: 3 x 1600 = 4800, which leaves 5200.
    runUntil([&] { return shade->state == UnitInterface::UnitStateAttack; }, 10);
    runSeconds(1.5f); // the hero's "attack" lasts 1.5 s
    EXPECT_EQ(ally->hp, 10000 - 3 * 1600);
}

TEST_F(DemonLord, TheShadesHitsWriteTheHudsBossBarAndItsIdleFreezesDuringTheFuryKill) {
    ArenaUnit* ally = allyAt(1000);
    DarkBlade* shade = shadeAt(1200, 8000);
    shade->speed = 0;
    // 8000 - 2000 = 6000, and 6000 of 48000 is 12.5 %: the bar is measured against the lord's
    // maximum, not against what the shade started with.
    shade->beAttacked(nullptr, 2000, true, 0);
    EXPECT_EQ(dashBoard()->bossHpLabel->getString(), "6000");
    EXPECT_EQ(dashBoard()->bossMaxHpLabel->getString(), "48000");
    EXPECT_FLOAT_EQ(dashBoard()->bossHpBar->getPercent(), 12.5f);
    EXPECT_EQ(shade->state, UnitInterface::UnitStateRun) << "a hit does not interrupt it";

    // The fury kill sets it idle and slows its skeleton after each pass.
    hero()->inFuryKill = true;
    // The ally is 100 px away and the reach is 190, so only the fury flag holds the shade back.
    // The attack in the first frame after the flag drops proves it.
    shade->setState(UnitInterface::UnitStateIdle, "", true);
    runSeconds(1.1f);
    EXPECT_EQ(shade->state, UnitInterface::UnitStateIdle);
    EXPECT_FLOAT_EQ(shade->skeleton->getTimeScale(), Hero::FURY_KILL_TIME_SCALE);
    EXPECT_EQ(ally->hp, 10000);
    hero()->inFuryKill = false;
    runFrames(1);
    EXPECT_EQ(shade->state, UnitInterface::UnitStateAttack);
}

// Under which goal the shade dies, and whether that meets it.
struct ShadeDeathCase {
    const char* name;
    Stage::StageGoalType goal;
    int32_t goalKind;
    bool met;
};

class ShadeDeath : public DemonLord, public testing::WithParamInterface<ShadeDeathCase> {};

TEST_P(ShadeDeath, CountsOnceAsTheDemonLordsWhenItsDeadEnds) {
    const ShadeDeathCase& c = GetParam();
    setGoal(c.goal, c.goalKind, 1);
    DarkBlade* shade = shadeAt(1500);
    shade->speed = 0;
    // More than the 5000 it starts with. The dead state comes at once but the goal hears of it
    // only when the animation ends, so progress is checked on both sides of that moment.
    shade->beAttacked(nullptr, 10000, true, 0);
    EXPECT_EQ(shade->state, UnitInterface::UnitStateDead);
    shade->beAttacked(nullptr, 10000, true, 0);
    EXPECT_EQ(field()->curGoal.progress, 0) << "not before its \"dead\" ends";
    runSeconds(1.25f); // "dead" lasts 1.2 s
    EXPECT_EQ(field()->curGoal.progress, c.met ? 1 : 0);
    EXPECT_EQ(field()->goalIndex, c.met ? 1 : 0);
    // Time enough for a second count to show, from the extra hit or from a repeated end of "dead".
    runSeconds(3.f);
    EXPECT_EQ(field()->curGoal.progress, c.met ? 1 : 0);
}

// The shade's death has to pass for that of a NyxarchType boss: it meets goals that name this type
// or any boss, and leaves one that names another boss open.
const ShadeDeathCase SHADE_DEATHS[] = {
    {"KillBoss8", Stage::GoalKillBoss, Boss::NyxarchType, true},
    {"KillAnyBoss", Stage::GoalKillBoss, Stage::ANY_BOSS_KIND, true},
    {"SoloBoss8", Stage::GoalSoloBoss, Boss::NyxarchType, true},
    {"SoloBoss11LeftUnmet", Stage::GoalSoloBoss, Boss::EmberionType, false},
};

INSTANTIATE_TEST_SUITE_P(EachGoal, ShadeDeath, testing::ValuesIn(SHADE_DEATHS),
                         [](const testing::TestParamInfo<ShadeDeathCase>& info) {
                             return std::string(info.param.name);
                         });

// The stages a demon lord fights on: its own (5-5, its death wins) and the boss rush (6-10, whose one goal
// is the fire lord's).
struct StageCase {
    const char* name;
    int32_t chapter;
    int32_t stage;
    int32_t goalIndex;
    bool won;
};

class ShadeOnStage : public DemonLord, public testing::WithParamInterface<StageCase> {};

TEST_P(ShadeOnStage, ItsDeathCountsForTheStagesGoalOnlyAsTheDemonLords) {
    const StageCase& c = GetParam();
    Player* player = Player::getInstance();
    player->m_nCurChapter = c.chapter;
    player->m_nCurStage = c.stage;
    // The index is set before updateCurStageGoal(), so that the goal loaded is the one meant. On
    // 5-5 the death meets goal 1, the index goes to 2 and the battle is over; on 6-10 goal 0 stays
    // open and the battle goes on.
    field()->goalIndex = c.goalIndex;
    field()->updateCurStageGoal();
    DarkBlade* shade = shadeAt(1500);
    shade->speed = 0;
    shade->beAttacked(nullptr, 10000, true, 0);
    runSeconds(1.25f);
    EXPECT_EQ(battleScene()->battleOver, c.won);
    EXPECT_EQ(field()->goalIndex, c.goalIndex + (c.won ? 1 : 0));
}

const StageCase STAGES[] = {
    {"Stage5Dash5", 5, 5, 1, true},
    {"Stage6Dash10", 6, 10, 0, false},
};

INSTANTIATE_TEST_SUITE_P(EachStage, ShadeOnStage, testing::ValuesIn(STAGES),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
