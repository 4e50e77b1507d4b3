// The strengthening panel's star-up tab: price, fragments, stats and star pictures of the chosen piece,
// its drop stage, star-ups with their tips, payment, completion and marks.

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/shop/Enpower.h"
#include "game/ui/TitleLayer.h"
#include "support/EnpowerPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using D = DialogBoxLayer;
using E = Equipment;
// frames past the star-up's result, 0.8 s after the press
constexpr int kResultFrames = 50;

// Drives the star-up tab with taps and frames and compares the player's purse, stock, stars and
// the panel's widgets with worked values. The usual path is own() or bagRecord() for the piece,
// setFragments() for its stock, openUpStar() to choose it, press() to order the star-up, then
// runFrames(kResultFrames) to reach its delayed result. Payment is visible right after the press
// while the star rises later, so the checks stand on both sides of the frame run. The stock is
// normally set before the choice, because choosing fills the panel's labels.
class EnpowerUpStarTest : public testsupport::EnpowerFixture {
protected:
    // Gives the player `piece` in a column of its own (the first-start bag holds suit 7).
    static E* own(E::Serial serial, E::Type type, int star) {
        // A piece the bag already holds is reused and only its star is changed. Adding a second
        // record of the same serial and type would leave two candidates for the later bagRecord()
        // lookups.
        if (E* held = bagRecord(serial, type)) {
            held->m_nStar = star;
            return held;
        }
        // The new column holds just this piece. The returned pointer stays good when further
        // columns are added, since a moved column keeps its elements, but not when this same
        // column grows.
        player()->m_vInventory.push_back({E(serial, type, false, 0, star, 0, 0)});
        return &player()->m_vInventory.back().back();
    }
    // The stock is read through a throwaway piece whose third constructor argument is true. The
    // star 1 given here is no statement about the player's piece: the same probe counts the
    // fragments for pieces of star 2 and 3.
    static int fragmentsOf(E::Serial serial, E::Type type) {
        return E(serial, type, true, 0, 1, 0, 0).getFragmentCount();
    }
    // Adds up the direct children of that name, a match counting 1 and any other child 0. A count
    // is used instead of a yes or no so that a spot added twice by repeated refreshes shows up as
    // 2.
    static size_t redSpotsOn(const engine::Node* node) {
        size_t spots = 0;
        for (const engine::Node* child : node->getChildren()) {
            spots += child->getName() == "RedSpot";
        }
        return spots;
    }
    void press() { tapWidget(panel->m_ptrEquipUpStarOKButton); }
};

// One row of the press table: the piece and purse before the choice, then what the press must lead
// to.
struct Press {
    const char* name;
    E::Serial serial;
    E::Type type;
    int star, fragments, coins, diamonds;
    int fragmentsAfterChoice;    // -1: unchanged between the choice and the press
    // A pointer to member lets a static row name a panel of the dialog host before any host
    // exists; the test joins it to the live host with ->*.
    engine::ui::Layout* D::*tip; // null: the star-up goes through
    // In a tip row these equal the starting amounts; in a star-up row the price is gone, for
    // example 602 coins down to 0 at star 2.
    int coinsAfter, diamondsAfter;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Press& press, std::ostream* out) {
    *out << press.name;
}

class EnpowerUpStarPress : public EnpowerUpStarTest, public testing::WithParamInterface<Press> {};

// RazorSaint weapon: 400 coins at star 1, 602 at star 2; MossHermit weapon: 11 diamonds at star 2.
const Press kPresses[] = {
    {"StarOneWithNineFragments", E::RazorSaint, E::Weapon, 1, 9, 400, 0, -1, &D::m_ptrFragmentTipPanel, 400,
     0},
    {"StarOneWithTen", E::RazorSaint, E::Weapon, 1, 10, 400, 0, -1, nullptr, 0, 0},
    {"StarTwoWithNineteen", E::RazorSaint, E::Weapon, 2, 19, 602, 0, -1, &D::m_ptrFragmentTipPanel, 602, 0},
    {"StarTwoWithTwenty", E::RazorSaint, E::Weapon, 2, 20, 602, 0, -1, nullptr, 0, 0},
    {"CoinPricedShortOfCoinsAndFragmentsShowsTheCoinTip", E::RazorSaint, E::Weapon, 1, 9, 399, 0, -1,
     &D::m_ptrCoinTipPanel, 399, 0},
    {"DiamondPricedShortOfDiamondsAndFragmentsShowsTheFragmentTip", E::MossHermit, E::Weapon, 2, 19, 0, 10,
     -1, &D::m_ptrFragmentTipPanel, 0, 10},
    {"DiamondPricedShortOfDiamonds", E::MossHermit, E::Weapon, 2, 20, 0, 10, -1, &D::m_ptrDiamondTipPanel, 0,
     10},
    {"DiamondPriced", E::MossHermit, E::Weapon, 2, 20, 0, 11, -1, nullptr, 0, 0},
    {"ThreeStars", E::RazorSaint, E::Weapon, 3, 30, 5000, 50, -1, &D::m_ptr3StarTipPanel, 5000, 50},
    {"FragmentsUsedSinceTheChoice", E::RazorSaint, E::Weapon, 1, 10, 400, 0, 4, &D::m_ptrFragmentTipPanel,
     400, 0},
};

// Checks the state right after the press first and then again after the result's delay. A tip row
// must be unchanged at both points, a star-up row has paid at the first and risen at the second.
TEST_P(EnpowerUpStarPress, TipsTakeNothingAndAStarUpPaysAtOnceAndRaisesLater) {
    const Press& p = GetParam();
    player()->m_nCoin = p.coins;
    player()->m_nDiamond = p.diamonds;
    E* piece = own(p.serial, p.type, p.star);
    setFragments(p.serial, p.type, p.fragments);
    openUpStar(piece);
    // Changes the stock behind the panel's back. In the row with 4 the choice saw 10 fragments,
    // enough for star 2, so a press that relied on the count taken at the choice would wrongly go
    // through.
    if (p.fragmentsAfterChoice >= 0) {
        setFragments(p.serial, p.type, p.fragmentsAfterChoice);
    }
    // Read after the change above, so that row compares its final stock with 4 and not with the 10
    // it started from.
    const int fragmentsAtPress = fragmentsOf(p.serial, p.type);
    // Saves made while the piece was set up and chosen must not count towards the press.
    saves = 0;
    press();
    EXPECT_EQ(player()->m_nCoin, p.coinsAfter);
    EXPECT_EQ(player()->m_nDiamond, p.diamondsAfter);
    if (p.tip) {
        EXPECT_TRUE((host()->*p.tip)->isVisible());
        EXPECT_EQ(host()->getParent(), screen);
        EXPECT_EQ(panel->getTouchBlocker(), nullptr);
        // The result comes late, so an immediate check alone would miss a refused star-up that
        // still finishes 0.8 s afterwards.
        runFrames(kResultFrames);
        EXPECT_EQ(saves, 0) << "a tip saves nothing";
        EXPECT_EQ(bagRecord(p.serial, p.type)->m_nStar, p.star);
        EXPECT_EQ(fragmentsOf(p.serial, p.type), fragmentsAtPress);
        // Only the fragment tip records a lacking piece. The row with 399 coins and 9 fragments is
        // short of both, gets the coin tip and therefore must leave the mark unset.
        const bool lacking = p.tip == &D::m_ptrFragmentTipPanel;
        EXPECT_EQ(panel->m_bHasLackingPiece, lacking);
        if (lacking) {
            EXPECT_EQ(panel->m_nLackingPieceSerial, p.serial);
            EXPECT_EQ(panel->m_nLackingPieceType, p.type);
        }
        return;
    }
    // Star 1 needs 10 fragments and star 2 needs 20. Star 3 cannot arrive here, as its row expects
    // a tip and has returned above.
    const int need = p.star == 1 ? 10 : 20;
    // The panel's own count and label fall with the payment, for example 10 - 10 = 0, well before
    // the star is raised.
    EXPECT_EQ(panel->m_nFragmentOwned, p.fragments - need);
    EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel1->getString(), std::to_string(p.fragments - need));
    // The blocker spans the gap between payment and result and is gone once the result has come.
    // In that gap the piece still has its old star, so a second press would be judged by outdated
    // data.
    EXPECT_NE(panel->getTouchBlocker(), nullptr);
    EXPECT_EQ(bagRecord(p.serial, p.type)->m_nStar, p.star) << "raised with the result, 0.8 s later";
    EXPECT_EQ(saves, 0);
    runFrames(12);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/equip_star_upgrade.ogg"), 1u)
        << "0.2 s after the press";
    // Runs the rest of the same span: 12 + 38 = 50 frames since the press, just past 0.8 s at 60
    // frames a second.
    runFrames(kResultFrames - 12);
    EXPECT_EQ(bagRecord(p.serial, p.type)->m_nStar, p.star + 1);
    EXPECT_EQ(fragmentsOf(p.serial, p.type), p.fragments - need);
    EXPECT_TRUE(host()->m_ptrUpStarSuccessPanel->isVisible());
    EXPECT_EQ(panel->getTouchBlocker(), nullptr);
    // The whole star-up makes one save, with the result; the press itself made none.
    EXPECT_EQ(saves, 1);
    // The spending achievements grow by the amount paid, not by one for a purchase: the diamond
    // row adds 0 coins here and 11 diamonds below.
    EXPECT_EQ(player()->m_vAchievements[Achievement::SPEND_COIN_SLOT].m_nCount, p.coins - p.coinsAfter);
    EXPECT_EQ(player()->m_vAchievements[Achievement::SPEND_DIAMOND_SLOT].m_nCount,
              p.diamonds - p.diamondsAfter);
    // Counts pieces reaching the top star, so a rise from 2 to 3 gives 1 and a rise from 1 to 2
    // gives 0.
    EXPECT_EQ(player()->m_vAchievements[Achievement::UP_STAR_MAX_SLOT].m_nCount, p.star + 1 == 3 ? 1 : 0);
}

// Makes a separate test of each row and uses the row's name as its suffix. GoogleTest needs those
// names unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachCase, EnpowerUpStarPress, testing::ValuesIn(kPresses),
                         [](const testing::TestParamInfo<Press>& info) {
                             return std::string(info.param.name);
                         });

// Chooses four pieces one after another on the same panel, so anything left over from the piece
// before would show up in the later rounds.
TEST_F(EnpowerUpStarTest, ChoosingAPieceShowsItsPriceFragmentsAndStatsBeforeAndAfterTheNextStar) {
    struct Case {
        E::Serial serial;
        E::Type type;
        int star;
        E::AddOn first, second;
        // Rates are shown as whole percent and need 100; a plain amount such as Hp needs 1. The
        // percent sign is expected in just the rows with 100.
        float factor;
        const char* secondPicture;
        bool percent, diamonds;
        int price, need;
    };
    const Case cases[] = {
        {E::RazorSaint, E::Weapon, 1, E::Attack, E::CriticalRate, 100.f, "EquipEnpower_CriticalRate.png",
         true, false, 400, 10},
        {E::MossHermit, E::Weapon, 2, E::Attack, E::Agility, 100.f, "EquipEnpower_MoveSpeed.png", true, true,
         11, 20},
        {E::RazorSaint, E::UpperBody, 2, E::Defence, E::Hp, 1.f, "EquipEnpower_HP.png", false, false, 602,
         20},
        {E::RazorSaint, E::Flag, 3, E::Hp, E::CriticalHit, 100.f, "EquipEnpower_CriticalHit.png", true, false,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suit " << c.serial << " part " << c.type << " star " << c.star);
        E* piece = own(c.serial, c.type, c.star);
        // Seven is below both needs, 10 and 20, so the owned count and the needed count can't be
        // mistaken for each other in the labels.
        setFragments(c.serial, c.type, 7);
        openUpStar(piece);
        // The star is raised on a copy, which leaves the bag's piece as it is. For a piece at star
        // 3 this copy would have star 4, so the expectation below falls back to the piece itself.
        E next = *piece;
        ++next.m_nStar;
        const bool top = c.star == 3;
        // The order is first and second value before the star-up, then first and second after it.
        // The factor is applied before the cut to a whole number: a rate of 0.125 gives 12, while
        // cutting first would give 0.
        const std::array<int32_t, 4> expected = {
            int32_t(piece->getBonusValue(c.first)), int32_t(piece->getBonusValue(c.second) * c.factor),
            int32_t((top ? *piece : next).getBonusValue(c.first)),
            int32_t((top ? *piece : next).getBonusValue(c.second) * c.factor)};
        EXPECT_EQ(panel->m_nUpStarValues, expected);
        EXPECT_EQ(panel->m_ptrAttackNumAfterUpStarAtlasLabel->getString(), std::to_string(expected[2]));
        EXPECT_EQ(panel->m_ptrCriticalRateBeforeUpStarAtlasLabel->getString(), std::to_string(expected[1]));
        EXPECT_EQ(panel->m_ptrUpStarAfter_propertyName2->getTextureFile(), c.secondPicture);
        EXPECT_EQ(panel->m_ptrEquipEnpower_PerCentSymbolImage1->isVisible(), c.percent);
        EXPECT_EQ(panel->m_ptrUpStar_DiamondImage->isVisible(), c.diamonds);
        EXPECT_EQ(panel->m_ptrUpStar_CoinImage->isVisible(), !c.diamonds);
        EXPECT_EQ(panel->m_ptrUpStarNeedCoinNumAtlasLabel->getString(), std::to_string(c.price));
        EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel2->getString(), std::to_string(c.need));
        EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel1->getString(), "7");
        EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel1->getCharacterOffset(), -9.f);
        EXPECT_TRUE(panel->m_ptrEquipUpStarOKButton->isTouchEnabled())
            << "at star 3 too: it answers with a tip";
        for (const engine::ui::Widget* shown : panel->m_vUpStarImages) {
            EXPECT_TRUE(shown->isVisible()) << shown->getName();
        }
        const engine::ui::ImageView* small = panel->m_ptrUpStar_EquipFragmentBackgroundImage;
        // One child after several choices proves that the previous piece's picture was removed.
        // The check has to stop the test on failure, because front() on an empty list is
        // undefined.
        ASSERT_EQ(small->getChildrenCount(), 1u);
        EXPECT_FLOAT_EQ(small->getChildren().front()->getScale(), 0.8f);
        EXPECT_EQ(small->getChildren().front()->getPosition(), engine::Vec2(12, 4));
        EXPECT_EQ(panel->m_ptrUpStar_CellBackgroundImage2->getChildrenCount(), 1u);
    }
}

// The pool of twelve star pictures: which show for a piece of 1, 2 or 3 stars, and where.
TEST_F(EnpowerUpStarTest, TheStarPicturesShowTheStarsBeforeAndAfterInTheRowAndUnderTheBoxes) {
    openUpStar(bagRecord(E::RazorSaint, E::Flag));
    // The anchor positions are cut to whole numbers first and the star offsets are then applied to
    // the cut value: an anchor at 100.7 puts its second star at 80, not 80.7.
    const float x1 = float(int(panel->m_ptrCriticalRateBeforeUpStarAtlasLabel->getPositionX()));
    const float x2 = float(int(panel->m_ptrCriticalRateAfterUpStarAtlasLabel->getPositionX()));
    const float rowY = float(int(panel->m_ptrUpStar_StarRatingLeftImage->getPositionY()));
    const float before = float(int(panel->m_ptrEquipBeforeUpStarImage->getPositionX()));
    const float after = float(int(panel->m_ptrUpStar_CellBackgroundImage2->getPositionX()));
    const float boxY = float(int(panel->m_ptrEquipBeforeUpStarImage->getPositionY() - 27));
    struct Shown {
        const char* name;
        float x, y;
    };
    // Indexed by star - 1. A piece of n stars shows n before and n + 1 after, both in the row and
    // under the boxes: 6 pictures for star 1, 10 for star 2 and the whole pool of 12 for star 3.
    // Row stars run leftwards in steps of 20, while stars under a box are centred on it, two at 10
    // to either side or three at -20, 0 and 20.
    const std::vector<Shown> byStar[3] = {
        {{"UpStar_EquipCell1Star1", x1, rowY},
         {"UpStar_EquipCell1Star2", x2, rowY},
         {"UpStar_EquipCell2Star1", x2 - 20, rowY},
         {"UpStar_EquipCell2Star2", before, boxY},
         {"UpStar_EquipCell2Star3", after - 10, boxY},
         {"UpStar_EquipStar1", after + 10, boxY}},
        {{"UpStar_EquipCell1Star1", x1, rowY},
         {"UpStar_EquipCell1Star2", x1 - 20, rowY},
         {"UpStar_EquipCell2Star1", x2, rowY},
         {"UpStar_EquipCell2Star2", x2 - 20, rowY},
         {"UpStar_EquipCell2Star3", x2 - 40, rowY},
         {"UpStar_EquipStar1", before - 10, boxY},
         {"UpStar_EquipStar2", before + 10, boxY},
         {"UpStar_EquipStar3", after - 20, boxY},
         {"UpStar_EquipStar4", after, boxY},
         {"UpStar_EquipStar5", after + 20, boxY}},
        {{"UpStar_EquipCell1Star1", x1, rowY},
         {"UpStar_EquipCell1Star2", x1 - 20, rowY},
         {"UpStar_EquipStar6", x1 - 40, rowY},
         {"UpStar_EquipCell2Star1", x2, rowY},
         {"UpStar_EquipCell2Star2", x2 - 20, rowY},
         {"UpStar_EquipCell2Star3", x2 - 40, rowY},
         {"UpStar_EquipStar1", before - 20, boxY},
         {"UpStar_EquipStar2", before, boxY},
         {"UpStar_EquipStar7", before + 20, boxY},
         {"UpStar_EquipStar3", after - 20, boxY},
         {"UpStar_EquipStar4", after, boxY},
         {"UpStar_EquipStar5", after + 20, boxY}},
    };
    std::vector<engine::ui::ImageView*> pool = {
        panel->m_ptrUpStar_EquipCell1Star1, panel->m_ptrUpStar_EquipCell1Star2,
        panel->m_ptrUpStar_EquipCell2Star1, panel->m_ptrUpStar_EquipCell2Star2,
        panel->m_ptrUpStar_EquipCell2Star3};
    pool.insert(pool.end(), panel->m_vUpStar_EquipStars.begin(), panel->m_vUpStar_EquipStars.end());
    // The calls follow one another on the same pictures, so a picture such as
    // UpStar_EquipCell2Star2 must really move from under the box to the row between star 1 and
    // star 2.
    for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(testing::Message() << "star " << star);
        panel->upStarPanel_showEquipStar(star);
        std::set<std::string> shown;
        for (const Shown& s : byStar[star - 1]) {
            shown.insert(s.name);
            const engine::Node* picture =
                engine::ui::Widget::seekWidgetByName(panel->m_ptrEquipEnpower_UpStarPanel, s.name);
            ASSERT_NE(picture, nullptr) << s.name;
            EXPECT_EQ(picture->getPosition(), engine::Vec2(s.x, s.y)) << s.name;
        }
        for (const engine::ui::ImageView* picture : pool) {
            // Goes over the pool rather than the expected list, which also catches a picture that
            // should be hidden but is still showing.
            EXPECT_EQ(picture->isVisible(), shown.count(picture->getName()) == 1) << picture->getName();
        }
    }
    // The seventh picture belongs to the star 3 look alone. Still seeing it shows that 4 was not
    // treated as one of the lower counts and did not clear the pool.
    panel->upStarPanel_showEquipStar(4);
    EXPECT_TRUE(panel->m_vUpStar_EquipStars[6]->isVisible()) << "another star count changes nothing";
}

// When no stage drops the piece, the numbers end at chapter 6 and stage 11. They name no source
// then, so the found flag has to be read before them.
TEST_F(EnpowerUpStarTest, TheDropStageIsTheFirstStageThatDropsThePiecesFragments) {
    struct Case {
        E::Serial serial;
        E::Type type;
        bool found;
        int chapter, stage;
    };
    const Case cases[] = {
        {E::RazorSaint, E::Weapon, true, 1, 1},
        {E::MossHermit, E::Flag, true, 3, 3},
        {E::BrassKnight, E::Weapon, false, 6, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suit " << c.serial << " part " << c.type);
        E piece(c.serial, c.type, false, 0, 1, 0, 0);
        panel->calculateFragementChapterStage(&piece);
        EXPECT_EQ(panel->m_bFragmentSourceFound, c.found);
        EXPECT_EQ(panel->m_nFragmentChapter, c.chapter);
        EXPECT_EQ(panel->m_nFragmentStage, c.stage);
    }
}

TEST_F(EnpowerUpStarTest, TheFragmentBoxNamesTheDropStageOrClosesAtOnceWithoutOne) {
    openUpStar(bagRecord(E::RazorSaint, E::Weapon));
    tapWidget(panel->m_ptrUpStar_EquipFragmentBackgroundImage);
    EXPECT_TRUE(panel->m_ptrFragmentTipBG->isVisible());
    EXPECT_EQ(panel->m_ptrFragmentTipName->getTextureFile(), "RazorSaint_WeaponName.png");
    EXPECT_EQ(panel->m_ptrFragementChapterLabel->getString(), "1");
    EXPECT_EQ(panel->m_ptrFragementStageLabel->getString(), "1");
    EXPECT_EQ(panel->m_ptrFragementStageLabel->getCharacterOffset(), -11.f);

    // the equipment screen's placeholder of a super-suit piece the player lacks: no stage drops it
    E brassKnight(E::BrassKnight, E::Weapon, false, 0, 1, 0, 0);
    // Called directly, because on the screen a tap on a missing piece leads to the detail window
    // and would not choose it here.
    panel->upStarCellClicked(&brassKnight);
    panel->fragmentBGCallback(nullptr, ENDED);
    EXPECT_FALSE(panel->m_ptrFragmentTipBG->isVisible());
    // Plenty of coins, since for a coin-priced piece a shortage of coins is reported ahead of
    // missing fragments and would show the other tip.
    player()->m_nCoin = 100000;
    press();
    EXPECT_TRUE(host()->m_ptrFragmentTipPanel->isVisible());
    EXPECT_FALSE(host()->m_ptrbattleGetFragmentButton->isVisible()) << "no stage to go to";
    EXPECT_EQ(player()->m_nCoin, 100000);
    EXPECT_EQ(panel->m_nLackingPieceSerial, E::BrassKnight);
}

// From star 1 to 2 and on to 3: the success panel, the tab and the next press.
TEST_F(EnpowerUpStarTest, AStarUpShowsTheNewStarsAndTheTopStarEndsTheRoad) {
    player()->m_nCoin = 5000;
    E* weapon = bagRecord(E::RazorSaint, E::Weapon);
    // Exactly the fragments for both steps: 10 for star 2 and 20 for star 3, leaving 0.
    setFragments(E::RazorSaint, E::Weapon, 30);
    openUpStar(weapon);
    press();
    runFrames(kResultFrames);
    EXPECT_TRUE(host()->m_ptrUpStarSuccessPanel_Star2->isVisible());
    EXPECT_FALSE(host()->m_ptrUpStarSuccessPanel_Star3->isVisible()) << "two stars on the success panel";
    // The before and after groups are told apart by single pictures: this one is the second star
    // before, while the picture at index 5 is the third star before and appears at star 3 only.
    EXPECT_TRUE(panel->m_ptrUpStar_EquipCell1Star2->isVisible()) << "two stars before";
    EXPECT_FALSE(panel->m_vUpStar_EquipStars[5]->isVisible());
    EXPECT_TRUE(panel->m_ptrUpStar_EquipCell2Star3->isVisible()) << "three after";
    EXPECT_EQ(panel->m_ptrUpStarNeedCoinNumAtlasLabel->getString(), "602");
    EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel1->getString(), "20");

    // The success panel is closed first so that the next press comes from the tab as a player
    // would make it, with no new choice of the piece in between.
    tapWidget(host()->m_ptrUpStarSuccessPanel_OKButton);
    press();
    runFrames(kResultFrames);
    // The pointer taken at the start still sees the new star, so the bag's record is changed in
    // place.
    EXPECT_EQ(weapon->m_nStar, 3);
    EXPECT_TRUE(host()->m_ptrUpStarSuccessPanel_Star3->isVisible());
    EXPECT_TRUE(panel->m_vUpStar_EquipStars[5]->isVisible()) << "three stars before";
    EXPECT_TRUE(panel->m_vUpStar_EquipStars[6]->isVisible());
    EXPECT_EQ(panel->m_ptrUpStarNeedCoinNumAtlasLabel->getString(), "0");
    EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel2->getString(), "0");
    // At the top star there is no next value, so the first property reads the same before and
    // after.
    EXPECT_EQ(panel->m_nUpStarValues[0], panel->m_nUpStarValues[2]);
    EXPECT_EQ(player()->m_nCoin, 5000 - 400 - 602);
    EXPECT_EQ(fragmentsOf(E::RazorSaint, E::Weapon), 0);

    tapWidget(host()->m_ptrUpStarSuccessPanel_OKButton);
    // The two star-ups have saved by now; the count restarts so that the refused third press can
    // be shown to save nothing.
    saves = 0;
    press();
    EXPECT_TRUE(host()->m_ptr3StarTipPanel->isVisible());
    EXPECT_EQ(player()->m_nCoin, 5000 - 400 - 602);
    runFrames(kResultFrames);
    EXPECT_EQ(saves, 0);
}

// The flag is put on first and the upper body second, which makes a change of order in the worn
// list visible after the star-up.
TEST_F(EnpowerUpStarTest, AWornPieceTakesItsStarOnTheHeroAndItsBagCopyFollows) {
    player()->m_nCoin = 1000;
    for (E::Type part : {E::Flag, E::UpperBody}) {
        player()->m_vEquipments.push_back(*bagRecord(E::RazorSaint, part));
        player()->m_vEquipments.back().equip(&hero);
    }
    screen->refreshHero();
    setFragments(E::RazorSaint, E::Flag, 10);
    openUpStar(bagRecord(E::RazorSaint, E::Flag));
    press();
    runFrames(kResultFrames);

    const std::vector<E>& worn = player()->m_vEquipments;
    ASSERT_EQ(worn.size(), 2u);
    // The flag began at index 0. A star-up takes the worn piece out and adds it again at the end,
    // so an index kept across it would now point at the upper body.
    EXPECT_EQ(worn[1].m_eType, E::Flag);
    EXPECT_EQ(worn[1].m_nStar, 2);
    EXPECT_EQ(bagRecord(E::RazorSaint, E::Flag)->m_nStar, 2);
    // The bag's record was chosen, but the panel ends up holding the worn copy.
    EXPECT_EQ(panel->upStarEquipment(), &player()->m_vEquipments[1]);
    // A second hero of the same level puts on the same pieces from nothing. Equal stats show that
    // the old star's bonus was taken off and the new one was added once.
    Hero wearingTheNewStar;
    wearingTheNewStar.level = hero.level;
    // A real copy is needed, as worn refers to the very list that is emptied next.
    std::vector<E> copies = worn;
    player()->m_vEquipments.clear();
    for (E& piece : copies) {
        // The list grows by one piece before each equip(), the same order in which the hero was
        // dressed at the start.
        player()->m_vEquipments.push_back(piece);
        piece.equip(&wearingTheNewStar);
    }
    EXPECT_EQ(hero.getHP(), wearingTheNewStar.getHP());
    EXPECT_FLOAT_EQ(hero.getCriticalHit(), wearingTheNewStar.getCriticalHit());
    player()->m_vEquipments = worn;
    for (E::Type part : {E::Flag, E::UpperBody}) {
        ASSERT_NE(screen->slotPiece(part), nullptr);
        EXPECT_EQ(screen->slotPiece(part)->m_eType, part) << "each slot shows its own piece";
    }
}

// A cell and the main menu's equipment button carry one red spot while a piece has the fragments for
// its next star, and none once no piece has.
TEST_F(EnpowerUpStarTest, RedSpotsMarkExactlyThePiecesReadyForTheirNextStar) {
    MainMenuScene* mainMenu = MainMenuScene::create();
    ASSERT_NE(mainMenu, nullptr);
    scene->addChild(mainMenu, -1);
    runPastMenuEntry();
    player()->m_nCoin = 10000;
    player()->m_nDiamond = 100;
    E* colossusFlag = own(E::StarColossus, E::Flag, 1);
    setFragments(E::StarColossus, E::Flag, 10);
    setFragments(E::RazorSaint, E::Weapon, 30); // enough for two stars
    engine::Node* button = mainMenu->m_ptrMainMenu_EquipmentButton;
    // Panel 0 shows the RazorSaint suit, so this is the cell of the weapon stocked above.
    engine::Node* weaponCell = screen->m_vSuitCells[0][E::Weapon];

    openUpStar(colossusFlag);
    press();
    runFrames(kResultFrames);
    EXPECT_EQ(colossusFlag->m_nStar, 2);
    EXPECT_EQ(redSpotsOn(button), 1u) << "the RazorSaint weapon is still ready";
    // Sweeps all the common cells, so a spot on a wrong cell is caught as well as a missing or
    // doubled one on the weapon.
    for (const auto& cells : screen->m_vSuitCells) {
        for (const engine::ui::Widget* cell : cells) {
            EXPECT_EQ(redSpotsOn(cell), cell == weaponCell ? 1u : 0u) << cell->getName();
        }
    }
    for (const engine::ui::Widget* cell : screen->m_vSuperSuitCells) {
        EXPECT_EQ(redSpotsOn(cell), 0u) << "a suit-1 piece has no cell: " << cell->getName();
    }

    tapWidget(host()->m_ptrUpStarSuccessPanel_OKButton);
    // Switches the open tab to another piece. The weapon goes from 30 to 20 fragments here, which
    // is just what star 2 needs for the next step, so its mark must survive the star-up.
    panel->upStarCellClicked(bagRecord(E::RazorSaint, E::Weapon));
    press();
    runFrames(kResultFrames);
    EXPECT_EQ(redSpotsOn(button), 1u) << "20 left: ready for star 3";
    EXPECT_EQ(redSpotsOn(weaponCell), 1u);
    tapWidget(host()->m_ptrUpStarSuccessPanel_OKButton);
    press();
    runFrames(kResultFrames);
    EXPECT_EQ(bagRecord(E::RazorSaint, E::Weapon)->m_nStar, 3);
    // The weapon has 0 fragments and the top star, and the StarColossus flag spent its 10 earlier.
    EXPECT_EQ(redSpotsOn(button), 0u) << "the last ready piece is used";
    EXPECT_EQ(redSpotsOn(weaponCell), 0u);
}

// The stock changes after the choice without the panel being told. The main menu's refresh must
// bring both the stored count and the label up to date.
TEST_F(EnpowerUpStarTest, TheMainMenusRefreshRecountsTheShownPiecesFragments) {
    MainMenuScene* mainMenu = MainMenuScene::create();
    ASSERT_NE(mainMenu, nullptr);
    scene->addChild(mainMenu, -1);
    openUpStar(bagRecord(E::RazorSaint, E::Decoration));
    setFragments(E::RazorSaint, E::Decoration, 8);
    mainMenu->refreshEnpowerLayer();
    EXPECT_EQ(panel->m_nFragmentOwned, 8);
    EXPECT_EQ(panel->m_ptrUpStar_EquipFragmentAtlasLabel1->getString(), "8");
}

} // namespace
