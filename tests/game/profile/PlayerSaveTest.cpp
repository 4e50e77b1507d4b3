/*
 * Pins the text of a saved profile and what reaches the disk when it is stored. The expected text
 * comes from two sources: a literal written out by hand for the first-start profile, and a JSON
 * tree built record by record from whatever the profile holds. Both are compared as whole strings,
 * so key order, number form and empty lists count as much as the values. The tests that compare
 * whole texts first bring the shared Player instance into a known state, by the first-start set-up
 * or by drawing a varied profile from a seed. Record writers are also checked alone, with small
 * hand-picked values.
 */
#include "engine/crypto/MD5.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixture for the save tests. It has to point the store at the test data folder before anything is
// saved, because save2Flash takes no path and onDisk reads from that same folder.
class PlayerSave : public testing::Test {
protected:
    void SetUp() override { engine::KeyValueStore::setDirectory(testsupport::dataDir()); }
    // What a fresh store opened on the data folder reads: what reached the disk.
    static std::string onDisk(const std::string& key) {
        return engine::KeyValueStore(testsupport::dataDir()).getStringForKey(key);
    }
};

// Joins `times` copies of `element` with commas, with none at the start or end, so the result can
// go straight between two brackets. Zero times gives an empty string. The element may hold commas
// itself: the group of three supplies below, repeated 5 times, gives 15 entries.
std::string repeat(const std::string& element, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        // The brackets around the conditional are needed. Without them the plus would bind to the
        // empty string, and from the second turn on only commas would be added, without the
        // element.
        text += (i ? "," : "") + element;
    }
    return text;
}

// The first-start document, written out from the save format's tables.
std::string firstStartText() {
    // The tags do not run in numeric order: _2 follows _49, and _42 stands between _12 and _13.
    // The order is part of the expected text, so sorting these keys would break the comparison.
    // The literals join into one string because they stand next to each other.
    std::string text = R"({"_43":0,"_44":"","_45":0,"_49":0,"_2":true,"_3":true,"_4":1,"_5":1,"_6":0,"_7":0,)"
                       R"("_8":0,"_9":1,"_10":0,"_11":false,"_12":false,"_42":false,"_13":8,"_47":false,)"
                       R"("_48":false,"_50":false,"_51":0,"_53":0,"_56":true,"_60":0,"_61":0,)";
    // The lists follow the single values, and their order is fixed in the same way.
    text += R"("_14":[)";
    for (int kind = 0; kind < 9; ++kind) {
        // The literal is wrapped in std::string because two plain C strings cannot be added. The
        // nine mentor records differ only in _17, the type, which runs from 0 to 8; they start at
        // level 1 with no experience, locked and with dashboard index -1.
        text += (kind ? "," : "") + std::string(R"({"_15":1,"_16":0,"_17":)") + std::to_string(kind) +
                R"(,"_18":true,"_19":-1})";
    }
    text += R"(],"_20":[)";
    for (int type = 0; type < 8; ++type) {
        // Eight skills at level 1, with types 0 to 7 under _22 and -1 for no place on the
        // dashboard.
        text +=
            (type ? "," : "") + std::string(R"({"_21":1,"_22":)") + std::to_string(type) + R"(,"_23":-1})";
    }
    // Two opening brackets, because the inventory is a list of columns and each column is a list
    // of items. The first start has one column.
    text += R"(],"_33":[[)";
    for (int part = 0; part < 5; ++part) {
        // The part number is written twice, as the item type under _31 and as the row under _29,
        // since the five starting items lie one below the other. The serial under _32 is 7 for the
        // whole set.
        text += (part ? "," : "") + std::string(R"({"_26":0,"_27":1,"_30":false,"_31":)") +
                std::to_string(part) + R"(,"_32":7,"_28":0,"_29":)" + std::to_string(part) + "}";
    }
    // The lists under _24 and _34 are empty but still written as []; leaving them out would change
    // the text. The supplies come in the repeating order 3, 0, 1, which are the heal bottle, the
    // coal and the drug.
    text += R"(]],"_24":[],"_34":[],"_35":[)" + repeat(R"({"_36":3},{"_36":0},{"_36":1})", 5);
    text += R"(],"_37":[],"_55":[)" + repeat(R"({"_58":0})", 6);
    // The last piece closes both the achievement list and the document.
    text += R"(],"_54":[)" + repeat(R"({"_57":0})", 39) + "]}";
    return text;
}

// The document as a tree of the records, the way the save built it before writing its text straight
// from them, from the save format's tables: the text a save must keep giving, byte for byte.
engine::JSONNode documentTreeOf(const Player& player) {
    using engine::JSONNode;
    // Keys are looked up through Util::TAG, so this tree follows the tag table instead of checking
    // it. A changed tag is caught by the tests with literal texts; this tree checks order, types
    // and values.
    const auto key = [](const char* name) { return Util::TAG(name); };
    JSONNode document = JSONNode::makeObject();
    // Children are written in the order they are pushed, so the sequence of these calls is the
    // sequence of keys in the save. A new field has to be added at the same place here and in the
    // profile's own writer.
    document.pushBack(JSONNode(key(Player::KEY_LoginCounter), player.m_nLoginCounter));
    document.pushBack(JSONNode(key(Player::KEY_LoginID), player.m_strLoginID));
    document.pushBack(JSONNode(key(Player::KEY_LoginTime), player.m_nLoginTime));
    document.pushBack(JSONNode(key(Player::KEY_WeChatTime), player.m_nWeChatTime));
    document.pushBack(JSONNode(key(Player::KEY_SoundEffect), player.m_bSoundEffect));
    document.pushBack(JSONNode(key(Player::KEY_MusicEffect), player.m_bMusicEffect));
    document.pushBack(JSONNode(key(Player::KEY_Chapter), player.m_nChapter));
    document.pushBack(JSONNode(key(Player::KEY_Stage), player.m_nStage));
    document.pushBack(JSONNode(key(Player::KEY_Coin), player.m_nCoin));
    document.pushBack(JSONNode(key(Player::KEY_Diamond), player.m_nDiamond));
    document.pushBack(JSONNode(key(Player::KEY_Stamina), player.m_nStamina));
    document.pushBack(JSONNode(key(Player::KEY_HeroLv), player.m_nHeroLv));
    document.pushBack(JSONNode(key(Player::KEY_HeroExp), player.m_nHeroExp));
    document.pushBack(JSONNode(key(Player::KEY_MentorSlot2UnLock), player.m_bMentorSlot2UnLock));
    document.pushBack(JSONNode(key(Player::KEY_SkillSlot2Unlock), player.m_bSkillSlot2Unlock));
    document.pushBack(JSONNode(key(Player::KEY_SupplyBagUnLock), player.m_bSupplyBagUnLock));
    // Enum fields are cast to a plain integer, so the save holds the number of the value and not
    // its name.
    document.pushBack(JSONNode(key(Player::KEY_HeroSuit), static_cast<int32_t>(player.m_eHeroSuit)));
    document.pushBack(JSONNode(key(Player::KEY_2EXP), player.m_b2EXP));
    document.pushBack(JSONNode(key(Player::KEY_2Droplist), player.m_b2Droplist));
    document.pushBack(JSONNode(key(Player::KEY_CloudOnOff), player.m_bCloudOnOff));
    document.pushBack(JSONNode(key(Player::KEY_WebCastVersion), player.m_nWebCastVersion));
    // Passed without a cast to a signed type: the mask is unsigned, and with its top bit set it
    // has to stay a positive number in the text.
    document.pushBack(JSONNode(key(Player::KEY_GuideStep2), player.m_nGuideStep2));
    document.pushBack(JSONNode(key(Player::KEY_FirstWinStage60), player.m_bFirstWinStage60));
    document.pushBack(JSONNode(key(Player::KEY_WheelClickClock), player.m_nWheelClickClock));
    document.pushBack(JSONNode(key(Player::KEY_WheelClickDate), player.m_nWheelClickDate));

    // One item object, shared by the inventory, the equipment list and the fragment list. Whether
    // level and star appear depends on the item's own flag and not on the list that holds it.
    const auto item = [&](const Equipment& equipment) {
        JSONNode node = JSONNode::makeObject();
        // An item with the flag starts directly with the flag's key, so readers cannot count on a
        // level or star being there.
        if (!equipment.m_bFragment) {
            node.pushBack(JSONNode(key(Player::KEY_EquipLv), equipment.m_nEnpowerLv));
            node.pushBack(JSONNode(key(Player::KEY_EquipStar), equipment.m_nStar));
        }
        node.pushBack(JSONNode(key(Player::KEY_EquipbFragment), equipment.m_bFragment));
        node.pushBack(JSONNode(key(Player::KEY_EquipType), static_cast<int32_t>(equipment.m_eType)));
        node.pushBack(JSONNode(key(Player::KEY_EquipSerial), static_cast<int32_t>(equipment.m_eSerial)));
        node.pushBack(JSONNode(key(Player::KEY_EquipXlocation), equipment.m_nXLocation));
        node.pushBack(JSONNode(key(Player::KEY_EquipYlocation), equipment.m_nYLocation));
        return node;
    };
    // Turns one list of records into a named array and appends it to the document. `objectOf`
    // makes the node for a single record, and an empty list still gives an empty array. The order
    // of the calls below is the order of the sections in the text.
    const auto section = [&](const char* name, const auto& records, const auto& objectOf) {
        JSONNode array = JSONNode::makeArray(key(name));
        for (const auto& record : records) {
            array.pushBack(objectOf(record));
        }
        // The array is moved because it is finished here; the tree takes over its children instead
        // of copying them.
        document.pushBack(std::move(array));
    };
    section(Player::KEY_Mentor, player.m_vMentorInfos, [&](const Mentor::BasicInfo& info) {
        JSONNode node = JSONNode::makeObject();
        node.pushBack(JSONNode(key(Player::KEY_MentorLv), info.m_nLv));
        node.pushBack(JSONNode(key(Player::KEY_MentorExp), info.m_nExp));
        node.pushBack(JSONNode(key(Player::KEY_MentorType), static_cast<int32_t>(info.m_eType)));
        node.pushBack(JSONNode(key(Player::KEY_MentorLock), info.m_bLock));
        node.pushBack(JSONNode(key(Player::KEY_MentorDashBoardIndex), info.m_nDashBoardIndex));
        return node;
    });
    section(Player::KEY_Skill, player.m_vSkills, [&](const Skill& skill) {
        JSONNode node = JSONNode::makeObject();
        node.pushBack(JSONNode(key(Player::KEY_SkillLv), skill.level));
        node.pushBack(JSONNode(key(Player::KEY_SkillType), static_cast<int32_t>(skill.type)));
        node.pushBack(JSONNode(key(Player::KEY_SkillDashBoardIndex), skill.dashBoardIndex));
        return node;
    });
    // The inner arrays are made without a name, as they are elements of an array and not members
    // of an object. Two columns come out as [[...],[...]], and a column without items as [].
    section(Player::KEY_Inventory, player.m_vInventory, [&](const std::vector<Equipment>& column) {
        JSONNode node = JSONNode::makeArray();
        for (const Equipment& equipment : column) {
            node.pushBack(item(equipment));
        }
        return node;
    });
    section(Player::KEY_Equipments, player.m_vEquipments, item);
    section(Player::KEY_Fragments, player.m_vFragments, item);
    section(Player::KEY_Supplys, player.m_vSupplies, [&](const Supply& supply) {
        JSONNode node = JSONNode::makeObject();
        node.pushBack(JSONNode(key(Player::KEY_SupplyType), static_cast<int32_t>(supply.m_eType)));
        return node;
    });
    section(Player::KEY_TalentPoints, player.m_vTalentPoints, [&](const TalentPoint& talent) {
        JSONNode node = JSONNode::makeObject();
        node.pushBack(JSONNode(key(Player::KEY_TalentPointType), static_cast<int32_t>(talent.m_eType)));
        node.pushBack(JSONNode(key(Player::KEY_TalentPointIndex), talent.m_nIndex));
        node.pushBack(
            JSONNode(key(Player::KEY_TalentPointHierarchy), static_cast<int32_t>(talent.m_eHierarchy)));
        node.pushBack(JSONNode(key(Player::KEY_TalentPointPoint), talent.m_nPoint));
        return node;
    });
    // Missions and achievements are both saved as an object with a single count and differ only in
    // the key, so they share this helper.
    const auto count = [&](const char* name, int32_t value) {
        JSONNode node = JSONNode::makeObject();
        node.pushBack(JSONNode(key(name), value));
        return node;
    };
    section(Player::KEY_Mission, player.m_vMissions,
            [&](const Mission& mission) { return count(Player::KEY_MissionCount, mission.m_nCount); });
    section(Player::KEY_Achievement, player.m_vAchievements, [&](const Achievement& achievement) {
        return count(Player::KEY_AchievementCount, achievement.m_nCount);
    });
    return document;
}

// A profile drawn from `seed`: every list from empty to long, numbers from the least to the largest,
// items with and without the fragment flag, login ids that need escapes or are not UTF-8.
void fillVariedProfile(Player& player, uint32_t seed) {
    // The generator's sequence for a given seed is fixed by the C++ standard, and only the
    // remainder operator is used on it, no library distribution. A failing seed can therefore be
    // run again on its own.
    std::mt19937 draw(seed);
    // Half of the draws pick an edge value, so the limits turn up often; the other half take any
    // 32-bit pattern, which covers negative numbers as well.
    const auto number = [&] {
        static constexpr int32_t EDGES[] = {
            0, -1, 1, 7, 150, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
        return draw() % 2 ? EDGES[draw() % std::size(EDGES)] : static_cast<int32_t>(draw());
    };
    const auto flag = [&] { return draw() % 2 == 0; };
    // A quarter of the draws give zero outright and the others 0 to 39, so empty lists are common
    // enough to be met in many of the 60 seeds.
    const auto length = [&] { return draw() % 4 == 0 ? size_t{0} : size_t{draw() % 40}; };
    // The third id holds a quote, a backslash, a newline and a control byte. The fourth starts
    // with a valid three-byte character followed by two bytes that are not valid UTF-8. The last
    // is long and has its one escape at the very end.
    const std::string loginIds[] = {"", "5f1e2d3c4b5a69788796a5b4", "a\"b\\c\n\x01", "\xE4\xB8\xAD\xFF\x80",
                                    std::string(300, 'x') + "\t"};
    // Starts from a new profile, because the loops below append. Without this the lists would keep
    // growing from one seed to the next.
    player = Player();
    player.m_strLoginID = loginIds[draw() % std::size(loginIds)];
    for (int32_t* value :
         {&player.m_nLoginCounter, &player.m_nLoginTime, &player.m_nWeChatTime, &player.m_nChapter,
          &player.m_nStage, &player.m_nCoin, &player.m_nDiamond, &player.m_nStamina, &player.m_nHeroLv,
          &player.m_nHeroExp, &player.m_nWebCastVersion, &player.m_nWheelClickClock,
          &player.m_nWheelClickDate}) {
        *value = number();
    }
    for (bool* value : {&player.m_bSoundEffect, &player.m_bMusicEffect, &player.m_bMentorSlot2UnLock,
                        &player.m_bSkillSlot2Unlock, &player.m_bSupplyBagUnLock, &player.m_b2EXP,
                        &player.m_b2Droplist, &player.m_bCloudOnOff, &player.m_bFirstWinStage60}) {
        *value = flag();
    }
    player.m_eHeroSuit = static_cast<Equipment::Serial>(number());
    player.m_nGuideStep2 = static_cast<uint32_t>(number());
    const auto item = [&] {
        // The order in which constructor arguments are evaluated is not fixed, so different
        // compilers may give the same seed different items. That does no harm here, as both texts
        // are made from the same finished profile.
        return Equipment(static_cast<Equipment::Serial>(number()), static_cast<Equipment::Type>(number()),
                         flag(), number(), number(), number(), number());
    };
    for (size_t i = length(); i > 0; --i) {
        Mentor::BasicInfo info;
        info.m_nLv = number();
        info.m_nExp = number();
        info.m_eType = static_cast<Mentor::MentorType>(number());
        info.m_bLock = flag();
        info.m_nDashBoardIndex = number();
        player.m_vMentorInfos.push_back(info);
    }
    for (size_t i = length(); i > 0; --i) {
        player.m_vSkills.emplace_back(static_cast<Skill::SkillType>(number()), number(), number());
    }
    // Up to eight columns of up to five items, and both numbers may be zero, so an inventory
    // without columns and a column without items both occur.
    for (size_t column = draw() % 9; column > 0; --column) {
        player.m_vInventory.emplace_back();
        for (size_t i = length() % 6; i > 0; --i) {
            player.m_vInventory.back().push_back(item());
        }
    }
    // The two lists grow together but get separate items. The fragment flag is drawn freely, so
    // flagged and unflagged items can turn up in either list.
    for (size_t i = length(); i > 0; --i) {
        player.m_vEquipments.push_back(item());
        player.m_vFragments.push_back(item());
    }
    // Up to 39 x 5 = 195 supplies, which makes this the longest list of the profile.
    for (size_t i = length() * 5; i > 0; --i) {
        player.m_vSupplies.emplace_back(static_cast<Supply::Type>(number()));
    }
    for (size_t i = length(); i > 0; --i) {
        player.m_vTalentPoints.emplace_back(static_cast<TalentPoint::Type>(number()),
                                            static_cast<TalentPoint::Hierarchy>(number()), number(),
                                            number());
    }
    for (size_t i = length(); i > 0; --i) {
        player.m_vMissions.emplace_back();
        player.m_vMissions.back().m_nCount = number();
        player.m_vAchievements.emplace_back();
        player.m_vAchievements.back().m_nCount = number();
    }
}

// The one test of the whole document that does not go through the tag table or the JSON tree, so
// it also pins the tags and the starting values.
TEST_F(PlayerSave, FirstStartProfileSerialisesToTheGoldenText) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    EXPECT_EQ(player->Serialize(), firstStartText());
}

// Compares the profile's text with the tree's for the first start and then for 60 varied profiles.
// Both sides read the same object, so a difference can only come from how the text is made.
TEST_F(PlayerSave, TextIsTheOneTheTreeOfTheRecordsGives) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    EXPECT_EQ(player->Serialize(), documentTreeOf(*player).write());
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fillVariedProfile(*player, seed);
        EXPECT_EQ(player->Serialize(), documentTreeOf(*player).write());
    }
}

// Saves a changed profile and reads both entries back from the disk: the text under _0 and its
// digest under _1.
TEST_F(PlayerSave, SaveStoresTextAndItsDigestInOneFlush) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    // Makes the text differ from the first-start one, so an older save in the folder would not
    // pass for this one.
    player->m_nCoin = 123;
    player->save2Flash();
    const std::string text = onDisk("_0");
    const std::string digest = onDisk("_1");
    // Serialising again after the save must give the stored text, which means that saving may not
    // change a saved field.
    EXPECT_EQ(text, player->Serialize());
    EXPECT_EQ(digest, Player::EncodeMD5String(text));
    // An MD5 digest has 16 bytes, which makes 32 hexadecimal digits. The loop below accepts small
    // letters only, so the case of the digest is pinned as well.
    ASSERT_EQ(digest.size(), 32u);
    for (char c : digest) {
        // The cast is needed because std::isdigit is undefined for a negative char.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << digest;
    }
    // The suffix takes part: the digest is not the plain MD5 of the text.
    EXPECT_NE(digest, engine::md5Hex(text));

    // Saving an unchanged profile again must leave both entries as they were, so neither may
    // depend on the time or on the number of saves.
    player->save2Flash();
    EXPECT_EQ(onDisk("_0"), text);
    EXPECT_EQ(onDisk("_1"), digest);
}

// The same item is written twice, with only the flag changed in between. Level 4 and star 2
// disappear, while type, serial and place stay in the same order.
TEST_F(PlayerSave, ItemsWithTheFragmentFlagAreWrittenWithoutLevelAndStar) {
    Equipment item(Equipment::Panda, Equipment::Flag, false, 4, 2, 1, 3);
    EXPECT_EQ(item.Serialize().write(), R"({"_26":4,"_27":2,"_30":false,"_31":3,"_32":2,"_28":1,"_29":3})");
    item.m_bFragment = true;
    EXPECT_EQ(item.Serialize().write(), R"({"_30":true,"_31":3,"_32":2,"_28":1,"_29":3})");
}

// The values are mostly different from their neighbours, so that two swapped fields show up in the
// text.
TEST_F(PlayerSave, RecordWritersUseTheirTagKeysInOrder) {
    Mentor::BasicInfo info;
    info.m_nLv = 3;
    info.m_nExp = 40;
    info.m_eType = Mentor::Elsmere;
    info.m_nBonusLv = 2; // never saved
    info.m_bLock = false;
    info.m_nDashBoardIndex = 1;
    EXPECT_EQ(info.Serialize().write(), R"({"_15":3,"_16":40,"_17":5,"_18":false,"_19":1})");
    // The constructor takes type, tier, index and points, but the save puts the index before the
    // tier: 4 stands under _39 and 1 under _40.
    EXPECT_EQ(TalentPoint(TalentPoint::Mentor, TalentPoint::Tier1, 4, 2).Serialize().write(),
              R"({"_38":2,"_39":4,"_40":1,"_41":2})");
    EXPECT_EQ(Supply(Supply::SuperDrug).Serialize().write(), R"({"_36":2})");
    Achievement achievement;
    achievement.m_nCount = 7;
    // Set to a value other than the default to show that the index does not get into the save.
    achievement.m_nIndex = 3;
    EXPECT_EQ(achievement.Serialize().write(), R"({"_57":7})");
    Mission mission;
    mission.m_nCount = 2;
    EXPECT_EQ(mission.Serialize().write(), R"({"_58":2})");
}

// Read as a signed number the full mask would be written as -1. The search text includes the key
// and the comma after the value, so the whole number has to match. The other fields do not matter,
// so the profile is not reset first.
TEST_F(PlayerSave, GuideMaskIsWrittenUnsigned) {
    Player* player = Player::getInstance();
    player->m_nGuideStep2 = 0xffffffffu;
    EXPECT_NE(player->Serialize().find(R"("_53":4294967295,)"), std::string::npos);
}

} // namespace
