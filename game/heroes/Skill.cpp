/*
 * Holds the per-kind tables of the hero's skills and answers a record's questions from them, from
 * unlocking and effect to price and duration. The tables are indexed by the type, which may come
 * from a save, so each lookup checks the range first and falls back to zero, false or an empty
 * value. Effects go through effectLevel, which adds the battle bonus, and then effectAt, which
 * holds the level to the table's rows. The record also writes and reads its three saved members
 * here.
 */
#include "game/heroes/Skill.h"

#include "engine/animation/SkeletonData.h"
#include "engine/json/JSONWriter.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <algorithm>

const std::vector<int32_t> Skill::s_vUnLockLv = {1, 3, 5, 7, 10, 13, 16, 20};
// Positions in Hero::ARMATURE_STATE, where getDuration finds the animation's name: RushKill, type
// 2, reads entry 18.
const std::vector<int32_t> Skill::s_vHeroState = {14, 15, 18, 16, 21, 19, 20, 17, 22, 23, 0, 0};
const std::vector<float> Skill::s_vCoolDown = {18.f, 30.f, 15.f, 20.f, 25.f, 25.f, 30.f, 32.f, 10.f};
const std::vector<std::string> Skill::s_vSkillResNames = {
    "Skill_WhirlWind.png", "Skill_MirrorMaster.png", "Skill_RushKill.png",    "Skill_HpTotem.png",
    "Skill_VORNASKE.png",  "Skill_HillMash.png",     "Skill_SoulSwallow.png", "Skill_HayCutter.png",
};
const std::vector<int32_t> Skill::s_vRepelDistance(9, 0);
// The order within a row matters, as the event count picks the window: VORNASKE at count 1 hits
// from -303 to 715.
const std::vector<std::vector<Skill::AttackWindow>> Skill::s_vAttackRange = {
    {{-150, 150}},                        // WhirlWind
    {{0, 0}},                             // MirrorMaster
    {{0, 450}},                           // RushKill
    {{0, 0}},                             // HpTotem
    {{-120, 899}, {-303, 715}, {0, 300}}, // VORNASKE
    {{0, 0}},                             // HillMash
    {{0, 0}, {0, 0}, {0, 200}},           // SoulSwallow
    {{0, 600}, {0, 600}},                 // HayCutter
    {{0, 150}},                           // 8
};
const Skill Skill::SKILL_NONE;

// The empty name in VORNASKE's row keeps its last sound at index 2.
const std::vector<std::vector<std::string>> Skill::SOUNDS = {
    {"Audio/BattleField/Hero/skill_whirl_wind"},
    {"Audio/BattleField/Hero/skill_mirror_master"},
    {"Audio/BattleField/Hero/skill_rushkill", "Audio/BattleField/Hero/skill_rushkill_2"},
    {"Audio/BattleField/Hero/skill_hp_totem"},
    {"Audio/BattleField/Hero/skill_VORNASKE", "", "Audio/BattleField/Hero/skill_VORNASKE_3"},
    {"Audio/BattleField/Hero/skill_hillmash", "Audio/BattleField/Hero/skill_hillmash_2"},
    {"Audio/BattleField/Hero/skill_soul_swallow"},
    {"Audio/BattleField/Hero/skill_hay_cutter_1", "Audio/BattleField/Hero/skill_hay_cutter_2"},
    {""},
};

namespace {

// The loops the WhirlWind animation plays in one use.
constexpr float WHIRL_WIND_LOOPS = 30.f;

// The effect and price tables of kinds 0..7; MirrorMaster's effect is its clone record, not a number.
const HeroData::SkillEffectTable* const EFFECT_TABLES[] = {
    &HeroData::WhirlWind_ATK,   nullptr,
    &HeroData::RushKill_ATK,    &HeroData::HpTotem_EFFECT,
    &HeroData::VORNASKE_ATK,    &HeroData::HillMash_ATK,
    &HeroData::SoulSwallow_ATK, &HeroData::HayCutter_ATK,
};
const HeroData::SkillPriceTable* const PRICE_TABLES[] = {
    &HeroData::WhirlWind_MONEY,   &HeroData::MirrorMaster_MONEY, &HeroData::RushKill_MONEY,
    &HeroData::HpTotem_MONEY,     &HeroData::VORNASKE_MONEY,     &HeroData::HillMash_MONEY,
    &HeroData::SoulSwallow_MONEY, &HeroData::HayCutter_MONEY,
};

// N is taken from the array, so the bound follows its length; NoSkill, 10, lies past the 8 entries
// and gives null.
template <typename Table, size_t N> const Table* tableOf(const Table* const (&tables)[N], int32_t type) {
    return (type >= 0 && static_cast<size_t>(type) < N) ? tables[type] : nullptr;
}

// The effect of `table` at a skill level, the level held to 1..20.
int32_t effectAt(const HeroData::SkillEffectTable* table, int64_t level) {
    if (!table) {
        return 0;
    }
    // Levels count from 1 and rows from 0: level 0 reads row 0, and levels 20 and 25 both read row
    // 19.
    return (*table)[static_cast<size_t>(std::clamp<int64_t>(level, 1, HeroData::MAX_SKILL_LEVEL) - 1)];
}

} // namespace

const std::vector<std::string>& Skill::soundsOf(int32_t type) {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<std::string> none;
    return (type >= 0 && static_cast<size_t>(type) < SOUNDS.size()) ? SOUNDS[type] : none;
}

Skill::Skill(SkillType type, int32_t level, int32_t dashBoardIndex)
    : type(type), level(level), dashBoardIndex(dashBoardIndex) {}

bool Skill::isSkillUnLock(const Hero* hero) const {
    if (!hero || type < 0 || static_cast<size_t>(type) >= s_vUnLockLv.size()) {
        return false;
    }
    return hero->level >= s_vUnLockLv[type];
}

int32_t Skill::getCurrentEffect() const {
    return effectAt(tableOf(EFFECT_TABLES, type), effectLevel(level));
}

int32_t Skill::getNextEffect() const {
    // Widened before the addition, so the largest saved level cannot overflow. At level 20 the
    // clamp brings 21 back, and the result equals the current effect.
    return effectAt(tableOf(EFFECT_TABLES, type), effectLevel(int64_t(level) + 1));
}

// In battle, level 18 with 4 bonus levels gives 20, not 22. Outside battle the base passes
// unchanged and effectAt does the limiting.
int64_t Skill::effectLevel(int64_t base) const {
    if (!BattleScene::s_ptrBattleScene) {
        return base;
    }
    return std::min<int64_t>(base + bonusLevel, HeroData::MAX_SKILL_LEVEL);
}

// Read at the level itself, not one below as the effects are: level 7 reads entry 7, level 20
// reads entry 19.
std::pair<int32_t, int32_t> Skill::getPrice() const {
    const HeroData::SkillPriceTable* table = tableOf(PRICE_TABLES, type);
    if (!table) {
        return {0, 0};
    }
    // Entry L prices the step from L; entry 0 is never read, and a level of 20 or more has no step of
    // its own: it reads the last one.
    return (*table)[static_cast<size_t>(std::clamp(level, 1, HeroData::MAX_SKILL_LEVEL - 1))];
}

float Skill::getDuration() const {
    const Hero* hero = Hero::s_ptrHero;
    if (!hero || !hero->skeleton || type < 0 || static_cast<size_t>(type) >= s_vHeroState.size()) {
        return 0.f;
    }
    const engine::SkeletonAnimationData* animation =
        hero->skeleton->findAnimation(Hero::ARMATURE_STATE.at(static_cast<size_t>(s_vHeroState[type])));
    if (!animation) {
        return 0.f;
    }
    // The data's duration covers one loop, so a WhirlWind loop of 0.5 seconds gives 15 seconds in
    // all.
    return type == WhirlWind ? animation->duration * WHIRL_WIND_LOOPS : animation->duration;
}

std::string Skill::getSkillLogTag() const {
    static const std::vector<std::string> tags = {
        "WhirlWind_Upgrade", "MirrorMaster_Upgrade", "RushKill_Upgrade",    "HpTotem_Upgrade",
        "VORNASKE_Upgrade",  "HillMash_Upgrade",     "SoulSwallow_Upgrade", "HayCutter_Upgrade",
    };
    return (type >= 0 && static_cast<size_t>(type) < tags.size()) ? tags[type] : std::string();
}

// The battle fields, such as bonusLevel and eventCount, are left out. A member added here must be
// read in Deserialize too.
void Skill::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keySkillLv(Util::TAG(Player::KEY_SkillLv));
    static const engine::JSONWriter::Name keySkillType(Util::TAG(Player::KEY_SkillType));
    static const engine::JSONWriter::Name keySkillDashBoardIndex(Util::TAG(Player::KEY_SkillDashBoardIndex));
    out.beginObject();
    out.value(keySkillLv, level);
    out.value(keySkillType, static_cast<int32_t>(type));
    out.value(keySkillDashBoardIndex, dashBoardIndex);
    out.endObject();
}

engine::JSONNode Skill::Serialize() const {
    // Goes through the writer overload, so the tree and the saved text cannot differ in their
    // members.
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

void Skill::Deserialize(const engine::JSONNode& node) {
    level = JSONHelper::optInt(node, Util::TAG(Player::KEY_SkillLv), 0);
    // A missing type becomes WhirlWind, not NoSkill. An unknown number is kept as it is, and the
    // range checks of the lookups handle it.
    type = static_cast<SkillType>(JSONHelper::optInt(node, Util::TAG(Player::KEY_SkillType), 0));
    dashBoardIndex = JSONHelper::optInt(node, Util::TAG(Player::KEY_SkillDashBoardIndex), 0);
}
