// The dialog host: its layout and binding, the buttons that only close their panel, the fill
// operations and the shade hand-over over the screen that shows it.
#include "game/ui/DialogBoxLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/shop/Enpower.h"
#include "support/EnpowerPanel.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::Widget;
using D = DialogBoxLayer;
// The close-button test counts plays of exactly this path before and after a tap, so it has to
// match the path the host plays.
constexpr const char* kDialogSound = "Audio/MainMenu/dialog_button.ogg";

// Puts a main menu in the scene and makes a host owned by that menu, but leaves the host off the
// screen. The fill tests work on it unattached; the button tests attach it through show().
class DialogBoxLayerTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
        // Created after the menu's entry has run, with the menu as owner. Owner and parent are
        // separate: the host has no parent until show() adds it.
        host = DialogBoxLayer::createDialogBoxLayer(mainMenu);
    }

    // Adds the host to the main menu with that panel showing.
    void show(engine::ui::Layout* panel) {
        // Runs on every call, so the host must be off the screen by then. Callers showing a second
        // panel first tap a button that takes the host off.
        mainMenu->addChild(host.get());
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        // The close-button loop therefore checks the panel itself before it calls show().
        ASSERT_NE(panel, nullptr);
        panel->setVisible(true);
    }

    MainMenuScene* mainMenu = nullptr;
    // The buttons under test remove the host from its parent. This counted reference keeps it
    // alive so that the checks after a tap can still read it and show it again.
    engine::RefPtr<DialogBoxLayer> host;
};

TEST_F(DialogBoxLayerTest, LoadsWithEveryMessagePanelHiddenUnderAVisibleShadeAndRootPanel) {
    EXPECT_EQ(host->getOwner(), mainMenu);
    ASSERT_NE(host->getShade(), nullptr);
    EXPECT_EQ(host->getShade()->getName(), "DialogBoxPanel");
    EXPECT_EQ(host->getShade()->getTag(), 65320);
    ASSERT_NE(host->m_ptrDialogBoxPanel1, nullptr);
    EXPECT_TRUE(host->m_ptrDialogBoxPanel1->isVisible());
    // The 960 wide panel sits in the middle of an 1136 wide view: 1136 - 960 = 176, half of which,
    // 88, is left free on each side.
    EXPECT_EQ(host->m_ptrDialogBoxPanel1->getPositionX(), (1136.f - 960.f) / 2)
        << "the root panel is centred";
    // Pins the number of message panels, so a panel added to the layout changes this figure. It
    // also keeps the loop below from passing on an empty child list.
    ASSERT_EQ(host->m_ptrDialogBoxPanel1->getChildrenCount(), 23u);
    for (engine::Node* panel : host->m_ptrDialogBoxPanel1->getChildren()) {
        EXPECT_FALSE(panel->isVisible()) << panel->getName();
    }
    // Chapter 1, stage 1 is the drop stage the host starts with, before any fragment tip has been
    // filled.
    EXPECT_EQ(host->getFragmentChapter(), 1);
    EXPECT_EQ(host->getFragmentStage(), 1);
}

// Every panel button without further work plays the dialog sound, hides its panel and takes the host
// off the screen; the host lives on in its owner.
TEST_F(DialogBoxLayerTest, EachCloseButtonHidesItsPanelAndTakesTheHostOff) {
    // Pointers to members let one loop drive every panel and button pair, whichever host object
    // they are applied to.
    struct Case {
        engine::ui::Layout* D::*panel;
        engine::ui::Button* D::*button;
        bool hides; // the gift buttons leave their panel as it is: each gift message has a host of its own
    };
    const Case cases[] = {
        {&D::m_ptrUpStarSuccessPanel, &D::m_ptrUpStarSuccessPanel_OKButton, true},
        {&D::m_ptrUpLevelSuccessPanel, &D::m_ptrUpLevelSuccessPanel_OKButton, true},
        {&D::m_ptrUpLevelFailPanel, &D::m_ptrUpLevelFailPanel_OKButton, true},
        {&D::m_ptr3StarTipPanel, &D::m_ptr3StarTipPanel_OKButton, true},
        {&D::m_ptrFragmentTipPanel, &D::m_ptrFragmentTipPanel_OKButton, true},
        {&D::m_ptrCoinTipPanel, &D::m_ptrCoinTipPanel_OKButton, true},
        {&D::m_ptrDiamondTipPanel, &D::m_ptrDiamondTipPanel_OKButton, true},
        {&D::m_ptrCoalTipPanel, &D::m_ptrCoalTipPanel_OKButton, true},
        {&D::m_ptrSuperCoalTipPanel, &D::m_ptrSuperCoalTipPanel_OKButton, true},
        {&D::m_ptrTalent_ConfirmSavePanel, &D::m_ptrTalent_ConfirmSaveNoButton, true},
        {&D::m_ptrTalent_ConfirmResetPanel, &D::m_ptrTalent_ConfirmResetNoButton, true},
        {&D::m_ptrMentorUpGradePanel, &D::m_ptrMentorUpGrade_Button, true},
        {&D::m_ptrSuperDrugNonePanel, &D::m_ptrSuperDrugNoneButton, true},
        {&D::m_ptrDrugNonePanel, &D::m_ptrDrugNoneButton, true},
        {&D::m_ptrShopBuyTipPanel, &D::m_ptrShopBuyTipButton, true},
        {&D::m_ptrMissionGetRewardPanel, &D::m_ptrMission_SureButton, true},
        {&D::m_ptrBuyEquipMentorTipPanel, &D::m_ptrBuyEquipMentorTipButton, true},
        {&D::m_ptrGift1Panel, &D::m_ptrGift1YesButton, false},
        {&D::m_ptrGift2Panel, &D::m_ptrGift2YesButton, false},
        {&D::m_ptrGift3Panel, &D::m_ptrGift3YesButton, false},
    };
    // All rows share one host, so each pass has to end with the host detached and its panel
    // hidden, ready for the next show().
    for (const Case& c : cases) {
        engine::ui::Layout* panel = host.get()->*c.panel;
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->getName());
        // The play count adds up over the rows, so each row compares with the count just before
        // its own tap rather than with a fixed number.
        const size_t soundsBefore = audio()->countEffectPlays(kDialogSound);
        show(panel);
        tapWidget(host.get()->*c.button);
        EXPECT_EQ(panel->isVisible(), !c.hides);
        EXPECT_EQ(host->getParent(), nullptr);
        EXPECT_EQ(audio()->countEffectPlays(kDialogSound), soundsBefore + 1);
        // Needed for the gift rows, whose button leaves the panel visible: without it the first
        // gift panel would still be showing while the second one is tested. For the other rows it
        // changes nothing.
        panel->setVisible(false);
    }
    // Checked once after the loop, since a save or a Java call made by any of the taps would still
    // show here.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(takeJavaCalls().empty());
}

TEST_F(DialogBoxLayerTest, OnlyTheNextMessageShowsAfterAClosedOne) {
    show(host->m_ptrBuyEquipMentorTipPanel);
    // Has to hide the first panel as well as detach the host. The same host is shown again next,
    // and a panel left visible would come back along with the coin tip.
    tapWidget(host->m_ptrBuyEquipMentorTipButton);
    show(host->m_ptrCoinTipPanel);
    // Goes over all the panels rather than the two used, so a message opened by mistake is caught
    // too.
    for (engine::Node* panel : host->m_ptrDialogBoxPanel1->getChildren()) {
        EXPECT_EQ(panel->isVisible(), panel == host->m_ptrCoinTipPanel) << panel->getName();
    }
}

TEST_F(DialogBoxLayerTest, ATouchCancelledOffTheButtonDoesNothing) {
    show(host->m_ptrCoinTipPanel);
    const engine::Size size = host->m_ptrCoinTipPanel_OKButton->getContentSize();
    // Touches are given in world coordinates, so the button's own centre, half its width and
    // height, is converted first.
    const engine::Vec2 centre =
        host->m_ptrCoinTipPanel_OKButton->convertToWorldSpace({size.width / 2, size.height / 2});
    touchDown(centre.x, centre.y);
    // The release is 300 away on both axes, outside the button, so the widget treats the press as
    // cancelled and the tip stays open on the main menu.
    touchUp(centre.x + 300, centre.y + 300);
    EXPECT_TRUE(host->m_ptrCoinTipPanel->isVisible());
    EXPECT_EQ(host->getParent(), mainMenu);
}

TEST_F(DialogBoxLayerTest, OverAScreenOnlyTheHostDimsAndTheScreenDimsAgainOnceItCloses) {
    // The screen brings its own shade and its own host, so this test does not use the fixture's
    // host.
    NewCharacterLayer* heroScreen = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
    mainMenu->addChild(heroScreen);
    engine::Node* heroShade = heroScreen->getShade();
    ASSERT_NE(heroShade, nullptr);
    ASSERT_EQ(heroShade->getOpacity(), 180);

    DialogBoxLayer* heroHost = heroScreen->dialogBox.get();
    // Attaching the host is what moves the dimming over to it. Two shades of opacity 180 out of
    // 255 on top of each other would let only about 9% of the picture through, where one lets
    // through about 29%.
    heroScreen->addChild(heroHost, 100);
    heroHost->m_ptrCoinTipPanel->setVisible(true);
    EXPECT_EQ(heroShade->getOpacity(), 0);
    EXPECT_EQ(heroHost->getShade()->getOpacity(), 180);

    // Closing detaches the host, and that must give the screen its 180 back; otherwise the screen
    // would stay undimmed over the menu.
    tapWidget(heroHost->m_ptrCoinTipPanel_OKButton);
    EXPECT_EQ(heroHost->getParent(), nullptr);
    EXPECT_EQ(heroShade->getOpacity(), 180);
}

// fill operations

TEST_F(DialogBoxLayerTest, TheStarUpPanelLaysOutOneStarMoreThanTheItemHad) {
    engine::ui::ImageView* item = host->m_ptrUpStarSuccessPanel_SuccessEquipImage;
    // The expected star positions start from the item's position cut to whole numbers, so a
    // fraction in the layout does not carry over to the stars.
    const int X = static_cast<int>(item->getPositionX());
    const int Y = static_cast<int>(item->getPositionY());
    // The fourth argument is the strengthening level and the fifth the star count, here 0 and 2.
    // The fill gets the item as it was before the upgrade and adds the new star itself.
    Equipment twoStars(Equipment::Panda, Equipment::Flag, false, 0, 2, 0, 0);
    host->refresh_upStarSuccessPanel(&twoStars);
    EXPECT_EQ(item->getTextureFile(), "Panda_Flag.png");
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_EquipNameImage->getTextureFile(), "Panda_FlagName.png");
    // Two stars become three, 20 apart and centred under the item: offsets -20, 0 and +20, all 27
    // below it.
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_Star1->getPosition(), engine::Vec2(X - 20, Y - 27));
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_Star2->getPosition(), engine::Vec2(X, Y - 27));
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_Star3->getPosition(), engine::Vec2(X + 20, Y - 27));
    EXPECT_TRUE(host->m_ptrUpStarSuccessPanel_Star3->isVisible());
    EXPECT_TRUE(host->m_ptrUpStarSuccessPanel_Star5->isVisible());

    // One star becomes two, again 20 apart, which puts them at -10 and +10. The same host is
    // filled again, so Star3 and Star5 from the fill above must be hidden explicitly.
    Equipment oneStar(Equipment::Panda, Equipment::Flag, false, 0, 1, 0, 0);
    host->refresh_upStarSuccessPanel(&oneStar);
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_Star1->getPosition(), engine::Vec2(X - 10, Y - 27));
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_Star2->getPosition(), engine::Vec2(X + 10, Y - 27));
    EXPECT_FALSE(host->m_ptrUpStarSuccessPanel_Star3->isVisible());
    EXPECT_FALSE(host->m_ptrUpStarSuccessPanel_Star5->isVisible());

    // For an item that already has three stars the fill leaves the star row alone, so the two-star
    // layout of the previous fill is what remains.
    Equipment threeStars(Equipment::Panda, Equipment::Flag, false, 0, 3, 0, 0);
    host->refresh_upStarSuccessPanel(&threeStars);
    EXPECT_EQ(host->m_ptrUpStarSuccessPanel_Star1->getPosition(), engine::Vec2(X - 10, Y - 27))
        << "unchanged";
    EXPECT_FALSE(host->m_ptrUpStarSuccessPanel_Star3->isVisible());
}

TEST_F(DialogBoxLayerTest, TheStrengtheningSuccessAtLevelTwentyLocksBothPlacesOfStrengthening) {
    Enpower* enpower = testsupport::addEnpowerPanel(mainMenu);
    ASSERT_NE(enpower, nullptr);
    // Picks the first item of the first bag column, so the strengthening panel has an item chosen
    // when its two pay buttons are checked below.
    enpower->upLevelCellClicked(&player()->m_vInventory[0][0]);
    engine::ui::Button* again = host->m_ptrUpLevelSuccessPanel_AgainButton;

    // Level 19 is the last one below the limit: the result is shown and Again stays usable.
    Equipment item(Equipment::RazorSaint, Equipment::UpperBody, false, 19, 1, 0, 0);
    host->refresh_upLevelSuccessPanel(&item);
    EXPECT_EQ(host->m_ptrUpLevelSuccessPanel_SuccessEquipImage->getTextureFile(), "RazorSaint_UpperBody.png");
    EXPECT_EQ(host->m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1->getString(), "19");
    EXPECT_EQ(host->m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1_0->getString(), "19");
    EXPECT_EQ(host->m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1->getCharacterOffset(), -7.f);
    EXPECT_TRUE(again->isTouchEnabled());
    EXPECT_EQ(again->getChildByName("GreyEffect"), nullptr);

    // At 20 the lock reaches beyond the host: Again is disabled and covered, and so are both pay
    // buttons of the strengthening panel, although the item filled in is not the one chosen there.
    item.m_nEnpowerLv = 20;
    host->refresh_upLevelSuccessPanel(&item);
    EXPECT_FALSE(again->isTouchEnabled());
    EXPECT_NE(again->getChildByName("GreyEffect"), nullptr);
    EXPECT_FALSE(enpower->m_ptrUpLevelCoinButton->isTouchEnabled());
    EXPECT_FALSE(enpower->m_ptrUpLevelDiamondButton->isTouchEnabled());

    item.m_nEnpowerLv = 20;
    host->refresh_upLevelSuccessPanel(&item);
    size_t covers = 0;
    for (engine::Node* child : again->getChildren()) {
        // The comparison yields 0 or 1, so the sum is the number of children with that name.
        covers += child->getName() == "GreyEffect";
    }
    EXPECT_EQ(covers, 1u) << "one grey cover however often it is filled";

    item.m_nEnpowerLv = 3;
    host->refresh_upLevelSuccessPanel(&item);
    EXPECT_TRUE(again->isTouchEnabled()) << "the next fill makes Again usable again";
    EXPECT_EQ(again->getChildByName("GreyEffect"), nullptr);
}

TEST_F(DialogBoxLayerTest, TheStrengtheningFailureShowsThePlusSignOnlyAboveLevelZero) {
    // At level 0 the plus sign and the number beside it are hidden, while the second number label
    // still reads 0.
    Equipment item(Equipment::MonkeyKing, Equipment::Weapon, false, 0, 1, 0, 0);
    host->refresh_upLevelFailPanel(&item);
    EXPECT_FALSE(host->m_ptrUpLevelFailPanel_SuccessEquipPlus->isVisible());
    EXPECT_FALSE(host->m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel->isVisible());
    EXPECT_EQ(host->m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel1->getString(), "0");
    EXPECT_EQ(host->m_ptrUpLevelFailPanel_EquipImage->getTextureFile(), "MonkeyKing_Weapon.png");

    item.m_nEnpowerLv = 6;
    host->refresh_upLevelFailPanel(&item);
    EXPECT_TRUE(host->m_ptrUpLevelFailPanel_SuccessEquipPlus->isVisible());
    EXPECT_TRUE(host->m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel->isVisible());
    EXPECT_EQ(host->m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel->getString(), "6");
    EXPECT_EQ(host->m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel1->getString(), "6");
    EXPECT_EQ(host->m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel->getCharacterOffset(), -7.f);
}

// The go-to-stage button is usable only up to the reached stage (chapter x 10 + stage compared).
TEST_F(DialogBoxLayerTest, TheFragmentTipOffersTheDropStageUpToTheReachedProgress) {
    struct Case {
        const char* label;
        int chapter, stage; // the drop stage
        int reachedChapter, reachedStage;
        bool usable;
    };
    // With chapter x 10 + stage, stage 2-3 is 23 and stays locked at 2-2, which is 22. Stage 1-10
    // is 20, below 2-1 with 21, and 3-1 is 31, above 2-9 with 29.
    const Case cases[] = {
        {"one stage beyond", 2, 3, 2, 2, false},
        {"the reached stage", 2, 3, 2, 3, true},
        {"an earlier chapter", 1, 9, 2, 1, true},
        {"stage 10 reads as the next chapter's 0", 1, 10, 1, 10, true},
        {"stage 10 of the chapter before the reached one", 1, 10, 2, 1, true},
        {"a later chapter", 3, 1, 2, 9, false},
    };
    engine::ui::Button* battle = host->m_ptrbattleGetFragmentButton;
    // The host is reused from row to row, so a usable row that follows a locked one also proves
    // that the grey cover is taken off again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->m_nChapter = c.reachedChapter;
        player()->m_nStage = c.reachedStage;
        host->showFragmentTipPanel2(true, c.chapter, c.stage);
        EXPECT_TRUE(battle->isVisible());
        EXPECT_EQ(battle->isTouchEnabled(), c.usable);
        EXPECT_EQ(battle->getChildByName("GreyEffect") != nullptr, !c.usable);
        // The drop stage is stored even when its button is locked; only the button depends on the
        // reached progress.
        EXPECT_EQ(host->getFragmentChapter(), c.chapter);
        EXPECT_EQ(host->getFragmentStage(), c.stage);
        EXPECT_EQ(host->m_ptrUpStar_FragmentChapterLabel->getString(), std::to_string(c.chapter));
        EXPECT_EQ(host->m_ptrUpStar_FragmentStageLabel->getString(), std::to_string(c.stage));
    }
}

TEST_F(DialogBoxLayerTest, AFragmentWithoutDropStageCentresTheShopButtonUntilTheNextKnownOne) {
    const float battleX = host->m_ptrbattleGetFragmentButton->getPositionX();
    const float shopX = host->m_ptrshopBuyFragmentButton->getPositionX();
    // If both buttons started at the same place, the midpoint check below would hold without any
    // move.
    ASSERT_NE(battleX, shopX);
    host->showFragmentTipPanel2(false, 0, 0);
    EXPECT_FALSE(host->m_ptrbattleGetFragmentButton->isVisible());
    // The shop button goes halfway between the two layout positions; with buttons at 100 and 300
    // it would stand at 200.
    EXPECT_EQ(host->m_ptrshopBuyFragmentButton->getPositionX(), (battleX + shopX) * 0.5f);
    EXPECT_EQ(host->getFragmentChapter(), 1) << "the last known stage is kept";

    // Both buttons must return to their layout positions. Working from the current ones would let
    // the shop button drift with each fill.
    host->showFragmentTipPanel2(true, 1, 2);
    EXPECT_TRUE(host->m_ptrbattleGetFragmentButton->isVisible());
    EXPECT_EQ(host->m_ptrbattleGetFragmentButton->getPositionX(), battleX);
    EXPECT_EQ(host->m_ptrshopBuyFragmentButton->getPositionX(), shopX);
}

TEST_F(DialogBoxLayerTest, TheMissionRewardPanelShowsTheCurrencyAndTheAmount) {
    // True stands for diamonds and false for coins. Unlike the other fills tested here, this call
    // is also expected to make its panel visible.
    host->setMissionPanelInfo(true, 120);
    EXPECT_TRUE(host->m_ptrMissionGetRewardPanel->isVisible());
    EXPECT_EQ(host->m_ptrMisssion_Icon->getTextureFile(), "Mission_DiamondIcon.png");
    EXPECT_EQ(host->m_ptrMission_IconText->getTextureFile(), "Mission_DiamondText.png");
    EXPECT_EQ(host->m_ptrMission_RewardNum->getString(), "120");
    EXPECT_EQ(host->m_ptrMission_RewardNum->getCharacterOffset(), -9.f);
    const engine::ui::TextAtlas* number = host->m_ptrMission_RewardNum;
    // The currency text starts 18 past the number's width, so the amount has to be set before the
    // text is placed.
    EXPECT_EQ(host->m_ptrMission_IconText->getPositionX(),
              number->getPositionX() + number->getContentSize().width + 18);

    host->setMissionPanelInfo(false, 5000);
    EXPECT_EQ(host->m_ptrMisssion_Icon->getTextureFile(), "Mission_CoinIcon.png");
    EXPECT_EQ(host->m_ptrMission_IconText->getTextureFile(), "Mission_CoinText.png");
    EXPECT_EQ(host->m_ptrMission_RewardNum->getString(), "5000");
}

} // namespace
