#pragma once

#include "engine/json/JSONNode.h"
#include "game/heroes/HeroHelper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class JSONWriter;
}

// The assisting heroes: their kinds, the profile's record of one assisting hero, the sound table and
// what the HUD reads (animation names, summon cool-downs, lifetimes, button pictures), and the unit made
// by `createMentor` on the helper AI's base. For now the unit is the figure the menus show (its skeleton
// idling, or the still picture of a device short of memory); the kinds' fighting, skills and lifetimes
// in battle come with the assisting heroes' battle behaviour. Main thread only.
class Mentor : public HeroHelper {
public:
    enum MentorType : int32_t {
        BovrakChieftain2 = 0,
        Orvenko2 = 1,
        Theldrin2 = 2,
        Vessaran2 = 3,
        Selvyne = 4,
        Elsmere = 5,
        Luminar = 6,
        Aldren = 7,
        TheldrinBear2 = 8,  // second form of kind 2
        VessaranDemon2 = 9, // second form of kind 3
    };
    static constexpr int32_t MENTOR_TYPE_COUNT = 10;

    // The saved record of one assisting hero in the profile.
    struct BasicInfo {
        int32_t m_nLv = 0;
        int32_t m_nExp = 0;
        MentorType m_eType = BovrakChieftain2;
        int32_t m_nBonusLv = 0;         // extra levels from suit effects, added in battle; not saved
        bool m_bLock = false;           // true while still locked
        int32_t m_nDashBoardIndex = -1; // battle dashboard slot, -1 none

        // JSON object with level, experience, kind, lock flag and dashboard slot under their tag keys.
        engine::JSONNode Serialize() const;
        // The same object written into the profile's text (the save writes no tree).
        void Serialize(engine::JSONWriter& out) const;
    };

    // The name a kind's menu figure gives the extra figure it adds beside itself.
    static const std::string MAINMENU_MIRROR_NAME;
    // The kinds' names in pictures ("pose_" + name + ".png", ...) by kind 0..7.
    static const std::vector<std::string> MENTOR_EN_NAMES;
    // Skeleton resource path (without extension; the skeleton cache's key) by kind 0..9.
    static const std::vector<std::string> SPINE_RES;
    // Skeleton scale by kind 0..9.
    static const std::vector<float> ARMATURE_SCALE;

    // The skeleton's time scale by kind 0..9.
    static const std::vector<float> ARMATURE_TIME_SCALE;
    // Animation names by unit state 0..7 ("idle" ... "skill1", "skill2", "skill3").
    static const std::vector<std::string> ARMATURE_STATE;
    // Seconds on the battlefield by kind 0..9 (the HUD's countdown starts there).
    static const std::vector<float> s_vAliveTime;
    // Seconds between two summons of a kind 0..9 (the HUD's summon cool-down).
    static const std::vector<float> s_vCoolDown;
    // The HUD summon button's sprite frame of the eight summonable kinds 0..7.
    static const std::vector<std::string> s_vMentorAvatar4Battle;
    // Display names by kind 0..9.
    static const std::vector<std::wstring> MENTOR_NAME;

    // Sound names (without extension) by kind 0..9; entry 0 of each is the normal attack's.
    static const std::vector<std::vector<std::string>> SOUNDS;

    // The sounds of `type`; empty for a kind without a row (a kind read from a save is not trusted).
    static const std::vector<std::string>& soundsOf(int32_t type);

    // The one factory of assisting heroes: a new autoreleased unit of `kind` at `level` and `exp`;
    // `display` marks a figure shown as not yet unlocked; `source` is the unit a second form (8, 9)
    // comes from (may be null); `permanent` the ally of a whole battle; `controlled` the unit the player
    // steers. Null only for a kind outside 0..9: a unit whose making fails (its skeleton not cached) is
    // returned all the same, without a skeleton.
    static Mentor* createMentor(MentorType kind, int level, int exp, bool display, Mentor* source,
                                bool permanent, bool controlled);

    // The unit's making, then facing right; the boss skeletons of kinds 0..3, 8 and 9 are turned to face
    // the player's way and scaled from the boss's scale to the assisting hero's.
    bool init() override;

    // --- fields, after the helper's
    MentorType mentorType = BovrakChieftain2;
    bool display = false;   // shown as not yet unlocked
    int32_t skillLevel = 1; // (level - 1) / 2

protected:
    Mentor();
};
