/*
 * Turns the events of a mentor's skeleton animation into blows, skills, effects and changes of
 * state. A named event is looked up in a table and handed to its handler, while the end of an
 * animation loop decides which state follows, or what a death sets off. Many steps differ between
 * a battle and the main menu, and the presence of a battle scene tells them apart. The listeners
 * cast the unit to Mentor unchecked, so this helper must be attached only to mentors.
 */
#include "game/heroes/MentorEventHelper.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Player.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Used as a set of characters, not as a word; see skillNumberOf.
const char* const SKILL_ATTACK_LETTERS = "skillAttack";
const engine::Vec2 VESSARAN_BLOOD_POSITION(75.f, 115.f);

bool inBattle() {
    return BattleScene::s_ptrBattleScene != nullptr;
}

void onAttack(Mentor& mentor, const std::string&) {
    if (inBattle()) {
        mentor.attack(1.f);
    } else {
        mentor.showAttackInMainMenu();
    }
    // Only the sound depends on the unit being on screen; the blow above lands either way.
    if (mentor.isUnitInScreen(0)) {
        mentor.playAttackEventSound();
    }
}

void onSkillAttack(Mentor& mentor, const std::string& name) {
    const int32_t number = MentorEventHelper::skillNumberOf(name);
    // Comes before the skill and before the menu branch: the sound is chosen by the current state,
    // and the preview is heard too.
    if (mentor.isUnitInScreen(0)) {
        mentor.playSkillEventSound();
    }
    if (!inBattle()) {
        mentor.showSkillInMainMenu();
        return;
    }
    // A name without a number gives 0 and starts no skill.
    switch (number) {
    case 1: mentor.skill(); break;
    case 2: mentor.skill2(); break;
    case 3: mentor.skill3(); break;
    default: break;
    }
}

void onVessaranBlood(Mentor& mentor, const std::string&) {
    if (engine::ParticleSystemQuad* blood =
            engine::ParticleSystemQuad::create(MentorEventHelper::VESSARAN_BLOOD_PARTICLE)) {
        blood->setScale(MentorEventHelper::VESSARAN_BLOOD_SCALE);
        // Measured from the mentor's own origin, since the particle becomes its child and moves
        // with it.
        blood->setPosition(VESSARAN_BLOOD_POSITION);
        mentor.addChild(blood);
    }
}

struct EventRow {
    const char* key;
    void (*act)(Mentor&, const std::string&);
};
// "skillAttack" never holds "attack" (its A is a capital), so the order only matters for other names.
const EventRow EVENTS[] = {
    {"attack", onAttack},
    {"skillAttack", onSkillAttack},
    {"showVessaranBlood", onVessaranBlood},
};

// The kinds whose skill ends in a new form, and the state of that skill.
bool endsInNewForm(const Mentor& mentor) {
    // The state is part of the test because the other skills of these two kinds end in idle like
    // any other skill.
    return (mentor.mentorType == Mentor::Theldrin2 && mentor.state == Mentor::MentorStateSkill1) ||
           (mentor.mentorType == Mentor::Vessaran2 && mentor.state == Mentor::MentorStateSkill3);
}

void endOldForm(Mentor& mentor) {
    if (inBattle()) {
        // Off the ally list by the sweep, off its parent with it; its lifetime goes with the unit.
        mentor.runAction(engine::Sequence::create(
            engine::DelayTime::create(MentorEventHelper::TRANSFORMED_REMOVE_DELAY),
            engine::CallFunc::create([&mentor] { mentor.removeNow = true; }), engine::RemoveSelf::create()));
        return;
    }
    // In the menu the same unit is shown again later, so it is hidden and set to idle instead of
    // being removed.
    mentor.setVisible(false);
    mentor.setState(UnitInterface::UnitStateIdle, "", true);
    mentor.runAction(engine::Sequence::create(
        engine::DelayTime::create(MentorEventHelper::PREVIEW_RESTORE_DELAY), engine::CallFunc::create([&mentor] {
            if (engine::Node* parent = mentor.getParent()) {
                if (engine::Node* mirror = parent->getChildByName(Mentor::MAINMENU_MIRROR_NAME)) {
                    // The mirror goes before the unit is shown again, so the two are never seen
                    // together.
                    parent->removeChild(mirror, true);
                }
            }
            mentor.setVisible(true);
        })));
}

// The countdown label of the HUD slot the profile's record of the kind holds.
void hideAliveCountDown(Mentor::MentorType kind) {
    const std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    const auto record = std::find_if(records.begin(), records.end(),
                                     [kind](const Mentor::BasicInfo& info) { return info.m_eType == kind; });
    DashBoard* hud = BattleScene::runningDashBoard();
    // Only slots 1 and 2 have a label. A kind without a record, or one with another slot number,
    // has nothing to hide.
    if (record == records.end() || !hud || record->m_nDashBoardIndex < 1 || record->m_nDashBoardIndex > 2) {
        return;
    }
    engine::ui::TextAtlas* label = record->m_nDashBoardIndex == 1 ? hud->summonCountDown1 : hud->summonCountDown2;
    if (label) {
        label->setVisible(false);
    }
}

void onDeath(Mentor& mentor) {
    // In a steered stage neither the countdown nor the dismissal talents apply.
    if (BattleScene::isControlledMentorStage()) {
        return;
    }
    hideAliveCountDown(mentor.mentorType);
    Hero* hero = Hero::s_ptrHero;
    if (!hero) {
        return;
    }
    // The two talents are independent, so one death can set off both the blast and the heal.
    if (hero->talentMentorDismissBomb) {
        mentor.dismissBomb();
    }
    if (hero->talentMentorLeaveHeal != 0.f) {
        // A share of the hero's full hit points, cut to a whole number: 0.25 of 1001 gives 250.
        hero->addCurrentHP(static_cast<int32_t>(hero->talentMentorLeaveHeal * static_cast<float>(hero->maxHp)));
    }
}

} // namespace

const std::vector<std::string>& MentorEventHelper::eventKeys() {
    static const std::vector<std::string> keys = eventKeysOf(EVENTS);
    return keys;
}

// Finds the last character that is not one of the letters in "skillAttack" and reads a number from
// there. "skillAttack2" gives 2, and plain "skillAttack" has no such character and gives 0.
// Reading starts at that last character, so only one digit counts.
int32_t MentorEventHelper::skillNumberOf(const std::string& name) {
    const size_t from = name.find_last_not_of(SKILL_ATTACK_LETTERS);
    if (from == std::string::npos) {
        return 0;
    }
    return static_cast<int32_t>(std::strtol(name.c_str() + from, nullptr, 10));
}

// Only a unit with a changed attack speed needs this. The base listener is used for the attack
// state alone.
void MentorEventHelper::startListener(int trackIndex) {
    if (!unit->skeleton || unit->attackSpeedFactor == 1.f) {
        return;
    }
    if (unit->state == UnitInterface::UnitStateAttack) {
        EventHelper::startListener(trackIndex);
    } else {
        // Puts the unit's own time scale back, so that the attack's speed doesn't carry over into
        // the next animation.
        unit->skeleton->setTimeScale(unit->timeScale);
    }
}

void MentorEventHelper::eventListener(int, const engine::SkeletonEvent& event) {
    // An event that no row claims is ignored.
    if (const EventRow* row = decidingEventRow(EVENTS, event.name)) {
        row->act(static_cast<Mentor&>(*unit), event.name);
    }
}

void MentorEventHelper::loopCompleteListener(int, int) {
    auto& mentor = static_cast<Mentor&>(*unit);
    // Attacks and skills are started as loops, so they would repeat if this didn't set idle after
    // the first pass. Idle and run are not listed and simply go on looping.
    switch (mentor.state) {
    case UnitInterface::UnitStateAttack:
    case UnitInterface::UnitStateAttacked:
    case Mentor::MentorStateSkill2: mentor.setState(UnitInterface::UnitStateIdle, "", true); break;
    case Mentor::MentorStateSkill1:
    case Mentor::MentorStateSkill3:
        if (endsInNewForm(mentor)) {
            endOldForm(mentor);
        } else {
            mentor.setState(UnitInterface::UnitStateIdle, "", true);
        }
        break;
    // The effects of a death wait until its animation has played through.
    case UnitInterface::UnitStateDead: onDeath(mentor); break;
    default: break;
    }
}
