/*
 * Restores the profile from the key-value store and starts what depends on it. The stored text is
 * checked against its digest before it is parsed; then the plain members are filled, then each
 * list from its own section, and last the sounds are loaded and the cloud login begins. An empty
 * store or a failed check ends early with first-start contents. The section readers share
 * templates that replace a list as a whole, so loading never merges with what the lists held
 * before.
 */
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <algorithm>
#include <string>

namespace {

// Preloaded whatever the profile holds; `loadSound` adds them after its blank filter, so no entry
// here may be empty.
const char* const HERO_SOUNDS[] = {
    "Audio/BattleField/Hero/attack1",           "Audio/BattleField/Hero/attack2",
    "Audio/BattleField/Hero/attack3",           "Audio/BattleField/Hero/attackPanda",
    "Audio/BattleField/Hero/laughPanda",        "Audio/BattleField/Hero/attackStarColossus",
    "Audio/BattleField/Hero/attackBrassKnight",
};

// The section's records, read by `fill` from each child into a default record, in place of the list's.
template <typename Record, typename Fill>
void readSection(const engine::JSONNode& document, const char* key, std::vector<Record>& records, Fill fill) {
    // Clearing first makes an empty section give an empty list. Each record starts from its
    // defaults, so a field that `fill` leaves alone keeps its default value.
    records.clear();
    for (const engine::JSONNode& child : JSONHelper::optArray(document, Util::TAG(key))) {
        Record record;
        fill(record, child);
        records.push_back(std::move(record));
    }
}

// For record types that read themselves through their own `Deserialize`; the record type is
// deduced from the list passed in.
template <typename Record>
void readRecords(const engine::JSONNode& document, const char* key, std::vector<Record>& records) {
    readSection(document, key, records,
                [](Record& record, const engine::JSONNode& child) { record.Deserialize(child); });
}

// The first N from 1 under which no rejected text is kept yet: each rejected profile keeps its own pair.
int freeRejectedNumber(const engine::KeyValueStore& store) {
    // Only the text key is probed, so a number counts as free when its text is empty. With "-1"
    // and "-2" kept, the result is 3. The inner parentheses build a `std::string` first, as two
    // character arrays cannot be added.
    int number = 1;
    while (!store.getStringForKey(Player::REJECTED_TEXT_KEY + ("-" + std::to_string(number)), "").empty()) {
        ++number;
    }
    return number;
}

// The configure step runs inside the login's callback, so it never comes before the login has
// answered; the callback ignores the result flag. The lambda holds a bare pointer, so the player
// has to outlive the request. The gift codes are handled as soon as `cloudLogin` returns, without
// waiting for that callback.
void startCloudLogin(Player* player) {
    player->cloudLogin([player](bool, void*) { player->cloudConfigure([](bool, void*) {}); });
    Networker::finishPendingGiftCodes();
}

} // namespace

const char Player::REJECTED_TEXT_KEY[] = "_0.rejected";
const char Player::REJECTED_DIGEST_KEY[] = "_1.rejected";

void Player::Deserialize() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    const std::string text = store->getStringForKey(Util::TAG(KEY_Player), "");
    if (text.empty()) {
        // Fills only the lists; the other members still hold the constructor's defaults, such as
        // hero level 1. Saving comes before the login, so the store already has a profile when the
        // cloud calls begin.
        initPlayerFirstTime();
        save2Flash();
        startCloudLogin(this);
        return;
    }
    const std::string digest = store->getStringForKey(Util::TAG(KEY_PlayerMD5), "");
    // The digest is recomputed over the exact stored characters, so this has to happen before
    // parsing.
    if (EncodeMD5String(text) != digest) {
        // Not used, but not lost: set aside without a flush, so it lands with the first save that
        // replaces the stored profile. The game goes on with a first-start profile.
        const std::string suffix = "-" + std::to_string(freeRejectedNumber(*store));
        // Both keys take the suffix worked out above. Asking for a free number again after this
        // line would give the next one and split the pair: the first rejected profile belongs
        // under "_0.rejected-1" and "_1.rejected-1".
        store->setStringForKey(REJECTED_TEXT_KEY + suffix, text);
        store->setStringForKey(REJECTED_DIGEST_KEY + suffix, digest);
        initPlayerFirstTime();
        return;
    }

    const engine::JSONNode document = engine::JSONNode::parse(text);
    auto readInt = [&document](const char* key, int32_t def) {
        return JSONHelper::optInt(document, Util::TAG(key), def);
    };
    // A switch takes no default of its own: a missing one is asked for as false, whatever the
    // constructor sets.
    auto readBool = [&document](const char* key) {
        return JSONHelper::optBool(document, Util::TAG(key), false);
    };
    m_nLoginCounter = readInt(KEY_LoginCounter, 0);
    m_strLoginID = JSONHelper::optString(document, Util::TAG(KEY_LoginID));
    m_nLoginTime = readInt(KEY_LoginTime, 0);
    m_nWeChatTime = readInt(KEY_WeChatTime, 0);
    m_bSoundEffect = readBool(KEY_SoundEffect);
    m_bMusicEffect = readBool(KEY_MusicEffect);
    // Chapter, stage and hero level index tables at value - 1: missing, they read as a new profile's 1.
    m_nChapter = readInt(KEY_Chapter, 1);
    m_nStage = readInt(KEY_Stage, 1);
    m_nCoin = readInt(KEY_Coin, 0);
    m_nDiamond = readInt(KEY_Diamond, 0);
    m_nStamina = readInt(KEY_Stamina, 0);
    m_nHeroLv = readInt(KEY_HeroLv, 1);
    m_nHeroExp = readInt(KEY_HeroExp, 0);
    m_bMentorSlot2UnLock = readBool(KEY_MentorSlot2UnLock);
    m_bSkillSlot2Unlock = readBool(KEY_SkillSlot2Unlock);
    m_bSupplyBagUnLock = readBool(KEY_SupplyBagUnLock);
    m_b2EXP = readBool(KEY_2EXP);
    m_b2Droplist = readBool(KEY_2Droplist);
    // Saved as the enumerator's number, so renumbering `Equipment::Serial` would change the suit
    // in existing saves.
    m_eHeroSuit = static_cast<Equipment::Serial>(readInt(KEY_HeroSuit, 0));
    m_bCloudOnOff = readBool(KEY_CloudOnOff);
    m_nWebCastVersion = readInt(KEY_WebCastVersion, 0);
    m_nGuideStep2 = static_cast<uint32_t>(readInt(KEY_GuideStep2, 0));
    m_bFirstWinStage60 = readBool(KEY_FirstWinStage60);
    m_nWheelClickClock = readInt(KEY_WheelClickClock, 0);
    m_nWheelClickDate = readInt(KEY_WheelClickDate, 0);

    DeserializeMentor(document);
    DeserializeSkill(document);
    DeserializeInventory(document);
    DeserializeEquipments(document);
    DeserializeFragment(document);
    DeserializeSupply(document);
    DeserializeTalentPoint(document);
    DeserializeMission(document);
    DeserializeAchievement(document);
    // One empty list renews both, since the call fills them together. This has to come before the
    // resizing below, which would pad an empty list with default records and hide that it was
    // empty.
    if (m_vMissions.empty() || m_vAchievements.empty()) {
        initAchievementMissionFirstTime();
    }
    // Other subsystems index these lists by slot: a short list gets fresh records, a long one is cut.
    m_vAchievements.resize(Achievement::ACHIEVEMENT_COUNT);
    m_vMissions.resize(Mission::MISSION_COUNT);

    // Needs the skill and assisting-hero lists, so it follows the section readers.
    loadSound();
    startCloudLogin(this);

    // Saves from before the tutorial mask kept one step number; any step there means the tutorial is done.
    if (readInt(KEY_GuideStep, 0) != 0) {
        // Sets all 32 step bits. `Serialize` writes the mask but not the old step number, so after
        // the next save this branch is no longer taken.
        m_nGuideStep2 = 0xffffffffu;
    }
}

// Makes the same check as `Deserialize` but changes no member. `text` is filled even when the
// result is false, so a caller has to look at the result before using it.
bool Player::readStoredProfile(std::string& text) {
    const engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    text = store->getStringForKey(Util::TAG(KEY_Player), "");
    return !text.empty() && EncodeMD5String(text) == store->getStringForKey(Util::TAG(KEY_PlayerMD5), "");
}

// Reads the fields here one by one, while saving leaves them to the record's own `Serialize`; a
// field added there has to be added here too, under the same tag.
void Player::DeserializeMentor(const engine::JSONNode& document) {
    readSection(
        document, KEY_Mentor, m_vMentorInfos, [](Mentor::BasicInfo& info, const engine::JSONNode& child) {
            info.m_nLv = JSONHelper::optInt(child, Util::TAG(KEY_MentorLv), 0);
            info.m_nExp = JSONHelper::optInt(child, Util::TAG(KEY_MentorExp), 0);
            info.m_eType =
                static_cast<Mentor::MentorType>(JSONHelper::optInt(child, Util::TAG(KEY_MentorType), 0));
            info.m_nDashBoardIndex = JSONHelper::optInt(child, Util::TAG(KEY_MentorDashBoardIndex), 0);
            info.m_bLock = JSONHelper::optBool(child, Util::TAG(KEY_MentorLock), false);
        });
}

void Player::DeserializeSkill(const engine::JSONNode& document) {
    readRecords(document, KEY_Skill, m_vSkills);
}

// The section is an array of arrays, so the shared reader does not fit.
void Player::DeserializeInventory(const engine::JSONNode& document) {
    m_vInventory.clear();
    for (const engine::JSONNode& child : JSONHelper::optArray(document, Util::TAG(KEY_Inventory))) {
        std::vector<Equipment> column;
        for (const engine::JSONNode& element : child.asArray()) {
            Equipment item;
            item.Deserialize(element);
            column.push_back(std::move(item));
        }
        // Empty columns are dropped and later ones move up: a saved [[a],[],[b]] loads as two
        // columns with b at index 1. After loading, every column has at least one item.
        if (!column.empty()) {
            m_vInventory.push_back(std::move(column));
        }
    }
}

void Player::DeserializeEquipments(const engine::JSONNode& document) {
    readRecords(document, KEY_Equipments, m_vEquipments);
}

void Player::DeserializeFragment(const engine::JSONNode& document) {
    readRecords(document, KEY_Fragments, m_vFragments);
}

void Player::DeserializeSupply(const engine::JSONNode& document) {
    readRecords(document, KEY_Supplys, m_vSupplies);
}

void Player::DeserializeTalentPoint(const engine::JSONNode& document) {
    readRecords(document, KEY_TalentPoints, m_vTalentPoints);
}

// Takes as many records as the text holds; `Deserialize` fixes the length afterwards, for the
// achievements as well.
void Player::DeserializeMission(const engine::JSONNode& document) {
    readRecords(document, KEY_Mission, m_vMissions);
}

void Player::DeserializeAchievement(const engine::JSONNode& document) {
    readRecords(document, KEY_Achievement, m_vAchievements);
}

void Player::loadSound() {
    std::vector<std::string> names;
    for (const Skill& skill : m_vSkills) {
        const auto& sounds = Skill::soundsOf(skill.type);
        names.insert(names.end(), sounds.begin(), sounds.end());
    }
    for (const Mentor::BasicInfo& info : m_vMentorInfos) {
        const auto& sounds = Mentor::soundsOf(info.m_eType);
        names.insert(names.end(), sounds.begin(), sounds.end());
    }
    // `remove` only moves the kept names to the front; `erase` then cuts off the leftover tail.
    // Repeated names stay in, so a sound shared by two skills is passed on twice.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    names.insert(names.end(), std::begin(HERO_SOUNDS), std::end(HERO_SOUNDS));
    Util::loadSound(names);
}
