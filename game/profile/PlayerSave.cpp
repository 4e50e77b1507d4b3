#include "engine/crypto/MD5.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

// The digest suffix is a build setting; every build that must read the others' saves uses the same.
#ifndef GAME_PROFILE_DIGEST_SUFFIX
#define GAME_PROFILE_DIGEST_SUFFIX "hd-profile-v01"
#endif
static_assert(sizeof(GAME_PROFILE_DIGEST_SUFFIX) - 1 == 14, "the profile digest suffix has 14 characters");

namespace {

// The members of the profile's document: 25 values and 9 sections.
constexpr size_t DOCUMENT_MEMBERS = 34;

size_t g_uLastTextSize = 0; // of the last profile text written; main thread only

template <typename Record>
void appendSection(engine::JSONNode& document, const char* key, const std::vector<Record>& records) {
    engine::JSONNode section = engine::JSONNode::makeArray(Util::TAG(key));
    section.reserve(records.size());
    for (const Record& record : records) {
        section.pushBack(record.Serialize());
    }
    document.pushBack(std::move(section));
}

} // namespace

std::string Player::EncodeMD5String(const std::string& text) {
    return engine::md5Hex(text + GAME_PROFILE_DIGEST_SUFFIX);
}

std::string Player::Serialize() {
    using engine::JSONNode;
    JSONNode document = JSONNode::makeObject();
    document.reserve(DOCUMENT_MEMBERS);
    document.pushBack(JSONNode(Util::TAG(KEY_LoginCounter), m_nLoginCounter));
    document.pushBack(JSONNode(Util::TAG(KEY_LoginID), m_strLoginID));
    document.pushBack(JSONNode(Util::TAG(KEY_LoginTime), m_nLoginTime));
    document.pushBack(JSONNode(Util::TAG(KEY_WeChatTime), m_nWeChatTime));
    document.pushBack(JSONNode(Util::TAG(KEY_SoundEffect), m_bSoundEffect));
    document.pushBack(JSONNode(Util::TAG(KEY_MusicEffect), m_bMusicEffect));
    document.pushBack(JSONNode(Util::TAG(KEY_Chapter), m_nChapter));
    document.pushBack(JSONNode(Util::TAG(KEY_Stage), m_nStage));
    document.pushBack(JSONNode(Util::TAG(KEY_Coin), m_nCoin));
    document.pushBack(JSONNode(Util::TAG(KEY_Diamond), m_nDiamond));
    document.pushBack(JSONNode(Util::TAG(KEY_Stamina), m_nStamina));
    document.pushBack(JSONNode(Util::TAG(KEY_HeroLv), m_nHeroLv));
    document.pushBack(JSONNode(Util::TAG(KEY_HeroExp), m_nHeroExp));
    document.pushBack(JSONNode(Util::TAG(KEY_MentorSlot2UnLock), m_bMentorSlot2UnLock));
    document.pushBack(JSONNode(Util::TAG(KEY_SkillSlot2Unlock), m_bSkillSlot2Unlock));
    document.pushBack(JSONNode(Util::TAG(KEY_SupplyBagUnLock), m_bSupplyBagUnLock));
    document.pushBack(JSONNode(Util::TAG(KEY_HeroSuit), static_cast<int32_t>(m_eHeroSuit)));
    document.pushBack(JSONNode(Util::TAG(KEY_2EXP), m_b2EXP));
    document.pushBack(JSONNode(Util::TAG(KEY_2Droplist), m_b2Droplist));
    document.pushBack(JSONNode(Util::TAG(KEY_CloudOnOff), m_bCloudOnOff));
    document.pushBack(JSONNode(Util::TAG(KEY_WebCastVersion), m_nWebCastVersion));
    document.pushBack(JSONNode(Util::TAG(KEY_GuideStep2), m_nGuideStep2)); // unsigned
    document.pushBack(JSONNode(Util::TAG(KEY_FirstWinStage60), m_bFirstWinStage60));
    document.pushBack(JSONNode(Util::TAG(KEY_WheelClickClock), m_nWheelClickClock));
    document.pushBack(JSONNode(Util::TAG(KEY_WheelClickDate), m_nWheelClickDate));
    SerializeMentor(document);
    SerializeSkill(document);
    SerializeInventory(document);
    SerializeEquipments(document);
    SerializeFragment(document);
    SerializeSupply(document);
    SerializeTalentPoint(document);
    SerializeMission(document);
    SerializeAchievement(document);
    // Room for a text as long as the last one: the text is written without growing on most saves.
    std::string text;
    text.reserve(g_uLastTextSize + g_uLastTextSize / 8);
    document.write(text);
    g_uLastTextSize = text.size();
    return text;
}

void Player::save2Flash() {
    const std::string text = Serialize();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setStringForKey(Util::TAG(KEY_Player), text);
    store->setStringForKey(Util::TAG(KEY_PlayerMD5), EncodeMD5String(text));
    // One flush for both entries: a crash never leaves a text without its digest.
    store->flush();
}

void Player::SerializeMentor(engine::JSONNode& document) const {
    appendSection(document, KEY_Mentor, m_vMentorInfos);
}

void Player::SerializeSkill(engine::JSONNode& document) const {
    appendSection(document, KEY_Skill, m_vSkills);
}

void Player::SerializeInventory(engine::JSONNode& document) const {
    engine::JSONNode section = engine::JSONNode::makeArray(Util::TAG(KEY_Inventory));
    section.reserve(m_vInventory.size());
    for (const std::vector<Equipment>& column : m_vInventory) {
        engine::JSONNode items = engine::JSONNode::makeArray();
        items.reserve(column.size());
        for (const Equipment& item : column) {
            items.pushBack(item.Serialize());
        }
        section.pushBack(std::move(items));
    }
    document.pushBack(std::move(section));
}

void Player::SerializeEquipments(engine::JSONNode& document) const {
    appendSection(document, KEY_Equipments, m_vEquipments);
}

void Player::SerializeFragment(engine::JSONNode& document) const {
    appendSection(document, KEY_Fragments, m_vFragments);
}

void Player::SerializeSupply(engine::JSONNode& document) const {
    appendSection(document, KEY_Supplys, m_vSupplies);
}

void Player::SerializeTalentPoint(engine::JSONNode& document) const {
    appendSection(document, KEY_TalentPoints, m_vTalentPoints);
}

void Player::SerializeMission(engine::JSONNode& document) const {
    appendSection(document, KEY_Mission, m_vMissions);
}

void Player::SerializeAchievement(engine::JSONNode& document) const {
    appendSection(document, KEY_Achievement, m_vAchievements);
}
