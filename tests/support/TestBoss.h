#pragma once

#include "game/bosses/Boss.h"

#include <string>

namespace testsupport {

// A boss kind for the tests: the base boss with the attack order normal attack, normal attack, skill 1
// (SKILL_REACH), a normal attack in hook mode, and skills that record themselves; skill 1 also hits
// everything in its reach for SKILL_DAMAGE. It stands for whichever type it is made with.
class TestBoss : public Boss {
public:
    // The stand-in skeleton of tests/assets and its scale.
    static constexpr const char* SKELETON = "Boss/TestBoss/testboss";
    static constexpr float SCALE = 0.5f;
    static constexpr int32_t HIT_POINTS = 1000;
    static constexpr int32_t ATTACK = 100;
    static constexpr int32_t SPEED = 100;
    static constexpr int32_t HALF_WIDTH = 50;
    static constexpr int32_t MELEE_REACH = 100;
    static constexpr int32_t SKILL_REACH = 450;
    static constexpr int32_t SKILL_DAMAGE = 250;

    // Autoreleased and initialised on the cached `skeletonPath` as the factory makes a boss; null when
    // it is not cached.
    static TestBoss* create(BossType type = GorvashType, bool isHook = false,
                            const std::string& skeletonPath = SKELETON);

    bool handleAttackState() override;
    void skillAttack() override;
    void skill() override;
    void skill2() override { ++skill2Casts; }
    int getAttackIndex() override { return UnitStateAttack; }

    int skillCasts = 0;
    int skill2Casts = 0;

protected:
    TestBoss();
};

} // namespace testsupport
