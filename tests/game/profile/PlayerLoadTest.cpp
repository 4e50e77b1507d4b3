/*
 * Checks what Player::Deserialize makes of a stored profile and what save2Flash writes back. The
 * profile text lies under key _0 of the KeyValueStore and its MD5 digest under _1. A load reads a
 * text whose digest matches, and builds a first-start profile when the text is absent or its
 * digest is wrong; in the second case the next save keeps the rejected pair under numbered keys.
 * Tests write through the shared store, load into a local Player or the singleton, and read the
 * file back through a separate store object. The last test covers loadSound, which needs no save.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>

namespace {

// Points the shared store at the test data directory before each test. The tests that check the
// numbers of rejected saves also remove store.json and call setDirectory again, so that the
// numbering starts from 1.
class PlayerLoad : public testing::Test {
protected:
    void SetUp() override { engine::KeyValueStore::setDirectory(testsupport::dataDir()); }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    // Stores `text` as the profile, with its correct digest.
    static void storeProfile(const std::string& text) {
        store()->setStringForKey("_0", text);
        store()->setStringForKey("_1", Player::EncodeMD5String(text));
    }
    static std::string onDisk(const std::string& key) {
        // A new store object reads the file for itself, so a value that is only in the shared
        // store's memory does not pass as saved.
        return engine::KeyValueStore(testsupport::dataDir()).getStringForKey(key);
    }
    // The profile loaded from `text` (stored with its digest) into a new object.
    static Player loaded(const std::string& text) {
        // The digest matches whatever the text is, so the text goes to the reader and not down the
        // rejected path. The tests with odd or broken content depend on that.
        storeProfile(text);
        Player player;
        player.Deserialize();
        return player;
    }
};

// Checks sizes only. The achievement and mission counts also hold for a profile read from an empty
// document, so it is the other lists, such as the 8 skills, that tell a first start apart.
void expectFirstStartLists(const Player& player) {
    EXPECT_EQ(player.m_vSkills.size(), 8u);
    EXPECT_EQ(player.m_vMentorInfos.size(), 9u);
    EXPECT_EQ(player.m_vInventory.size(), 1u);
    EXPECT_EQ(player.m_vSupplies.size(), 15u);
    EXPECT_EQ(player.m_vAchievements.size(), 39u);
    EXPECT_EQ(player.m_vMissions.size(), 6u);
}

TEST_F(PlayerLoad, FirstLaunchCreatesAndSavesTheFirstStartProfile) {
    Player* player = Player::getInstance();
    // With no text under _0 the load builds the first-start profile and saves it at once, whereas
    // a rejected load writes nothing until the next save.
    player->Deserialize();
    expectFirstStartLists(*player);
    const std::string text = onDisk("_0");
    EXPECT_EQ(text, player->Serialize());
    EXPECT_EQ(onDisk("_1"), Player::EncodeMD5String(text));
    EXPECT_TRUE(player->m_callback); // the cloud login was sent through the profile's own base
}

TEST_F(PlayerLoad, SaveThenLoadGivesBackEverySavedMember) {
    Player* saved = Player::getInstance();
    saved->initPlayerFirstTime();
    saved->m_bSoundEffect = false;
    saved->m_bMusicEffect = false;
    saved->m_nChapter = 4;
    saved->m_nStage = 7;
    saved->m_nCoin = 123456;
    saved->m_nDiamond = 789;
    saved->m_nStamina = 5;
    saved->m_nHeroLv = 33;
    saved->m_nHeroExp = 701000;
    saved->m_bMentorSlot2UnLock = true;
    saved->m_bSkillSlot2Unlock = true;
    saved->m_bSupplyBagUnLock = true;
    saved->m_b2EXP = true;
    saved->m_b2Droplist = true;
    saved->m_eHeroSuit = Equipment::Panda;
    saved->m_nLoginCounter = 17;
    saved->m_strLoginID = "";
    saved->m_nLoginTime = 1700000000;
    saved->m_nWeChatTime = 1700003600;
    saved->m_bCloudOnOff = true;
    saved->m_nWebCastVersion = 3;
    // With all 32 bits set, the value is above the range of a signed int, so it comes back intact
    // only if it is written and read as unsigned.
    saved->m_nGuideStep2 = 0xffffffffu;
    saved->m_bFirstWinStage60 = false;
    saved->m_nWheelClickClock = 12;
    saved->m_nWheelClickDate = 26;
    saved->m_vMentorInfos[5].m_nLv = 40;
    saved->m_vMentorInfos[5].m_nExp = 999;
    saved->m_vMentorInfos[5].m_bLock = false;
    saved->m_vMentorInfos[5].m_nDashBoardIndex = 2;
    saved->m_vSkills[3].level = 12;
    saved->m_vSkills[3].dashBoardIndex = 1;
    // The first-start inventory already has one column, so this one becomes column 1, which the
    // checks below read.
    saved->m_vInventory.push_back({Equipment(Equipment::Panda, Equipment::Weapon, false, 20, 3, 1, 0),
                                   Equipment(Equipment::Panda, Equipment::Flag, false, 5, 2, 1, 3)});
    saved->m_vEquipments.push_back(Equipment(Equipment::Panda, Equipment::Weapon, false, 20, 3, 1, 0));
    saved->m_vFragments.push_back(Equipment(Equipment::MossHermit, Equipment::LowerBody, true, 0, 1, 0, 0));
    saved->m_vSupplies.emplace_back(Supply::SuperDrug);
    saved->m_vTalentPoints.emplace_back(TalentPoint::Defence, TalentPoint::Tier1, 5, 2);
    saved->m_vAchievements[31].m_nCount = 250000;
    saved->m_vAchievements[38].m_nCount = 2;
    saved->m_vMissions[1].m_nCount = 30;
    saved->save2Flash();

    // A separate object, so a value can get here only through the store and not through the
    // singleton's memory.
    Player back;
    back.Deserialize();
    // Comparing the texts covers all that Serialize writes, but a member it left out would be
    // absent from both sides. The checks below therefore read some members directly.
    EXPECT_EQ(back.Serialize(), saved->Serialize());
    EXPECT_EQ(back.m_nGuideStep2, 0xffffffffu);
    EXPECT_EQ(back.m_strLoginID, "");
    EXPECT_FALSE(back.m_bSoundEffect);
    EXPECT_EQ(back.m_nHeroLv, 33);
    EXPECT_EQ(back.m_eHeroSuit, Equipment::Panda);
    ASSERT_EQ(back.m_vInventory.size(), 2u);
    const Equipment& weapon = back.m_vInventory[1][0];
    EXPECT_EQ(weapon.m_nEnpowerLv, 20);
    EXPECT_EQ(weapon.m_nStar, 3);
    ASSERT_EQ(weapon.m_vAddOns.size(), 2u); // derived data rebuilt
    EXPECT_EQ(weapon.m_vAddOns[1], Equipment::Agility);
    EXPECT_FLOAT_EQ(weapon.m_fEnpowerValue, 20.f);
    EXPECT_EQ(back.m_vTalentPoints[0], TalentPoint(TalentPoint::Defence, TalentPoint::Tier1, 5, 2));
    EXPECT_EQ(back.m_vAchievements[31].m_nCount, 250000);
    EXPECT_EQ(back.m_vMentorInfos[5].m_nDashBoardIndex, 2);
}

TEST_F(PlayerLoad, MissingKeysTakeTheReadersDefaults) {
    // An empty object with a matching digest is an accepted profile, not a first start: the skills
    // stay empty instead of becoming 8. Achievements and missions are still filled up to 39 and 6.
    const Player player = loaded("{}");
    EXPECT_FALSE(player.m_bSoundEffect);
    EXPECT_FALSE(player.m_bMusicEffect);
    EXPECT_EQ(player.m_eHeroSuit, 0);
    EXPECT_FALSE(player.m_bFirstWinStage60);
    // These index tables at value - 1 elsewhere: they read as a new profile's values.
    EXPECT_EQ(player.m_nHeroLv, 1);
    EXPECT_EQ(player.m_nChapter, 1);
    EXPECT_EQ(player.m_nStage, 1);
    EXPECT_TRUE(player.m_vSkills.empty());
    EXPECT_EQ(player.m_vAchievements.size(), 39u);
    EXPECT_EQ(player.m_vMissions.size(), 6u);
}

TEST_F(PlayerLoad, TextThatIsNoDocumentReadsAsOneWithoutMembers) {
    // Because the digest matches, this text is not rejected: it reads like {} and m_callback is
    // set, which a rejected load leaves unset.
    const Player player = loaded("not json at all");
    EXPECT_FALSE(player.m_bSoundEffect);
    EXPECT_EQ(player.m_nCoin, 0);
    EXPECT_TRUE(player.m_vInventory.empty());
    EXPECT_EQ(player.m_vAchievements.size(), 39u);
    EXPECT_EQ(player.m_vMissions.size(), 6u);
    EXPECT_TRUE(player.m_callback);
}

TEST_F(PlayerLoad, SectionEdgeCases) {
    // In an item record _27 is the star: 2 in the first item and absent in the second. The record
    // under _24 carries the flag _30, so its _26 of 9 and _27 of 3 have no effect.
    const Player player =
        loaded(R"({"_33":[[],[{"_26":3,"_27":2,"_31":0,"_32":4}],[],[{"_26":1,"_31":1,"_32":6}]],)"
               R"("_24":[{"_30":true,"_26":9,"_27":3,"_31":2,"_32":1}],)"
               R"("_14":[{"_15":2,"_17":4}],"_37":[{"_39":1}],"_35":[{}],)"
               R"("_55":[],"_54":[{"_57":150},{"_57":150}],"_46":7})");
    ASSERT_EQ(player.m_vInventory.size(), 2u); // empty columns dropped, order kept
    EXPECT_EQ(player.m_vInventory[0][0].m_eSerial, Equipment::MonkeyKing);
    EXPECT_EQ(player.m_vInventory[0][0].m_nStar, 2);
    EXPECT_EQ(player.m_vInventory[1][0].m_eSerial, Equipment::MossHermit);
    EXPECT_EQ(player.m_vInventory[1][0].m_nStar, 1); // a missing star reads as a new item's star
    ASSERT_EQ(player.m_vEquipments.size(), 1u);
    EXPECT_TRUE(player.m_vEquipments[0].m_bFragment);
    EXPECT_EQ(player.m_vEquipments[0].m_nEnpowerLv, 0); // level and star of a flagged record are not read
    EXPECT_EQ(player.m_vEquipments[0].m_nStar, 1);
    ASSERT_EQ(player.m_vMentorInfos.size(), 1u);
    // The record holds only a level and a type. The absent dashboard index reads as 0, and the
    // absent lock reads as false, so such a mentor counts as unlocked.
    EXPECT_EQ(player.m_vMentorInfos[0].m_nLv, 2);
    EXPECT_EQ(player.m_vMentorInfos[0].m_eType, Mentor::Selvyne);
    EXPECT_EQ(player.m_vMentorInfos[0].m_nDashBoardIndex, 0);
    EXPECT_FALSE(player.m_vMentorInfos[0].m_bLock);
    // A record with missing keys still makes an entry: the talent record has only its index and
    // the supply record is empty, and their types fall back to Attack and Coal.
    ASSERT_EQ(player.m_vTalentPoints.size(), 1u);
    EXPECT_EQ(player.m_vTalentPoints[0].m_eType, TalentPoint::Attack);
    EXPECT_EQ(player.m_vTalentPoints[0].m_nIndex, 1);
    EXPECT_EQ(player.m_vSupplies.at(0).m_eType, Supply::Coal);
    // An empty mission list replaces both lists, dropping the counted achievements.
    ASSERT_EQ(player.m_vAchievements.size(), 39u);
    // The first record under _54 had a count of 150, so 0 shows that the list was built anew.
    EXPECT_EQ(player.m_vAchievements[0].m_nCount, 0);
    EXPECT_EQ(player.m_vMissions.size(), 6u);
    // An old save's tutorial step marks every step done.
    EXPECT_EQ(player.m_nGuideStep2, 0xffffffffu);
}

TEST_F(PlayerLoad, ListsShorterOrLongerThanTheirTablesFitTheTable) {
    std::string longMissions, shortAchievements;
    for (int i = 0; i < 8; ++i) {
        longMissions += (i ? "," : "") + std::string(R"({"_58":)") + std::to_string(i) + "}";
    }
    // Eight missions with counts 0 to 7 are cut to the table's six, so the last one kept has count
    // 5. Two achievements are filled up to 39, and their counts 3 and 4 survive because the
    // mission list is not empty here.
    const Player player = loaded(R"({"_55":[)" + longMissions + R"(],"_54":[{"_57":3},{"_57":4}]})");
    ASSERT_EQ(player.m_vMissions.size(), 6u);
    EXPECT_EQ(player.m_vMissions[5].m_nCount, 5);
    ASSERT_EQ(player.m_vAchievements.size(), 39u);
    EXPECT_EQ(player.m_vAchievements[0].m_nCount, 3);
    EXPECT_EQ(player.m_vAchievements[1].m_nCount, 4);
    EXPECT_EQ(player.m_vAchievements[38].m_nCount, 0);
    EXPECT_EQ(player.m_vAchievements[38].m_nIndex, -1);
}

TEST_F(PlayerLoad, RejectedSaveGivesTheFirstStartProfileAndIsKeptAside) {
    Player* original = Player::getInstance();
    original->initPlayerFirstTime();
    original->m_nCoin = 5000;
    const std::string text = original->Serialize();
    const std::string digest = Player::EncodeMD5String(text);
    std::string corrupted = text;
    // This turns 5000 into 9000, so the text stays well-formed and only the digest can reveal the
    // change.
    corrupted[corrupted.find("5000")] = '9';
    std::string upper = digest;
    // The digest comparison is case-sensitive, so the right digest in upper case is rejected too.
    // The lambda takes an unsigned char because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });

    struct Case {
        const char* label;
        std::string text, digest;
        bool storeDigest;
    };
    const Case cases[] = {
        {"a corrupted byte in the text", corrupted, digest, true},
        {"no digest", text, "", false},
        {"an upper-case digest", text, upper, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without the rejected pair of the case before; otherwise its own pair
        // would go under the number 2 and the checks for -1 would read the older one.
        std::filesystem::remove(std::filesystem::path(testsupport::dataDir()) / "store.json");
        engine::KeyValueStore::setDirectory(testsupport::dataDir());
        store()->setStringForKey("_0", c.text);
        if (c.storeDigest) {
            store()->setStringForKey("_1", c.digest);
        }
        // Puts the pair into the file, so that the onDisk checks after the load compare with what
        // was there before it.
        store()->flush();

        Player player;
        player.Deserialize();
        // The rejected texts hold 5000 or 9000 coins, so 0 shows that nothing of them was read
        // into the profile.
        EXPECT_EQ(player.m_nCoin, 0);
        expectFirstStartLists(player);
        EXPECT_FALSE(player.m_callback); // no cloud login after a rejected load
        // Nothing is written at load time.
        EXPECT_EQ(onDisk("_0"), c.text);
        EXPECT_EQ(onDisk(std::string(Player::REJECTED_TEXT_KEY) + "-1"), "");
        // The next save replaces the profile and keeps the rejected one beside it.
        player.save2Flash();
        EXPECT_EQ(onDisk("_0"), player.Serialize());
        EXPECT_EQ(onDisk(std::string(Player::REJECTED_TEXT_KEY) + "-1"), c.text);
        EXPECT_EQ(onDisk(std::string(Player::REJECTED_DIGEST_KEY) + "-1"), c.storeDigest ? c.digest : "");
    }
}

// A second launch in one process (the activity made again while the library stays loaded) loads over the
// profile the first left: each road gives the lists a fresh process gets, never the two added up.
TEST_F(PlayerLoad, ASecondLoadInOneProcessReplacesTheListsOfTheFirst) {
    // worn adds an item, a fragment and a talent point to a first-start profile, so a load that
    // appended to the lists instead of replacing them would give a longer text than expected.
    Player worn;
    worn.initPlayerFirstTime();
    worn.m_vEquipments.emplace_back(Equipment::Panda, Equipment::Weapon, false, 2, 1, 0, 0);
    worn.m_vFragments.emplace_back(Equipment::MossHermit, Equipment::Flag, true, 0, 1, 0, 0);
    worn.m_vTalentPoints.emplace_back();
    const std::string wornText = worn.Serialize();
    Player firstStart;
    firstStart.initPlayerFirstTime();

    const struct {
        const char* label;
        std::function<void()> store;
        std::string expected; // the loaded profile's text
    } cases[] = {
        {"a stored profile", [&] { storeProfile(wornText); }, wornText},
        {"a rejected profile",
         [&] {
             store()->setStringForKey("_0", wornText);
             // An MD5 digest in hex has 32 characters, so this one cannot match and the text is
             // rejected.
             store()->setStringForKey("_1", "0");
         },
         firstStart.Serialize()},
        {"no profile", [] { store()->deleteValueForKey("_0"); }, firstStart.Serialize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Player* player = Player::getInstance(); // the process-wide one: a load starts the cloud login
        *player = worn;                          // what the first launch left in the process
        // wornText was taken before this skill was added, so the skill has to be gone after the
        // load even when the stored profile is worn itself.
        player->m_vSkills.emplace_back(Skill::SkillType(0), 3, -1);
        c.store();
        player->Deserialize();
        EXPECT_EQ(player->Serialize(), c.expected);
    }
}

TEST_F(PlayerLoad, EachRejectedSaveIsKeptUnderItsOwnNumber) {
    std::filesystem::remove(std::filesystem::path(testsupport::dataDir()) / "store.json");
    engine::KeyValueStore::setDirectory(testsupport::dataDir());
    const std::string rejected[] = {"{\"first\": 1}", "{\"second\": 2}", "{\"third\": 3}"};
    for (const std::string& text : rejected) {
        SCOPED_TRACE(text);
        store()->setStringForKey("_0", text);
        // This has the length and characters of an MD5 digest but does not belong to any of the
        // texts, so each load rejects its text.
        store()->setStringForKey("_1", "0123456789abcdef0123456789abcdef");
        Player player;
        player.Deserialize();
        // The save is what moves the rejected pair to its numbered keys. Without it the next round
        // would overwrite _0 and _1, and this text would be lost.
        player.save2Flash();
        engine::KeyValueStore::setDirectory(testsupport::dataDir()); // the next launch reads the file
    }
    // Numbers start at 1 and follow the order of rejection, so the third text lies under the key
    // ending in -3 and is rejected[2].
    for (size_t number = 1; number <= std::size(rejected); ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(onDisk(std::string(Player::REJECTED_TEXT_KEY) + "-" + std::to_string(number)),
                  rejected[number - 1]);
        EXPECT_EQ(onDisk(std::string(Player::REJECTED_DIGEST_KEY) + "-" + std::to_string(number)),
                  "0123456789abcdef0123456789abcdef");
    }
}

TEST_F(PlayerLoad, LoadSoundPreloadsSkillAndAssistingHeroSoundsThenTheHerosOwn) {
    const std::vector<std::string> heroSounds = {
        "Audio/BattleField/Hero/attack1.ogg",           "Audio/BattleField/Hero/attack2.ogg",
        "Audio/BattleField/Hero/attack3.ogg",           "Audio/BattleField/Hero/attackPanda.ogg",
        "Audio/BattleField/Hero/laughPanda.ogg",        "Audio/BattleField/Hero/attackStarColossus.ogg",
        "Audio/BattleField/Hero/attackBrassKnight.ogg",
    };
    // Returns the preloaded paths in call order and empties the event log, so each call sees only
    // what was preloaded since the one before.
    auto preloaded = [] {
        std::vector<std::string> paths;
        for (const auto& event : engine::AudioEngine::getInstance()->getEvents()) {
            if (event.type == engine::AudioEngine::Event::Type::PreloadEffect) {
                paths.push_back(event.path);
            }
        }
        engine::AudioEngine::getInstance()->clearEvents();
        return paths;
    };
    // Events left by earlier tests in the process would otherwise show up in the first result.
    engine::AudioEngine::getInstance()->clearEvents();

    Player empty;
    // With no skills or mentors the seven hero sounds remain, so they do not depend on either
    // list.
    empty.loadSound();
    EXPECT_EQ(preloaded(), heroSounds);

    Player player;
    // Skill 12 and NoSkill add no sound, and neither does the mentor of type -4. VORNASKE adds two
    // and Vessaran2 three, which makes twelve paths with the hero's seven.
    player.m_vSkills = {Skill(Skill::VORNASKE, 1, -1), Skill(static_cast<Skill::SkillType>(12), 1, -1),
                        Skill(Skill::NoSkill, 1, -1)};
    Mentor::BasicInfo vessaran, unknown;
    vessaran.m_eType = Mentor::Vessaran2;
    unknown.m_eType = static_cast<Mentor::MentorType>(-4);
    player.m_vMentorInfos = {vessaran, unknown};
    player.loadSound();
    std::vector<std::string> expected = {
        "Audio/BattleField/Hero/skill_VORNASKE.ogg",  "Audio/BattleField/Hero/skill_VORNASKE_3.ogg",
        "Audio/BattleField/Boss/vessaran_attack.ogg", "Audio/BattleField/Boss/vessaran_skill1.ogg",
        "Audio/BattleField/Boss/vessaran_skill3.ogg",
    };
    // Vector equality also checks order and repeats, so the hero's sounds must come last and each
    // path must appear exactly once.
    expected.insert(expected.end(), heroSounds.begin(), heroSounds.end());
    EXPECT_EQ(preloaded(), expected);
}

} // namespace
