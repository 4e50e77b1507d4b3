/*
 * Checks the shop's static price tables and the two lookups over them, piecePrice and mentorPrice,
 * without creating a shop or a scene. The expected amounts are written out by hand rather than
 * computed from the tables, so a changed entry or part factor fails a named row. Several tables
 * are indexed directly by a suit serial, a cell or a row number, so their size and order are
 * tested as strictly as their prices. The tests only read, and none depends on another having run.
 */
#include "game/shop/ShopLayer.h"

#include <gtest/gtest.h>

namespace {

struct PiecePriceCase {
    const char* label;
    int32_t serial;
    int32_t part;
    int32_t currency;
    int32_t amount;
};

} // namespace

TEST(ShopCatalogue, APiecePriceIsItsSuitsAmountTimesThePartsFactorTruncated) {
    // The labels show the factors: a weapon costs half its suit and an upper body a quarter, so
    // 130 x 0.25 = 32.5 comes out as 32, not 33. The last two rows fix the answer for what cannot
    // be bought: an amount of 0 in Coins.
    const PiecePriceCase cases[] = {
        {"moss hermit weapon", Equipment::MossHermit, Equipment::Weapon, ShopLayer::Coins, 50000},
        {"moss hermit flag", Equipment::MossHermit, Equipment::Flag, ShopLayer::Coins, 25000},
        {"brass knight weapon", Equipment::BrassKnight, Equipment::Weapon, ShopLayer::Diamonds, 400},
        {"brass knight decoration", Equipment::BrassKnight, Equipment::Decoration, ShopLayer::Diamonds, 200},
        {"130 x 0.5", Equipment::VORNASKE, Equipment::Weapon, ShopLayer::Diamonds, 65},
        {"130 x 0.25 truncates", Equipment::VORNASKE, Equipment::UpperBody, ShopLayer::Diamonds, 32},
        {"320 x 0.25", Equipment::ShellStriders, Equipment::LowerBody, ShopLayer::Diamonds, 80},
        {"the default suit is not sold", Equipment::SteelSage, Equipment::Weapon, ShopLayer::Coins, 0},
        {"no serial", -1, Equipment::Weapon, ShopLayer::Coins, 0},
    };
    for (const PiecePriceCase& each : cases) {
        SCOPED_TRACE(each.label);
        const ShopLayer::Price price = ShopLayer::piecePrice(each.serial, each.part);
        EXPECT_EQ(price.m_nCurrency, each.currency);
        EXPECT_EQ(price.m_nAmount, each.amount);
    }
}

TEST(ShopCatalogue, SuitRowsAreIndexedBySerialAndTheDefaultSuitHasNone) {
    // A serial is used directly as the row number. The default suit's serial equals the table's
    // size, so looking it up by index would read one past the last row.
    ASSERT_EQ(ShopLayer::s_vSuitTypePrice.size(), static_cast<size_t>(Equipment::SteelSage));
    for (size_t row = 0; row < ShopLayer::s_vSuitTypePrice.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ShopLayer::s_vSuitTypePrice[row].first, static_cast<int32_t>(row));
        // An amount of 0 is how piecePrice reports a piece that is not sold, so a suit in the
        // table must cost more than that.
        EXPECT_GT(ShopLayer::s_vSuitTypePrice[row].second.m_nAmount, 0);
    }
}

TEST(ShopCatalogue, OnlyKindsOneToFiveHaveAnUnlockPriceKindFiveFirst) {
    ASSERT_FALSE(ShopLayer::s_vMentorTypePrice.empty());
    EXPECT_EQ(ShopLayer::s_vMentorTypePrice.front().first, Mentor::Elsmere);
    // A kind without a price yields a null pointer, which a caller has to check before reading the
    // currency or amount.
    for (int32_t kind : {0, 6, 7, 8, 9}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ShopLayer::mentorPrice(kind), nullptr);
    }
    const ShopLayer::Price* orvenko = ShopLayer::mentorPrice(Mentor::Orvenko2);
    ASSERT_NE(orvenko, nullptr);
    EXPECT_EQ(orvenko->m_nCurrency, ShopLayer::Coins);
    EXPECT_EQ(orvenko->m_nAmount, 70000);
}

TEST(ShopCatalogue, PropPacksMatchTheirCellsAndTheNameListTheirCounts) {
    // Stops the test here if the size is wrong, because the lines below index the table by cell.
    ASSERT_EQ(ShopLayer::s_vPropNumPrice.size(), static_cast<size_t>(ShopLayer::PROP_CELL_COUNT));
    EXPECT_EQ(ShopLayer::s_vPropNumPrice[ShopLayer::CoalCell].first, ShopLayer::COAL_NUMBER);
    EXPECT_EQ(ShopLayer::s_vPropNumPrice[ShopLayer::SuperCoalCell].first, ShopLayer::SUPER_COAL_NUMBER);
    EXPECT_EQ(ShopLayer::s_vPropNumPrice[ShopLayer::DoubleDropsCell].first, ShopLayer::PAY_ONCE_NUMBER);
    for (const auto& [name, count] : ShopLayer::PROP_NAME_AND_NUM) {
        SCOPED_TRACE(name);
        if (name == "Coal") {
            EXPECT_EQ(count, ShopLayer::s_vPropNumPrice[ShopLayer::CoalCell].first);
        } else if (name == "Drug") {
            EXPECT_EQ(count, ShopLayer::s_vPropNumPrice[ShopLayer::DrugCell].first);
        } else if (name == "HP_Bottle") {
            EXPECT_EQ(count, ShopLayer::s_vPropNumPrice[ShopLayer::HealBottleCell].first);
        }
    }
}

TEST(ShopCatalogue, AnExchangeYieldsExactlyItsCoinsForItsDiamonds) {
    ASSERT_EQ(ShopLayer::s_vRechargeNumPrice4Android.size(), ShopLayer::s_vAndroidRechargeNumPrice2.size());
    // The loop takes its length from the table, so a new exchange row needs an entry in both of
    // these arrays.
    const int32_t coins[] = {100000, 350000};
    const int32_t diamonds[] = {40, 100};
    for (size_t row = 0; row < ShopLayer::s_vRechargeNumPrice4Android.size(); ++row) {
        SCOPED_TRACE(row);
        const auto& [received, paid] = ShopLayer::s_vRechargeNumPrice4Android[row];
        EXPECT_EQ(received.m_nCurrency, ShopLayer::Coins);
        // The coins of one exchange are split over two parallel tables. Only the sum of the same
        // row in both is the amount promised, 100000 for row 0.
        EXPECT_EQ(received.m_nAmount + ShopLayer::s_vAndroidRechargeNumPrice2[row], coins[row]);
        EXPECT_EQ(paid.m_nCurrency, ShopLayer::Diamonds);
        EXPECT_EQ(paid.m_nAmount, diamonds[row]);
    }
}
