#include "engine/crypto/MD5.h"
#include "engine/json/JSONWriter.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <utility>

// The digest suffix is a build setting; every build that must read the others' saves uses the same.
#ifndef GAME_PROFILE_DIGEST_SUFFIX
#define GAME_PROFILE_DIGEST_SUFFIX "hd-profile-v01"
#endif
static_assert(sizeof(GAME_PROFILE_DIGEST_SUFFIX) - 1 == 14, "the profile digest suffix has 14 characters");

namespace {

size_t g_uLastTextSize = 0; // of the last profile text written; main thread only

template <typename Record>
void appendSection(engine::JSONWriter& out, const char* key, const std::vector<Record>& records) {
    out.beginArray(Util::TAG(key));
    for (const Record& record : records) {
        record.Serialize(out);
    }
    out.endArray();
}

} // namespace

std::string Player::EncodeMD5String(const std::string& text) {
    return engine::md5Hex(text, GAME_PROFILE_DIGEST_SUFFIX);
}

std::string Player::Serialize() {
    // Written straight from the records, in the members' order: the same text a tree of them gives.
    // Room for a text as long as the last one: the text is written without growing on most saves.
    std::string text;
    text.reserve(g_uLastTextSize + g_uLastTextSize / 8);
    {
        engine::JSONWriter document(text);
        document.beginObject();
        document.value(Util::TAG(KEY_LoginCounter), m_nLoginCounter);
        document.value(Util::TAG(KEY_LoginID), m_strLoginID);
        document.value(Util::TAG(KEY_LoginTime), m_nLoginTime);
        document.value(Util::TAG(KEY_WeChatTime), m_nWeChatTime);
        document.value(Util::TAG(KEY_SoundEffect), m_bSoundEffect);
        document.value(Util::TAG(KEY_MusicEffect), m_bMusicEffect);
        document.value(Util::TAG(KEY_Chapter), m_nChapter);
        document.value(Util::TAG(KEY_Stage), m_nStage);
        document.value(Util::TAG(KEY_Coin), m_nCoin);
        document.value(Util::TAG(KEY_Diamond), m_nDiamond);
        document.value(Util::TAG(KEY_Stamina), m_nStamina);
        document.value(Util::TAG(KEY_HeroLv), m_nHeroLv);
        document.value(Util::TAG(KEY_HeroExp), m_nHeroExp);
        document.value(Util::TAG(KEY_MentorSlot2UnLock), m_bMentorSlot2UnLock);
        document.value(Util::TAG(KEY_SkillSlot2Unlock), m_bSkillSlot2Unlock);
        document.value(Util::TAG(KEY_SupplyBagUnLock), m_bSupplyBagUnLock);
        document.value(Util::TAG(KEY_HeroSuit), static_cast<int32_t>(m_eHeroSuit));
        document.value(Util::TAG(KEY_2EXP), m_b2EXP);
        document.value(Util::TAG(KEY_2Droplist), m_b2Droplist);
        document.value(Util::TAG(KEY_CloudOnOff), m_bCloudOnOff);
        document.value(Util::TAG(KEY_WebCastVersion), m_nWebCastVersion);
        document.value(Util::TAG(KEY_GuideStep2), m_nGuideStep2); // unsigned
        document.value(Util::TAG(KEY_FirstWinStage60), m_bFirstWinStage60);
        document.value(Util::TAG(KEY_WheelClickClock), m_nWheelClickClock);
        document.value(Util::TAG(KEY_WheelClickDate), m_nWheelClickDate);
        SerializeMentor(document);
        SerializeSkill(document);
        SerializeInventory(document);
        SerializeEquipments(document);
        SerializeFragment(document);
        SerializeSupply(document);
        SerializeTalentPoint(document);
        SerializeMission(document);
        SerializeAchievement(document);
        document.endObject();
    }
    g_uLastTextSize = text.size();
    return text;
}

void Player::save2Flash() {
    std::string text = Serialize();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    std::string digest = EncodeMD5String(text);
    store->setStringForKey(Util::TAG(KEY_Player), std::move(text));
    store->setStringForKey(Util::TAG(KEY_PlayerMD5), std::move(digest));
    // One flush for both entries: a crash never leaves a text without its digest.
    store->flush();
}

void Player::SerializeMentor(engine::JSONWriter& document) const {
    appendSection(document, KEY_Mentor, m_vMentorInfos);
}

void Player::SerializeSkill(engine::JSONWriter& document) const {
    appendSection(document, KEY_Skill, m_vSkills);
}

void Player::SerializeInventory(engine::JSONWriter& document) const {
    document.beginArray(Util::TAG(KEY_Inventory));
    for (const std::vector<Equipment>& column : m_vInventory) {
        document.beginArray();
        for (const Equipment& item : column) {
            item.Serialize(document);
        }
        document.endArray();
    }
    document.endArray();
}

void Player::SerializeEquipments(engine::JSONWriter& document) const {
    appendSection(document, KEY_Equipments, m_vEquipments);
}

void Player::SerializeFragment(engine::JSONWriter& document) const {
    appendSection(document, KEY_Fragments, m_vFragments);
}

void Player::SerializeSupply(engine::JSONWriter& document) const {
    appendSection(document, KEY_Supplys, m_vSupplies);
}

void Player::SerializeTalentPoint(engine::JSONWriter& document) const {
    appendSection(document, KEY_TalentPoints, m_vTalentPoints);
}

void Player::SerializeMission(engine::JSONWriter& document) const {
    appendSection(document, KEY_Mission, m_vMissions);
}

void Player::SerializeAchievement(engine::JSONWriter& document) const {
    appendSection(document, KEY_Achievement, m_vAchievements);
}
