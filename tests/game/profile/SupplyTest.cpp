/*
 * Checks how a supply finds its pictures and how pieces of one type are counted. The static tables
 * are read by type through resourceOf, and getSprite takes the icon from the frames loaded in the
 * sprite cache, so the sprite test has to register its frame first.
 */
#include "game/profile/Supply.h"

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

TEST(Supply, PictureTablesByType) {
    struct Row {
        Supply::Type type;
        const char *icon, *name, *description, *kind;
    };
    // Drug and SuperDrug share the same kind picture, while their icons, names and descriptions
    // differ. The other types have a kind picture of their own.
    const Row rows[] = {
        {Supply::Coal, "Coal.png", "Bag_CoalName.png", "Bag_CoalDes.png", "Bag_CoalType.png"},
        {Supply::Drug, "Drug.png", "Bag_DrugName.png", "Bag_DrugDes.png", "Bag_DrugType.png"},
        {Supply::SuperDrug, "SuperDrug.png", "Bag_SuperDrugName.png", "Bag_SuperDrugDes.png",
         "Bag_DrugType.png"},
        {Supply::HealBottle, "HealBottle.png", "Bag_HealBottleName.png", "Bag_HealBottleDes.png",
         "Bag_HealBottleType.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon);
        EXPECT_EQ(Supply::resourceOf(Supply::vSupplyRes, row.type), row.icon);
        EXPECT_EQ(Supply::resourceOf(Supply::vSupplyNameRes, row.type), row.name);
        EXPECT_EQ(Supply::resourceOf(Supply::vSupplyDesRes, row.type), row.description);
        EXPECT_EQ(Supply::resourceOf(Supply::vSupplyTypeRes, row.type), row.kind);
    }
    // The types end at 3, so 4 is the first number past the tables and -1 lies before them. Both
    // must give an empty name instead of reading outside, as a type can also be made from a saved
    // number.
    EXPECT_EQ(Supply::resourceOf(Supply::vSupplyRes, 4), "");
    EXPECT_EQ(Supply::resourceOf(Supply::vSupplyRes, -1), "");
    EXPECT_EQ(Supply().m_eType, Supply::Coal);
}

TEST(Supply, SpriteShowsTheIconOfItsType) {
    // Only this one frame is registered, so the same test can also show the result for a type
    // whose frame is absent, which is a null sprite.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("SuperDrug.png", "", engine::Rect(0, 0, 10, 10), {10, 10}),
        "SuperDrug.png");
    const engine::RefPtr<engine::Sprite> icon = Supply(Supply::SuperDrug).getSprite();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getSpriteFrameName(), "SuperDrug.png");
    EXPECT_EQ(Supply(Supply::Coal).getSprite(), nullptr); // frame not loaded
}

// Counts by type over the whole list, wherever the pieces stand. A type that does not occur and an
// empty list both give 0.
TEST(Supply, CountOfCountsThePiecesOfOneType) {
    const std::vector<Supply> supplies = {Supply(Supply::Coal), Supply(Supply::Drug), Supply(Supply::Coal),
                                          Supply(Supply::HealBottle)};
    EXPECT_EQ(Supply::countOf(supplies, Supply::Coal), 2);
    EXPECT_EQ(Supply::countOf(supplies, Supply::Drug), 1);
    EXPECT_EQ(Supply::countOf(supplies, Supply::SuperDrug), 0);
    EXPECT_EQ(Supply::countOf({}, Supply::Coal), 0);
}

} // namespace
