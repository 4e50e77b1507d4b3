// The modal screens and panels over the map take every touch of the visible area, whatever the
// screen's width: a tap beside the 960-wide layouts never reaches what they cover.
#include "engine/app/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/battle/BattleCompleteLayer.h"
#include "game/battle/BattlePause.h"
#include "game/battle/TurnCardLayer.h"
#include "game/development/BattlePrepare.h"
#include "game/development/MentorLayer.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/development/NewTalent.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingLayer.h"
#include "game/menu/LuckyWheel.h"
#include "game/menu/MainMenuBook.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/MissionAchievementLayer.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Equipment.h"
#include "game/services/Util.h"
#include "game/shop/BagLayer.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/EquipmentProperty.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/SettingLayer.h"
#include "game/units/UnitInterface.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A frame size the game runs on, with the visible width its design policy gives it.
struct Frame {
    float width, height;
    float visibleWidth;
};

void PrintTo(const Frame& frame, std::ostream* out) {
    *out << frame.width << " x " << frame.height;
}

// 4:3 is narrower than the layouts: the 960 x 640 design is letterboxed. The default frame. A long phone.
const Frame FRAMES[] = {{1024, 768, 960}, {1136, 640, 1136}, {2340, 1080, 1387}};

// What a modal screen is opened over: the map, and above it a floor as wide as the screen that counts
// every touch reaching it.
class ModalScreenCover : public testsupport::MenuFixture, public testing::WithParamInterface<Frame> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        director->setOpenGLView(
            engine::GLView::createWithRect("test", engine::Rect(0, 0, GetParam().width, GetParam().height)));
        player()->m_nGuideStep2 = ~0u;
        player()->m_bNewDay = false;
        openMap();
    }

    // The map, and over it the floor.
    void openMap() {
        menu = MainMenuScene::create();
        scene->addChild(menu);
        runPastMenuEntry();
        floor = engine::Layer::create();
        menu->addChild(floor, FLOOR_Z_ORDER);
        engine::ui::Widget* ground = makeWidget("Floor", -1, -1, visibleWidth() + 2, 642);
        ground->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            reached += type == engine::ui::Widget::TouchEventType::BEGAN;
        });
        floor->addChild(ground);
    }

    void TearDown() override {
        SignLayer::s_SignLayerType = 0;
        MenuFixture::TearDown();
    }

    static float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

    // The corners and the middles of the edges of the visible area, two points inside.
    static std::vector<engine::Vec2> edgePoints() {
        const float right = visibleWidth() - 2, top = 638, middleX = visibleWidth() / 2;
        return {{2, 2},       {right, 2},     {2, top}, {right, top},
                {middleX, 2}, {middleX, top}, {2, 320}, {right, 320}};
    }

    static constexpr int FLOOR_Z_ORDER = 5000;

    MainMenuScene* menu = nullptr;
    engine::Layer* floor = nullptr;
    int reached = 0;
};

// Opens one screen over the floor, as its opener adds it over the screen it covers.
struct ModalRow {
    const char* name;
    std::function<void(engine::Node* floor)> open;
};

template <typename Screen> void addOver(engine::Node* floor, Screen* screen) {
    ASSERT_NE(screen, nullptr);
    floor->addChild(screen, 1);
}

DialogBoxLayer* dialogWith(engine::Node* floor, engine::ui::Layout* DialogBoxLayer::*panel) {
    DialogBoxLayer* host = DialogBoxLayer::createDialogBoxLayer(MainMenuScene::s_ptrMainMenuScene.get());
    addOver(floor, host);
    (host->*panel)->setVisible(true);
    return host;
}

SignLayer* signIn(engine::Node* floor, int32_t kind, int32_t day) {
    SignLayer::s_SignLayerType = kind;
    SignLayer* layer = SignLayer::createSignLayer(day);
    addOver(floor, layer);
    return layer;
}

// The card-flip reward as the won battle shows it, dealing its cards.
TurnCardLayer* cardFlip(engine::Node* floor) {
    auto* cards = engine::initAndAutorelease(new TurnCardLayer());
    addOver(floor, cards);
    cards->cardAction1();
    cards->cardAction2();
    return cards;
}

// The result screen, centred over the battle as its opener places it.
void result(engine::Node* floor, BattleField::GameState kind) {
    BattleCompleteLayer* screen = BattleCompleteLayer::createBattleCompleteLayer(kind);
    addOver(floor, screen);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    screen->setPosition((visible.width - screen->getContentSize().width) / 2,
                        (visible.height - screen->getContentSize().height) / 2);
}

// A tutorial overlay showing one of its panels.
void lesson(engine::Node* floor, Player::GuideStep step, int panel) {
    GuideLayer* overlay = GuideLayer::createGuideLayer(step);
    addOver(floor, overlay);
    overlay->revealPanel(panel);
}

const ModalRow MODALS[] = {
    {"lucky wheel", [](engine::Node* floor) { addOver(floor, LuckyWheel::create()); }},
    {"missions", [](engine::Node* floor) { addOver(floor, MissionAchievementLayer::create()); }},
    {"handbook", [](engine::Node* floor) { addOver(floor, MainMenuBook::create()); }},
    {"unit introduction",
     [](engine::Node* floor) {
         LoadingLayer* panel = LoadingLayer::createLoadingLayer(false, 0, "");
         addOver(floor, panel);
         panel->showHero("SteelSage");
     }},
    {"battle's pause dialog",
     [](engine::Node* floor) { addOver(floor, engine::initAndAutorelease(new BattlePause())); }},
    {"card-flip reward", [](engine::Node* floor) { cardFlip(floor); }},
    {"won battle's result screen", [](engine::Node* floor) { result(floor, BattleField::GAME_STATE_WIN); }},
    {"lost battle's result screen", [](engine::Node* floor) { result(floor, BattleField::GAME_STATE_LOSE); }},
    {"settings", [](engine::Node* floor) { addOver(floor, engine::initAndAutorelease(new SettingLayer())); }},
    {"daily sign-in", [](engine::Node* floor) { signIn(floor, 0, 1); }},
    {"web-cast notice", [](engine::Node* floor) { signIn(floor, 1, 0); }},
    {"sign-in award view", [](engine::Node* floor) { signIn(floor, 2, 1); }},
    {"coin tip", [](engine::Node* floor) { dialogWith(floor, &DialogBoxLayer::m_ptrCoinTipPanel); }},
    {"diamond tip", [](engine::Node* floor) { dialogWith(floor, &DialogBoxLayer::m_ptrDiamondTipPanel); }},
    {"talent reset",
     [](engine::Node* floor) { dialogWith(floor, &DialogBoxLayer::m_ptrTalent_ConfirmResetPanel); }},
    {"bag full", [](engine::Node* floor) { dialogWith(floor, &DialogBoxLayer::m_ptrBuyBagTipPanel); }},
    {"gift", [](engine::Node* floor) { dialogWith(floor, &DialogBoxLayer::m_ptrGift3Panel); }},
    {"hero sheet",
     [](engine::Node* floor) {
         addOver(floor, engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero)));
     }},
    {"assisting-hero level-up",
     [](engine::Node* floor) { addOver(floor, MentorUpgradeLayer::createMentorUpgradeLayer(nullptr)); }},
    {"battle preparation", [](engine::Node* floor) { addOver(floor, BattlePrepare::create()); }},
    {"bag", [](engine::Node* floor) { addOver(floor, BagLayer::create()); }},
    {"equipment", [](engine::Node* floor) { addOver(floor, EquipmentLayer::create()); }},
    {"shop", [](engine::Node* floor) { addOver(floor, ShopLayer::create()); }},
    {"first lesson: the first stage's button", [](engine::Node* floor) { lesson(floor, 0, 1); }},
    {"first lesson: a chosen-skill slot", [](engine::Node* floor) { lesson(floor, 0, 2); }},
    {"first lesson: a skill picture", [](engine::Node* floor) { lesson(floor, 0, 3); }},
    {"first lesson: the begin button", [](engine::Node* floor) { lesson(floor, 0, 4); }},
    {"assisting-hero lesson", [](engine::Node* floor) { lesson(floor, 8, 1); }},
    {"skill lesson: a chosen-skill slot", [](engine::Node* floor) { lesson(floor, 13, 2); }},
    {"skill lesson: a skill picture", [](engine::Node* floor) { lesson(floor, 13, 3); }},
    {"second assisting-hero slot lesson", [](engine::Node* floor) { lesson(floor, 4, 4); }},
    {"second skill slot lesson", [](engine::Node* floor) { lesson(floor, 5, 5); }},
    {"talent lesson", [](engine::Node* floor) { lesson(floor, 2, 7); }},
    {"talent lesson: the plus sign", [](engine::Node* floor) { lesson(floor, 2, 9); }},
    {"talent lesson: the save button", [](engine::Node* floor) { lesson(floor, 2, 10); }},
    {"assisting-hero tab lesson: the first assisting hero",
     [](engine::Node* floor) { lesson(floor, 10, 3); }},
    {"assisting-hero tab lesson: the upgrade button", [](engine::Node* floor) { lesson(floor, 10, 4); }},
    {"assisting-hero tab lesson: the potion cell", [](engine::Node* floor) { lesson(floor, 10, 5); }},
    {"assisting-hero tab lesson", [](engine::Node* floor) { lesson(floor, 10, 6); }},
    {"equipment lesson", [](engine::Node* floor) { lesson(floor, 3, 2); }},
    {"equipment lesson: the use button", [](engine::Node* floor) { lesson(floor, 3, 1); }},
    {"equipment lesson: a cell", [](engine::Node* floor) { lesson(floor, 3, 3); }},
    {"equipment lesson: the enhance button", [](engine::Node* floor) { lesson(floor, 3, 4); }},
    {"equipment cell lesson", [](engine::Node* floor) { lesson(floor, 9, 5); }},
    {"super-suit lesson", [](engine::Node* floor) { lesson(floor, 14, 6); }},
};

TEST_P(ModalScreenCover, NoTapAtTheEdgesOfTheVisibleAreaReachesWhatAModalScreenCovers) {
    ASSERT_FLOAT_EQ(visibleWidth(), GetParam().visibleWidth);
    for (const ModalRow& row : MODALS) {
        for (const engine::Vec2& point : edgePoints()) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(point.x) + ", " +
                         std::to_string(point.y));
            // A fresh screen for every tap: a tap may close the screen or move it on.
            row.open(floor);
            runFrames(1);
            reached = 0;
            tap(point.x, point.y);
            EXPECT_EQ(reached, 0);
            for (engine::Node* child :
                 std::vector<engine::Node*>(floor->getChildren().begin(), floor->getChildren().end())) {
                if (child->getName() != "Floor" && !dynamic_cast<engine::ui::Widget*>(child)) {
                    child->removeFromParent();
                }
            }
            runFrames(1);
        }
    }
}

// Once the cards have turned, a tap anywhere on the screen, also beside the cards, moves on from them.
TEST_P(ModalScreenCover, ATapBesideTheTurnedCardsMovesOn) {
    const engine::RefPtr<TurnCardLayer> cards(cardFlip(floor));
    runFrames(1);
    cards->cardBackCallback(cards->backImages[0], engine::ui::Widget::TouchEventType::ENDED);
    runFrames(30); // the panel takes touches 0.3 s after the tap
    tap(2, 320);
    EXPECT_EQ(cards->getParent(), nullptr);
    EXPECT_EQ(reached, 0);
}

// Through the mask's hole the button a lesson points at takes the player's tap, on every screen width.
TEST_P(ModalScreenCover, BattlePreparationsLessonsLetTheirButtonThrough) {
    const auto lessonShown = [](int panel) {
        const GuideLayer* overlay = GuideLayer::s_ptrGuideLayer.get();
        return overlay && overlay->isPanelVisible(panel);
    };
    const auto openPreparation = [this]() {
        BattlePrepare* prepare = BattlePrepare::create();
        floor->addChild(prepare, 1);
        runFrames(1);
        return prepare;
    };
    // the hero the screen reads the skill lesson's level from
    player()->m_nHeroLv = 5;
    Hero::SPINE_RES = "Hero/SteelSage/Qzk";
    UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    auto* made = new Hero();
    const engine::RefPtr<Hero> hero(made);
    made->release();
    ASSERT_TRUE(made->init());
    Hero::s_ptrHero = made;
    player()->m_nCurChapter = 2;
    player()->m_nCurStage = 1;

    player()->m_nGuideStep2 = ~(1u << 8);
    BattlePrepare* prepare = openPreparation();
    ASSERT_TRUE(lessonShown(1));
    tapWidget(prepare->m_vMentorImages[0]);
    EXPECT_TRUE(GuideLayer::isStepFinished(8));
    prepare->removeFromParent();

    player()->m_nGuideStep2 = ~(1u << 13);
    prepare = openPreparation();
    ASSERT_TRUE(lessonShown(2));
    tapWidget(prepare->m_vSelectedSkillImages[0]);
    ASSERT_TRUE(lessonShown(3));
    tapWidget(prepare->m_vSkillImages[2]);
    EXPECT_TRUE(GuideLayer::isStepFinished(13));
    EXPECT_EQ(reached, 0);
    prepare->removeFromParent();
    Hero::s_ptrHero = nullptr;
}

// A new player's first lesson, on every screen width: from the map through battle preparation each
// tap on what the lesson points at goes through its mask, and nothing else does.
TEST_P(ModalScreenCover, TheFirstLessonLetsItsButtonsThroughFromTheMapToTheBegin) {
    menu->removeFromParent();
    floor = nullptr;
    player()->m_nGuideStep2 = 0;
    // the map's hero figure, whose skills battle preparation lists
    Hero::SPINE_RES = "Hero/SteelSage/Qzk";
    UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    MainMenuScene* map = MainMenuScene::create();
    scene->addChild(map);
    runPastMenuEntry();
    runPastMenuEntry();
    const auto lessonShown = [](int panel) {
        const GuideLayer* overlay = GuideLayer::s_ptrGuideLayer.get();
        return overlay && overlay->isPanelVisible(panel);
    };
    ASSERT_TRUE(lessonShown(1));
    tapWidget(map->m_ptrMainMenu_ShopButton);
    tapWidget(map->m_ptrMainMenu_LuckyDiskButton);
    for (engine::Node* child : map->getChildren()) {
        EXPECT_EQ(dynamic_cast<LayerInterface*>(child), dynamic_cast<GuideLayer*>(child))
            << "only the lesson lies over the map";
    }
    tapWidget(engine::ui::Widget::seekWidgetByName(map->m_ptrPanZoomLayerPanel, "Button_1_1"));
    runFrames(1);
    BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer;
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(lessonShown(2));
    tapWidget(prepare->m_vSelectedSkillImages[0]);
    ASSERT_TRUE(lessonShown(3));
    tapWidget(prepare->m_vSkillImages[0]);
    ASSERT_TRUE(lessonShown(4));
    tapWidget(prepare->m_ptrBattlePrepare_BeginBattleButton);
    EXPECT_TRUE(GuideLayer::isStepFinished(0));
}

// The hero screen's talent lesson, on every screen width: a tap anywhere moves its two notes on (also
// at the screen's corner), then only the plus sign and the save button it points at take a tap.
TEST_P(ModalScreenCover, TheTalentLessonLetsThePlusAndTheSaveThrough) {
    Hero hero;
    hero.level = 10;
    Hero::s_ptrHero = &hero;
    player()->m_vTalentPoints.clear();
    player()->m_nGuideStep2 = ~(1u << 2);
    auto* sheet = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
    floor->addChild(sheet, 1);
    runFrames(1);
    tapWidget(sheet->m_ptrCharacterTab_TalentNoChosen);
    runFrames(1);
    const GuideLayer* overlay = GuideLayer::overlayOf(sheet);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isPanelVisible(7));
    tap(2, 2);
    EXPECT_TRUE(overlay->isPanelVisible(8));
    tap(visibleWidth() - 2, 638);
    ASSERT_TRUE(overlay->isPanelVisible(9));
    NewTalent* page = sheet->talentPage.get();
    tapWidget(page->m_ptrSaveTalentPointButton);
    EXPECT_TRUE(overlay->isPanelVisible(9)) << "the save button waits for the plus sign";
    tapWidget(page->m_ptrTalent_PlusSignButton);
    ASSERT_TRUE(overlay->isPanelVisible(10));
    tapWidget(page->m_ptrSaveTalentPointButton);
    EXPECT_TRUE(GuideLayer::isStepFinished(2));
    EXPECT_EQ(reached, 0);
    sheet->removeFromParent();
    Hero::s_ptrHero = nullptr;
}

// The hero screen's skill lesson, on every screen width: only the first upgrade marker the hero can press
// takes a tap; when the hero can upgrade nothing the lesson masks nothing.
TEST_P(ModalScreenCover, TheSkillUpgradeLessonLetsTheFirstUpgradeMarkerThrough) {
    Hero hero;
    Hero::s_ptrHero = &hero;
    struct Forget {
        ~Forget() { Hero::s_ptrHero = nullptr; }
    } forgetHero;
    const auto openSheet = [this](int level) {
        Hero::s_ptrHero->level = level;
        player()->m_nGuideStep2 = ~(1u << 11);
        auto* sheet = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
        floor->addChild(sheet, 1);
        runFrames(1);
        return sheet;
    };

    NewCharacterLayer* sheet = openSheet(10);
    ASSERT_NE(GuideLayer::overlayOf(sheet), nullptr);
    ASSERT_TRUE(GuideLayer::overlayOf(sheet)->isPanelVisible(1));
    const auto marker = std::find_if(sheet->upgradeButtons.begin(), sheet->upgradeButtons.end(),
                                     [](const engine::ui::Button* button) { return button->isVisible(); });
    ASSERT_NE(marker, sheet->upgradeButtons.end());
    for (const engine::Vec2& point : edgePoints()) {
        tap(point.x, point.y);
    }
    EXPECT_EQ(reached, 0);
    for (engine::ui::Button* other : sheet->upgradeButtons) {
        if (other != *marker && other->isVisible()) {
            tapWidget(other);
        }
    }
    EXPECT_FALSE(GuideLayer::isStepFinished(11)) << "only the first marker";
    tapWidget(*marker);
    EXPECT_TRUE(GuideLayer::isStepFinished(11));
    sheet->removeFromParent();
    runFrames(1);

    sheet = openSheet(1);
    ASSERT_NE(GuideLayer::overlayOf(sheet), nullptr);
    tapWidget(sheet->m_ptrCharacterTab_MentorNoChosen);
    EXPECT_TRUE(sheet->m_ptrCharacter_MentorPanel->isVisible()) << "nothing to press: the lesson takes no touch";
    sheet->removeFromParent();
}

// The hero screen's assisting-hero lesson, on every screen width: the roster's first assisting hero, its
// upgrade button, then the level-up screen's potion cell take the tap, and nothing else does.
TEST_P(ModalScreenCover, TheAssistingHeroLessonLetsTheRosterTheUpgradeAndThePotionThrough) {
    player()->m_vMentorInfos.front().m_bLock = false;
    player()->m_nGuideStep2 = ~(1u << 10);
    // the map again (the one leaving empties the skeleton cache), its figures made from their skeletons
    menu->removeFromParent();
    Hero::SPINE_RES = "Hero/SteelSage/Qzk";
    UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    for (int kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
        UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
    }
    openMap();
    Hero hero;
    hero.level = 10;
    Hero::s_ptrHero = &hero;
    struct Forget {
        ~Forget() { Hero::s_ptrHero = nullptr; }
    } forgetHero;
    auto* sheet = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
    floor->addChild(sheet, 1);
    runFrames(1);
    tapWidget(sheet->m_ptrCharacterTab_MentorNoChosen);
    runFrames(1);
    const GuideLayer* overlay = GuideLayer::overlayOf(sheet);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isPanelVisible(3));
    MentorLayer* roster = sheet->mentorPage.get();
    ASSERT_NE(roster, nullptr);
    for (const engine::Vec2& point : edgePoints()) {
        tap(point.x, point.y);
    }
    tapWidget(roster->avatarButtons[1]);
    EXPECT_TRUE(overlay->isPanelVisible(3)) << "only the first assisting hero";
    tapWidget(roster->avatarButtons.front());
    ASSERT_TRUE(overlay->isPanelVisible(4));
    tapWidget(roster->m_ptrCharacter_UpgradeButton);
    ASSERT_TRUE(overlay->isPanelVisible(5));
    runFrames(1);
    MentorUpgradeLayer* levelUp = nullptr;
    for (engine::Node* child : sheet->getChildren()) {
        levelUp = levelUp ? levelUp : dynamic_cast<MentorUpgradeLayer*>(child);
    }
    ASSERT_NE(levelUp, nullptr);
    tap(2, 2);
    tap(visibleWidth() - 2, 320);
    tapWidget(levelUp->m_ptrMentorUpgrade_SuperDrugCellFrame);
    EXPECT_TRUE(overlay->isPanelVisible(5)) << "only the potion cell";
    tapWidget(levelUp->m_ptrMentorUpgrade_DrugCellFrame);
    EXPECT_TRUE(overlay->isPanelVisible(6));
    EXPECT_EQ(reached, 0);
    sheet->removeFromParent();
}

// The equipment screen's lessons, on every screen width (their panels follow the suit half, which moves
// further than the screen's middle): the use button, a tap anywhere, a cell; then the super-suit tab.
TEST_P(ModalScreenCover, TheEquipmentLessonsLetTheirButtonsThrough) {
    Hero::SPINE_RES = "Hero/SteelSage/Qzk";
    UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    auto* made = new Hero();
    const engine::RefPtr<Hero> hero(made);
    made->release();
    ASSERT_TRUE(made->init());
    Hero::s_ptrHero = made;
    const auto openScreen = [this]() {
        EquipmentLayer* screen = EquipmentLayer::create();
        floor->addChild(screen, 1);
        runFrames(1);
        return screen;
    };
    const auto lessonShown = [](int panel) {
        const GuideLayer* overlay = GuideLayer::s_ptrGuideLayer.get();
        return overlay && overlay->isPanelVisible(panel);
    };

    player()->m_nGuideStep2 = ~(1u << 3);
    EquipmentLayer* screen = openScreen();
    ASSERT_TRUE(lessonShown(1));
    tap(2, 2);
    EXPECT_TRUE(lessonShown(1));
    tapWidget(screen->m_vUseSuitButtons[0]);
    ASSERT_TRUE(lessonShown(2));
    tap(visibleWidth() - 2, 2);
    ASSERT_TRUE(lessonShown(3));
    tapWidget(screen->m_vSuitCells[0][0]);
    ASSERT_TRUE(lessonShown(4));
    tap(2, 320);
    tap(visibleWidth() - 2, 638);
    EXPECT_TRUE(lessonShown(4)) << "the detail window is open, only its enhance button goes through";
    tapWidget(screen->m_ptrPropertyWindow->m_ptrBag_Property_Enpower);
    EXPECT_TRUE(GuideLayer::isStepFinished(3));
    screen->removeFromParent();
    runFrames(1);

    // the starting suit's weapon, ready for its next star
    player()->m_nGuideStep2 = ~((1u << 9) | (1u << 14));
    player()->m_vFragments.assign(10, Equipment(Equipment::RazorSaint, Equipment::Weapon, true, 0, 1, 0, 0));
    screen = openScreen();
    ASSERT_TRUE(lessonShown(5));
    tap(2, 2);
    tap(visibleWidth() / 2, 638);
    EXPECT_TRUE(lessonShown(5));
    tapWidget(screen->m_vSuitCells[0][Equipment::Weapon]);
    EXPECT_TRUE(GuideLayer::isStepFinished(9));
    screen->removeFromParent();
    runFrames(1);

    player()->m_nGuideStep2 = ~(1u << 14);
    screen = openScreen();
    ASSERT_TRUE(lessonShown(6));
    tapWidget(screen->m_ptrBag_ConsumableNochosenImage);
    EXPECT_TRUE(GuideLayer::isStepFinished(14));
    EXPECT_EQ(reached, 0);
    screen->removeFromParent();
    Hero::s_ptrHero = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Frames, ModalScreenCover, testing::ValuesIn(FRAMES),
                         [](const testing::TestParamInfo<Frame>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

} // namespace
