#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <string>
#include <vector>

class Hero;

// One of the hero's skills: a value record held in the profile's skill list and saved with it.
class Skill {
public:
    enum SkillType : int32_t {
        WhirlWind = 0,
        MirrorMaster = 1,
        RushKill = 2,
        HpTotem = 3,
        VORNASKE = 4,
        HillMash = 5,
        SoulSwallow = 6,
        HayCutter = 7,
        NoSkill = 10,
    };
    static constexpr int32_t HERO_SKILL_COUNT = 8;

    // Hero level at which kinds 0..7 unlock.
    static const std::vector<int32_t> s_vUnLockLv;
    // Sound names (without extension) by kind, 9 entries; an entry may hold empty names.
    static const std::vector<std::vector<std::string>> SOUNDS;

    // The sounds of `type`; empty for a kind without a row (a type read from a save is not trusted).
    static const std::vector<std::string>& soundsOf(int32_t type);

    Skill() = default;
    Skill(SkillType type, int32_t level, int32_t dashBoardIndex);

    // Whether the skill is unlocked at `hero`'s level; false for a kind without an unlock level.
    bool isSkillUnLock(const Hero* hero) const;

    // JSON object with the level, the type and the dashboard index under their tag keys.
    engine::JSONNode Serialize() const;
    // Reads the three saved members, each 0 when missing; the other fields are kept.
    void Deserialize(const engine::JSONNode& node);

    bool operator==(const Skill& other) const {
        return type == other.type && level == other.level && dashBoardIndex == other.dashBoardIndex;
    }

    SkillType type = NoSkill;
    int32_t level = 1;           // 1..20
    int32_t dashBoardIndex = -1; // HUD slot chosen for the next battle, -1 none
    int32_t bonusLevel = 0;      // extra levels in battle from four-piece sets; not saved
    int32_t eventCount = 0;      // skill-attack events handled in the current use
    int32_t duration = 10;       // seconds the mirror clones live
    std::string lastEventName;   // last skill-attack event of the current use
};
