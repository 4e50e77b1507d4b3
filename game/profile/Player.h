#pragma once

#include "engine/json/JSONNode.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"
#include "game/profile/Achievement.h"
#include "game/profile/Equipment.h"
#include "game/profile/Mission.h"
#include "game/profile/Supply.h"
#include "game/profile/TalentPoint.h"
#include "game/services/Networker.h"
#include "game/services/ThreadSafeFlag.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace engine {
class JSONWriter;
}

// The one process-wide player profile: everything the player owns and has reached, the switches, the
// tutorial mask and the cloud bookkeeping. Every subsystem reads and writes the members directly and
// then calls `save2Flash`, which stores the whole profile at once. The profile is also the cloud client
// (its `Networker` base). Main thread only, except `m_bLowDeviceMemory`, which the Java activity sets.
class Player : public Networker {
public:
    // Tutorial step numbers; a finished step n sets bit n of `m_nGuideStep2`.
    using GuideStep = int32_t;

    // Save keys. Each constant is the one object of its name: `Util::TAG` finds it in JSON_TAG by
    // identity, so pass these constants, never an equal text.
    static constexpr int32_t JSON_TAG_COUNT = 62;
    static const char* const JSON_TAG[JSON_TAG_COUNT];
    static const char KEY_Player[];
    static const char KEY_PlayerMD5[];
    static const char KEY_SoundEffect[];
    static const char KEY_MusicEffect[];
    static const char KEY_Chapter[];
    static const char KEY_Stage[];
    static const char KEY_Coin[];
    static const char KEY_Diamond[];
    static const char KEY_Stamina[];
    static const char KEY_HeroLv[];
    static const char KEY_HeroExp[];
    static const char KEY_MentorSlot2UnLock[];
    static const char KEY_SkillSlot2Unlock[];
    static const char KEY_HeroSuit[];
    static const char KEY_Mentor[];
    static const char KEY_MentorLv[];
    static const char KEY_MentorExp[];
    static const char KEY_MentorType[];
    static const char KEY_MentorLock[];
    static const char KEY_MentorDashBoardIndex[];
    static const char KEY_Skill[];
    static const char KEY_SkillLv[];
    static const char KEY_SkillType[];
    static const char KEY_SkillDashBoardIndex[];
    static const char KEY_Equipments[];
    static const char KEY_Equipment[];
    static const char KEY_EquipLv[];
    static const char KEY_EquipStar[];
    static const char KEY_EquipXlocation[];
    static const char KEY_EquipYlocation[];
    static const char KEY_EquipbFragment[];
    static const char KEY_EquipType[];
    static const char KEY_EquipSerial[];
    static const char KEY_Inventory[];
    static const char KEY_Fragments[];
    static const char KEY_Supplys[];
    static const char KEY_SupplyType[];
    static const char KEY_TalentPoints[];
    static const char KEY_TalentPointType[];
    static const char KEY_TalentPointIndex[];
    static const char KEY_TalentPointHierarchy[];
    static const char KEY_TalentPointPoint[];
    static const char KEY_SupplyBagUnLock[];
    static const char KEY_LoginCounter[];
    static const char KEY_LoginID[];
    static const char KEY_LoginTime[];
    static const char KEY_GuideStep[];
    static const char KEY_2EXP[];
    static const char KEY_2Droplist[];
    static const char KEY_WeChatTime[];
    static const char KEY_CloudOnOff[];
    static const char KEY_WebCastVersion[];
    static const char KEY_GuideStep2[];
    static const char KEY_Achievement[];
    static const char KEY_Mission[];
    static const char KEY_FirstWinStage60[];
    static const char KEY_AchievementCount[];
    static const char KEY_MissionCount[];
    static const char KEY_WheelClickClock[];
    static const char KEY_WheelClickDate[];
    // Store keys, outside the key table, holding a stored text and digest that did not match: each
    // rejected pair is kept under these names with "-N" added, N the first free number from 1.
    static const char REJECTED_TEXT_KEY[];
    static const char REJECTED_DIGEST_KEY[];

    // bag limit while the bag is not unlocked
    static constexpr int32_t SUPPLY_BAG_SIZE = 20;

    // The profile, constructed on the first call and destroyed at process exit.
    static Player* getInstance();

    // The constructor's defaults; every list empty, no callback.
    Player() = default;
    // A snapshot: later changes of the process-wide profile do not reach it.
    Player(const Player&) = default;
    Player& operator=(const Player&) = default;
    virtual ~Player() = default;

    int32_t getCoin() const { return m_nCoin; }
    int32_t getDiamong() const { return m_nDiamond; }
    int32_t getStamina() const { return m_nStamina; }

    // The first-start contents, replacing every list of the profile: the eight skills, nine locked
    // assisting heroes, the suit-7 bag column, fifteen supplies, fresh achievements and missions; no worn
    // item, fragment or talent point. The other members are left as they are.
    void initPlayerFirstTime();
    // 39 fresh achievements and 6 fresh missions, replacing both lists.
    void initAchievementMissionFirstTime();
    // Bag slots in use: one per supply type held plus one per distinct fragment kind.
    static int32_t getSupplyBagUsedSize();
    // Test data from the system random device: a random worn suit, the eight skills at level 1, unlocked
    // level-1 assisting heroes and two to five items of every suit in the bag. Nothing in the game calls it.
    void insertSimulationData();

    // save format and save
    // The profile as compact JSON text with tag keys.
    std::string Serialize();
    // Writes the text under "_0" and its digest under "_1", then flushes the store: both land together.
    void save2Flash();
    // MD5 of the text followed by the digest suffix, as 32 lowercase hex digits.
    static std::string EncodeMD5String(const std::string& text);
    void SerializeMentor(engine::JSONWriter& document) const;
    void SerializeSkill(engine::JSONWriter& document) const;
    void SerializeInventory(engine::JSONWriter& document) const;
    void SerializeEquipments(engine::JSONWriter& document) const;
    void SerializeFragment(engine::JSONWriter& document) const;
    void SerializeSupply(engine::JSONWriter& document) const;
    void SerializeTalentPoint(engine::JSONWriter& document) const;
    void SerializeMission(engine::JSONWriter& document) const;
    void SerializeAchievement(engine::JSONWriter& document) const;

    // load
    // Loads the stored profile once per launch: a first start creates and saves the first-start
    // contents; a stored text whose digest does not match is not used (it is kept aside under the
    // REJECTED_*-N store keys until a later save can be recovered from it) and the profile goes on with
    // the first-start contents.
    void Deserialize();
    void DeserializeMentor(const engine::JSONNode& document);
    void DeserializeSkill(const engine::JSONNode& document);
    void DeserializeInventory(const engine::JSONNode& document);
    void DeserializeEquipments(const engine::JSONNode& document);
    void DeserializeFragment(const engine::JSONNode& document);
    void DeserializeSupply(const engine::JSONNode& document);
    void DeserializeTalentPoint(const engine::JSONNode& document);
    void DeserializeMission(const engine::JSONNode& document);
    void DeserializeAchievement(const engine::JSONNode& document);
    // The stored profile text ("_0", empty when none) and whether the stored digest ("_1") matches it.
    static bool readStoredProfile(std::string& text);
    // Preloads the battle sounds of the profile's skills and assisting heroes and the hero's own.
    void loadSound();

    // analytics
    // Sends the tutorial event "GuideStep" + (step + 1) to the Java activity; changes nothing here.
    void logGuidStep(int step);

    // members, in save-table order of meaning (see the design tables)
    bool m_bSoundEffect = true;
    bool m_bMusicEffect = true;
    int32_t m_nCurChapter = 1; // chapter chosen on the world map, 1..6; not saved
    int32_t m_nCurStage = 1;   // stage of m_nCurChapter, 1..10; not saved
    int32_t m_nChapter = 1;    // reached chapter
    int32_t m_nStage = 1;      // reached stage within m_nChapter
    int32_t m_nCoin = 0;
    int32_t m_nDiamond = 0;
    int32_t m_nStamina = 0;
    int32_t m_nHeroLv = 1;
    int32_t m_nHeroExp = 0;
    bool m_bMentorSlot2UnLock = false;
    bool m_bSkillSlot2Unlock = false;
    bool m_bSupplyBagUnLock = false;
    bool m_b2EXP = false;
    bool m_b2Droplist = false;
    // handbook new-entry marks: new item, assisting-hero tab, boss tab, soldier tab; not saved
    std::array<bool, 4> BookNewMarks{};
    Equipment::Serial m_eHeroSuit = Equipment::SteelSage;
    std::vector<Mentor::BasicInfo> m_vMentorInfos;
    std::vector<Skill> m_vSkills;
    std::vector<std::vector<Equipment>> m_vInventory; // one column per suit serial
    std::vector<Equipment> m_vFragments;              // one record per fragment
    std::vector<Equipment> m_vEquipments;             // worn items
    std::vector<Supply> m_vSupplies;                  // one record per piece
    std::vector<TalentPoint> m_vTalentPoints;
    int32_t m_nLoginCounter = 0;
    std::string m_strLoginID;
    bool m_bNewDay = false;
    bool m_bFirstWin = false;
    int32_t m_nLoginTime = 0;  // server time (s) of the day's first login
    int32_t m_nWeChatTime = 0; // server time (s) of the last share reward, 0 never
    std::string m_strCodeType;
    bool m_bCloudOnOff = false;
    ThreadSafeFlag m_bLowDeviceMemory; // set from the Java activity's thread, never cleared; not saved
    std::string m_strBroadcast;
    int32_t m_nWebCastVersion = 0;
    int32_t m_nPendingCastVersion = 0;
    uint32_t m_nGuideStep2 = 0;               // tutorial mask
    std::vector<Achievement> m_vAchievements; // 39, by slot
    std::vector<Mission> m_vMissions;         // 6, by Mission::DailyMissionType
    bool m_bFirstWinStage60 = true;
    bool m_bChapter5Opened = false;
    bool m_bChapter6Opened = false;
    bool m_bMealTime = false;
    std::tm m_tmServerTime{};
    int32_t m_nWheelClickClock = 0;
    int32_t m_nWheelClickDate = 0;
    bool m_bSuppressCallback = false;
    bool m_bBeStronger = false;
    bool m_bGdtAd = true;
    bool m_bDomobVideo = true;
    bool m_bTestAd4AppStore = true;
};
