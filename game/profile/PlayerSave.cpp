/*
 * Turns the whole profile into one JSON text and stores it with its digest. `save2Flash` drives
 * the work: `Serialize` writes the plain members and then calls one method per list, all appending
 * to the same writer, and the digest is taken from the finished text. Loading looks values up by
 * the same tags and recomputes the same digest, so tags and digest suffix have to stay in step
 * with it. The size of the last text is kept between saves to reserve memory for the next.
 */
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
// `sizeof` also counts the closing zero, hence 15 - 1 = 14. A build that sets a suffix of another
// length stops here. Another suffix of the right length compiles, but saves made with the old one
// then fail the digest check on loading.
static_assert(sizeof(GAME_PROFILE_DIGEST_SUFFIX) - 1 == 14, "the profile digest suffix has 14 characters");

namespace {

// Zero until the first save, which therefore reserves nothing.
size_t g_uLastTextSize = 0; // of the last profile text written; main thread only

// Writes the key even for an empty list, which gives an empty array. The records keep their list
// order, and each writes itself as one element.
template <typename Record>
void appendSection(engine::JSONWriter& out, const engine::JSONWriter::Name& key,
                   const std::vector<Record>& records) {
    out.beginArray(key);
    for (const Record& record : records) {
        record.Serialize(out);
    }
    out.endArray();
}

} // namespace

// Saving and both checks on loading go through here, so text and stored digest are always compared
// under the same rule.
std::string Player::EncodeMD5String(const std::string& text) {
    return engine::md5Hex(text, GAME_PROFILE_DIGEST_SUFFIX);
}

// Plain members come first, then the nine lists, all inside one object. A new saved member needs a
// name here, a `value` call below and a read in `Deserialize` under the same KEY_ constant. The
// names are function statics, so each tag is looked up on the first call only.
std::string Player::Serialize() {
    // The names, quoted once: every save writes them.
    static const engine::JSONWriter::Name keyLoginCounter(Util::TAG(KEY_LoginCounter));
    static const engine::JSONWriter::Name keyLoginID(Util::TAG(KEY_LoginID));
    static const engine::JSONWriter::Name keyLoginTime(Util::TAG(KEY_LoginTime));
    static const engine::JSONWriter::Name keyWeChatTime(Util::TAG(KEY_WeChatTime));
    static const engine::JSONWriter::Name keySoundEffect(Util::TAG(KEY_SoundEffect));
    static const engine::JSONWriter::Name keyMusicEffect(Util::TAG(KEY_MusicEffect));
    static const engine::JSONWriter::Name keyChapter(Util::TAG(KEY_Chapter));
    static const engine::JSONWriter::Name keyStage(Util::TAG(KEY_Stage));
    static const engine::JSONWriter::Name keyCoin(Util::TAG(KEY_Coin));
    static const engine::JSONWriter::Name keyDiamond(Util::TAG(KEY_Diamond));
    static const engine::JSONWriter::Name keyStamina(Util::TAG(KEY_Stamina));
    static const engine::JSONWriter::Name keyHeroLv(Util::TAG(KEY_HeroLv));
    static const engine::JSONWriter::Name keyHeroExp(Util::TAG(KEY_HeroExp));
    static const engine::JSONWriter::Name keyMentorSlot2UnLock(Util::TAG(KEY_MentorSlot2UnLock));
    static const engine::JSONWriter::Name keySkillSlot2Unlock(Util::TAG(KEY_SkillSlot2Unlock));
    static const engine::JSONWriter::Name keySupplyBagUnLock(Util::TAG(KEY_SupplyBagUnLock));
    static const engine::JSONWriter::Name keyHeroSuit(Util::TAG(KEY_HeroSuit));
    static const engine::JSONWriter::Name key2EXP(Util::TAG(KEY_2EXP));
    static const engine::JSONWriter::Name key2Droplist(Util::TAG(KEY_2Droplist));
    static const engine::JSONWriter::Name keyCloudOnOff(Util::TAG(KEY_CloudOnOff));
    static const engine::JSONWriter::Name keyWebCastVersion(Util::TAG(KEY_WebCastVersion));
    static const engine::JSONWriter::Name keyGuideStep2(Util::TAG(KEY_GuideStep2));
    static const engine::JSONWriter::Name keyFirstWinStage60(Util::TAG(KEY_FirstWinStage60));
    static const engine::JSONWriter::Name keyWheelClickClock(Util::TAG(KEY_WheelClickClock));
    static const engine::JSONWriter::Name keyWheelClickDate(Util::TAG(KEY_WheelClickDate));
    // Written straight from the records, in the members' order: the same text a tree of them gives.
    // Room for a text as long as the last one: the text is written without growing on most saves.
    std::string text;
    // Leaves an eighth to spare for growth: after a text of 8000 characters, 9000 are reserved. It
    // is only a hint, and a longer text still grows as needed.
    text.reserve(g_uLastTextSize + g_uLastTextSize / 8);
    {
        // The writer appends to `text`, and the inner block ends its life before the text is
        // measured and returned.
        engine::JSONWriter document(text);
        document.beginObject();
        document.value(keyLoginCounter, m_nLoginCounter);
        document.value(keyLoginID, m_strLoginID);
        document.value(keyLoginTime, m_nLoginTime);
        document.value(keyWeChatTime, m_nWeChatTime);
        document.value(keySoundEffect, m_bSoundEffect);
        document.value(keyMusicEffect, m_bMusicEffect);
        document.value(keyChapter, m_nChapter);
        document.value(keyStage, m_nStage);
        document.value(keyCoin, m_nCoin);
        document.value(keyDiamond, m_nDiamond);
        document.value(keyStamina, m_nStamina);
        document.value(keyHeroLv, m_nHeroLv);
        document.value(keyHeroExp, m_nHeroExp);
        document.value(keyMentorSlot2UnLock, m_bMentorSlot2UnLock);
        document.value(keySkillSlot2Unlock, m_bSkillSlot2Unlock);
        document.value(keySupplyBagUnLock, m_bSupplyBagUnLock);
        // Written as a plain number, which `Deserialize` casts back to the enumeration.
        document.value(keyHeroSuit, static_cast<int32_t>(m_eHeroSuit));
        document.value(key2EXP, m_b2EXP);
        document.value(key2Droplist, m_b2Droplist);
        document.value(keyCloudOnOff, m_bCloudOnOff);
        document.value(keyWebCastVersion, m_nWebCastVersion);
        document.value(keyGuideStep2, m_nGuideStep2); // unsigned
        document.value(keyFirstWinStage60, m_bFirstWinStage60);
        document.value(keyWheelClickClock, m_nWheelClickClock);
        document.value(keyWheelClickDate, m_nWheelClickDate);
        // Each of these adds its own key to the open object, so they have to run before
        // `endObject`. Loading finds sections by key, so their order changes the text and its
        // digest but not what is read back.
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
    // Measured before the return, while the text is still here.
    g_uLastTextSize = text.size();
    return text;
}

// Saves everything on each call, however small the change; there is no partial save.
void Player::save2Flash() {
    std::string text = Serialize();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Has to be computed before the text is moved into the store, since a moved-from string no
    // longer has dependable contents.
    std::string digest = EncodeMD5String(text);
    store->setStringForKey(Util::TAG(KEY_Player), std::move(text));
    store->setStringForKey(Util::TAG(KEY_PlayerMD5), std::move(digest));
    // One flush for both entries: a crash never leaves a text without its digest.
    store->flush();
}

// The record type writes its own fields; `DeserializeMentor` reads them back with tags from this
// class.
void Player::SerializeMentor(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keyMentor(Util::TAG(KEY_Mentor));
    appendSection(document, keyMentor, m_vMentorInfos);
}

void Player::SerializeSkill(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keySkill(Util::TAG(KEY_Skill));
    appendSection(document, keySkill, m_vSkills);
}

// Keeps the columns as nested arrays: two columns with one and two items become [[{}],[{},{}]].
// The inner arrays take no key because they are elements, not members. An empty column is written
// as [] and left out when loading.
void Player::SerializeInventory(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keyInventory(Util::TAG(KEY_Inventory));
    document.beginArray(keyInventory);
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
    static const engine::JSONWriter::Name keyEquipments(Util::TAG(KEY_Equipments));
    appendSection(document, keyEquipments, m_vEquipments);
}

// No grouping takes place: three fragments of one kind are written as three records.
void Player::SerializeFragment(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keyFragments(Util::TAG(KEY_Fragments));
    appendSection(document, keyFragments, m_vFragments);
}

// One record per piece here too, so the section grows with the number held, not with the number of
// types.
void Player::SerializeSupply(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keySupplys(Util::TAG(KEY_Supplys));
    appendSection(document, keySupplys, m_vSupplies);
}

void Player::SerializeTalentPoint(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keyTalentPoints(Util::TAG(KEY_TalentPoints));
    appendSection(document, keyTalentPoints, m_vTalentPoints);
}

// The place in the array is the mission's slot, so the list has to be in slot order when it is
// saved.
void Player::SerializeMission(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keyMission(Util::TAG(KEY_Mission));
    appendSection(document, keyMission, m_vMissions);
}

// Also saved by position: sorting or removing entries would give the later ones another slot after
// loading.
void Player::SerializeAchievement(engine::JSONWriter& document) const {
    static const engine::JSONWriter::Name keyAchievement(Util::TAG(KEY_Achievement));
    appendSection(document, keyAchievement, m_vAchievements);
}
