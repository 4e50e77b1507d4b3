#pragma once

#include "game/heroes/MentorFieldFixture.h"
#include "game/services/RandomScript.h"

#include <string>
#include <vector>

namespace herotest {

// MentorField's battle with the real hero standing on the field at `leaderX`, still: the kinds are made
// by the factory as the HUD's summon makes them.
class MentorKindField : public MentorField {
protected:
    explicit MentorKindField(float leaderX = 100.f) : leaderX(leaderX) {}

    // A plain hit's looks draw: the hit effect's turn, place (x, y) and length, then the damage
    // number's height and place. A test scripting a draw after a hit scripts these first.
    static std::vector<int> hitDraws() { return {10, 0, 0, 5, 0, 0}; }

    void SetUp() override {
        MentorField::SetUp();
        leader = placeHero(leaderX);
        ASSERT_NE(leader, nullptr);
        leader->active = false;
    }

    // The summon entering beside the hero, and the one placing the unit.
    using MentorField::summon;
    // A unit of `kind` summoned at `level` while the battle runs, on the field at x, still (the playfield
    // does not update it) unless `moving`.
    template <typename Kind>
    Kind* summon(Mentor::MentorType kind, int level, float x, bool permanent = false, bool moving = false) {
        Util::scriptRandom({0, 0}); // its place beside the hero
        auto* made = dynamic_cast<Kind*>(Mentor::createMentor(kind, level, 0, false, nullptr, permanent, false));
        EXPECT_NE(made, nullptr) << "kind " << kind;
        if (made) {
            field()->addChild(made, BattleField::unitZOrder(0));
            made->setPositionX(x);
            made->active = moving;
        }
        return made;
    }

    // A still enemy test unit at x.
    testsupport::ArenaUnit* enemyAt(float x, int32_t hitPoints = 100000) {
        return placeBystander(true, x, hitPoints);
    }

    // The first child of the playfield of `Kind` (listed or not), or null: a second form once made.
    template <typename Kind> Kind* onField() const {
        for (engine::Node* child : field()->getChildren()) {
            if (auto* found = dynamic_cast<Kind*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    const float leaderX;
    Hero* leader = nullptr;
};

} // namespace herotest
