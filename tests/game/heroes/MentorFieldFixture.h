#pragma once

#include "game/heroes/HeroFieldFixture.h"
#include "game/heroes/Mentor.h"
#include "game/services/RandomScript.h"
#include "game/units/SmallPig.h"

#include <algorithm>
#include <vector>

namespace herotest {

// The running battle of HeroField with every assisting hero's skeleton and the pig's cached at their
// scales, as the loading screen caches them.
class MentorField : public HeroField {
protected:
    void SetUp() override {
        HeroField::SetUp();
        for (int kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
            cacheSkeleton(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
        cacheSkeleton(SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
    }

    // The profile's record of the kind (a new one when there is none).
    static Mentor::BasicInfo& recordOf(Mentor::MentorType kind) {
        std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
        const auto found = std::find_if(records.begin(), records.end(),
                                        [kind](const Mentor::BasicInfo& r) { return r.m_eType == kind; });
        if (found != records.end()) {
            return *found;
        }
        Mentor::BasicInfo record;
        record.m_eType = kind;
        records.push_back(record);
        return records.back();
    }

    static bool listed(const std::vector<UnitInterface*>& list, const UnitInterface* unit) {
        return std::find(list.begin(), list.end(), unit) != list.end();
    }

    // An assisting hero of `kind` summoned while the battle runs, on the playfield entering beside the
    // hero (no draw: the entry's spread is scripted to 0).
    template <typename Kind = Mentor> Kind* summon(Mentor::MentorType kind, int level = 1) {
        Util::scriptRandom({0, 0});
        Mentor* made = Mentor::createMentor(kind, level, 0, false, nullptr, false, false);
        EXPECT_NE(made, nullptr) << "kind " << kind;
        if (made) {
            field()->addChild(made, BattleField::unitZOrder(0));
        }
        return dynamic_cast<Kind*>(made);
    }
};

} // namespace herotest
