// The hero's side of its skills: which record is in use, and the sounds of a skill's state and events.
#include "engine/actions/Actions.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Skill.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <string>
#include <vector>

namespace {

// The skill kind whose sounds a skill state plays, by state from Hero::FIRST_SKILL_STATE (the two
// flash-kill states read kind 8's row, which is silent).
const Skill::SkillType SOUND_KIND_OF_STATE[] = {
    Skill::WhirlWind, Skill::MirrorMaster, Skill::HpTotem,  Skill::HayCutter,    Skill::RushKill,
    Skill::HillMash,  Skill::SoulSwallow,  Skill::VORNASKE, Skill::SkillType(8), Skill::SkillType(8),
};

// The SoulSwallow's state sound waits for its swing.
constexpr float SOUL_SWALLOW_SOUND_DELAY = 0.3f;

// A WhirlWind hit shows its effect when a draw of this range divides the event count.
constexpr int WHIRL_WIND_EFFECT_DRAW_MIN = 3;
constexpr int WHIRL_WIND_EFFECT_DRAW_MAX = 10;

// Entry `index` of the kind's sounds; empty when the kind has no such entry.
std::string soundOf(int32_t kind, int32_t index) {
    const std::vector<std::string>& sounds = Skill::soundsOf(kind);
    return index >= 0 && static_cast<size_t>(index) < sounds.size() ? sounds[static_cast<size_t>(index)]
                                                                    : std::string();
}

} // namespace

const Skill* Hero::getUsingSkill() const {
    for (const Skill& skill : Player::getInstance()->m_vSkills) {
        const size_t kind = static_cast<size_t>(skill.type);
        if (kind < Skill::s_vHeroState.size() && Skill::s_vHeroState[kind] == state) {
            return &skill;
        }
    }
    return &Skill::SKILL_NONE;
}

Skill* Hero::usingSkillRecord() {
    const Skill* used = getUsingSkill();
    return used == &Skill::SKILL_NONE ? nullptr : const_cast<Skill*>(used);
}

void Hero::playSkillStateSound() {
    if (state < FIRST_SKILL_STATE || state > LAST_SKILL_STATE) {
        return;
    }
    const std::string sound = soundOf(SOUND_KIND_OF_STATE[state - FIRST_SKILL_STATE], 0);
    switch (state) {
    case HeroStateWhirlWind:
        skillSoundId = Util::playSound(sound, true);
        break;
    case HeroStateHayCutter:
    case HeroStateVORNASKE:
        Util::playSound(sound);
        break;
    case HeroStateSoulSwallow:
        runAction(engine::Sequence::create(engine::DelayTime::create(SOUL_SWALLOW_SOUND_DELAY),
                                           engine::CallFunc::create([sound] { Util::playSound(sound); })));
        break;
    default:
        break;
    }
}

void Hero::playSkillAttackSound(const Skill& skill) {
    const int32_t count = skill.eventCount;
    switch (skill.type) {
    case Skill::MirrorMaster:
    case Skill::HpTotem:
        Util::playSound(soundOf(skill.type, count));
        break;
    case Skill::HayCutter:
        if (count == 1) {
            Util::playSound(soundOf(skill.type, 1));
        }
        break;
    case Skill::HillMash:
        Util::playSound(soundOf(skill.type, count == 2 ? 1 : 0));
        break;
    case Skill::VORNASKE:
        if (count == 2) {
            Util::playSound(soundOf(skill.type, 2));
        }
        break;
    case Skill::RushKill:
        if (skill.lastEventName == "skillAttackRushKillBegin") {
            Util::playSound(soundOf(skill.type, 0));
        } else if (skill.lastEventName == "skillAttackRushKillEnd") {
            Util::playSound(soundOf(skill.type, 1));
        }
        break;
    default:
        break;
    }
}

void Hero::resetHero() {
    if (Skill* used = usingSkillRecord()) {
        used->eventCount = 0;
    }
    attackFinished = true;
    if (skillSoundId != -1) {
        Util::stopSound(skillSoundId);
        skillSoundId = -1;
    }
}

void Hero::skillAttack() {
    if (Skill* skill = usingSkillRecord()) {
        skill->useSkill();
    }
}

bool Hero::shouldEnemyShowAttackedEffect() {
    if (state == HeroStateHayCutter) {
        return false;
    }
    if (state != HeroStateWhirlWind) {
        return true;
    }
    return getUsingSkill()->eventCount % Util::random(WHIRL_WIND_EFFECT_DRAW_MIN, WHIRL_WIND_EFFECT_DRAW_MAX) == 0;
}

Hero* Hero::cloneMirror(float ratio) {
    auto* clone = new Hero();
    clone->isAutoControlled = true; // before its making, which then leaves the skills in use alone
    if (!clone->init()) {
        clone->release();
        return nullptr;
    }
    engine::autoreleased(clone);
    clone->maxHp = clone->hp = static_cast<int32_t>(static_cast<float>(maxHp) * ratio);
    clone->attackPower = static_cast<int32_t>(static_cast<float>(attackPower) * ratio);
    clone->defence = static_cast<int32_t>(static_cast<float>(defence) * ratio);
    clone->facing = 1;
    clone->halfWidth = halfWidth;
    clone->removeOnDeath = true;
    clone->isHero = false;
    if (clone->skeleton) {
        clone->skeleton->setSkin(MIRROR_CLONE_SKIN);
        clone->skeleton->setToSetupPose();
    }
    return clone;
}
