// Giving items and fragments, star upgrades and strengthening attempts on the profile's lists.
#include "engine/jni/JniHelper.h"
#include "engine/jni/StandInJavaVM.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/RandomDevice.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/RandomGenerator.h"
#include "game/services/Util.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using E = Equipment;

// Tables and loops give serials and parts as plain integers; neither cast checks the range.
E::Serial serialOf(int serial) {
    return static_cast<E::Serial>(serial);
}

E::Type partOf(int part) {
    return static_cast<E::Type>(part);
}

// A first-start profile (the five serial-7 pieces in one column) on a fresh store, with the recording
// Java VM to see the analytics events.
class Inventory : public testing::Test {
protected:
    void SetUp() override {
        // The store and the Java VM are in place before the profile is set up, so everything from
        // then on runs against this test's own directory and recorder.
        engine::KeyValueStore::setDirectory(testsupport::dataDir());
        engine::JniHelper::setJavaVM(m_vm.getJavaVM());
        player().initPlayerFirstTime();
    }
    // The VM is a member of the fixture and is destroyed after this call, so the helper has to let
    // go of its pointer now.
    void TearDown() override { engine::JniHelper::setJavaVM(nullptr); }

    static Player& player() { return *Player::getInstance(); }

    // The profile text on disk; empty before the first save.
    static std::string saved() {
        return engine::KeyValueStore(testsupport::dataDir()).getStringForKey(Util::TAG(Player::KEY_Player));
    }
    // Fragments of all kinds are counted together. The result is 0 both when nothing was saved and
    // when the text has no fragment list.
    static size_t savedFragmentCount() {
        const engine::JSONNode document = engine::JSONNode::parse(saved());
        const engine::JSONNode* fragments = document.find(Util::TAG(Player::KEY_Fragments));
        return fragments ? fragments->size() : 0;
    }

    static int fragments(int serial, int part) {
        // The count is looked up by serial and part in the profile's list, so a throwaway item is
        // enough to ask for it, even for a kind the player does not own.
        return E(serialOf(serial), partOf(part), true, 0, 1, 0, 0).getFragmentCount();
    }
    static void giveFragments(int serial, int part, int count) {
        for (int i = 0; i < count; ++i) {
            // One fragment is one list entry. Adding entries directly skips insertFragment(), so
            // nothing is turned into an item or saved while a test prepares its state.
            player().m_vFragments.emplace_back(serialOf(serial), partOf(part), true, 0, 1, 0, 0);
        }
    }
    // Each column as its serials, in bag order.
    static std::vector<std::vector<int>> bagSerials() {
        std::vector<std::vector<int>> columns;
        for (const auto& column : player().m_vInventory) {
            columns.emplace_back();
            for (const E& item : column) {
                columns.back().push_back(item.m_eSerial);
            }
        }
        return columns;
    }
    std::vector<std::string> takeJavaCalls() {
        std::vector<std::string> calls;
        for (const auto& call : m_vm.getCalls()) {
            calls.push_back(call.describe());
        }
        // Clearing the recorder makes each call return only the events since the previous one.
        m_vm.clearCalls();
        return calls;
    }
    // The bag record of (serial, part).
    static E* bagItem(int serial, int part) {
        // The result points into the bag itself. An insertion can reorder the columns, so the
        // pointer should not be kept across one.
        for (auto& column : player().m_vInventory) {
            for (E& item : column) {
                if (item.m_eSerial == serial && item.m_eType == part) {
                    return &item;
                }
            }
        }
        return nullptr;
    }

    engine::StandInJavaVM m_vm;
};

TEST_F(Inventory, AnItemTheBagHoldsBecomesSevenFragmentsAndIsSavedUnlogged) {
    const auto before = bagSerials();
    // The first-start bag already holds this piece, so the columns stay as they are and the
    // duplicate is paid out in fragments.
    E::insertEquipment(E::RazorSaint, E::Weapon);
    EXPECT_EQ(bagSerials(), before);
    EXPECT_EQ(fragments(7, E::Weapon), 7);
    // The text on disk equals the current state, so the save has to happen after the seven
    // fragments were added.
    EXPECT_EQ(saved(), player().Serialize());
    EXPECT_TRUE(takeJavaCalls().empty());
    // The suit is complete, but no new piece completed it, so the mark stays unset.
    EXPECT_FALSE(player().BookNewMarks[0]);
}

TEST_F(Inventory, ANewSuitGetsItsOwnColumnAfterTheFullerOneAndIsLogged) {
    E::insertEquipment(E::BrassKnight, E::Flag);
    EXPECT_EQ(bagSerials(), (std::vector<std::vector<int>>{{7, 7, 7, 7, 7}, {0}}));
    // This reference is used only until the next insertion, which may move the item.
    const E& added = player().m_vInventory[1][0];
    // The X location is the column index in the bag and the Y location is the part.
    EXPECT_EQ(added.m_nXLocation, 1);
    EXPECT_EQ(added.m_nYLocation, E::Flag);
    EXPECT_EQ(added.m_nStar, 1);
    EXPECT_EQ(added.m_nEnpowerLv, 0);
    // The event name joins the suit's name and the part's name with an underscore.
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"eventLog \"BrassKnight_Flag\""});
    EXPECT_EQ(saved(), player().Serialize());

    // The second piece of that suit joins its column; a fuller column sorts first.
    E::insertEquipment(E::BrassKnight, E::Weapon);
    EXPECT_EQ(bagSerials(), (std::vector<std::vector<int>>{{7, 7, 7, 7, 7}, {0, 0}}));
    // Four pieces overtake the two of serial 0, which moves that suit from column 1 to column 2.
    for (int part = 0; part < 4; ++part) {
        E::insertEquipment(E::MossHermit, partOf(part));
    }
    EXPECT_EQ(bagSerials(), (std::vector<std::vector<int>>{{7, 7, 7, 7, 7}, {6, 6, 6, 6}, {0, 0}}));
    // Sorting the columns is not enough: the items store their column index, so it has to be
    // rewritten when a column moves.
    EXPECT_EQ(player().m_vInventory[2][1].m_nXLocation, 2);
}

TEST_F(Inventory, TheFifthPieceOfASuitSetsTheHandbookMarkAndShowsTheMenuMarker) {
    MainMenuScene* menu = MainMenuScene::create();
    ASSERT_NE(menu, nullptr);
    // Holding a reference keeps the scene, and the marker added to it, usable until the test ends.
    engine::RefPtr<MainMenuScene> keep(menu);
    engine::Node* marker = engine::Node::create();
    menu->addChild(marker);
    marker->setVisible(false);
    // The test supplies its own hidden node as the marker, so its visibility changes only if the
    // insertion reaches the menu.
    menu->m_ptrBookRedSpot = marker;

    for (int part = 0; part < 4; ++part) {
        E::insertEquipment(E::Panda, partOf(part));
    }
    EXPECT_FALSE(player().BookNewMarks[0]) << "the fourth piece completes nothing";
    EXPECT_FALSE(marker->isVisible());
    E::insertEquipment(E::Panda, E::Decoration);
    EXPECT_TRUE(player().BookNewMarks[0]);
    EXPECT_TRUE(marker->isVisible());
}

TEST_F(Inventory, ASuitCompletedThroughFragmentsSetsNoMarkAndSendsNoEvent) {
    for (int part = 0; part < 4; ++part) {
        E::insertEquipment(E::Panda, partOf(part));
    }
    // The four insertions above logged events of their own; dropping them leaves the final check
    // to insertFragment() alone.
    takeJavaCalls();
    // Ten fragments make the missing fifth piece, yet this route skips both the handbook mark and
    // the event that insertEquipment() produces.
    E::insertFragment(E::Panda, E::Decoration, 10);
    EXPECT_NE(bagItem(2, E::Decoration), nullptr);
    EXPECT_FALSE(player().BookNewMarks[0]);
    EXPECT_TRUE(takeJavaCalls().empty());
}

TEST_F(Inventory, FragmentsOfAnItemNotOwnedBecomeItAtTenAndFillABagSlotUntilThen) {
    struct Row {
        const char* label;
        int held, given;
        bool itemAdded;
        int left;   // fragments of the kind afterwards
        bool saved; // with the untrimmed fragment list
    };
    // Ten fragments are spent once. 6 + 5 = 11 leaves 1, and 9 + 25 = 34 leaves 24 rather than 4,
    // because the item is owned after the first ten and the rest stay fragments.
    const Row rows[] = {
        {"six and three make nine", 6, 3, false, 9, false},
        {"six and five make the item and one", 6, 5, true, 1, true},
        {"ten at once", 0, 10, true, 0, true},
        {"nine and twenty-five", 9, 25, true, 24, true},
        {"none given", 4, 0, false, 4, false},
        {"a negative count gives none", 4, -3, false, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Dropping the later columns removes the item an earlier row may have made, so each row
        // starts without it.
        player().m_vInventory.resize(1); // only the serial-7 column
        player().m_vFragments.clear();
        // The stored text is reset and flushed for every row, so saved() tells whether this row
        // wrote anything.
        engine::KeyValueStore::getInstance()->setStringForKey(Util::TAG(Player::KEY_Player), "");
        engine::KeyValueStore::getInstance()->flush();
        giveFragments(3, E::LowerBody, row.held);
        giveFragments(5, E::Flag, 2); // a bystander kind
        const int usedBefore = Player::getSupplyBagUsedSize();

        E::insertFragment(E::ShellStriders, E::LowerBody, row.given);
        EXPECT_EQ(bagItem(3, E::LowerBody) != nullptr, row.itemAdded);
        EXPECT_EQ(fragments(3, E::LowerBody), row.left);
        EXPECT_EQ(fragments(5, E::Flag), 2);
        EXPECT_EQ(saved().empty(), !row.saved);
        if (row.saved) {
            // With 6 held and 5 given the text lists 6 + 2 = 8 fragments while memory already
            // holds 1 + 2. The saved list thus still contains the spent ones and not the newly
            // given ones.
            EXPECT_EQ(savedFragmentCount(), size_t(row.held + 2)) << "saved with the item, before the trim";
        }
        // With 6 held and 1 left this is 1 - 1 = 0: the kind keeps its single slot whatever its
        // number, and the item that was made does not raise the used size.
        const int slotChange = (row.left > 0 ? 1 : 0) - (row.held > 0 ? 1 : 0);
        EXPECT_EQ(Player::getSupplyBagUsedSize(), usedBefore + slotChange)
            << "one bag slot per fragment kind";
    }
    EXPECT_TRUE(takeJavaCalls().empty());
}

TEST_F(Inventory, FragmentsOfAnOwnedItemAreJustAddedUnsaved) {
    // 25 is well above the ten that make an item, but the piece is already in the bag, so they all
    // stay fragments and nothing is written to disk.
    E::insertFragment(E::RazorSaint, E::Flag, 25);
    EXPECT_EQ(fragments(7, E::Flag), 25);
    EXPECT_EQ(bagSerials(), (std::vector<std::vector<int>>{{7, 7, 7, 7, 7}}));
    EXPECT_TRUE(saved().empty());
}

TEST_F(Inventory, AStarUpgradeConsumesItsFragmentsOnlyWhenItCanHappen) {
    struct Row {
        const char* label;
        int star;
        int held;
        bool owned;
        int starAfter;
        int left;
    };
    // The step from star 1 costs 10 fragments and the step from star 2 costs 20, so 23 held at
    // star 2 leave 3. Being one short spends nothing at all.
    const Row rows[] = {
        {"star 1 with 10", 1, 10, true, 2, 0},      {"star 1 with 12", 1, 12, true, 2, 2},
        {"star 2 with 20", 2, 20, true, 3, 0},      {"star 2 with 23", 2, 23, true, 3, 3},
        {"star 1 with 9", 1, 9, true, 1, 9},        {"star 2 with 19", 2, 19, true, 2, 19},
        {"star 3 is the last", 3, 50, true, 3, 50}, {"star 0 has no step", 0, 50, true, 0, 50},
        {"an item not owned", 1, 10, false, 1, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        player().m_vFragments.clear();
        const int serial = row.owned ? 7 : 0; // the bag holds only serial 7
        // The kind under test sits between two others in the list, so the checks on the first and
        // last entry notice a removal that takes the wrong ones.
        giveFragments(6, E::Weapon, 1);       // other kinds keep their place
        giveFragments(serial, E::UpperBody, row.held);
        giveFragments(6, E::Flag, 1);
        // Working on a copy keeps the bag's record at its own star for the next row. It also shows
        // that ownership is decided by serial and part, not by the object's address.
        E item = row.owned ? *bagItem(7, E::UpperBody) : E(serialOf(serial), E::UpperBody, false, 0, 1, 0, 0);
        item.m_nStar = row.star;
        const bool expectUpgrade = row.starAfter != row.star;
        // This has to be asked before the upgrade, which changes both the star and the fragments
        // that the answer depends on.
        EXPECT_EQ(item.canUpgradeStar(), expectUpgrade);

        item.upgradeStar();
        EXPECT_EQ(item.m_nStar, row.starAfter);
        EXPECT_EQ(item.getFragmentCount(), row.left);
        EXPECT_EQ(player().m_vFragments.front().m_eType, E::Weapon);
        EXPECT_EQ(player().m_vFragments.back().m_eType, E::Flag);
    }
    EXPECT_TRUE(saved().empty()) << "the caller saves";
}

// Strengthening rolls Util::random(1, 100); with the random device fixed, a generator seeded alike
// predicts every roll.
class Strengthening : public Inventory {
protected:
    static constexpr uint32_t SEED = 20240611u;
    void SetUp() override {
        Inventory::SetUp();
        // The profile setup runs first, and the device is then fixed at the seed that the mirror
        // generator starts from.
        engine::RandomDevice::setFixedValue(SEED);
    }
    // Call this exactly once for each attempt that rolls. One call too many or too few puts the
    // mirror out of step, and later predictions are wrong.
    int nextRoll() { return drawUniformInt(1, 100, m_mirror); }

    RandomGenerator m_mirror{SEED};
};

TEST_F(Strengthening, AnAttemptSucceedsOnRollsUpToTheLevelsRate) {
    struct Row {
        int level;
        bool coin;
        int highestSuccess; // the largest roll that succeeds
    };
    // The rate depends on the level and the currency. At level 12 with coins, rolls 1 to 12
    // succeed and 13 is the first to fail.
    const Row rows[] = {
        {0, true, 100},  {1, true, 90},  {12, true, 12},  {13, true, 10},  {19, true, 2},  {20, true, 1},
        {7, false, 100}, {8, false, 80}, {15, false, 20}, {17, false, 15}, {20, false, 5},
    };
    E* owned = bagItem(7, E::LowerBody);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level << (row.coin ? " coins" : " diamonds"));
        // At a rate of 100 no roll can lie above the boundary, so that side counts as seen from
        // the start.
        bool sawBoundary = false, sawAbove = row.highestSuccess == 100;
        // The loop ends once both boundary rolls have come up; the limit only keeps it finite. At
        // level 20 with coins it waits for a 1 and a 2, each about one roll in a hundred.
        for (int attempt = 0; attempt < 20000 && !(sawBoundary && sawAbove); ++attempt) {
            // A fresh copy per attempt keeps a success from raising the level that the next
            // attempt starts from.
            E item = *owned;
            item.m_nEnpowerLv = row.level;
            // A roll is drawn even where success is certain, so the attempt has to spend one there
            // as well to stay level with the mirror.
            const int roll = nextRoll();
            sawBoundary |= roll == row.highestSuccess;
            sawAbove |= roll == row.highestSuccess + 1;
            const bool success = roll <= row.highestSuccess;
            // A mismatch stops the test, since the two roll sequences can no longer be trusted to
            // agree afterwards.
            ASSERT_EQ(item.enPower(row.coin), success) << "roll " << roll;
            EXPECT_EQ(item.m_nEnpowerLv, row.level + (success ? 1 : 0));
            // A failed attempt is logged too, with the level the item has after it. Taking the
            // calls also empties the recorder for the next round.
            ASSERT_EQ(takeJavaCalls(), std::vector<std::string>{"eventLog2 \"RazorSaint_LowerBody_Lv\" \"" +
                                                                std::to_string(item.m_nEnpowerLv) + "\""});
        }
        EXPECT_TRUE(sawBoundary && sawAbove) << "both sides of the boundary were rolled";
    }
    EXPECT_TRUE(saved().empty()) << "the caller saves";
}

TEST_F(Strengthening, AnItemNotOwnedOrALevelOutsideTheTablesIsNotTried) {
    struct Row {
        const char* label;
        int serial;
        int level;
    };
    // 21 is the nearest level above 20, the highest one with a success rate.
    const Row rows[] = {
        {"a suit not in the bag", 0, 3},
        {"a negative level", 7, -1},
        {"above the last level", 7, 21},
        {"far above", 7, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        E item(serialOf(row.serial), E::Weapon, false, 0, 1, 0, 0);
        item.m_nEnpowerLv = row.level;
        EXPECT_FALSE(item.enPower(false));
        EXPECT_EQ(item.m_nEnpowerLv, row.level);
    }
    EXPECT_TRUE(takeJavaCalls().empty());
    // No roll was spent: the next attempt still gets the first roll.
    E item = *bagItem(7, E::Weapon);
    item.m_nEnpowerLv = 12;
    // The mirror has not drawn yet either, so both sides use their first roll; a roll spent by a
    // rejected attempt could make them disagree.
    const int roll = nextRoll();
    EXPECT_EQ(item.enPower(true), roll <= 12);
}

TEST_F(Strengthening, AWornCopyOutsideTheListsIsStillTheOwnedItem) {
    // This is a copy and not a pointer, because the bag is emptied two lines further on.
    E worn = *bagItem(7, E::Decoration);
    player().m_vEquipments.push_back(worn);
    player().m_vInventory.clear(); // owned through the worn list alone
    // The copy comes from a list that is then emptied and refilled, so it is equal to the worn
    // record without being that record. It has to be recognised by serial and part.
    E copy = player().m_vEquipments.front();
    player().m_vEquipments.clear();
    player().m_vEquipments.push_back(worn);
    copy.m_nEnpowerLv = 0;
    // The value is not needed, because level 0 with coins succeeds on every roll; drawing it keeps
    // the mirror in step.
    nextRoll();
    EXPECT_TRUE(copy.enPower(true)) << "level 0 with coins always succeeds";
    EXPECT_EQ(copy.m_nEnpowerLv, 1);
}

} // namespace
