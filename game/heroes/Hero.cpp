#include "game/heroes/Hero.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/HeroEventHelper.h"
#include "game/heroes/Skill.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>

Hero* Hero::s_ptrHero = nullptr;
std::string Hero::SPINE_RES;

// clang-format off
const std::vector<std::string> Hero::ARMATURE_STATE = {
    "idle", "run", "attack", "attacked", "dead", // 0..4
    "dead2", "shengli", "houtui", "houshan", "qianchuanci", // 5..9
    "attackBrassKnight", "attackPanda", "attackPanda2", "attackStarColossus", // 10..13
    "xuanfengzhan", "fengshen", "huixuetuteng", "huanglongzhan", // 14..17, the skills
    "tujingjisha", "bengshan", "shihunfengmozhan", "sanlianzhan", // 18..21
    "flashkill1", "flashkill2", "attack2idle1", "attack2idle2", "xuanyun", // 22..26
};
// clang-format on

const std::map<Equipment::Serial, std::string> Hero::HERO_SUIT = {
    {Equipment::BrassKnight, "Qzk_04"}, {Equipment::StarColossus, "Qzk_07"},
    {Equipment::Panda, "Qzk_02"},       {Equipment::ShellStriders, "Qzk_05"},
    {Equipment::MonkeyKing, "Qzk_08"},  {Equipment::VORNASKE, "Qzk_06"},
    {Equipment::MossHermit, "Qzk_03"},  {Equipment::RazorSaint, "Qzk_09"},
    {Equipment::SteelSage, "Qzk_01"},
};

const std::map<Equipment::Serial, std::string> Hero::HERO_SUIT_AVATAR = {
    {Equipment::BrassKnight, "Avatar_BrassKnight.png"},
    {Equipment::StarColossus, "Avatar_Starcolossus.png"},
    {Equipment::Panda, "Avatar_Panda.png"},
    {Equipment::ShellStriders, "Avatar_ShellStriders.png"},
    {Equipment::MonkeyKing, "Avatar_MonkeyKing.png"},
    {Equipment::VORNASKE, "Avatar_VORNASKE.png"},
    {Equipment::MossHermit, "Avatar_MossHermit.png"},
    {Equipment::RazorSaint, "Avatar_RazorSaint.png"},
    {Equipment::SteelSage, "Avatar_SteelSage.png"},
};

const std::string Hero::FURY_KILL_COVER_LAYER_NAME = "FuryKillCoverLayer";

namespace {

// The hero's reach and speed; the half width and the reach grow with the skeleton's scale.
constexpr float HALF_WIDTH_AT_SCALE_ONE = 80.f;
constexpr float ATTACK_RANGE_AT_SCALE_ONE = 190.f;
constexpr int32_t SPEED = 300; // pixels per second

// The defence formula: the share of the defence that counts, and the constant of its denominator.
constexpr float DEFENCE_WEIGHT = 0.8f;
constexpr int32_t DEFENCE_DENOMINATOR_BASE = 400;

// Seconds the dead hero's skeleton takes to fade out before it leaves.
constexpr float DEATH_FADE_TIME = 1.f;

bool isSkillState(int32_t state) {
    return state >= Hero::FIRST_SKILL_STATE && state <= Hero::LAST_SKILL_STATE;
}

} // namespace

Hero::Hero() {
    isHero = true;
    armatureScale = HERO_ARMATURE_SCALE_IN_BATTLE;
    facing = 1;
    removeOnDeath = false; // a dead hero stays listed; the lose test reads it
    eventHelper = std::make_unique<HeroEventHelper>(this);
    skeletonRes = SPINE_RES;
}

Hero::~Hero() {
    if (s_ptrHero == this) {
        s_ptrHero = nullptr;
    }
}

int32_t Hero::getHP() const {
    return equipHp + HeroData::HP[HeroData::levelIndex(level)] + talentHp + suitHpBonusA + suitHpBonusB;
}

int32_t Hero::getAttack() const {
    return equipAttack + HeroData::ATTACK[HeroData::levelIndex(level)] + talentAttack + suitAttackBonusA +
           suitAttackBonusB;
}

int32_t Hero::getDefence() const {
    return equipDefence + HeroData::Defence[HeroData::levelIndex(level)] + talentDefence + suitDefenceBonusA +
           suitDefenceBonusB;
}

float Hero::getCriticalHit() const {
    return 2.f + equipCriticalHit + talentCriticalHit;
}

float Hero::getCriticalRate() const {
    return HeroData::CRITICAL_RATE[HeroData::levelIndex(level)] + equipCriticalRate + talentCriticalRate;
}

float Hero::getAgility() const {
    return 1.f + equipAgility;
}

float Hero::getBattleDef(int32_t defenceValue) const {
    const int32_t denominator =
        defenceValue + HeroData::DefenceParam[HeroData::levelIndex(level)] + DEFENCE_DENOMINATOR_BASE;
    return 1.f - static_cast<float>(defenceValue) * DEFENCE_WEIGHT / static_cast<float>(denominator);
}

bool Hero::rollCriticalAttack() {
    const int32_t draw = Util::random(1, 100);
    isCriticalAttack = static_cast<float>(draw) <= criticalRate * 100.f;
    return isCriticalAttack;
}

void Hero::initBasicProperty() {
    Player& player = *Player::getInstance();
    const std::vector<Equipment> worn = std::move(player.m_vEquipments);
    std::vector<TalentPoint> talents = std::move(player.m_vTalentPoints);
    player.m_vEquipments.clear();
    player.m_vTalentPoints.clear();
    level = player.m_nHeroLv;

    // An item counts the pieces of its suit already in the list: the second and the fourth switch the
    // sets on. The talents are off meanwhile and go on last, over the base with the items.
    player.m_vEquipments.reserve(worn.size());
    for (const Equipment& item : worn) {
        player.m_vEquipments.push_back(item);
        player.m_vEquipments.back().equip(this);
    }
    player.m_vTalentPoints = std::move(talents);
    for (const TalentPoint& talent : player.m_vTalentPoints) {
        talent.applyEffect(this);
    }

    talentPointTotal = level;
    exp = player.m_nHeroExp;
    attackPower = getAttack();
    maxHp = hp = getHP();
    defence = getDefence();
    criticalHit = getCriticalHit();
    criticalRate = getCriticalRate();
    attackSpeedFactor = getAgility();
    halfWidth = armatureScale * HALF_WIDTH_AT_SCALE_ONE;
    attackRange = static_cast<int32_t>(armatureScale * ATTACK_RANGE_AT_SCALE_ONE);
    speed = SPEED;
    flashKillPower = FLASH_KILL_POWER_MAX;
    killCounter = 0;
}

void Hero::addCurrentHP(int32_t amount) {
    // Regeneration and the kill and leave heals run in every state: a dead hero stays dead.
    if (state == UnitStateDead || state == HeroStateDead2) {
        return;
    }
    hp = std::min(hp + amount, maxHp);
    setDashBoardHpBar();
}

// --- making

bool Hero::init() {
    if (!UnitInterface::init()) {
        return false;
    }
    Player& player = *Player::getInstance();
    // A mirror clone is made during the hero's skill: the use in progress keeps its count.
    if (!isAutoControlled) {
        for (Skill& skill : player.m_vSkills) {
            skill.eventCount = 0;
            skill.lastEventName.clear();
        }
    }
    setSkin(player.m_eHeroSuit, true);
    return true;
}

void Hero::setSkin(Equipment::Serial serial, bool save) {
    const auto skin = HERO_SUIT.find(serial);
    if (skin == HERO_SUIT.end()) {
        return; // a saved serial without a suit: the hero keeps what it wears
    }
    if (save) {
        Player::getInstance()->m_eHeroSuit = serial;
    }
    if (skeleton) {
        skeleton->setSkin(skin->second);
        skeleton->setToSetupPose();
    }
}

// --- states

bool Hero::isUsingSkill() {
    return isSkillState(state) || inFuryKill;
}

void Hero::setState(int newState, const std::string& animationName, bool loop) {
    if (!isAutoControlled && newState == UnitStateDead && !deathFinal) {
        reviveFail();
        return;
    }
    if (state == HeroStateDead2) {
        return; // "dead2" is the end: nothing stands a dead hero up
    }
    if (newState != UnitStateIdle) {
        idleLoopCount = 0;
    }
    const int32_t before = state;
    if (newState == HeroStateDead2) {
        state = newState;
        if (skeleton) {
            skeleton->setAnimation(0, animationName, loop);
            skeleton->setRotationSkewY(0.f);
        }
    } else {
        UnitInterface::setState(newState, animationName, loop);
        if (state != before && isSkillState(state)) {
            playSkillStateSound();
        }
    }
    // The WhirlWind's loop sound lasts as long as its state, however the state ends.
    if (before == HeroStateWhirlWind && state != HeroStateWhirlWind && skillSoundId != -1) {
        Util::stopSound(skillSoundId);
        skillSoundId = -1;
    }
    // The SoulSwallow's pull holds the enemies only while its state lasts, however the state ends.
    if (before == HeroStateSoulSwallow && state != HeroStateSoulSwallow) {
        releaseSoulSwallow();
    }
    attackFinished = true;
}

void Hero::reviveFail() {
    if (!BattleScene::s_ptrBattleScene) {
        return;
    }
    deathFinal = true;
    engine::Director::getInstance()->resume();
    setState(UnitStateDead, "", true);
}

void Hero::removeAfterDead() {
    float duration = getActionDuration(ARMATURE_STATE[UnitStateDead]);
    if (isAutoControlled) {
        duration += getActionDuration(ARMATURE_STATE[HeroStateDead2]);
    }
    if (!skeleton) {
        return;
    }
    const engine::WeakRef<Hero> self(this);
    skeleton->runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                                 engine::FadeOut::create(DEATH_FADE_TIME),
                                                 engine::CallFunc::create([self] {
                                                     if (Hero* hero = self.get()) {
                                                         hero->removeFromParent();
                                                     }
                                                 })));
}
