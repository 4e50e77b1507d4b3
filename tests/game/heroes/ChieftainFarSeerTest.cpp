// The chieftain assisting hero's rise from its first killing blow and its stomp; the far-seer's totems
// (their places and values, its turn while a totem stands, their end with it, the menu's preview).
#include "MentorKindField.h"

#include "engine/ui/LoadingBar.h"
#include "game/heroes/BovrakChieftain2.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/Orvenko2.h"
#include "game/units/Totem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ArenaUnit;

class ChieftainField : public herotest::MentorKindField {};

// The rise judged on the damage as it comes: hp 50 hit by 50 rises (even where the hero's cut would
// leave it alive), by 49 is hit; the rise's animation takes nothing; after one rise a killing blow kills;
// a factor above 1 rises above the full hit points.
TEST_F(ChieftainField, TheFirstKillingBlowRaisesItOnceWithTheFactorsHitPoints) {
    struct Case {
        const char* label;
        int level; // skill level (level - 1) / 2 chooses the factor
        float damageCut;
        bool rising; // hit during the rise's animation
        bool risen;  // has risen before
        int damage;
        int32_t state;
        float hpShare; // of maxHp afterwards; -1: 50 less the damage, -2: 50
    };
    constexpr int32_t NOT_RISING = -1;
    const Case cases[] = {
        {"a blow of 50 on 50 rises", 1, 0.f, false, false, 50, Mentor::MentorStateSkill2, 0.5f},
        {"the cut does not save it from rising", 1, 0.5f, false, false, 50, Mentor::MentorStateSkill2, 0.5f},
        {"a blow of 49 is a hit", 1, 0.f, false, false, 49, NOT_RISING, -1.f},
        {"during the rise nothing lands", 1, 0.f, true, false, 5000, Mentor::MentorStateSkill2, -2.f},
        {"the second killing blow kills", 1, 0.f, false, true, 50, Mentor::UnitStateDead, 0.f},
        {"a factor of 1.1 rises above full", 13, 0.f, false, false, 50, Mentor::MentorStateSkill2, 1.1f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        auto* chief = summon<BovrakChieftain2>(Mentor::BovrakChieftain2, row.level, 400);
        ASSERT_NE(chief, nullptr);
        leader->talentMentorDamageCut = row.damageCut;
        chief->hp = 50;
        chief->revived = row.risen;
        if (row.rising) {
            chief->setState(Mentor::MentorStateSkill2, BovrakChieftain2::RISE_ANIMATION, true);
        }
        chief->beAttacked(nullptr, row.damage, true, 0);
        if (row.state == NOT_RISING) {
            EXPECT_NE(chief->state, Mentor::MentorStateSkill2);
            EXPECT_FALSE(chief->revived);
        } else {
            EXPECT_EQ(chief->state, row.state);
        }
        if (row.hpShare >= 0.f) {
            EXPECT_EQ(chief->hp, static_cast<int32_t>(static_cast<float>(chief->maxHp) * row.hpShare));
        } else {
            EXPECT_EQ(chief->hp, row.hpShare == -2.f ? 50 : 50 - row.damage);
        }
        if (row.state == Mentor::MentorStateSkill2 && !row.rising) {
            EXPECT_TRUE(chief->revived);
            EXPECT_EQ(chief->getArmatureAnimationName(), BovrakChieftain2::RISE_ANIMATION);
            EXPECT_FLOAT_EQ(chief->hpBar->getPercent(), 0.f);
        }
        chief->removeNow = true;
        runFrames(1);
    }
    leader->talentMentorDamageCut = 0.f;
}

// Its serial and numbers; the stomp plays its own animation and strikes everything within 750 ahead.
TEST_F(ChieftainField, ItStompsWithItsOwnAnimationOverSevenHundredFiftyAhead) {
    auto* chief = summon<BovrakChieftain2>(Mentor::BovrakChieftain2, 1, 300);
    ASSERT_NE(chief, nullptr);
    EXPECT_EQ(chief->stateSerial, (std::vector<int32_t>{2, 2, 5, 2, 2}));
    EXPECT_EQ(chief->skillReach, std::vector<int32_t>{750});
    EXPECT_EQ(chief->speed, 90);
    EXPECT_EQ(chief->attackRange, static_cast<int32_t>(0.5f * 270.f));
    EXPECT_FLOAT_EQ(chief->halfWidth, 0.5f * 175.f);
    chief->setState(Mentor::MentorStateSkill1, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1], true);
    EXPECT_EQ(chief->getArmatureAnimationName(), BovrakChieftain2::STOMP_ANIMATION);

    const float front = chief->getPositionX() + chief->halfWidth;
    ArenaUnit* inReach = enemyAt(front + 700.f);
    ArenaUnit* beyond = enemyAt(front + 900.f);
    chief->skill();
    EXPECT_EQ(inReach->maxHp - inReach->hp, MentorData::BovrakChieftain_Skill1_ATK[0]);
    EXPECT_EQ(beyond->hp, beyond->maxHp);
}

class FarSeerField : public herotest::MentorKindField {
protected:
    std::vector<Totem*> heroSideTotems() const {
        std::vector<Totem*> found;
        for (UnitInterface* unit : field()->allyUnits) {
            if (auto* totem = unit->isTotem ? dynamic_cast<Totem*>(unit) : nullptr) {
                found.push_back(totem);
            }
        }
        return found;
    }
};

// The totems: fire, guard and heal, in that order, of its side, each with a third of its full hit points
// and its skill level's values, at their places beside it; they join the list after the frame's walk.
TEST_F(FarSeerField, ItsTotemsStandAtTheirPlacesWithAThirdOfItsHitPointsAndTheTablesValues) {
    auto* seer = summon<Orvenko2>(Mentor::Orvenko2, 7, 600); // skill level 3
    ASSERT_NE(seer, nullptr);
    EXPECT_EQ(seer->stateSerial, (std::vector<int32_t>{6, 2, 2, 5, 2, 5}));
    EXPECT_EQ(seer->skillReach, (std::vector<int32_t>{1260, Mentor::SKILL_ATTACK_RANGE_FILTER_IN}));
    EXPECT_EQ(seer->speed, 120);
    runFrames(1);
    const engine::Vec2 at = seer->getPosition();
    seer->skill2();
    runFrames(1);
    const std::vector<Totem*> totems = heroSideTotems();
    ASSERT_EQ(totems.size(), 3u);
    const MentorData::OrvenkoTotemParam& values = MentorData::Orvenko_Skill2_Effect[3];
    struct Expected {
        Totem::TotemType type;
        engine::Vec2 offset;
    };
    const Expected expected[] = {{Totem::FireTotem, {-165.f, -130.f}},
                                 {Totem::GuardTotem, {0.f, -200.f}},
                                 {Totem::HealTotem, {165.f, -130.f}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Totem* totem = totems[i];
        EXPECT_EQ(totem->totemType, expected[i].type);
        EXPECT_FALSE(totem->isEnemy);
        EXPECT_EQ(totem->maxHp, seer->maxHp / 3);
        EXPECT_EQ(totem->getParent(), field());
        EXPECT_FLOAT_EQ(totem->getPositionX(), at.x + expected[i].offset.x);
        // The playfield puts what it is given on its ground: the place passed is the far-seer's y less
        // the offset.
        EXPECT_FLOAT_EQ(totem->getPositionY(), at.y + expected[i].offset.y + BattleField::GROUND_Y);
    }
    EXPECT_TRUE(dumpShows(field(), "Totem pos=" + std::to_string(static_cast<int>(at.x)) + ","))
        << "the dump shows the guard totem";
    EXPECT_EQ(totems[0]->attackPower, values.fireAttack);
    EXPECT_FLOAT_EQ(totems[1]->guardFactor, values.guardRate);
    EXPECT_FLOAT_EQ(totems[2]->healAmount, static_cast<float>(values.healPoints));
}

// On the helper AI it opens with the totems, on its skeleton's own event, as soon as it has a target.
TEST_F(FarSeerField, SummonedItPlantsItsTotemsFirstOnItsAnimationsEvent) {
    auto* seer = summon<Orvenko2>(Mentor::Orvenko2, 1, 300, false, true);
    ASSERT_NE(seer, nullptr);
    enemyAt(1000);
    runUntil([&] { return seer->state == Mentor::MentorStateSkill2; }, framesOf(1.f));
    runUntil([&] { return heroSideTotems().size() == 3; }, framesOf(2.f));
    EXPECT_EQ(seer->serialIndex, 1);
}

// Its totem turn is a normal attack while any totem of its side stands, its own or another's; without
// one the turn is the totems again.
TEST_F(FarSeerField, ItsTotemTurnIsAnAttackWhileATotemOfItsSideStands) {
    auto* seer = summon<Orvenko2>(Mentor::Orvenko2, 1, 600);
    ASSERT_NE(seer, nullptr);
    EXPECT_EQ(seer->getMentorSerialState(), Mentor::MentorStateSkill2);
    Totem* other = place(Totem::createTotem(Totem::HealTotem, false, 100, 10.f), 300);
    ASSERT_NE(other, nullptr);
    runFrames(1);
    EXPECT_EQ(seer->getMentorSerialState(), Mentor::UnitStateAttack);
    seer->serialIndex = 1;
    EXPECT_EQ(seer->getMentorSerialState(), Mentor::UnitStateAttack) << "a normal attack stays one";
    seer->serialIndex = 3;
    EXPECT_EQ(seer->getMentorSerialState(), Mentor::MentorStateSkill1);
}

// Its death takes every totem of its side away, also one it did not plant; the enemy's stay.
TEST_F(FarSeerField, ItsDeathTakesEveryTotemOfItsSideAway) {
    auto* seer = summon<Orvenko2>(Mentor::Orvenko2, 1, 600);
    ASSERT_NE(seer, nullptr);
    runFrames(1);
    seer->skill2();
    Totem* other = place(Totem::createTotem(Totem::FireTotem, false, 100, 10.f), 300);
    Totem* enemyTotem = place(Totem::createTotem(Totem::FireTotem, true, 100, 10.f), 900);
    runFrames(1);
    ASSERT_EQ(heroSideTotems().size(), 4u);
    // The guard totem lets its side take a twentieth of each hit.
    seer->beAttacked(nullptr, seer->hp * 100, false, 0);
    ASSERT_EQ(seer->hp, 0);
    for (const Totem* totem : heroSideTotems()) {
        EXPECT_EQ(totem->hp, 0);
    }
    EXPECT_EQ(other->hp, 0);
    EXPECT_EQ(enemyTotem->hp, 100);
    runFrames(2);
    EXPECT_TRUE(heroSideTotems().empty());
}

// In a menu the totem state's event shows one set of totems beside the figure; a second event meanwhile
// adds none; they go 2 s after the first.
TEST_F(FarSeerField, TheMenuPreviewShowsOneSetOfTotemsForTwoSeconds) {
    BattleScene* battle = BattleScene::s_ptrBattleScene;
    BattleScene::s_ptrBattleScene = nullptr;
    const engine::RefPtr<Mentor> made(Mentor::createMentor(Mentor::Orvenko2, 1, 0, true, nullptr, false, false));
    BattleScene::s_ptrBattleScene = battle;
    auto* seer = dynamic_cast<Orvenko2*>(made.get());
    ASSERT_NE(seer, nullptr);
    engine::Node* menu = engine::Node::create();
    scene->addChild(menu);
    menu->addChild(seer, 5);
    seer->setPosition(400, 200);
    auto previewTotems = [menu] {
        return std::count_if(menu->getChildren().begin(), menu->getChildren().end(), [](const engine::Node* child) {
            return child->getName() == Orvenko2::PREVIEW_TOTEM_NAME;
        });
    };
    seer->showSkillInMainMenu();
    EXPECT_EQ(previewTotems(), 0) << "only in the totem state";
    seer->setState(Mentor::MentorStateSkill2, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill2], true);
    seer->showSkillInMainMenu();
    ASSERT_EQ(previewTotems(), 3);
    const engine::Node* first = menu->getChildByName(Orvenko2::PREVIEW_TOTEM_NAME);
    EXPECT_EQ(first->getPosition(), engine::Vec2(290.f, 100.f));
    EXPECT_EQ(first->getLocalZOrder(), 6);
    runSeconds(1.f);
    seer->showSkillInMainMenu();
    EXPECT_EQ(previewTotems(), 3);
    runSeconds(1.1f);
    EXPECT_EQ(previewTotems(), 0);
}

} // namespace
