/*
 * Checks what a hit looks like: the effect sprite and its row in a ten-row table, the damage
 * numbers, the red flash of a skeleton and the look picked from the hero's attack. Tests place a
 * unit in the arena, hit it through beAttacked or call showAttackedEffect and showDamageNumber
 * directly, then look for the resulting nodes among the unit's children. Effects and the parts of
 * numbers are also listed in the battle scene's topEffects, so some tests check that list as well
 * as the nodes. Rotation, draw order and the red tint are read straight after the hit, before
 * frames change them.
 */
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Boss.h"
#include "game/ui/DialogBoxLayer.h"
#include "support/BattleArena.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

using testsupport::ArenaUnit;

class UnitHitLooks : public testsupport::BattleArena {
protected:
    // A new enemy with 1000 hit points on each call, so an effect or number found on it belongs to
    // the current case. Speed 0 keeps it at 1500.
    ArenaUnit* victim() {
        return place(makeUnit(FIGHTER, true, 1000, [](ArenaUnit& unit) { unit.speed = 0; }), 1500);
    }

    Boss* bossOf(Boss::BossType type) {
        return place(testsupport::TestBoss::create(type, false, BOSS), 1500);
    }

    // Finds the effect by its tag alone, whatever its type; callers assert that it is not null
    // before reading it.
    static engine::Node* hitEffectOn(const engine::Node* unit) {
        return unit->getChildByTag(UnitInterface::getAttackedEffectTag());
    }

    // Looks at direct children only. A critical number keeps its digits inside a container, so
    // they are found by passing that container, not the unit. Returns null when there is no
    // number.
    static engine::ui::TextAtlas* plainNumberOn(const engine::Node* unit) {
        for (engine::Node* child : unit->getChildren()) {
            if (auto* label = dynamic_cast<engine::ui::TextAtlas*>(child)) {
                return label;
            }
        }
        return nullptr;
    }
};

// Rows are matched by position, and the position is the type given to showAttackedEffect. Rows 3
// and 7 hold the same values, yet dropping row 7 as a duplicate would shift types 8 and 9.
TEST(UnitHitLookTable, EveryHitLookHasItsFramesDelayScaleAndRotation) {
    struct Row {
        const char* prefix;
        int32_t frames;
        float delay;
        float scale;
        bool randomRotation;
    };
    // clang-format off
    const Row rows[] = {
        {"BeAttackedEffect",            6,  0.03f,  1.3f, true},
        {"HeroBeAttackedMorzekhEffect", 5,  0.04f,  1.2f, false},
        {"attack_baodian",              4,  0.04f,  1.0f, false},
        {"MagicAttackedEffect",         6,  0.063f, 1.0f, false},
        {"fire_unit_effect",            8,  0.063f, 0.6f, false},
        {"shaman_attacked_effect",      8,  0.063f, 1.2f, false},
        {"lich_attacked_effect",        6,  0.063f, 0.8f, false},
        {"MagicAttackedEffect",         6,  0.063f, 1.0f, false},
        {"vsrqa",                       10, 0.04f,  1.0f, false},
        {"Mordenvyl_effect",            10, 0.04f,  1.0f, false},
    };
    // clang-format on
    const std::vector<UnitInterface::AttackedEffect>& table = UnitInterface::BE_ATTACKED_EFFECT;
    // Has to stop the test on a mismatch: the loop runs to the table's size and would read past
    // the end of rows if the table were longer.
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t type = 0; type < table.size(); ++type) {
        SCOPED_TRACE(type);
        EXPECT_STREQ(table[type].framePrefix, rows[type].prefix);
        EXPECT_EQ(table[type].frameCount, rows[type].frames);
        EXPECT_FLOAT_EQ(table[type].frameDelay, rows[type].delay);
        EXPECT_FLOAT_EQ(table[type].scale, rows[type].scale);
        EXPECT_EQ(table[type].randomRotation, rows[type].randomRotation);
    }
}

TEST_F(UnitHitLooks, TheHitEffectsRotationAndScaleFollowItsRow) {
    struct Case {
        const char* name;
        int type;
        // The angle given to showAttackedEffect. With 0, row 0 draws one from 10 to 270, while row
        // 3, which has no random rotation, stays at 0.
        float rotation;
        // Where both bounds are equal the angle must match exactly; only the drawn one has a
        // range.
        float minRotation;
        float maxRotation;
        // The row's scale, enlarged by 1.2 when the rotation is -10: 1.3 * 1.2 = 1.56. The other
        // negative angle, -50, leaves row 4 at its own 0.6.
        float scale;
    };
    const Case cases[] = {
        {"row 0 without a rotation draws one", 0, 0.f, 10.f, 270.f, 1.3f},
        {"row 0 keeps a given rotation", 0, 35.f, 35.f, 35.f, 1.3f},
        {"row 3 stays unrotated", 3, 0.f, 0.f, 0.f, 1.f},
        {"-10 draws it larger", 0, -10.f, -10.f, -10.f, 1.3f * 1.2f},
        {"row 4's own scale", 4, -50.f, -50.f, -50.f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaUnit* unit = victim();
        unit->showAttackedEffect(c.type, c.rotation);
        const engine::Node* effect = hitEffectOn(unit);
        ASSERT_NE(effect, nullptr);
        EXPECT_GE(effect->getRotation(), c.minRotation);
        EXPECT_LE(effect->getRotation(), c.maxRotation);
        EXPECT_FLOAT_EQ(effect->getScale(), c.scale);
    }
}

TEST_F(UnitHitLooks, AHitEffectPlaysItsRowsFramesAndLeavesTheTopListWhenItGoes) {
    ArenaUnit* unit = victim();
    unit->showAttackedEffect(3, 0);
    // A weak reference does not keep the effect alive, so expired() later proves that the node was
    // really freed and not just detached.
    const engine::WeakRef<engine::Node> effect(hitEffectOn(unit));
    ASSERT_FALSE(effect.expired());
    ASSERT_EQ(battleScene()->topEffects.size(), 1u);
    EXPECT_EQ(battleScene()->topEffects[0].get(), effect.get());
    runFrames(2);
    const auto* sprite = dynamic_cast<const engine::Sprite*>(effect.get());
    ASSERT_NE(sprite, nullptr);
    // rfind from position 0 gives 0 only if the name starts with the prefix, so whichever of the
    // six frames is showing will do.
    EXPECT_EQ(sprite->getSpriteFrameName().rfind("MagicAttackedEffect", 0), 0u)
        << sprite->getSpriteFrameName();
    // Six frames of 0.063 s, then 0.05 to 0.15 s more.
    runSeconds(6 * 0.063f + 0.16f);
    // The frames take 6 * 0.063 = 0.378 s and the rest at most 0.15 s, so the effect is gone by
    // 0.528 s; 0.538 s have run.
    EXPECT_TRUE(effect.expired());
    EXPECT_TRUE(battleScene()->topEffects.empty());
}

TEST_F(UnitHitLooks, EffectsAreRaisedOnlyWhileTheSceneIsHiddenAndNoDialogIsOpen) {
    DashBoard* dashBoard = battleScene()->dashBoard;
    ASSERT_NE(dashBoard, nullptr);
    // The layer exists in all three cases. What makes the dialog open is being added to the scene,
    // which only the last case does.
    dashBoard->dialogBoxLayer = DialogBoxLayer::createDialogBoxLayer(dashBoard);
    ASSERT_NE(dashBoard->dialogBoxLayer.get(), nullptr);
    struct Case {
        const char* name;
        bool sceneVisible;
        bool dialogOpen;
        float numberZ;
        // Half a step above the number, so a raised effect is drawn over it.
        float effectZ;
    };
    const Case cases[] = {
        {"scene shown", true, false, 0.f, 0.f},
        {"scene hidden", false, false, 10.f, 10.5f},
        {"scene hidden under a dialog", false, true, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Visibility and dialog must be set before the hit: no frame runs between beAttacked and
        // the checks, so the order is already fixed when that call returns.
        battleScene()->setVisible(c.sceneVisible);
        if (c.dialogOpen) {
            scene->addChild(dashBoard->dialogBoxLayer.get());
        }
        ArenaUnit* unit = victim();
        unit->beAttacked(nullptr, 10, true, 3);
        ASSERT_NE(plainNumberOn(unit), nullptr);
        EXPECT_FLOAT_EQ(plainNumberOn(unit)->getGlobalZOrder(), c.numberZ);
        ASSERT_NE(hitEffectOn(unit), nullptr);
        EXPECT_FLOAT_EQ(hitEffectOn(unit)->getGlobalZOrder(), c.effectZ);
        dashBoard->dialogBoxLayer->removeFromParent();
    }
}

TEST_F(UnitHitLooks, TheSkeletonFlashesRedExceptOnTheFireBirdAndFireLord) {
    struct Case {
        const char* name;
        Boss::BossType type;
        bool flashes;
    };
    const Case cases[] = {
        {"orc chieftain", Boss::OrvenkoType, true},
        {"fire bird", Boss::PyrelleType, false},
        {"fire lord", Boss::EmberionType, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boss* boss = bossOf(c.type);
        // No frames run before the colour is read, so the tint has to be applied within this call.
        boss->beAttacked(nullptr, 10, true, 0);
        EXPECT_NE(hitEffectOn(boss), nullptr) << "the effect shows either way";
        const engine::Color3B red(255, 0, 0);
        EXPECT_EQ(boss->skeleton->getColor() == red, c.flashes);
        runSeconds(0.3f);
        EXPECT_TRUE(boss->skeleton->getColor() == engine::Color3B(255, 255, 255)) << "tinted back";
    }
}

TEST_F(UnitHitLooks, APlainNumberSettlesAtOneAndACriticalOneAtOnePointTwo) {
    ArenaUnit* unit = victim();
    unit->showDamageNumber(40, false);
    unit->showDamageNumber(250, true);
    engine::ui::TextAtlas* plain = plainNumberOn(unit);
    ASSERT_NE(plain, nullptr);
    engine::Node* container = nullptr;
    for (engine::Node* child : unit->getChildren()) {
        // The container is recognised by its two children, the digits and the picture. The plain
        // number is left out by pointer, whatever children it may have.
        if (child != plain && child->getChildrenCount() == 2) {
            container = child;
        }
    }
    ASSERT_NE(container, nullptr);
    const engine::ui::TextAtlas* digits = plainNumberOn(container);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "250");
    EXPECT_EQ(digits->getCharMapFile(), "UI/Battle/DamageNumber_critical.png");
    EXPECT_EQ(battleScene()->topEffects.size(), 3u) << "the plain number, the critical digits and picture";
    // The pop lasts as long as its fade in (0.1 s), the settle 0.1 s, the fade out 0.3 s.
    runSeconds(0.22f);
    // By 0.22 s the pop and the settle, 0.1 s each, are over. The fade out has begun but does not
    // change the scale.
    EXPECT_FLOAT_EQ(plain->getScale(), 1.f);
    EXPECT_FLOAT_EQ(container->getScale(), 1.2f);
    // Taken before the last wait, which brings the total to 0.52 s, just past the 0.5 s that a
    // number lasts.
    const engine::WeakRef<engine::Node> gone(container);
    runSeconds(0.3f);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(battleScene()->topEffects.empty());
}

TEST_F(UnitHitLooks, TheSweepTakesADeadUnitsEffectsOutOfTheTopList) {
    ArenaUnit* unit = victim();
    unit->beAttacked(nullptr, 1000, true, 0);
    ASSERT_FALSE(battleScene()->topEffects.empty());
    // Row 0's six frames alone need 0.18 s, so after a single frame the list can only be empty
    // because the dead unit's effects were taken out, not because they ran out.
    runFrames(1);
    EXPECT_TRUE(battleScene()->topEffects.empty());
}

TEST_F(UnitHitLooks, TheHerosNormalAttacksLookByTheirName) {
    struct Case {
        const char* name;
        int heroState;
        const char* attackName;
        // In state 2 the attack's name decides: attack2 and attack3 give the variant although this
        // flag is off. In the last two cases the flag is on and the variant comes with it.
        bool skillHitVariant;
        float rotation; // 0: drawn by the row
        bool variant;
        bool blood;
    };
    // The name counts only in the attack states: attack1 gives 35 degrees and blood in state 2,
    // but a drawn angle and no blood in state 5.
    const Case cases[] = {
        {"first attack", 2, "attack1", false, 35.f, false, true},
        {"second attack", 2, "attack2", false, -50.f, true, false},
        {"third attack", 2, "attack3", false, -10.f, true, true},
        {"suit attack", 11, "attackBrassKnight", true, 0.f, true, false},
        {"a skill outside the attack states", 5, "attack1", true, 0.f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the fields, so the hero plays nothing. All three must be in place
        // before beAttacked, which receives the hero as the attacker.
        hero()->state = c.heroState;
        hero()->currentAttackName = c.attackName;
        hero()->skillHitVariant = c.skillHitVariant;
        ArenaUnit* unit = place(makeUnit(FIGHTER, true, 1000,
                                         [](ArenaUnit& made) {
                                             made.speed = 0;
                                             made.isOneKill = true;
                                         }),
                                1500);
        unit->beAttacked(hero(), 10, true, 0);
        EXPECT_EQ(unit->variantAnimation, c.variant);
        const engine::Node* effect = hitEffectOn(unit);
        ASSERT_NE(effect, nullptr);
        if (c.rotation != 0.f) {
            EXPECT_FLOAT_EQ(effect->getRotation(), c.rotation);
        } else {
            // The lower bound is enough to tell a drawn angle from none, which would be 0.
            EXPECT_GE(effect->getRotation(), 10.f);
        }
        bool blood = false;
        // Blood is recognised by its node type, a particle system, since the hit effect's tag does
        // not cover it.
        for (const engine::Node* child : unit->getChildren()) {
            blood = blood || dynamic_cast<const engine::ParticleSystem*>(child);
        }
        EXPECT_EQ(blood, c.blood);
    }
}

} // namespace
