#include "game/profile/Supply.h"

#include <gtest/gtest.h>

namespace {

TEST(Supply, PictureTablesByType) {
    struct Row {
        Supply::Type type;
        const char *icon, *name, *description, *kind;
    };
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
    EXPECT_EQ(Supply::resourceOf(Supply::vSupplyRes, 4), "");
    EXPECT_EQ(Supply::resourceOf(Supply::vSupplyRes, -1), "");
    EXPECT_EQ(Supply().m_eType, Supply::Coal);
}

} // namespace
