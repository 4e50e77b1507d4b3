#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class JSONWriter;
}

// The assisting heroes. For now: their kinds, the profile's record of one assisting hero, the sound
// table and what the HUD reads (animation names, summon cool-downs, lifetimes, button pictures); the
// battle units arrive with the hero subsystem.
class Mentor {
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

    // Skeleton resource path (without extension; the skeleton cache's key) by kind 0..9.
    static const std::vector<std::string> SPINE_RES;
    // Skeleton scale by kind 0..9.
    static const std::vector<float> ARMATURE_SCALE;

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
};
