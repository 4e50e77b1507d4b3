/*
 * Checks the forts, the warning for a fort under attack and the props of the boss stages: eggs,
 * weapons and the prison cart. Each test starts on stage 3 of chapter 1 with the battle running,
 * puts its props both into the scene and into the field's own list or pointer, and lets the
 * arena's frames move them. What it then reads back are positions, list sizes, goal progress and
 * the number of times a sound was played. Props that leave the scene during a test are held by a
 * RefPtr wherever they are read afterwards.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/PyrelleEgg.h"
#include "game/bosses/VessaranPrisonCar.h"
#include "game/bosses/VessaranWeapon.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Stage = StageConfigBaseInfor;

constexpr const char* FORT_WARNING_SOUND = "Audio/BattleField/Battle/home_be_attacked";

// The forts and the boss stages' props on the arena's playfield, stepped by the field's own frame.
class FieldProps : public testsupport::BattleArena {
protected:
    // The base set-up comes first because the field has to exist before its state can be set.
    void SetUp() override {
        BattleArena::SetUp();
        selectChapter(1);
        field()->gameState = BattleField::GAME_STATE_RUNNING;
    }

    // Also loads the sprite sheet of the chapter's background. A test for another chapter calls
    // this again before createFort(), as the forts are placed by the current chapter.
    static void selectChapter(int chapter) {
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = 3;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "UI/Battle/BattleBG/" + std::to_string(chapter) + "/BattleBg" + std::to_string(chapter) +
            "-1.plist");
    }

    // Adds the .ogg ending itself, so callers pass the name without one.
    static size_t timesPlayed(const std::string& sound) {
        return engine::AudioEngine::getInstance()->countEffectPlays(sound + ".ogg");
    }

    // The list holds bare pointers, so the retain() gives it a reference of its own beside the one
    // the field takes as parent.
    template <typename Prop> Prop* listed(Prop* prop, std::vector<AttackTarget*>& list, float x) {
        field()->addChild(prop);
        prop->setPosition(x, BattleField::GROUND_Y);
        prop->retain();
        list.push_back(prop);
        return prop;
    }
};

TEST_F(FieldProps, ChapterFourPlacesItsFortsByItsOffsets) {
    selectChapter(4);
    field()->createFort();
    EXPECT_EQ(field()->heroFort->getPosition(), engine::Vec2(-15, 44));
    EXPECT_EQ(field()->enemyFort->getPosition(), engine::Vec2(3976, 65));
    EXPECT_EQ(field()->heroFort->fireBox2->getPosition(), engine::Vec2(255, 85));
    EXPECT_EQ(field()->heroFort->fireBox1->getPosition(), engine::Vec2(415, 300));
}

TEST_F(FieldProps, TheFallingFortThrowsTheSmallPieceAfterTheBigOneWithItsOwnDraws) {
    field()->createFort();
    const size_t children = field()->getChildrenCount();
    // Big: scale, start x, start y, end x, end y, roll; then the small one in the same order.
    Util::scriptRandom({45, 10, -5, 0, 0, 300, 55, 25, 15, 0, 0, 400});
    // The small piece starts at its draws of 25 and 15 from (3900, 260), which gives (3925, 275),
    // and its 55 becomes a scale of 0.55.
    field()->showFortPieces();
    // All twelve draws have to be used up: a draw more or less for the big piece would shift every
    // value of the small one.
    EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    ASSERT_EQ(field()->getChildrenCount(), children + 2);
    engine::Sprite* small = nullptr;
    // The small piece is picked out by its frame name among all the field's children.
    for (engine::Node* child : field()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrameName() == "fort_piece2_1.png") {
            small = sprite;
        }
    }
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getLocalZOrder(), 88);
    EXPECT_FLOAT_EQ(small->getScaleX(), 0.55f) << "its own draws, after the big piece's";
    EXPECT_EQ(small->getPosition(), engine::Vec2(3925, 275));
    runSeconds(0.3f);
    EXPECT_NEAR(small->getPositionX(), 3725, 0.01f) << "thrown";
    EXPECT_NEAR(small->getPositionY(), 140, 0.01f);
    // Now 1.3 s after the start. At the small piece's pace of 400 px a second the big one's 300 px
    // last 0.75 s, so it is gone first.
    runSeconds(1.f);
    EXPECT_EQ(field()->getChildrenCount(), children + 1) << "the big piece has rolled its 300 px and gone";
    EXPECT_EQ(small->getParent(), field()) << "the small one rolls 400 px, 1 s";
    runSeconds(0.15f);
    EXPECT_EQ(field()->getChildrenCount(), children);
}

TEST_F(FieldProps, TheFortWarningComesOnlyWhileTheHitFortIsOutOfSight) {
    field()->createFort();
    Fort& fort = *field()->heroFort;
    // A hit of one point without an attacker is enough to set the fort's isAttacked flag.
    const auto hit = [&fort] { fort.beAttacked(nullptr, 1, false, 0); };
    // The pointer is tested first because the warning may not have been made yet.
    const auto warningShown = [this] { return field()->fortWarning && field()->fortWarning->isVisible(); };

    field()->setPositionX(-60);
    hit();
    runFrames(1);
    EXPECT_FALSE(warningShown()) << "the fort is still on screen at -60";
    EXPECT_EQ(timesPlayed(FORT_WARNING_SOUND), 0u);

    // No new hit is needed: the flag from the first one is still set, and moving the field 40 px
    // further is what puts the fort out of sight.
    field()->setPositionX(-100);
    runFrames(1);
    ASSERT_TRUE(warningShown());
    EXPECT_EQ(field()->fortWarning->getParent(), battleScene());
    EXPECT_TRUE(field()->fortWarningHint->isVisible());
    EXPECT_EQ(timesPlayed(FORT_WARNING_SOUND), 1u);

    // The picture and the sound follow different rules: the picture stays while the flag is set,
    // the sound keeps a pause of its own between two plays.
    runSeconds(2.f);
    hit();
    runFrames(1);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(timesPlayed(FORT_WARNING_SOUND), 1u) << "a second hit 2 s later: the sound waits 3 s";

    // The hits stop: the warning goes with the fort's hit flag, at the field's next step (the fort's own
    // update, which clears the flag, comes after the field's in a frame).
    runUntil([&fort] { return !fort.isAttacked; }, framesOf(5.f));
    // One extra frame lets the field see the flag that the fort cleared after the field's step.
    runFrames(1);
    EXPECT_FALSE(warningShown());
    EXPECT_FALSE(field()->fortWarningHint->isVisible());
    EXPECT_FALSE(field()->fortWarningShown);
    hit();
    runFrames(1);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(timesPlayed(FORT_WARNING_SOUND), 2u) << "past its 3 s the sound comes again";

    // The camera back at the fort takes the warning away.
    field()->setPositionX(-20);
    runFrames(1);
    EXPECT_FALSE(warningShown());
    EXPECT_FLOAT_EQ(field()->fortWarning->getScaleX(), 0.5f);
    EXPECT_FALSE(field()->fortWarningHint->isVisible());
}

TEST_F(FieldProps, AnEggHatchesAfterTenSecondsAndLeavesTheListInThatFrame) {
    // Hatching puts a chick on the field, so its skeleton has to be ready beforehand.
    cacheSkeleton(Soldier::SPINE_RES[Soldier::PyrelleChick], Soldier::ARMATURE_SCALE[Soldier::PyrelleChick]);
    PyrelleEgg* egg = listed(PyrelleEgg::create(), field()->eggProps, 1500);
    // Keeps the egg readable after the list and the field have let it go.
    const engine::RefPtr<PyrelleEgg> held(egg);
    runSeconds(5.f);
    // Half of the ten seconds gives 50 %, with one point of slack for the frame steps.
    EXPECT_NEAR(egg->progressBar->getPercent(), 50.f, 1.f);
    ASSERT_EQ(field()->eggProps.size(), 1u);
    // Counted while the egg is still whole. The fading egg remains a child, so the chick makes it
    // exactly one more.
    const size_t children = field()->getChildrenCount();
    // Stops in the very frame the list empties, before the fade can remove the egg. With the 5 s
    // already run, the limit lies at 10.1 s.
    runUntil([&] { return field()->eggProps.empty(); }, framesOf(5.1f));
    EXPECT_GE(egg->hatchTimer, PyrelleEgg::TURN_2_PHOENIX_TIME);
    EXPECT_EQ(egg->hp, 0);
    EXPECT_FALSE(egg->hpBarBg->isVisible());
    EXPECT_EQ(field()->getChildrenCount(), children + 1) << "the chick stands where the egg was";
    EXPECT_EQ(egg->getParent(), field()) << "fading";
    runSeconds(1.6f);
    EXPECT_EQ(egg->getParent(), nullptr);
}

TEST_F(FieldProps, ABrokenEggOrWeaponLeavesItsListAndTheField) {
    PyrelleEgg* egg = listed(PyrelleEgg::create(), field()->eggProps, 1500);
    VessaranWeapon* weapon = listed(VessaranWeapon::create(500), field()->weaponProps, 1200);
    VessaranWeapon* standing = listed(VessaranWeapon::create(500), field()->weaponProps, 1300);
    // Only this weapon is read after it has left the field, so it alone needs an extra reference.
    const engine::RefPtr<VessaranWeapon> held(weapon);
    egg->beAttacked(nullptr, 8000, false, 0);
    // 600 points on a weapon created with 500 leave its hp at 0 and not below.
    weapon->beAttacked(nullptr, 600, false, 0);
    EXPECT_EQ(weapon->hp, 0);
    runFrames(1);
    EXPECT_TRUE(field()->eggProps.empty());
    ASSERT_EQ(field()->weaponProps.size(), 1u);
    EXPECT_EQ(field()->weaponProps.front(), standing);
    EXPECT_EQ(weapon->getParent(), nullptr) << "a broken weapon leaves at once";
    // A static call that names no weapon, yet the one still standing has left the list a frame
    // later.
    VessaranWeapon::DestroyAllWeaponAfterTurned();
    runFrames(1);
    EXPECT_TRUE(field()->weaponProps.empty());
}

TEST_F(FieldProps, TheCartRollsOnlyInTheRunningBattleAndArrivesAtSevenFifty) {
    VessaranPrisonCar* car = VessaranPrisonCar::create();
    field()->addChild(car);
    car->setPosition(800, 175);
    // The cart has to be known to the field as well as being its child, since the field's frame
    // finds it through this pointer.
    field()->prisonCar = car;
    // The escort is written in as the current goal, so that the arrival has a goal to complete.
    field()->curGoal = {Stage::GoalEscortPrisonCar, 0, 1, nullptr, 0};

    field()->gameState = BattleField::GAME_STATE_PREPARE;
    runSeconds(1.f);
    EXPECT_FLOAT_EQ(car->getPositionX(), 800) << "not during the pre-battle lines";
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    hero()->inFuryKill = true;
    runSeconds(1.f);
    EXPECT_FLOAT_EQ(car->getPositionX(), 800) << "not during a fury kill";
    hero()->inFuryKill = false;
    runSeconds(1.f);
    EXPECT_NEAR(car->getPositionX(), 775, 0.01f) << "25 px a second";
    EXPECT_FALSE(EnemyCreateManager::getInstance()->carArrived);
    EXPECT_EQ(field()->curGoal.progress, 0);
    // From 775 the last 25 px to 750 take 1 s; the extra 0.05 s allows for the frame steps.
    runSeconds(1.05f);
    EXPECT_TRUE(EnemyCreateManager::getInstance()->carArrived);
    EXPECT_GE(field()->curGoal.progress, 1);
    EXPECT_EQ(field()->goalIndex, 1) << "the escort is met";
}

TEST_F(FieldProps, ADestroyedCartLosesTheEscortAndGoes) {
    VessaranPrisonCar* car = VessaranPrisonCar::create();
    // The field drops its pointer within a frame and the scene lets go after the fade, so this
    // reference keeps the last check possible.
    const engine::RefPtr<VessaranPrisonCar> held(car);
    field()->addChild(car);
    car->setPosition(2000, 175);
    field()->prisonCar = car;
    // One hit worth the cart's full hp destroys it.
    car->beAttacked(nullptr, VessaranPrisonCar::CAR_HP, false, 0);
    runFrames(1);
    EXPECT_TRUE(EnemyCreateManager::getInstance()->carDestroyed);
    EXPECT_EQ(field()->prisonCar.get(), nullptr);
    // 0.7 + 1.5 = 2.2 s, and 0.1 s to spare.
    runSeconds(2.3f);
    EXPECT_EQ(car->getParent(), nullptr) << "after 0.7 s and a fade of 1.5 s";
}

} // namespace
