// The summoned assisting hero: made on the summon's "Mentor_Appear" event from the profile's record,
// and its death hiding the countdown of its HUD slot.
#include "engine/animation/Armature.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/HudFixture.h"
#include "game/heroes/Mentor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using hudtest::Hud;

// Only Elsmere's skeleton is cached, so a test that summons another kind must cache that kind's
// skeleton first.
class MentorSummon : public Hud {
protected:
    void SetUp() override {
        Hud::SetUp();
        cacheSkeleton(Mentor::SPINE_RES[Mentor::Elsmere], Mentor::ARMATURE_SCALE[Mentor::Elsmere]);
    }

    // The pointer leads into the profile's vector, so it holds only until records are added or
    // erased; null when the kind has none.
    static Mentor::BasicInfo* record(Mentor::MentorType kind) {
        std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
        const auto found = std::find_if(records.begin(), records.end(),
                                        [kind](const Mentor::BasicInfo& r) { return r.m_eType == kind; });
        return found == records.end() ? nullptr : &*found;
    }

    // Searches the playfield's children rather than a list of units, so it finds a summon right
    // after the event, before any frame has run.
    std::vector<Mentor*> mentorsOnField() const {
        std::vector<Mentor*> found;
        for (engine::Node* child : field()->getChildren()) {
            if (auto* mentor = dynamic_cast<Mentor*>(child)) {
                found.push_back(mentor);
            }
        }
        return found;
    }
};

TEST_F(MentorSummon, TheEventMakesTheRecordsKindWithItsBonusAndItsDeathHidesTheSlotsCountdown) {
    makeHero();
    Mentor::BasicInfo* elsmere = record(Mentor::Elsmere);
    ASSERT_NE(elsmere, nullptr);
    // Level 10 and bonus 2 give the summoned unit level 12.
    elsmere->m_nLv = 10;
    elsmere->m_nBonusLv = 2;
    elsmere->m_nExp = 33;
    putMentor(Mentor::Elsmere, 1);
    DashBoard* board = buildHud();
    ASSERT_NE(board, nullptr);
    runFrames(1);
    // The event carries only a name; the kind to make is read from the HUD, so this must be set
    // before the event.
    board->summonedKind = Mentor::Elsmere;

    field()->frameEvent("Mentor_Appear");
    const std::vector<Mentor*> made = mentorsOnField();
    ASSERT_EQ(made.size(), 1u);
    Mentor* summoned = made.front();
    EXPECT_EQ(summoned->mentorType, Mentor::Elsmere);
    EXPECT_EQ(summoned->level, 12) << "the record's level and bonus";
    EXPECT_EQ(summoned->exp, 33);
    EXPECT_FALSE(summoned->display);
    EXPECT_EQ(summoned->getLocalZOrder(), BattleField::SCENARIO_UNIT_Z_ORDER);
    // The place is compared only while the field still holds the summon's armature.
    if (field()->summonArmature) {
        EXPECT_EQ(summoned->getPosition(), field()->summonArmature->getPosition());
    }
    runFrames(1);
    EXPECT_TRUE(field()->isOnField(summoned));

    ASSERT_NE(board->summonCountDown1, nullptr);
    // Shown by hand, so that the last check sees a change from visible to hidden.
    board->summonCountDown1->setVisible(true);
    // A weak reference does not keep the dying unit alive. The wait below therefore asks
    // `expired()` first and reads the parent only while the unit exists.
    const engine::WeakRef<Mentor> held(summoned);
    // Ten times its hit points, so that one hit is enough to kill it.
    summoned->beAttacked(nullptr, summoned->hp * 10, false, 0);
    runUntil([&] { return held.expired() || held->getParent() == nullptr; }, framesOf(5.f));
    EXPECT_FALSE(board->summonCountDown1->isVisible()) << "its death hides the slot's countdown";
}

TEST_F(MentorSummon, AKindWithoutARecordInTheProfileIsNotSummoned) {
    makeHero();
    DashBoard* board = buildHud();
    ASSERT_NE(board, nullptr);
    std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    // The profile starts with an Elsmere record, as the test above relies on, so it has to be
    // taken out here.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const Mentor::BasicInfo& r) { return r.m_eType == Mentor::Elsmere; }),
                  records.end());
    board->summonedKind = Mentor::Elsmere;
    field()->frameEvent("Mentor_Appear");
    // An event of another name is sent too; the one check below covers both.
    field()->frameEvent("Mentor_Other");
    EXPECT_TRUE(mentorsOnField().empty());
}

} // namespace
