#include "game/heroes/Skill.h"

#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

const std::vector<int32_t> Skill::s_vUnLockLv = {1, 3, 5, 7, 10, 13, 16, 20};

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

const std::vector<std::string>& Skill::soundsOf(int32_t type) {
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

engine::JSONNode Skill::Serialize() const {
    engine::JSONNode node = engine::JSONNode::makeObject();
    node.reserve(3); // the members below
    node.pushBack(engine::JSONNode(Util::TAG(Player::KEY_SkillLv), level));
    node.pushBack(engine::JSONNode(Util::TAG(Player::KEY_SkillType), static_cast<int32_t>(type)));
    node.pushBack(engine::JSONNode(Util::TAG(Player::KEY_SkillDashBoardIndex), dashBoardIndex));
    return node;
}

void Skill::Deserialize(const engine::JSONNode& node) {
    level = JSONHelper::optInt(node, Util::TAG(Player::KEY_SkillLv), 0);
    type = static_cast<SkillType>(JSONHelper::optInt(node, Util::TAG(Player::KEY_SkillType), 0));
    dashBoardIndex = JSONHelper::optInt(node, Util::TAG(Player::KEY_SkillDashBoardIndex), 0);
}
