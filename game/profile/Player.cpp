/*
 * Holds the process-wide player profile, the names its data is saved under, and the code that
 * fills it with starting content. initPlayerFirstTime replaces the lists with a new player's set,
 * while insertSimulationData adds partly random content to whatever the lists already hold. Both
 * go through the same skill and assisting-hero helpers and sort the bag once it is filled. Neither
 * saves here, so storing the result is left to the caller.
 */
#include "game/profile/Player.h"

#include "engine/platform/RandomDevice.h"
#include "game/profile/EquipmentData.h"

#include <set>

// Code refers to a saved field through these constants instead of spelling out its text: Mission
// writes and reads its count with the same KEY_MissionCount, which keeps both sides in step.
// Changing a text therefore affects profiles that were already saved.
const char Player::KEY_Player[] = "Player";
const char Player::KEY_PlayerMD5[] = "PlayerMD5";
const char Player::KEY_SoundEffect[] = "SoundEffect";
const char Player::KEY_MusicEffect[] = "MusicEffect";
const char Player::KEY_Chapter[] = "Chapter";
const char Player::KEY_Stage[] = "Stage";
const char Player::KEY_Coin[] = "Coin";
const char Player::KEY_Diamond[] = "Diamond";
const char Player::KEY_Stamina[] = "Stamina";
const char Player::KEY_HeroLv[] = "HeroLv";
const char Player::KEY_HeroExp[] = "HeroExp";
const char Player::KEY_MentorSlot2UnLock[] = "MentorSlot2UnLock";
const char Player::KEY_SkillSlot2Unlock[] = "SkillSlot2Unlock";
const char Player::KEY_HeroSuit[] = "HeroSuit";
const char Player::KEY_Mentor[] = "Mentor";
const char Player::KEY_MentorLv[] = "MentorLv";
const char Player::KEY_MentorExp[] = "MentorExp";
const char Player::KEY_MentorType[] = "MentorType";
const char Player::KEY_MentorLock[] = "MentorLock";
const char Player::KEY_MentorDashBoardIndex[] = "MentorDashBoardIndex";
const char Player::KEY_Skill[] = "Skill";
const char Player::KEY_SkillLv[] = "SkillLv";
const char Player::KEY_SkillType[] = "SkillType";
const char Player::KEY_SkillDashBoardIndex[] = "SkillDashBoardIndex";
const char Player::KEY_Equipments[] = "Equipments";
const char Player::KEY_Equipment[] = "Equipment";
const char Player::KEY_EquipLv[] = "EquipLv";
const char Player::KEY_EquipStar[] = "EquipStar";
const char Player::KEY_EquipXlocation[] = "EquipXlocation";
const char Player::KEY_EquipYlocation[] = "EquipYlocation";
const char Player::KEY_EquipbFragment[] = "EquipbFragment";
const char Player::KEY_EquipType[] = "EquipType";
const char Player::KEY_EquipSerial[] = "EquipSerial";
const char Player::KEY_Inventory[] = "Inventory";
const char Player::KEY_Fragments[] = "Fragments";
const char Player::KEY_Supplys[] = "Supplys";
const char Player::KEY_SupplyType[] = "SupplyType";
const char Player::KEY_TalentPoints[] = "TalentPoints";
const char Player::KEY_TalentPointType[] = "TalentPointType";
const char Player::KEY_TalentPointIndex[] = "TalentPointIndex";
const char Player::KEY_TalentPointHierarchy[] = "TalentPointHierarchy";
const char Player::KEY_TalentPointPoint[] = "TalentPointPoint";
const char Player::KEY_SupplyBagUnLock[] = "SupplyBagUnLock";
const char Player::KEY_LoginCounter[] = "LoginCounter";
const char Player::KEY_LoginID[] = "LoginID";
const char Player::KEY_LoginTime[] = "LoginTime";
const char Player::KEY_GuideStep[] = "GuideStep";
const char Player::KEY_2EXP[] = "2EXP";
const char Player::KEY_2Droplist[] = "2Droplist";
const char Player::KEY_WeChatTime[] = "WeChatTime";
const char Player::KEY_CloudOnOff[] = "CloudOnOff";
const char Player::KEY_WebCastVersion[] = "WebCastVersion";
const char Player::KEY_GuideStep2[] = "GuideStep2";
const char Player::KEY_Achievement[] = "Achievement";
const char Player::KEY_Mission[] = "Mission";
const char Player::KEY_FirstWinStage60[] = "FirstWinStage60";
const char Player::KEY_AchievementCount[] = "AchievementCount";
const char Player::KEY_MissionCount[] = "MissionCount";
const char Player::KEY_WheelClickClock[] = "WheelClickClock";
const char Player::KEY_WheelClickDate[] = "WheelClickDate";

namespace {
// Positions no part of the game passes; they keep the numbers of the names after them.
const char RESERVED_52[] = "Reserved52";
const char RESERVED_59[] = "Reserved59";
} // namespace

// A name's position is its number, so an entry inserted or removed in the middle renumbers all
// those after it. The entries point at the KEY_ arrays themselves, not at copies. Fewer entries
// than JSON_TAG_COUNT would compile and leave null pointers at the end.
const char* const Player::JSON_TAG[Player::JSON_TAG_COUNT] = {
    Player::KEY_Player,               // 0
    Player::KEY_PlayerMD5,            // 1
    Player::KEY_SoundEffect,          // 2
    Player::KEY_MusicEffect,          // 3
    Player::KEY_Chapter,              // 4
    Player::KEY_Stage,                // 5
    Player::KEY_Coin,                 // 6
    Player::KEY_Diamond,              // 7
    Player::KEY_Stamina,              // 8
    Player::KEY_HeroLv,               // 9
    Player::KEY_HeroExp,              // 10
    Player::KEY_MentorSlot2UnLock,    // 11
    Player::KEY_SkillSlot2Unlock,     // 12
    Player::KEY_HeroSuit,             // 13
    Player::KEY_Mentor,               // 14
    Player::KEY_MentorLv,             // 15
    Player::KEY_MentorExp,            // 16
    Player::KEY_MentorType,           // 17
    Player::KEY_MentorLock,           // 18
    Player::KEY_MentorDashBoardIndex, // 19
    Player::KEY_Skill,                // 20
    Player::KEY_SkillLv,              // 21
    Player::KEY_SkillType,            // 22
    Player::KEY_SkillDashBoardIndex,  // 23
    Player::KEY_Equipments,           // 24
    Player::KEY_Equipment,            // 25
    Player::KEY_EquipLv,              // 26
    Player::KEY_EquipStar,            // 27
    Player::KEY_EquipXlocation,       // 28
    Player::KEY_EquipYlocation,       // 29
    Player::KEY_EquipbFragment,       // 30
    Player::KEY_EquipType,            // 31
    Player::KEY_EquipSerial,          // 32
    Player::KEY_Inventory,            // 33
    Player::KEY_Fragments,            // 34
    Player::KEY_Supplys,              // 35
    Player::KEY_SupplyType,           // 36
    Player::KEY_TalentPoints,         // 37
    Player::KEY_TalentPointType,      // 38
    Player::KEY_TalentPointIndex,     // 39
    Player::KEY_TalentPointHierarchy, // 40
    Player::KEY_TalentPointPoint,     // 41
    Player::KEY_SupplyBagUnLock,      // 42
    Player::KEY_LoginCounter,         // 43
    Player::KEY_LoginID,              // 44
    Player::KEY_LoginTime,            // 45
    Player::KEY_GuideStep,            // 46
    Player::KEY_2EXP,                 // 47
    Player::KEY_2Droplist,            // 48
    Player::KEY_WeChatTime,           // 49
    Player::KEY_CloudOnOff,           // 50
    Player::KEY_WebCastVersion,       // 51
    RESERVED_52,                      // 52 reserved
    Player::KEY_GuideStep2,           // 53
    Player::KEY_Achievement,          // 54
    Player::KEY_Mission,              // 55
    Player::KEY_FirstWinStage60,      // 56
    Player::KEY_AchievementCount,     // 57
    Player::KEY_MissionCount,         // 58
    RESERVED_59,                      // 59 reserved
    Player::KEY_WheelClickClock,      // 60
    Player::KEY_WheelClickDate,       // 61
};

Player* Player::getInstance() {
    // Built on the first call, and C++ makes that construction happen once even with several
    // threads; later access to the fields gets no such protection. The constructor must not reach
    // getInstance, because entering this initialisation again is undefined. Callers must not
    // delete the pointer.
    static Player instance;
    return &instance;
}

namespace {

// The hero's eight skills at level 1, on no dashboard slot.
void addLevelOneSkills(std::vector<Skill>& skills) {
    // Appends without clearing, so the list should be empty beforehand: a second record of a type
    // would be missed by Equipment::increaseSkillLv, which stops at the first match.
    for (int32_t type = 0; type < Skill::HERO_SKILL_COUNT; ++type) {
        skills.emplace_back(static_cast<Skill::SkillType>(type), 1, -1);
    }
}

// One level-1 record of each assisting-hero kind from BovrakChieftain2 to TheldrinBear2.
void addLevelOneMentors(std::vector<Mentor::BasicInfo>& mentors, bool locked) {
    // Walks the enum by number with both ends included, so the kinds between the two names must
    // stay consecutive.
    for (int32_t kind = Mentor::BovrakChieftain2; kind <= Mentor::TheldrinBear2; ++kind) {
        Mentor::BasicInfo info;
        info.m_nLv = 1;
        info.m_eType = static_cast<Mentor::MentorType>(kind);
        info.m_bLock = locked;
        mentors.push_back(info);
    }
}

} // namespace

// Resets the lists only; single values such as m_eHeroSuit keep what they had.
void Player::initPlayerFirstTime() {
    m_vSkills.clear();
    addLevelOneSkills(m_vSkills);
    m_vMentorInfos.clear();
    addLevelOneMentors(m_vMentorInfos, true);
    std::vector<Equipment> column;
    // One item of each part, all of the same serial. The false marks a whole item, where a
    // fragment has true. As the bag then holds the full suit, Equipment::insertEquipment turns a
    // further RazorSaint item into fragments.
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        column.emplace_back(Equipment::RazorSaint, static_cast<Equipment::Type>(part), false, 0, 1, 0, 0);
    }
    // Drops every old column and leaves this one. A column holds one serial, which later additions
    // look up by its first item.
    m_vInventory.assign(1, column);
    Equipment::sortInventory(m_vInventory);
    m_vFragments.clear();
    m_vEquipments.clear();
    m_vTalentPoints.clear();
    m_vSupplies.clear();
    // Five rounds of three types make 15 supplies, yet getSupplyBagUsedSize counts them as 3
    // slots.
    for (int32_t round = 0; round < 5; ++round) {
        for (Supply::Type type : {Supply::HealBottle, Supply::Coal, Supply::Drug}) {
            m_vSupplies.emplace_back(type);
        }
    }
    initAchievementMissionFirstTime();
}

void Player::initAchievementMissionFirstTime() {
    m_vAchievements.clear();
    m_vMissions.clear();
    // Since the lists were cleared first, resize builds every record anew with its default values;
    // without that, existing records would keep their counts. The mission list needs its full
    // length, because Mission::countAllDone does nothing on a shorter one.
    m_vAchievements.resize(Achievement::ACHIEVEMENT_COUNT);
    m_vMissions.resize(Mission::MISSION_COUNT);
}

// Counts kinds, not pieces: a supply type takes one slot however many there are, and so does each
// kind of fragment. Five heal bottles, five coal and seven fragments of one item use 3 slots.
int32_t Player::getSupplyBagUsedSize() {
    const Player* player = getInstance();
    int32_t used = 0;
    for (int32_t type = 0; type < Supply::TYPE_COUNT; ++type) {
        for (const Supply& supply : player->m_vSupplies) {
            if (supply.m_eType == type) {
                ++used;
                // One supply of the type is enough; going on would count its other pieces as slots
                // too.
                break;
            }
        }
    }
    // The set merges fragments that Equipment's operator< ranks as equal, so changing that
    // ordering also changes the number of slots used.
    std::set<Equipment> kinds(player->m_vFragments.begin(), player->m_vFragments.end());
    return used + static_cast<int32_t>(kinds.size());
}

namespace {

// A number in 0 .. count - 1 straight from the system random device.
int32_t deviceNumber(int32_t count) {
    uint32_t value = 0;
    engine::RandomDevice::read(&value, sizeof value);
    // The count must be above 0, as a remainder by zero is undefined. The remainder is taken
    // unsigned, because a signed value could give a negative number: 4294967295 with a count of 4
    // gives 3.
    return static_cast<int32_t>(value % static_cast<uint32_t>(count));
}

} // namespace

// Meant for lists that are still empty, since it clears nothing. Assisting heroes come unlocked
// here, unlike those of a new player.
void Player::insertSimulationData() {
    // The + 1 lets SteelSage itself be drawn.
    m_eHeroSuit = static_cast<Equipment::Serial>(deviceNumber(Equipment::SteelSage + 1));
    addLevelOneSkills(m_vSkills);
    addLevelOneMentors(m_vMentorInfos, false);
    for (int32_t serial = 0; serial < EquipmentData::SERIAL_COUNT; ++serial) {
        std::vector<Equipment> column;
        // Gives 2 to 5 items, filled from part 0 upwards: a draw of 1 means 3 items, the weapon,
        // upper body and lower body. A wider draw would run past the five parts.
        const int32_t items = 2 + deviceNumber(4);
        for (int32_t part = 0; part < items; ++part) {
            column.emplace_back(static_cast<Equipment::Serial>(serial), static_cast<Equipment::Type>(part),
                                false, 0, 1, 0, 0);
        }
        // One column for each serial, the grouping that later additions to the bag rely on.
        m_vInventory.push_back(column);
    }
    Equipment::sortInventory(m_vInventory);
}
