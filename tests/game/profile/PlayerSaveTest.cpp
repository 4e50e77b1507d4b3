#include "engine/crypto/MD5.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

class PlayerSave : public testing::Test {
protected:
    void SetUp() override { engine::KeyValueStore::setDirectory(testsupport::dataDir()); }
    // What a fresh store opened on the data folder reads: what reached the disk.
    static std::string onDisk(const std::string& key) {
        return engine::KeyValueStore(testsupport::dataDir()).getStringForKey(key);
    }
};

std::string repeat(const std::string& element, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += (i ? "," : "") + element;
    }
    return text;
}

// The first-start document, written out from the save format's tables.
std::string firstStartText() {
    std::string text = R"({"_43":0,"_44":"","_45":0,"_49":0,"_2":true,"_3":true,"_4":1,"_5":1,"_6":0,"_7":0,)"
                       R"("_8":0,"_9":1,"_10":0,"_11":false,"_12":false,"_42":false,"_13":8,"_47":false,)"
                       R"("_48":false,"_50":false,"_51":0,"_53":0,"_56":true,"_60":0,"_61":0,)";
    text += R"("_14":[)";
    for (int kind = 0; kind < 9; ++kind) {
        text += (kind ? "," : "") + std::string(R"({"_15":1,"_16":0,"_17":)") + std::to_string(kind) +
                R"(,"_18":true,"_19":-1})";
    }
    text += R"(],"_20":[)";
    for (int type = 0; type < 8; ++type) {
        text +=
            (type ? "," : "") + std::string(R"({"_21":1,"_22":)") + std::to_string(type) + R"(,"_23":-1})";
    }
    text += R"(],"_33":[[)";
    for (int part = 0; part < 5; ++part) {
        text += (part ? "," : "") + std::string(R"({"_26":0,"_27":1,"_30":false,"_31":)") +
                std::to_string(part) + R"(,"_32":7,"_28":0,"_29":)" + std::to_string(part) + "}";
    }
    text += R"(]],"_24":[],"_34":[],"_35":[)" + repeat(R"({"_36":3},{"_36":0},{"_36":1})", 5);
    text += R"(],"_37":[],"_55":[)" + repeat(R"({"_58":0})", 6);
    text += R"(],"_54":[)" + repeat(R"({"_57":0})", 39) + "]}";
    return text;
}

TEST_F(PlayerSave, FirstStartProfileSerialisesToTheGoldenText) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    EXPECT_EQ(player->Serialize(), firstStartText());
}

TEST_F(PlayerSave, SaveStoresTextAndItsDigestInOneFlush) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    player->m_nCoin = 123;
    player->save2Flash();
    const std::string text = onDisk("_0");
    const std::string digest = onDisk("_1");
    EXPECT_EQ(text, player->Serialize());
    EXPECT_EQ(digest, Player::EncodeMD5String(text));
    ASSERT_EQ(digest.size(), 32u);
    for (char c : digest) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << digest;
    }
    // The suffix takes part: the digest is not the plain MD5 of the text.
    EXPECT_NE(digest, engine::md5Hex(text));

    player->save2Flash();
    EXPECT_EQ(onDisk("_0"), text);
    EXPECT_EQ(onDisk("_1"), digest);
}

TEST_F(PlayerSave, ItemsWithTheFragmentFlagAreWrittenWithoutLevelAndStar) {
    Equipment item(Equipment::Panda, Equipment::Flag, false, 4, 2, 1, 3);
    EXPECT_EQ(item.Serialize().write(), R"({"_26":4,"_27":2,"_30":false,"_31":3,"_32":2,"_28":1,"_29":3})");
    item.m_bFragment = true;
    EXPECT_EQ(item.Serialize().write(), R"({"_30":true,"_31":3,"_32":2,"_28":1,"_29":3})");
}

TEST_F(PlayerSave, RecordWritersUseTheirTagKeysInOrder) {
    Mentor::BasicInfo info;
    info.m_nLv = 3;
    info.m_nExp = 40;
    info.m_eType = Mentor::Elsmere;
    info.m_nBonusLv = 2; // never saved
    info.m_bLock = false;
    info.m_nDashBoardIndex = 1;
    EXPECT_EQ(info.Serialize().write(), R"({"_15":3,"_16":40,"_17":5,"_18":false,"_19":1})");
    EXPECT_EQ(TalentPoint(TalentPoint::Mentor, TalentPoint::Tier1, 4, 2).Serialize().write(),
              R"({"_38":2,"_39":4,"_40":1,"_41":2})");
    EXPECT_EQ(Supply(Supply::SuperDrug).Serialize().write(), R"({"_36":2})");
    Achievement achievement;
    achievement.m_nCount = 7;
    achievement.m_nIndex = 3;
    EXPECT_EQ(achievement.Serialize().write(), R"({"_57":7})");
    Mission mission;
    mission.m_nCount = 2;
    EXPECT_EQ(mission.Serialize().write(), R"({"_58":2})");
}

TEST_F(PlayerSave, GuideMaskIsWrittenUnsigned) {
    Player* player = Player::getInstance();
    player->m_nGuideStep2 = 0xffffffffu;
    EXPECT_NE(player->Serialize().find(R"("_53":4294967295,)"), std::string::npos);
}

} // namespace
