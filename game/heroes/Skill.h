#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class JSONWriter;
}

class Hero;
class UnitInterface;

// One of the hero's skills: a value record held in the profile's skill list and saved with it. Its
// queries accept any saved value: a level outside 1..20 reads the nearest table row, a kind without a
// row has no effect, no price and no duration.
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

    // A hit window: signed horizontal distance in pixels from the hero to the target's near edge,
    // positive to the hero's right whatever its facing.
    struct AttackWindow {
        int32_t min;
        int32_t max;
    };

    // Hero level at which kinds 0..7 unlock.
    static const std::vector<int32_t> s_vUnLockLv;
    // The hero state each kind plays (12 entries).
    static const std::vector<int32_t> s_vHeroState;
    // The HUD button's cool-down in seconds, by kind (9 entries).
    static const std::vector<float> s_vCoolDown;
    // The icon's sprite frame of kinds 0..7.
    static const std::vector<std::string> s_vSkillResNames;
    // Nine zeros; nothing reads them.
    static const std::vector<int32_t> s_vRepelDistance;
    // The hit windows of each kind (9 rows): WhirlWind and RushKill use their first, the others the one
    // of their `eventCount`; the window's max is also the reach against the enemy fort.
    static const std::vector<std::vector<AttackWindow>> s_vAttackRange;
    // The record standing for no skill in use: a default one.
    static const Skill SKILL_NONE;
    // Sound names (without extension) by kind, 9 entries; an entry may hold empty names.
    static const std::vector<std::vector<std::string>> SOUNDS;

    // The sounds of `type`; empty for a kind without a row (a type read from a save is not trusted).
    static const std::vector<std::string>& soundsOf(int32_t type);

    Skill() = default;
    Skill(SkillType type, int32_t level, int32_t dashBoardIndex);

    // Whether the skill is unlocked at `hero`'s level; false for a kind without an unlock level.
    bool isSkillUnLock(const Hero* hero) const;

    // The kind's effect value at `level`, and in battle at `level` + `bonusLevel` (at most 20); 0 for
    // MirrorMaster (its effect is the clone record) and for a kind without an effect table.
    int32_t getCurrentEffect() const;
    // The same one level up.
    int32_t getNextEffect() const;
    // (currency, amount) of the step from `level` to the next (currency 0 coins, 1 diamonds); (0, 0)
    // for a kind without a price table. Asked below level 20 only.
    std::pair<int32_t, int32_t> getPrice() const;
    // Seconds the kind's animation of Hero::s_ptrHero's skeleton lasts (30 loops for WhirlWind); 0
    // without a hero, its skeleton or that animation.
    float getDuration() const;
    // The analytics tag of an upgrade ("WhirlWind_Upgrade" ...); empty for a kind without one.
    std::string getSkillLogTag() const;

    // --- in battle (SkillBattle.cpp): a skill-attack event of Hero::s_ptrHero while this record is in use
    // The kind's handler; nothing without a battle hero.
    void useSkill();
    void handleWhirlWind();
    // Clones of the battle hero (their number and strength by the record's own level) that fight
    // through the helper AI and leave after `duration` seconds.
    void handleMirrorMaster();
    void handleRushKill();
    void handleHpTotem();
    void handleVORNASKE();
    // The hero's piercing bolt; its damage is the projectile's (a third of the effect).
    void handleHillMash();
    // By the event: the on-screen enemies frozen and pulled in front of the hero, the pull ended, the blow.
    void handleSoulSwallow();
    void handleHayCutter();
    // Every enemy in the window in use takes `damage` (over a copy of them, in list order) and, where it
    // can be, is pushed back; then the enemy fort within the window's max.
    void multiAttack(int damage, int knockBack, float knockBackTime);
    // The first enemy by left edge (the enemy list is sorted in place) in the window from the hero's
    // front takes the hit; with none, the enemy fort within the window's max.
    void singleAttack(int damage, int knockBack, float knockBackTime);
    // `unit`'s near edge, as a signed distance from x (positive to the right), lies in the window in use.
    bool isInSkillAttackRange(const UnitInterface* unit, float x, const std::vector<AttackWindow>& windows) const;
    // The window this event uses: the first for WhirlWind and RushKill, else the one of `eventCount`,
    // the last one for events past the kind's windows.
    const AttackWindow& windowInUse() const;
    // A hit may push the unit back: not a boss on a hook-boss stage, not a totem.
    static bool canUnitHitBack(const UnitInterface* unit);

    // A skill event of the hero on a menu screen (SkillShowcase.cpp) shows the skill there instead of
    // striking: beside the battle preparation's displayed hero while that screen is open, else beside
    // Hero::s_ptrHero on its parent. Nothing without such a hero or parent.
    void showSkillInMainMenu();
    // The name of the MirrorMaster's menu clone, which is shown for MIRROR_SHOWCASE_TIME seconds.
    static constexpr const char* MIRROR_MASTER_TAG = "MIRROR_MASTER_TAG";
    static constexpr float MIRROR_SHOWCASE_TIME = 2.f;

    // JSON object with the level, the type and the dashboard index under their tag keys.
    engine::JSONNode Serialize() const;
    // The same object written into the profile's text (the save writes no tree).
    void Serialize(engine::JSONWriter& out) const;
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

private:
    // The level an effect is read at from `base`: with the bonus levels in battle, at most 20.
    int64_t effectLevel(int64_t base) const;
};
