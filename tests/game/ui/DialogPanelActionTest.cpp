// The dialog host's buttons that do more than close: talents saved and reset, strengthening again,
// the battle with a full bag, the shop opened on the offer a tip is about, and the drop stage.
#include "game/ui/DialogBoxLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/development/NewTalent.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/EnpowerPanel.h"
#include "support/MenuFixture.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using E = Equipment;
using T = TalentPoint;

// The two points are of different kinds, so a list or a hero holding only one of them can be told
// from one holding both.
const T kSavedTalent(T::Attack, T::Tier0, 0, 1);
const T kNewTalent(T::Defence, T::Tier0, 0, 2);

// frames past the strengthening result, which shows 1.7 s after the press
constexpr int kResultFrames = 110;

// Reads through the player singleton, so the onSave lambdas below can call it without capturing
// anything. The slot is used as an index unchecked and must be in range.
int32_t achievementCount(int32_t slot) {
    return Player::getInstance()->m_vAchievements[slot].m_nCount;
}

// Its members are public for the rows of the case tables below.
class DialogPanelActionTest : public testsupport::MenuFixture {
public:
    using MenuFixture::onSave;
    using MenuFixture::runFrames;
    using MenuFixture::takeJavaCalls;
    using MenuFixture::tapWidget;

    void SetUp() override {
        MenuFixture::SetUp();
        // Set before the menu and the screens exist, because the screens built by the helpers are
        // given the hero through this pointer.
        Hero::s_ptrHero = &hero;
        // Past the first tutorial step: the begin button reports no tutorial step.
        player()->m_nGuideStep2 |= 1u;
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
    }
    void TearDown() override {
        // The hero is a member and is destroyed with the fixture, so the global pointer is cleared
        // while the object still exists.
        Hero::s_ptrHero = nullptr;
        MenuFixture::TearDown();
    }

    // The hero screen with a saved talent and one more added in the page's unsaved edit, both on the
    // hero; its host shows `panel`.
    DialogBoxLayer* heroScreenWithAnEdit(engine::ui::Layout* DialogBoxLayer::*panel) {
        // Must be set before the screen is built: the page starts from the saved points. With one
        // saved and one added below, it holds two, which the row short of diamonds checks.
        player()->m_vTalentPoints = {kSavedTalent};
        kSavedTalent.applyEffect(&hero);
        heroScreen = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
        mainMenu->addChild(heroScreen);
        NewTalent* page = heroScreen->talentPage.get();
        page->m_vTalentPoints.push_back(kNewTalent);
        // An unsaved edit lives in three places: the page's full list, its list of added points
        // and the hero's stats. The player's own list is left alone, so the tests can tell saving
        // from discarding.
        page->m_vAddedTalentPoints.push_back(kNewTalent);
        kNewTalent.applyEffect(&hero);
        // The minus button belongs to a pending edit, so it is shown by hand here; the save row
        // then checks that saving hides it.
        page->m_ptrTalent_MinusSignButton->setVisible(true);
        DialogBoxLayer* host = heroScreen->dialogBox.get();
        heroScreen->addChild(host, 100);
        (host->*panel)->setVisible(true);
        return host;
    }

    // The strengthening panel open on the level-up tab with the first-start bag's RazorSaint upper body
    // (level 0: every attempt succeeds) on the equipment screen, its host showing `panel` after a
    // level-up paid as `byCoin`.
    DialogBoxLayer* enpowerAfterALevelUp(bool byCoin, engine::ui::Layout* DialogBoxLayer::*panel) {
        EquipmentLayer* screen = EquipmentLayer::create();
        mainMenu->addChild(screen);
        enpower = screen->m_ptrEnpower.get();
        enpower->setVisible(true);
        // Calls the tab's handler directly with a finished touch; no widget is passed as sender.
        enpower->upLevelNoChosenCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        // The panel keeps working on the record inside the bag, not on a copy, so a new level can
        // be read back from the bag. The item must be in the bag, since the result of the search
        // is not checked here.
        enpower->upLevelCellClicked(bagRecord(E::RazorSaint, E::UpperBody));
        // Again and Retry offer no choice of payment; they pay the way the last attempt did, and
        // this flag carries that choice.
        enpower->m_bUseCoin = byCoin;
        DialogBoxLayer* host = enpower->m_ptrDialog.get();
        screen->addChild(host, 100);
        (host->*panel)->setVisible(true);
        return host;
    }

    // Returns the address of the first matching item in the player's bag, or null when there is
    // none. The pointer is good only until that bag column is changed.
    static E* bagRecord(E::Serial serial, E::Type type) {
        for (std::vector<E>& column : Player::getInstance()->m_vInventory) {
            for (E& item : column) {
                if (item.m_eSerial == serial && item.m_eType == type) {
                    return &item;
                }
            }
        }
        return nullptr;
    }

    // Hero talent members compared through the stats they add to.
    static std::vector<float> talentEffects(const Hero& of) {
        // The whole-number stats are widened to float so that a single vector comparison covers
        // all six. It is exact: undoing a talent must restore the same values, not close ones.
        return {float(of.talentAttack), of.talentCriticalHit, float(of.talentDefence),
                float(of.talentHp),     of.talentDodge,       of.talentThorns};
    }

    Hero hero;
    MainMenuScene* mainMenu = nullptr;
    // Does not own the screen and stays null until heroScreenWithAnEdit runs. Rows whose button
    // closes the screen look at the static pointer instead, because this one would then dangle.
    NewCharacterLayer* heroScreen = nullptr;
    Enpower* enpower = nullptr;
};

// One row per panel action: what it changes in the profile, how often it saves, what it reports to
// the Java activity. Each row runs in a process of its own.
struct ActionCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // arranges the screens and shows the panel; returns the host
    std::function<DialogBoxLayer*(DialogPanelActionTest&)> arrange;
    engine::ui::Button* DialogBoxLayer::*button;
    // Counted from the tap on; saves made while arranging are reset first.
    int saves;
    // The exact calls in the order they were made after the tap; an empty list means that nothing
    // may be reported.
    std::vector<std::string> javaCalls;
    // Runs one frame after the tap. Rows whose result appears later advance more frames
    // themselves.
    std::function<void(DialogPanelActionTest&, DialogBoxLayer*)> check;
    // the panel button's sound, and the begin button's when the battle starts
    unsigned dialogSounds = 1;
};

// Shown as the row's name in test listings.
void PrintTo(const ActionCase& action, std::ostream* out) {
    *out << action.name;
}

// Joins the fixture with the row parameter, so the rows can use the arranging helpers while the
// plain tests keep the fixture without a parameter.
class DialogPanelAction : public DialogPanelActionTest, public testing::WithParamInterface<ActionCase> {};

const ActionCase kActions[] = {
    {"TalentSaveConfirmed",
     [](DialogPanelActionTest& t) {
         return t.heroScreenWithAnEdit(&DialogBoxLayer::m_ptrTalent_ConfirmSavePanel);
     },
     &DialogBoxLayer::m_ptrTalent_ConfirmSaveYesButton,
     1,
     {},
     [](DialogPanelActionTest&, DialogBoxLayer* host) {
         // The saved list takes over the page's order: the old point first, then the added one.
         EXPECT_EQ(Player::getInstance()->m_vTalentPoints, (std::vector<T>{kSavedTalent, kNewTalent}));
         NewTalent* page = NewCharacterLayer::s_ptrNewCharacterLayer->talentPage.get();
         EXPECT_TRUE(page->m_vAddedTalentPoints.empty());
         // With the edit saved there is no added point left to take back.
         EXPECT_FALSE(page->m_ptrTalent_MinusSignButton->isVisible());
         EXPECT_FALSE(host->m_ptrTalent_ConfirmSavePanel->isVisible());
         EXPECT_EQ(host->getParent(), nullptr);
         EXPECT_NE(NewCharacterLayer::s_ptrNewCharacterLayer->getParent(), nullptr)
             << "the hero screen stays";
     }},
    {"TalentSaveOnLeaving",
     [](DialogPanelActionTest& t) {
         // Same edit as in the row above, but through the reminder shown on leaving: Yes has to
         // save and then close the screen too.
         return t.heroScreenWithAnEdit(&DialogBoxLayer::m_ptrTalent_RemindSavePanel);
     },
     &DialogBoxLayer::m_ptrTalent_RemindSaveYesButton,
     1,
     {},
     [](DialogPanelActionTest&, DialogBoxLayer* host) {
         EXPECT_EQ(Player::getInstance()->m_vTalentPoints, (std::vector<T>{kSavedTalent, kNewTalent}));
         EXPECT_FALSE(host->m_ptrTalent_RemindSavePanel->isVisible());
         // The page goes away with the screen, so only the player's list and the kept host can be
         // checked here.
         EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr) << "the hero screen closed";
     }},
    {"LeavingWithoutSavingUndoesTheEditOnTheHero",
     [](DialogPanelActionTest& t) {
         return t.heroScreenWithAnEdit(&DialogBoxLayer::m_ptrTalent_RemindSavePanel);
     },
     &DialogBoxLayer::m_ptrTalent_RemindSaveNoButton,
     0,
     {},
     [](DialogPanelActionTest& t, DialogBoxLayer* host) {
         EXPECT_EQ(Player::getInstance()->m_vTalentPoints, std::vector<T>{kSavedTalent});
         // The reference hero has the saved talent only. Equal stats mean that the added talent
         // was taken off and the saved one was not.
         Hero savedOnly;
         kSavedTalent.applyEffect(&savedOnly);
         EXPECT_EQ(DialogPanelActionTest::talentEffects(t.hero),
                   DialogPanelActionTest::talentEffects(savedOnly));
         EXPECT_FALSE(host->m_ptrTalent_RemindSavePanel->isVisible());
         EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr) << "the hero screen closed";
     }},
    {"TalentResetWithExactlyTenDiamonds",
     [](DialogPanelActionTest& t) {
         // The reset costs 10, so this is the smallest amount that passes, and it leaves 0.
         Player::getInstance()->m_nDiamond = 10;
         DialogBoxLayer* host = t.heroScreenWithAnEdit(&DialogBoxLayer::m_ptrTalent_ConfirmResetPanel);
         // the save must already hold the spend it records
         t.onSave = [] {
             // Runs inside the save. If the diamonds were taken or the spend counted only after
             // saving, the stored profile would still hold 10 diamonds or a count of 0.
             EXPECT_EQ(Player::getInstance()->m_nDiamond, 0);
             EXPECT_EQ(achievementCount(Achievement::SPEND_DIAMOND_SLOT), 10);
         };
         return host;
     },
     &DialogBoxLayer::m_ptrTalent_ConfirmResetYesButton,
     1,
     {"eventLog \"Talent_Reset\""},
     [](DialogPanelActionTest& t, DialogBoxLayer* host) {
         EXPECT_EQ(Player::getInstance()->m_nDiamond, 0);
         // The reset drops the saved point as well as the unsaved one, in the player's list and in
         // the page's.
         EXPECT_TRUE(Player::getInstance()->m_vTalentPoints.empty());
         NewTalent* page = t.heroScreen->talentPage.get();
         EXPECT_TRUE(page->m_vTalentPoints.empty());
         EXPECT_TRUE(page->m_vAddedTalentPoints.empty());
         EXPECT_EQ(DialogPanelActionTest::talentEffects(t.hero), DialogPanelActionTest::talentEffects(Hero()))
             << "no talent is left on the hero";
         // The hero screen and the menu beneath it each have a title bar of their own, and both
         // have to show the new amount.
         EXPECT_EQ(t.heroScreen->getTitleLayer()->m_ptrDiamondLabel->getString(), "0");
         EXPECT_EQ(t.mainMenu->getTitleLayer()->m_ptrDiamondLabel->getString(), "0");
         EXPECT_EQ(host->getParent(), nullptr);
     }},
    {"TalentResetShortOfDiamondsShowsTheDiamondTipInstead",
     [](DialogPanelActionTest& t) {
         // One short of the price, so the refusal is tested right at the limit.
         Player::getInstance()->m_nDiamond = 9;
         return t.heroScreenWithAnEdit(&DialogBoxLayer::m_ptrTalent_ConfirmResetPanel);
     },
     &DialogBoxLayer::m_ptrTalent_ConfirmResetYesButton,
     0,
     {},
     [](DialogPanelActionTest& t, DialogBoxLayer* host) {
         EXPECT_EQ(Player::getInstance()->m_nDiamond, 9);
         EXPECT_EQ(Player::getInstance()->m_vTalentPoints, std::vector<T>{kSavedTalent});
         // The refusal keeps the pending edit: the saved and the added point are both still on the
         // page.
         EXPECT_EQ(t.heroScreen->talentPage->m_vTalentPoints.size(), 2u);
         EXPECT_FALSE(host->m_ptrTalent_ConfirmResetPanel->isVisible());
         EXPECT_TRUE(host->m_ptrDiamondTipPanel->isVisible());
         EXPECT_EQ(host->getParent(), t.heroScreen) << "the host stays with the diamond tip";
         EXPECT_EQ(achievementCount(Achievement::SPEND_DIAMOND_SLOT), 0);
     }},
    {"StrengthenAgainPaysWithCoinsAgain",
     [](DialogPanelActionTest& t) {
         // An attempt paid in coins costs 300 here, so 1000 becomes 700. The diamonds are there to
         // show that the other currency is left alone.
         Player::getInstance()->m_nCoin = 1000;
         Player::getInstance()->m_nDiamond = 50;
         DialogBoxLayer* host = t.enpowerAfterALevelUp(true, &DialogBoxLayer::m_ptrUpLevelSuccessPanel);
         // Set after the screens are built, so it looks at the save of the new attempt: the 300
         // coins must already be counted then.
         t.onSave = [] { EXPECT_EQ(achievementCount(Achievement::SPEND_COIN_SLOT), 300); };
         return host;
     },
     &DialogBoxLayer::m_ptrUpLevelSuccessPanel_AgainButton,
     1,
     {"eventLog2 \"RazorSaint_UpperBody_Lv\" \"1\""},
     [](DialogPanelActionTest& t, DialogBoxLayer* host) {
         // The result comes 1.7 s after the press, which is 102 frames at 60 a second; 110 leaves
         // a small margin.
         t.runFrames(kResultFrames);
         const Player* profile = Player::getInstance();
         EXPECT_EQ(profile->m_nCoin, 700);
         EXPECT_EQ(profile->m_nDiamond, 50);
         EXPECT_EQ(t.enpower->upLevelEquipment()->m_nEnpowerLv, 1);
         EXPECT_EQ(std::count_if(profile->m_vSupplies.begin(), profile->m_vSupplies.end(),
                                 [](const Supply& supply) { return supply.m_eType == Supply::Coal; }),
                   1)
             << "four of five coal used";
         EXPECT_TRUE(host->m_ptrUpLevelSuccessPanel->isVisible()) << "the next result";
         EXPECT_EQ(host->getParent(), EquipmentLayer::s_ptrEquipmentLayer);
         // The panel was already visible before the tap, so its new level text is what shows that
         // it was filled again.
         EXPECT_EQ(host->m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1->getString(), "1");
     }},
    {"RetryPaysWithDiamondsAgain",
     [](DialogPanelActionTest& t) {
         Player::getInstance()->m_nCoin = 1000;
         Player::getInstance()->m_nDiamond = 50;
         DialogBoxLayer* host = t.enpowerAfterALevelUp(false, &DialogBoxLayer::m_ptrUpLevelFailPanel);
         // A diamond attempt costs 5 here: 50 goes down to 45 and the coins stay at 1000.
         t.onSave = [] { EXPECT_EQ(achievementCount(Achievement::SPEND_DIAMOND_SLOT), 5); };
         return host;
     },
     &DialogBoxLayer::m_ptrUpLevelFailPanel_RetryButton,
     1,
     {"eventLog2 \"RazorSaint_UpperBody_Lv\" \"1\""},
     [](DialogPanelActionTest& t, DialogBoxLayer* host) {
         t.runFrames(kResultFrames);
         EXPECT_EQ(Player::getInstance()->m_nCoin, 1000);
         EXPECT_EQ(Player::getInstance()->m_nDiamond, 45);
         // The attempt succeeds, so the result moves from the failure panel to the success panel,
         // and the two must not show together.
         EXPECT_FALSE(host->m_ptrUpLevelFailPanel->isVisible());
         EXPECT_TRUE(host->m_ptrUpLevelSuccessPanel->isVisible());
     }},
    {"StrengthenAgainShortOfCoinsShowsTheCoinTip",
     [](DialogPanelActionTest& t) {
         // One coin below the price of 300. No item level, no coin and no spend count may change.
         Player::getInstance()->m_nCoin = 299;
         return t.enpowerAfterALevelUp(true, &DialogBoxLayer::m_ptrUpLevelSuccessPanel);
     },
     &DialogBoxLayer::m_ptrUpLevelSuccessPanel_AgainButton,
     1, // the panel saves after a tip too
     {},
     [](DialogPanelActionTest& t, DialogBoxLayer* host) {
         EXPECT_EQ(Player::getInstance()->m_nCoin, 299);
         EXPECT_EQ(t.enpower->upLevelEquipment()->m_nEnpowerLv, 0);
         EXPECT_TRUE(host->m_ptrCoinTipPanel->isVisible());
         EXPECT_EQ(achievementCount(Achievement::SPEND_COIN_SLOT), 0);
     }},
    {"StrengthenAgainShortOfCoalShowsTheCoalTip",
     [](DialogPanelActionTest& t) {
         Player::getInstance()->m_nCoin = 1000;
         // Three coal where an attempt takes four, with coins to spare, so only the coal can stop
         // it. The list is replaced as a whole, which is why the check can compare its plain size.
         Player::getInstance()->m_vSupplies = {Supply(Supply::Coal), Supply(Supply::Coal),
                                               Supply(Supply::Coal)};
         return t.enpowerAfterALevelUp(true, &DialogBoxLayer::m_ptrUpLevelSuccessPanel);
     },
     &DialogBoxLayer::m_ptrUpLevelSuccessPanel_AgainButton,
     1, // the panel saves after a tip too
     {},
     [](DialogPanelActionTest&, DialogBoxLayer* host) {
         EXPECT_EQ(Player::getInstance()->m_nCoin, 1000);
         EXPECT_EQ(Player::getInstance()->m_vSupplies.size(), 3u);
         EXPECT_TRUE(host->m_ptrCoalTipPanel->isVisible());
     }},
    {"AFullBagStillStartsTheBattle",
     [](DialogPanelActionTest& t) {
         Player* profile = Player::getInstance();
         for (int kind = 0; kind < 17; ++kind) {
             // Makes 17 different serial and type pairs: kind 0 gives (0, 0), kind 7 gives (1, 2)
             // and the last, 16, gives (3, 1). Different pairs matter, as equal fragments might
             // not take up a place each.
             profile->m_vFragments.push_back(E(E::Serial(kind / 5), E::Type(kind % 5), true, 0, 1, 0, 0));
         }
         // Checks the arrangement itself: together with what the profile already holds, the
         // fragments must fill the bag exactly, or the warning would not be what is tested.
         EXPECT_EQ(Player::getSupplyBagUsedSize(), Player::SUPPLY_BAG_SIZE);
         profile->m_nCurChapter = 2;
         profile->m_nCurStage = 4;
         profile->m_nGuideStep2 = ~0u; // past every lesson: none covers the begin button
         BattlePrepare* prepare = BattlePrepare::create();
         t.mainMenu->addChild(prepare);
         // The first press opens the full-bag tip instead of the battle. Its sound is one of the
         // two this row expects.
         t.tapWidget(prepare->m_ptrBattlePrepare_BeginBattleButton);
         // Nothing has started yet; the start of level 2-4 may be reported only after the tip is
         // answered with No.
         EXPECT_TRUE(t.takeJavaCalls().empty()) << "the first press only warns";
         return prepare->m_ptrDialogBoxLayer.get();
     },
     &DialogBoxLayer::m_ptrBuyBagNoButton,
     0,
     {"startLevel \"2-4\""},
     [](DialogPanelActionTest&, DialogBoxLayer* host) {
         EXPECT_FALSE(host->m_ptrBuyBagTipPanel->isVisible());
         EXPECT_EQ(host->getParent(), nullptr);
     },
     2},
};

TEST_P(DialogPanelAction, ChangesTheProfileSavesAndReports) {
    const ActionCase& action = GetParam();
    DialogBoxLayer* host = action.arrange(*this);
    ASSERT_NE(host, nullptr);
    // Some actions close the screen that owns the host. The extra reference keeps the host
    // readable for the row's check.
    engine::RefPtr<DialogBoxLayer> keep(host);
    // Arranging may save or report by itself, so both records are emptied just before the tap. The
    // sound count is not, which is why a press made while arranging counts in dialogSounds.
    saves = 0;
    takeJavaCalls();
    // The dot binds tighter than the pointer-to-member operator, so the row's button is taken
    // first and then applied to the host.
    tapWidget(host->*action.button);
    // One frame lets work that the tap put off finish before the counts are read.
    runFrames(1);
    EXPECT_EQ(saves, action.saves);
    EXPECT_EQ(takeJavaCalls(), action.javaCalls);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/dialog_button.ogg"), action.dialogSounds);
    action.check(*this, host);
}

INSTANTIATE_TEST_SUITE_P(EachButton, DialogPanelAction, testing::ValuesIn(kActions),
                         [](const testing::TestParamInfo<ActionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DialogPanelActionTest, StrengtheningAWornItemAgainPutsItBackOnTheHeroAtItsNewLevel) {
    player()->m_nCoin = 1000;
    DialogBoxLayer* host = enpowerAfterALevelUp(true, &DialogBoxLayer::m_ptrUpLevelSuccessPanel);
    const Equipment bagItem = *enpower->upLevelEquipment();
    // The worn item is a record of its own beside the one in the bag, so strengthening has to
    // update two places.
    player()->m_vEquipments.push_back(bagItem);
    // Puts the stats of the level 0 item on the hero, so there is something to take off before the
    // new level is put on.
    Equipment(bagItem).equip(&hero);

    tapWidget(host->m_ptrUpLevelSuccessPanel_AgainButton);
    // The worn record is replaced or updated, not added a second time.
    ASSERT_EQ(player()->m_vEquipments.size(), 1u);
    EXPECT_EQ(player()->m_vEquipments[0].m_nEnpowerLv, 1);
    EXPECT_EQ(bagRecord(E::RazorSaint, E::UpperBody)->m_nEnpowerLv, 1) << "the bag copy takes the level";
    // A fresh hero wearing only the strengthened item. If the old stats had stayed on or the new
    // ones had been added twice, the totals below would differ.
    Hero wearingTheNewLevel;
    // The levels are made equal so that only the worn item can cause a difference.
    wearingTheNewLevel.level = hero.level;
    Equipment(player()->m_vEquipments[0]).equip(&wearingTheNewLevel);
    EXPECT_EQ(hero.getHP(), wearingTheNewLevel.getHP());
    EXPECT_EQ(hero.getAttack(), wearingTheNewLevel.getAttack());
    EXPECT_EQ(hero.getDefence(), wearingTheNewLevel.getDefence());
}

TEST_F(DialogPanelActionTest, AnItemAtLevelTwentyIsNotStrengthenedOrCharged) {
    // Far more than any attempt in these tests costs, so the refusal can only come from the item's
    // level.
    player()->m_nCoin = 100000;
    enpowerAfterALevelUp(true, &DialogBoxLayer::m_ptrUpLevelSuccessPanel);
    enpower->upLevelEquipment()->m_nEnpowerLv = 20;
    saves = 0;
    // The handler is called directly instead of tapping the button, so its own level check is
    // tested whether or not the button is enabled.
    enpower->upLevelOKButtonCallback(enpower->m_ptrUpLevelCoinButton,
                                     engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(player()->m_nCoin, 100000);
    EXPECT_EQ(enpower->upLevelEquipment()->m_nEnpowerLv, 20);
    // Unlike the tips for too few coins or too little coal, which still save once, this refusal
    // ends before the save.
    EXPECT_EQ(saves, 0);
}

// shop jumps

struct ShopJump {
    const char* name;
    // Which panel is made visible before the tap; it must be hidden again once the shop is open.
    engine::ui::Layout* DialogBoxLayer::*panel;
    engine::ui::Button* DialogBoxLayer::*button;
    ShopLayer::Tab tab;
    int32_t propCell;   // selected prop cell, -1 none
    int32_t equipOffer; // selected equipment offer, -1 none
};

void PrintTo(const ShopJump& jump, std::ostream* out) {
    *out << jump.name;
}

class DialogShopJump : public DialogPanelActionTest, public testing::WithParamInterface<ShopJump> {};

// Rows with -1 in both numbers open the recharge tab with nothing selected. In each of the others
// exactly one of the two is an index.
const ShopJump kShopJumps[] = {
    {"CoinTipBuy", &DialogBoxLayer::m_ptrCoinTipPanel, &DialogBoxLayer::m_ptrCoinTipPanel_BuyButton,
     ShopLayer::RechargeTab, -1, -1},
    {"DiamondTipBuy", &DialogBoxLayer::m_ptrDiamondTipPanel, &DialogBoxLayer::m_ptrDiamondTipPanel_BuyButton,
     ShopLayer::RechargeTab, -1, -1},
    {"DrugBuy", &DialogBoxLayer::m_ptrDrugNonePanel, &DialogBoxLayer::m_ptrDrugBuyButton, ShopLayer::PropTab,
     ShopLayer::DrugCell, -1},
    {"SuperDrugBuy", &DialogBoxLayer::m_ptrSuperDrugNonePanel, &DialogBoxLayer::m_ptrSuperDrugBuyButton,
     ShopLayer::PropTab, ShopLayer::SuperDrugCell, -1},
    {"CoalTipBuy", &DialogBoxLayer::m_ptrCoalTipPanel, &DialogBoxLayer::m_ptrCoalTipPanel_BuyButton,
     ShopLayer::PropTab, ShopLayer::CoalCell, -1},
    {"SuperCoalTipBuyOpensOnSuperCoal", &DialogBoxLayer::m_ptrSuperCoalTipPanel,
     &DialogBoxLayer::m_ptrSuperCoalTipPanel_BuyButton, ShopLayer::PropTab, ShopLayer::SuperCoalCell, -1},
    {"BagFullYesOpensOnTheBagExpansion", &DialogBoxLayer::m_ptrBuyBagTipPanel,
     &DialogBoxLayer::m_ptrBuyBagYesButton, ShopLayer::PropTab, ShopLayer::BagExpansionCell, -1},
    {"FragmentTipBuyOpensOnTheMissingPiece", &DialogBoxLayer::m_ptrFragmentTipPanel,
     &DialogBoxLayer::m_ptrshopBuyFragmentButton, ShopLayer::EquipTab, -1, 0},
};

TEST_P(DialogShopJump, OpensANewShopOverTheScreenOnTheOfferTheTipIsAbout) {
    const ShopJump& jump = GetParam();
    EquipmentLayer* screen = EquipmentLayer::create();
    mainMenu->addChild(screen);
    enpower = screen->m_ptrEnpower.get();
    // A lacking piece is set for every row, not just the fragment one. The other rows thereby show
    // that the shop does not select an equipment offer merely because a piece is missing.
    enpower->m_bHasLackingPiece = true;
    enpower->m_nLackingPieceSerial = E::MonkeyKing;
    enpower->m_nLackingPieceType = E::Decoration;
    DialogBoxLayer* host = enpower->m_ptrDialog.get();
    screen->addChild(host, 100);
    (host->*jump.panel)->setVisible(true);

    tapWidget(host->*jump.button);
    // The host is on the equipment screen here, and opening the shop from there must not play the
    // tab sound.
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/tab_click.ogg"), 0u) << "off the main menu";
    ShopLayer* shop = ShopLayer::s_ptrShopLayer;
    ASSERT_NE(shop, nullptr);
    // The shop lies over the screen the tip came from, not over the main menu.
    EXPECT_EQ(shop->getParent(), screen);
    EXPECT_EQ(testsupport::shownShopTab(shop), jump.tab);
    // An index of -1 becomes a null pointer, so the same comparison also checks that nothing is
    // selected where no selection is expected.
    const engine::Ref* propCell = jump.propCell < 0 ? nullptr : shop->m_vPropCells[jump.propCell];
    const engine::Ref* offerCell = jump.equipOffer < 0 ? nullptr : shop->m_vEquipCells[jump.equipOffer];
    EXPECT_EQ(shop->m_ptrChosenPropCell, propCell);
    EXPECT_EQ(shop->m_ptrChosenEquipCell, offerCell);
    // the chosen good or offer carries the selection frame and shows its description
    if (jump.propCell >= 0) {
        // There is one selection frame for goods and offers alike; it marks a cell by being that
        // cell's child.
        EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), shop->m_vPropCells[jump.propCell]);
        // This texture is the description image shown while no good is chosen, so any other one
        // means that a description was filled in.
        EXPECT_NE(shop->m_ptrShop_PropDes->getTextureFile(), "Shop_PropDes.png");
    }
    if (jump.equipOffer >= 0) {
        EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), shop->m_vEquipCells[jump.equipOffer]);
        EXPECT_TRUE(shop->m_ptrShop_EquipDesPanel->isVisible());
    }
    if (jump.equipOffer == 0) {
        // The lacking piece set above must be the first offer, which is why the row selects offer
        // 0.
        EXPECT_EQ(shop->m_vEquipOffers[0].m_eSerial, E::MonkeyKing);
        EXPECT_EQ(shop->m_vEquipOffers[0].m_eType, E::Decoration);
    }
    EXPECT_FALSE((host->*jump.panel)->isVisible());
    EXPECT_EQ(host->getParent(), nullptr);
    EXPECT_EQ(saves, 0);
}

INSTANTIATE_TEST_SUITE_P(EachBuyButton, DialogShopJump, testing::ValuesIn(kShopJumps),
                         [](const testing::TestParamInfo<ShopJump>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DialogPanelActionTest, ACoinTipShownByTheShopOnlySwitchesThatShopToRecharge) {
    auto* shop = new ShopLayer();
    // The layer is built by hand, so init is checked before autorelease; adding it to the menu
    // then keeps it alive.
    ASSERT_TRUE(shop->init());
    shop->autorelease();
    mainMenu->addChild(shop);
    // Here the shop itself is the host's owner, which is the case where no new shop may be opened.
    engine::RefPtr<DialogBoxLayer> host(DialogBoxLayer::createDialogBoxLayer(shop));
    shop->addChild(host.get());
    host->m_ptrCoinTipPanel->setVisible(true);

    tapWidget(host->m_ptrCoinTipPanel_BuyButton);
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, shop);
    EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::RechargeTab);
    // The static pointer alone would not reveal a second shop placed on top of the first, so the
    // children are searched as well.
    for (engine::Node* child : shop->getChildren()) {
        EXPECT_EQ(dynamic_cast<ShopLayer*>(child), nullptr) << "no second shop";
    }
    EXPECT_EQ(host->getParent(), nullptr);
}

TEST_F(DialogPanelActionTest, TheDropStageButtonLeavesTheEquipmentScreenForThatStagesPreparation) {
    // The reached stage 3-1 counts as 31 and the drop stage 2-6 as 26, so the button is usable.
    // With less progress than 2-6 it would be locked and the tap would do nothing.
    player()->m_nChapter = 3;
    player()->m_nStage = 1;
    EquipmentLayer* screen = EquipmentLayer::create();
    mainMenu->addChild(screen);
    enpower = screen->m_ptrEnpower.get();
    DialogBoxLayer* host = enpower->m_ptrDialog.get();
    screen->addChild(host, 100);
    host->m_ptrFragmentTipPanel->setVisible(true);
    // Stores the stage the button will jump to as well as enabling it, so it has to come before
    // the tap.
    host->showFragmentTipPanel2(true, 2, 6);

    tapWidget(host->m_ptrbattleGetFragmentButton);
    // After this frame the equipment screen is gone, and with it the strengthening panel and the
    // host. The local pointers to them must not be used below; the checks go through the static
    // ones.
    runFrames(1);
    EXPECT_EQ(EquipmentLayer::s_ptrEquipmentLayer, nullptr) << "the equipment screen closed with the host";
    EXPECT_EQ(Enpower::s_ptrEnpower, nullptr);
    BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer;
    ASSERT_NE(prepare, nullptr);
    // The preparation screen hangs on the main menu, because its former parent candidate, the
    // equipment screen, has closed.
    EXPECT_EQ(prepare->getParent(), mainMenu);
    // The current stage becomes the drop stage, 2-6. It is kept apart from the reached stage, 3-1,
    // which only decides whether the button is usable.
    EXPECT_EQ(player()->m_nCurChapter, 2);
    EXPECT_EQ(player()->m_nCurStage, 6);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/dialog_button.ogg"), 2u)
        << "the host's and the map's";
}

} // namespace
