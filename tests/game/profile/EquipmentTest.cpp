/*
 * Checks how an equipment item derives its add-ons, bonus values, strengthening factor, prices and
 * sprite names from its serial, part, star and level. Most tests build items through one helper
 * that takes raw integers, so values outside the tables can be tried too, and compare the getters
 * with rows of expected numbers. The sprite test registers frames in the shared SpriteFrameCache,
 * and the sorting test overwrites the inventory of the Player singleton; neither puts the old
 * state back.
 */
#include "game/profile/Equipment.h"

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/profile/EquipmentData.h"
#include "game/profile/Player.h"

#include <gtest/gtest.h>

namespace {

using E = Equipment;

// The helper takes the star before the level, while the constructor takes the level before the
// star. The casts let a test pass numbers such as serial 9 or part 5, which have no table row.
Equipment item(int32_t serial, int32_t part, int32_t star = 1, int32_t level = 0) {
    return Equipment(static_cast<E::Serial>(serial), static_cast<E::Type>(part), false, level, star, 0, 0);
}

TEST(Equipment, AddOnsFollowThePartAndTheWeaponSerial) {
    struct Row {
        int32_t serial, part;
        E::AddOn first, second, boosted;
        float firstValue, secondValue;
    };
    // At star 1 the bonus values are the table's base values, so the rows can list them directly.
    // The strengthened add-on is the first of the two, except in the flag rows, where it is the
    // second, Hp.
    const Row rows[] = {
        {0, E::Weapon, E::Attack, E::CriticalRate, E::Attack, 413, 0.10f},
        {4, E::Weapon, E::Attack, E::Agility, E::Attack, 160, 0.035f},
        {5, E::Weapon, E::Attack, E::CriticalRate, E::Attack, 60, 0.04f},
        {6, E::Weapon, E::Attack, E::Agility, E::Attack, 32, 0.025f},
        {1, E::UpperBody, E::Defence, E::Hp, E::Defence, 600, 14502},
        {3, E::LowerBody, E::Defence, E::Agility, E::Defence, 248, 0.035f},
        {2, E::Flag, E::CriticalHit, E::Hp, E::Hp, 0.10f, 4084},
        {7, E::Decoration, E::Attack, E::CriticalRate, E::Attack, 21, 0.01f},
        {6, E::Flag, E::CriticalHit, E::Hp, E::Hp, 0.05f, 667},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "serial " << row.serial << " part " << row.part);
        Equipment e = item(row.serial, row.part);
        // ASSERT stops the test here because the lines below index both entries.
        ASSERT_EQ(e.m_vAddOns.size(), 2u);
        EXPECT_EQ(e.m_vAddOns[0], row.first);
        EXPECT_EQ(e.m_vAddOns[1], row.second);
        EXPECT_EQ(e.m_eEnpowerAddOn, row.boosted);
        EXPECT_FLOAT_EQ(e.m_vBonusValues[0], row.firstValue);
        EXPECT_FLOAT_EQ(e.m_vBonusValues[1], row.secondValue);
    }
}

TEST(Equipment, BonusValuesScaleWithTheStar) {
    Equipment upper = item(7, E::UpperBody, 2);
    // The star picks a factor of 1, 1.5 or 2.5 on the base value: serial 7's upper body has a base
    // Hp of 1500, so star 2 gives 2250 and the next star 3750.
    EXPECT_FLOAT_EQ(upper.getBonusValue(E::Hp), 2250.f);
    EXPECT_FLOAT_EQ(upper.getBonusValue(E::Defence), 117.f);
    EXPECT_FLOAT_EQ(upper.getNextBonusValue(E::Hp), 1500.f * 2.5f);
    EXPECT_EQ(upper.m_nStar, 2);
    EXPECT_FLOAT_EQ(item(0, E::Weapon, 3).getBonusValue(E::Attack), 413.f * 2.5f);
    // A star above 3 takes the factor of star 3, so 7 also gives 413 * 2.5 = 1032.5.
    EXPECT_FLOAT_EQ(item(0, E::Weapon, 7).getBonusValue(E::Attack), 413.f * 2.5f);
    // Asking for an add-on that the part does not have gives 0, so a caller can ask without
    // checking m_vAddOns first.
    EXPECT_FLOAT_EQ(upper.getBonusValue(E::Attack), 0.f);
    EXPECT_FLOAT_EQ(upper.getBonusValue(static_cast<E::AddOn>(9)), 0.f);
}

TEST(Equipment, StrengtheningTablesAreReadAtTheCappedLevel) {
    struct Row {
        int32_t level;
        float value, coinRate, diamondRate;
    };
    const Row rows[] = {
        {0, 1.0f, 1.0f, 1.0f},     {7, 1.392f, 0.35f, 1.0f},  {8, 1.624f, 0.3f, 0.8f},
        {12, 3.0f, 0.12f, 0.5f},   {20, 20.0f, 0.01f, 0.05f}, {21, 20.0f, 0.01f, 0.05f},
        {40, 20.0f, 0.01f, 0.05f}, {-3, 1.0f, 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // levelIndex clamps the level to 0..20: 21 and 40 read the entry of level 20, and -3 reads
        // that of level 0. The rate tables need this index, since a raw -3 would read before their
        // first entry.
        const int32_t i = EquipmentData::levelIndex(row.level);
        EXPECT_FLOAT_EQ(item(7, E::Weapon, 1, row.level).getEnPowerValue(), row.value);
        EXPECT_FLOAT_EQ(item(7, E::Weapon, 1, row.level).m_fEnpowerValue, row.value);
        EXPECT_FLOAT_EQ(EquipmentData::EN_POWER_RATE_COIN[i], row.coinRate);
        EXPECT_FLOAT_EQ(EquipmentData::EN_POWER_RATE_DIAMOND[i], row.diamondRate);
    }
    // The next value is the entry one level up: 19 reads the 20.0 of level 20, and 2 reads the
    // 1.152 of level 3.
    EXPECT_FLOAT_EQ(item(7, E::Weapon, 1, 19).getNextEnPowerValue(), 20.0f);
    EXPECT_FLOAT_EQ(item(7, E::Weapon, 1, 2).getNextEnPowerValue(), 1.152f);
}

TEST(Equipment, PricesComeFromTheSerialsRow) {
    struct Row {
        int32_t serial, part, star;
        std::pair<int32_t, int32_t> upgrade;
        std::vector<int32_t> enpower;
    };
    // The upgrade price varies with serial, part and star, and the first number of the pair can
    // change too: serial 0's decoration goes from {0, 6950} at star 1 to {1, 17} at star 2. The
    // strengthening price follows the serial, so serial 7 has {300, 5, 4} for flag and weapon at
    // each star.
    const Row rows[] = {
        {7, E::Flag, 1, {0, 140}, {300, 5, 4}},          {7, E::Flag, 2, {0, 200}, {300, 5, 4}},
        {7, E::Weapon, 3, {0, 1640}, {300, 5, 4}},       {0, E::Decoration, 1, {0, 6950}, {5000, 100, 90}},
        {0, E::Decoration, 2, {1, 17}, {5000, 100, 90}}, {0, E::Weapon, 1, {1, 27}, {5000, 100, 90}},
        {1, E::UpperBody, 2, {1, 32}, {10, 8, 75}},      {3, E::LowerBody, 1, {0, 4300}, {10, 4, 40}},
        {4, E::Weapon, 1, {0, 9900}, {1800, 30, 40}},    {5, E::Flag, 3, {1, 6}, {900, 20, 16}},
        {6, E::UpperBody, 1, {0, 800}, {600, 12, 8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "serial " << row.serial << " part " << row.part << " star " << row.star);
        Equipment e = item(row.serial, row.part, row.star);
        EXPECT_EQ(e.getUpgradeMoney(), row.upgrade);
        EXPECT_EQ(e.getEnpowerMoney(), row.enpower);
    }
}

TEST(Equipment, SavedValuesWithoutATableRowReadNoRow) {
    // A serial without a row still gets the two add-ons of its part, but the values and both
    // prices come out as zeros.
    Equipment badSerial = item(9, E::Weapon);
    EXPECT_TRUE(badSerial.m_vAddOns.size() == 2u);
    EXPECT_FLOAT_EQ(badSerial.m_vBonusValues[0], 0.f);
    EXPECT_EQ(badSerial.getUpgradeMoney(), std::make_pair(0, 0));
    EXPECT_EQ(badSerial.getEnpowerMoney(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(badSerial.getSpriteResName(), "");
    EXPECT_EQ(item(-1, E::Weapon).getSpriteResName(), "");

    // An unknown part has no add-ons, so code that indexes m_vAddOns or m_vBonusValues has to
    // check the size first. The strengthened add-on is then Hp, as in a default-built item.
    Equipment badPart = item(7, 5);
    EXPECT_TRUE(badPart.m_vAddOns.empty());
    EXPECT_TRUE(badPart.m_vBonusValues.empty());
    EXPECT_EQ(badPart.m_eEnpowerAddOn, E::Hp);
    EXPECT_EQ(badPart.getUpgradeMoney(), std::make_pair(0, 0));
    EXPECT_EQ(badPart.getSpriteResName(), "");

    // A star outside 1..3 still gets a real price, not zeros: 4 costs the same 1640 as star 3 in
    // the price test.
    EXPECT_EQ(item(7, E::Weapon, 0).getUpgradeMoney(), std::make_pair(0, 400));
    EXPECT_EQ(item(7, E::Weapon, 4).getUpgradeMoney(), std::make_pair(0, 1640));
    EXPECT_EQ(Equipment::serialName(9), "");
    EXPECT_EQ(Equipment::partName(-1), "");
}

TEST(Equipment, FragmentConstructorIgnoresTheIntegers) {
    // With the fragment argument true, level 9, star 3 and location 4, 5 give way to 0, 1 and 0,
    // 0, and no add-ons or strengthening value are derived. The argument does not set m_bFragment,
    // so code that needs the flag sets it after construction.
    Equipment fragment(E::Panda, E::Flag, true, 9, 3, 4, 5);
    EXPECT_EQ(fragment.m_eSerial, E::Panda);
    EXPECT_EQ(fragment.m_eType, E::Flag);
    EXPECT_EQ(fragment.m_nEnpowerLv, 0);
    EXPECT_EQ(fragment.m_nStar, 1);
    EXPECT_EQ(fragment.m_nXLocation, 0);
    EXPECT_EQ(fragment.m_nYLocation, 0);
    EXPECT_TRUE(fragment.m_vAddOns.empty());
    EXPECT_FLOAT_EQ(fragment.m_fEnpowerValue, 0.f);
    EXPECT_FALSE(fragment.m_bFragment);

    Equipment defaults;
    EXPECT_EQ(defaults.m_eSerial, E::RazorSaint);
    EXPECT_EQ(defaults.m_eType, E::UpperBody);
    EXPECT_EQ(defaults.m_eEnpowerAddOn, E::Hp);
}

TEST(Equipment, NamesAndSpriteStems) {
    EXPECT_EQ(Equipment::EQUIPMENT_SERIAL_NAMES.size(), 9u);
    EXPECT_EQ(Equipment::EQUIPMENT_SERIAL_NAMES[1], "StarColossus");
    EXPECT_EQ(Equipment::EQUIPMENT_SERIAL_NAMES[8], "SteelSage");
    EXPECT_EQ(Equipment::EQUIPMENT_PART_NAMES[4], "Decoration");
    // The stem is not simply the serial name joined to the part name: serial 1 is StarColossus in
    // the name list but Starcolossus here, and the frame names use the stem's spelling.
    EXPECT_EQ(item(1, E::Weapon).getSpriteResName(), "Starcolossus_Weapon");
    EXPECT_EQ(item(7, E::LowerBody).getSpriteResName(), "RazorSaint_LowerBody");
    EXPECT_EQ(Equipment::EQUIPMENT_UNLOCK_STAGE_INFOR.at({3, 1}), E::VORNASKE);
    EXPECT_EQ(Equipment::EQUIPMENT_UNLOCK_STAGE_INFOR.at({3, 7}), E::MonkeyKing);
}

TEST(Equipment, SpritesShowTheItemAndForgeFramesOfTheStem) {
    for (const char* name : {"Starcolossus_Weapon.png", "Starcolossus_Weapon_Forge.png"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(name, "", engine::Rect(0, 0, 10, 10), {10, 10}), name);
    }
    // The items are temporaries that end with each statement, so the RefPtr has to hold the sprite
    // for the checks below.
    const engine::RefPtr<engine::Sprite> picture = item(1, E::Weapon).getSprite();
    const engine::RefPtr<engine::Sprite> forge = item(1, E::Weapon).getForgeSprite();
    ASSERT_TRUE(picture && forge);
    EXPECT_EQ(picture->getSpriteFrameName(), "Starcolossus_Weapon.png");
    EXPECT_EQ(forge->getSpriteFrameName(), "Starcolossus_Weapon_Forge.png");
    EXPECT_EQ(item(2, E::Weapon).getSprite(), nullptr); // frame not loaded
}

TEST(Equipment, AddOnBaseTableSpotChecks) {
    const auto& first = EquipmentData::ADD_ON_BASE[0];
    EXPECT_EQ(first.hpUpperBody, 16350);
    EXPECT_FLOAT_EQ(first.agilityLowerBody, 0.04f);
    const auto& inner = EquipmentData::ADD_ON_BASE[3];
    EXPECT_EQ(inner.hpFlag, 3666);
    EXPECT_EQ(inner.defenceUpperBody, 372);
    EXPECT_FLOAT_EQ(inner.criticalHitFlag, 0.08f);
    const auto& last = EquipmentData::ADD_ON_BASE[7];
    EXPECT_EQ(last.attackWeapon, 23);
    EXPECT_EQ(last.defenceLowerBody, 52);
    EXPECT_FLOAT_EQ(last.criticalRateDecoration, 0.01f);
    // Each row's serial must equal its index. A row moved out of place would give one serial the
    // numbers of another wherever a table is indexed by serial.
    for (int32_t serial = 0; serial < EquipmentData::SERIAL_COUNT; ++serial) {
        EXPECT_EQ(EquipmentData::ADD_ON_BASE[serial].serial, serial);
        EXPECT_EQ(EquipmentData::EN_POWER_MONEY[serial].serial, serial);
        EXPECT_EQ(EquipmentData::STAR_MONEY[serial].serial, serial);
    }
}

TEST(Equipment, SortInventoryPutsBiggerColumnsFirstThenSmallerSerials) {
    Player* player = Player::getInstance();
    // sortInventory takes no argument and works on the Player singleton, so the columns are set
    // there. Each inner vector is one column with the items of one serial.
    player->m_vInventory = {
        {item(4, E::Weapon), item(4, E::Flag), item(4, E::Decoration)},
        {item(2, E::UpperBody)},
        {item(7, E::Weapon), item(7, E::UpperBody), item(7, E::LowerBody), item(7, E::Flag),
         item(7, E::Decoration)},
        {item(1, E::LowerBody), item(1, E::Weapon), item(1, E::Flag)},
    };
    Equipment::sortInventory();
    // Serials 4, 2, 7 and 1 have 3, 1, 5 and 3 items: 7 leads with five, 1 comes before 4 because
    // a tie goes to the smaller serial, and 2 is last.
    const int32_t expectedSerials[] = {7, 1, 4, 2};
    ASSERT_EQ(player->m_vInventory.size(), 4u);
    for (size_t column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(player->m_vInventory[column].front().m_eSerial, expectedSerials[column]);
        for (const Equipment& e : player->m_vInventory[column]) {
            EXPECT_EQ(e.m_nXLocation, static_cast<int32_t>(column));
            // The row is the part's number, not the item's place in the vector, so a column that
            // lacks a part keeps a gap there.
            EXPECT_EQ(e.m_nYLocation, static_cast<int32_t>(e.m_eType));
        }
    }
}

} // namespace
