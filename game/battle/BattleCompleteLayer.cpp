/*
 * Runs the screen shown when a battle ends, won or lost. Building and opening are separate steps:
 * initWidgets binds the layout's widgets to members, then openAs stores the result, fits the
 * screen to the visible area and fills the win or lose layout. A win grants the drop list and
 * saves the profile while the layout is filled; sound, achievements and the menu pointer wait
 * until the transition has finished. The button handlers then change the selected stage or guide
 * flags on the shared Player and replace the scene. Bound widgets may be null, so they are checked
 * before use.
 */
#include "game/battle/BattleCompleteLayer.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleScene.h"
#include "game/battle/CartoonScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/TurnCardLayer.h"
#include "game/heroes/Hero.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Achievement.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

// A bit index into m_nGuideStep2, not a mask: the tests below use 1u << 7, which is 128.
constexpr Player::GuideStep GUIDE_AFTER_STAGE_1_3 = 7;
constexpr int CHAPTER_COUNT = 6;
constexpr int STAGES_PER_CHAPTER = 10;
constexpr int SUPPLY_BAG_PLACES = 20;
// The widgets the screen binds (initWidgets' rows).
constexpr size_t BINDING_ROWS = 40;
constexpr float LABEL_CHARACTER_OFFSET = -7.f;
constexpr float LEVEL_LABEL_SCALE = 0.6f;
constexpr int RATING_PANEL_WIN_Z = 300;
constexpr float FRAGMENT_PICTURE_SCALE = 0.65f;
constexpr float POINTER_SCALE = 1.2f;
constexpr float POINTER_STEP = 0.15f;
constexpr float POINTER_ARROW_RISE = 84.f;
const engine::Vec2 FRAGMENT_MARK_OFFSET(-25, 100);
const engine::Vec2 LOSE_HERO_OFFSET(-30, -10);
constexpr float LOSE_HERO_SCALE = 1.3f;
const engine::Vec2 FIRST_WIN_FIREWORKS(25, 425);
const engine::Vec2 WIN_FIREWORKS(25, 630);

// One-shot achievements of a reached stage: (chapter, stage, slot).
struct StageAchievement {
    int32_t chapter;
    int32_t stage;
    int32_t slot;
};
constexpr StageAchievement STAGE_ACHIEVEMENTS[] = {
    {2, 1, 18}, {3, 1, 19}, {4, 1, 20}, {5, 1, 21}, {6, 1, 22},
    {1, 3, 25}, {1, 10, 26}, {2, 5, 27}, {2, 10, 28}, {2, 1, 29},
};
// One-shot achievements of the hero's level: (level, slot).
constexpr std::pair<int32_t, int32_t> LEVEL_ACHIEVEMENTS[] = {{10, 8}, {20, 9}, {30, 10}, {40, 11}};
constexpr int32_t ALL_STAGES_ACHIEVEMENT = 23;

// Accepts null, so callers can pass bound members without checking them first.
void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void loseTouch(engine::ui::Widget* widget) {
    if (widget) {
        widget->setTouchEnabled(false);
    }
}

void setCountText(engine::ui::TextAtlas* label, int32_t count) {
    if (!label) {
        return;
    }
    // The scale shrinks as digits are added: 9999 leaves it as it is, 10000 sets 0.6 and 100000
    // sets 0.5. A smaller count does not set the scale back.
    label->setString(Util::TtoS(count));
    if (count > 99999) {
        label->setScale(0.5f);
    } else if (count > 9999) {
        label->setScale(0.6f);
    }
}

std::string selectedLevelText() {
    // Chapter 2, stage 5 gives "2-5". This is the selected stage, held apart from the progress in
    // m_nChapter and m_nStage.
    const Player* player = Player::getInstance();
    return Util::TtoS(player->m_nCurChapter) + "-" + Util::TtoS(player->m_nCurStage);
}

engine::Vec2 positionOf(const engine::Node* node) { return node ? node->getPosition() : engine::Vec2(); }

// Sets a one-shot achievement to 1 the first time and saves.
void reachOnce(int32_t slot) {
    Achievement* achievement = Achievement::ofProfile(slot);
    // A count that is already set is left alone, so calling this again after later battles neither
    // changes nor saves the profile.
    if (achievement && achievement->m_nCount == 0) {
        achievement->m_nCount = 1;
        Player::getInstance()->save2Flash();
    }
}

} // namespace

// openAs picks from this list by its size, so a new picture needs just its name here and a
// matching array length in the type.
const std::array<const char*, 9> BattleCompleteLayer::LOSE_TIPS = {
    "GameComplete_LoseTipImage1.png",  "GameComplete_LoseTipImage2.png",  "GameComplete_LoseTipImage3.png",
    "GameComplete_LoseTipImage4.png",  "GameComplete_LoseTipImage6.png",  "GameComplete_LoseTipImage8.png",
    "GameComplete_LoseTipImage10.png", "GameComplete_LoseTipImage11.png", "GameComplete_LoseTipImage12.png",
};

// Gives a filled screen that has no parent and is not centred; the caller places it.
// openOverBattle does both itself.
BattleCompleteLayer* BattleCompleteLayer::createBattleCompleteLayer(BattleField::GameState kind) {
    BattleCompleteLayer* layer = createUnopened();
    if (!layer) {
        return nullptr;
    }
    layer->openAs(kind);
    return layer;
}

// Builds and binds the widgets without a result. openAs must follow before the screen is shown,
// since the result decides which panel is filled and visible.
BattleCompleteLayer* BattleCompleteLayer::createUnopened() {
    return engine::initAndAutorelease(new BattleCompleteLayer());
}

BattleCompleteLayer* BattleCompleteLayer::openOverBattle(BattleField::GameState kind, int z) {
    BattleScene* battle = BattleScene::s_ptrBattleScene;
    if (!battle) {
        return nullptr;
    }
    // The battle may hand over a screen that is already built; otherwise one is made now. The
    // reference keeps a handed-over layer alive until addChild has given it a parent.
    const engine::RefPtr<BattleCompleteLayer> kept = battle->takeResultScreen();
    BattleCompleteLayer* layer = kept ? kept.get() : createUnopened();
    if (!layer) {
        return nullptr;
    }
    layer->openAs(kind);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size size = layer->getContentSize();
    // Centres the layer in the visible area: one 1136 wide in an area 1280 wide goes to x = 72. In
    // a narrower area the result is negative and both sides overhang equally.
    layer->setPosition(engine::Vec2((visible.width - size.width) / 2, (visible.height - size.height) / 2));
    battle->addChild(layer, z);
    return layer;
}

bool BattleCompleteLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    return initWidgets();
}

bool BattleCompleteLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Each row ties the address of a member to a widget name in the layout and to a touch handler.
    // The rows are handed to initLayout further down, so the members must not be used before that
    // call.
    const TouchCallback none = m_emptyTouchCallback;
    WidgetBindingTable rows;
    rows.reserve(BINDING_ROWS);
    rows.emplace_back(&winPanel, "GameComplete_WinPanel", none);
    rows.emplace_back(&losePanel, "GameComplete_LosePanel", none);
    const auto addThree = [&rows, &none](auto& members, const std::string& name) {
        for (size_t i = 0; i < members.size(); ++i) {
            // Widget names count from 1 and the array from 0: levelPlates[0] is bound to
            // "GameComplete_LvBack1".
            rows.emplace_back(&members[i], name + std::to_string(i + 1), none);
        }
    };
    addThree(levelPlates, "GameComplete_LvBack");
    addThree(xpBars, "GameComplete_Xp");
    addThree(levelLabels, "GameComplete_Lv");
    rows.emplace_back(&xpLabel, "GameComplete_XpLabel", none);
    rows.emplace_back(&coinPicture, "GameComplete_Gold", none);
    // The names speak of fixed kinds, but the index is what counts later: showRewardEntry loads
    // whatever picture belongs to the row, so the first place can show coal when no diamonds
    // dropped.
    rows.emplace_back(&rewardPictures[0], "GameComplete_Diamond", none);
    rows.emplace_back(&rewardPictures[1], "GameComplete_XpDrug", none);
    rows.emplace_back(&rewardPictures[2], "GameComplete_Mine", none);
    rows.emplace_back(&coinLabel, "GameComplete_GoldAtlasLabel", none);
    rows.emplace_back(&rewardLabels[0], "GameComplete_DiamondAtlasLabel", none);
    rows.emplace_back(&rewardLabels[1], "GameComplete_DrugAtlasLabel", none);
    rows.emplace_back(&rewardLabels[2], "GameComplete_MineAtlasLabel", none);
    for (size_t i = 0; i < rewardSlots.size(); ++i) {
        // The slot names start at 2, so rewardSlots[0] is "GameComplete_RewordSlot2". The spelling
        // is the layout's key and has to match it.
        rows.emplace_back(&rewardSlots[i], "GameComplete_RewordSlot" + std::to_string(i + 2), none);
    }
    rows.emplace_back(&nextStageButton, "GameComplete_NextStage",
                      touchHandler(&BattleCompleteLayer::NextStageButtonCallBack));
    rows.emplace_back(&againButton, "GameComplete_BattleAgain",
                      touchHandler(&BattleCompleteLayer::BattleAgainButtonCallBack));
    rows.emplace_back(&mainMenuButton, "GameComplete_MainMenu",
                      touchHandler(&BattleCompleteLayer::ReturnMainMenuButtonCallBack));
    rows.emplace_back(&beStrongerButton, "GameComplete_BeStronger",
                      touchHandler(&BattleCompleteLayer::BeStrongerButtonCallBack));
    rows.emplace_back(&mentorPanels[0], "GameComplete_Mentor1Panel", none);
    rows.emplace_back(&mentorPanels[1], "GameComplete_Mentor2Panel", none);
    addThree(levelUpTitles, "GameComplete_LevelUpTitle");
    rows.emplace_back(&loseTipImage, "GameComplete_LoseTipTextImage", none);
    rows.emplace_back(&ratingPanel, "5StarGradePanel1", none);
    rows.emplace_back(&ratingCloseButton, "5StarGradeCloseButton",
                      touchHandler(&BattleCompleteLayer::close5StarButtonCallBack));
    rows.emplace_back(&ratingOkButton, "5StarGradeOKButton",
                      touchHandler(&BattleCompleteLayer::fiveStarRewardOkButtonCallBack));
    rows.emplace_back(&ratingStoreButton, "5StarGradeGoStoreButton",
                      touchHandler(&BattleCompleteLayer::goStoreRateButtonCallBack));
    rows.emplace_back(&ratingTipFirst, "5StarGradeAndroidTip", none);
    rows.emplace_back(&ratingTipSecond, "5StarGradeIOSTip", none);
    rows.emplace_back(&ratingTipReward, "5StarGradeRewardOKTip", none);
    // Checked before anything is added to the layer, so a failed load leaves no half-built screen.
    if (!layout) {
        return false; // the reader has logged the path
    }

    // Under the layout: takes every touch the layout does not, so nothing of the battle reacts. Both are
    // sized to the visible area as the screen opens.
    blackCover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    touchBlocker = engine::ui::Widget::create();
    touchBlocker->setTouchEnabled(true);
    // A child of the cover, so its position is measured from the cover's corner and it moves along
    // with it.
    blackCover->addChild(touchBlocker);
    addChild(blackCover);

    initLayout(layout, rows);
    // openOverBattle centres the layer by this size.
    setContentSize(layout->getContentSize());

    // The lists may contain null entries, which the loop below skips.
    std::vector<engine::ui::TextAtlas*> digits = {coinLabel, xpLabel};
    digits.insert(digits.end(), rewardLabels.begin(), rewardLabels.end());
    digits.insert(digits.end(), levelLabels.begin(), levelLabels.end());
    for (engine::ui::TextAtlas* label : digits) {
        if (label) {
            label->setCharacterOffset(LABEL_CHARACTER_OFFSET);
        }
    }
    for (engine::ui::Layout* panel : mentorPanels) {
        show(panel, false);
    }
    for (engine::ui::TextAtlas* label : levelLabels) {
        if (label) {
            label->setScale(LEVEL_LABEL_SCALE);
        }
    }
    return true;
}

void BattleCompleteLayer::openAs(BattleField::GameState kind) {
    // Stored first: the layout choice below, the end of the transition and the main menu button
    // read it.
    resultKind = kind;
    fitToVisibleArea();
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    // The upper bound is the last index, 8 for the nine pictures.
    const int tip = Util::random(0, static_cast<int>(LOSE_TIPS.size()) - 1);
    if (loseTipImage) {
        loseTipImage->setVisible(true);
        loseTipImage->loadTexture(LOSE_TIPS[static_cast<size_t>(tip)], PLIST);
    }
    setLayout4BattleResult();
}

void BattleCompleteLayer::fitToVisibleArea() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    blackCover->setContentSize(visible);
    // The extra width is split over both sides. With a design width of 1136 and a visible width of
    // 1280 the cover starts at x = -72 and ends at 1208, which fills the area once the layer is
    // centred.
    blackCover->setPosition(engine::Vec2((DESIGN_WIDTH - visible.width) / 2, 0));
    touchBlocker->setContentSize(visible);
    // A widget's anchor is its middle, so half the visible size makes the blocker cover the whole
    // area.
    touchBlocker->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    const float shift = (visible.width - DESIGN_WIDTH) / 2;
    for (engine::ui::Button* button : {nextStageButton, beStrongerButton, againButton, mainMenuButton}) {
        if (button) {
            // The shift is added to the present position, so this must run once per layer: a
            // second run would move the buttons again. With the widths above they move 72 to the
            // right.
            button->setPositionX(button->getPositionX() + shift);
        }
    }
}

void BattleCompleteLayer::setLayout4BattleResult() {
    // Any result other than a win is laid out as a loss, here and in the two panel switches below.
    if (resultKind == BattleField::GAME_STATE_WIN) {
        setWinLayout();
    } else {
        setLoseLayout();
    }
    show(winPanel, resultKind == BattleField::GAME_STATE_WIN);
    show(losePanel, resultKind != BattleField::GAME_STATE_WIN);
    // The screen can also be created without a battle, and then there is no HUD or goal background
    // to hide.
    if (BattleScene* battle = BattleScene::s_ptrBattleScene) {
        if (DashBoard* dashBoard = battle->dashBoard) {
            dashBoard->setAllDashBoardButtonTouchable(false); // hides the HUD and its joystick too
        }
        battle->setGoalBackGroundVisible(false);
    }
}

void BattleCompleteLayer::setWinLayout() {
    addHero();
    addMentor();
    showReward();
    showFireworks();
    Player* player = Player::getInstance();
    // Saving comes after showReward, so the coins, diamonds and supplies it grants are part of the
    // save.
    player->save2Flash();
    show(beStrongerButton, false);
    if (ratingPanel) {
        ratingPanel->setLocalZOrder(RATING_PANEL_WIN_Z);
    }
    // Stage 6-10 is the last one, so there is no next stage to offer.
    if (player->m_nCurChapter == CHAPTER_COUNT && player->m_nCurStage == STAGES_PER_CHAPTER) {
        show(nextStageButton, false);
    }
    // The selection still names the stage just won; it moves on when the next stage button is
    // pressed.
    JniUtil::finishLevel(selectedLevelText());
    JniUtil::setPlayerLevel(player->m_nHeroLv);
}

void BattleCompleteLayer::setLoseLayout() {
    auto* hero = new Hero();
    int heroZ = 0;
    if (hero->init()) {
        // Hands the reference from new over to the autorelease pool, so the panel's hold keeps the
        // hero alive. If init fails, the reference is released directly instead.
        engine::autoreleased(hero);
        if (losePanel) {
            losePanel->addChild(hero);
        }
        hero->setScale(LOSE_HERO_SCALE);
        hero->setState(Hero::HeroStateDead2, Hero::ARMATURE_STATE[Hero::HeroStateDead2], true);
        // Placed from the hero's level plate, the same anchor the fireworks use on a win.
        hero->setPosition(positionOf(levelPlates[HERO_PLATE_INDEX]) + LOSE_HERO_OFFSET);
        heroZ = hero->getLocalZOrder();
    } else {
        hero->release();
    }
    show(nextStageButton, false);
    if (ratingPanel) {
        // Ten above the hero's own order, or simply 10 when the hero could not be made and heroZ
        // stayed 0.
        ratingPanel->setLocalZOrder(heroZ + 10);
    }
    JniUtil::failLevel(selectedLevelText());
}

void BattleCompleteLayer::showReward() {
    for (engine::ui::ImageView* slot : rewardSlots) {
        show(slot, false);
    }
    // The drop list is a static of TurnCardLayer and has to be filled before this screen opens as
    // a win.
    const StageConfigBaseInfor::DropList& drop = TurnCardLayer::DROP_LIST;
    Player* player = Player::getInstance();
    // The grant happens as part of showing it, so this method must run once per win; a second call
    // would pay out again.
    player->m_nCoin += drop.coins;
    player->m_nDiamond += drop.diamonds;
    if (xpLabel) {
        xpLabel->setString(Util::TtoS(drop.heroExp));
    }
    if (coinPicture) {
        coinPicture->loadTexture("GameComplete_Gold.png", PLIST);
    }
    setCountText(coinLabel, drop.coins);
    if (rewardPictures[2]) {
        rewardPictures[2]->setScale(1.f);
    }

    // Worked out once, before any supply is added, so coal and drugs are both judged by the bag as
    // it was. An unlocked bag is never full.
    const bool bagFull = !player->m_bSupplyBagUnLock && Player::getSupplyBagUsedSize() >= SUPPLY_BAG_PLACES;
    const auto grantSupplies = [player, bagFull](Supply::Type type, int32_t count) {
        // A full bag that holds coal but no drugs takes two more coal and turns the drugs away.
        if (bagFull && Supply::countOf(player->m_vSupplies, type) == 0) {
            return; // a full bag takes no supply of a kind it does not hold yet
        }
        for (int32_t i = 0; i < count; ++i) {
            // One entry per piece: a count of 3 adds three supplies of the same type.
            player->m_vSupplies.emplace_back(type);
        }
    };
    rewardRow.clear();
    // -1 matches no row index, so without a fragment all entries get the plain slot and full
    // scale.
    fragmentEntryIndex = -1;
    if (drop.diamonds > 0) {
        rewardRow.push_back({"GameComplete_Diamond.png", drop.diamonds});
    }
    if (drop.coalCount > 0) {
        rewardRow.push_back({"GameComplete_Mine.png", drop.coalCount});
        grantSupplies(Supply::Coal, drop.coalCount);
    }
    if (drop.drugCount > 0) {
        rewardRow.push_back({"GameComplete_XpDrug.png", drop.drugCount});
        grantSupplies(Supply::Drug, drop.drugCount);
    }
    if (drop.fragmentCount > 0) {
        // A temporary item, made just to learn the name of its picture; it is not given to the
        // player here.
        const Equipment item(static_cast<Equipment::Serial>(drop.equipSerial),
                             static_cast<Equipment::Type>(drop.equipType), true, 0, 0, 0, 0);
        // Taken before the push, so it is the index the fragment is about to get: 2 when diamonds
        // and coal are ahead of it, 0 when it drops alone.
        fragmentEntryIndex = static_cast<int32_t>(rewardRow.size());
        rewardRow.push_back({item.getSpriteResName() + ".png", drop.fragmentCount});
    }
    // The cards never leave more than three entries; a fourth would have no slot and is not shown.
    for (size_t i = 0; i < rewardRow.size() && i < TRIPLE_COUNT; ++i) {
        showRewardEntry(i, rewardRow[i]);
    }
}

void BattleCompleteLayer::showRewardEntry(size_t index, const RewardEntry& entry) {
    engine::ui::ImageView* slot = rewardSlots[index];
    engine::ui::ImageView* picture = rewardPictures[index];
    engine::ui::TextAtlas* label = rewardLabels[index];
    // Fragments are told apart by their row index, because a RewardEntry carries just a picture
    // and a count.
    const bool fragment = static_cast<int32_t>(index) == fragmentEntryIndex;
    if (slot) {
        slot->setVisible(true);
        slot->loadTexture(fragment ? "GG_EquipFragmentBG1.png" : "GameComplete_DropSlot1.png", PLIST);
    }
    if (picture) {
        picture->loadTexture(entry.picture, PLIST);
        // Fragments use equipment pictures, drawn at 0.65; other rewards are set to full scale.
        picture->setScale(fragment ? FRAGMENT_PICTURE_SCALE : 1.f);
    }
    setCountText(label, entry.count);
    if (fragment && label) {
        if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("GameComplete_EquipFragmentMark.png")) {
            label->addChild(mark);
            mark->setPosition(label->getPosition() + FRAGMENT_MARK_OFFSET);
        }
        label->setPositionY(label->getPositionY() - 2);
    }
}

void BattleCompleteLayer::showFireworks() {
    const bool firstWin = Player::getInstance()->m_bFirstWin;
    engine::ParticleSystem* fireworks =
        engine::ParticleSystemQuad::create(firstWin ? "Battle/FirstWinEffect.plist" : "Battle/WinEffect.plist");
    // Without an effect the win screen simply opens with no fireworks.
    if (!fireworks) {
        return;
    }
    // Both effects are placed from the hero's level plate, each with its own offset.
    fireworks->setPosition(positionOf(levelPlates[HERO_PLATE_INDEX]) + (firstWin ? FIRST_WIN_FIREWORKS : WIN_FIREWORKS));
    addChild(fireworks);
}

void BattleCompleteLayer::onEnterTransitionDidFinish() {
    // The base runs first. What follows is held back to this point so that sound and pointer start
    // when the screen has fully arrived.
    LayerInterface::onEnterTransitionDidFinish();
    Player* player = Player::getInstance();
    if (resultKind == BattleField::GAME_STATE_WIN) {
        Util::playSound("Audio/BattleField/Battle/battle_win");
        const bool played4_10 = player->m_nCurChapter == 4 && player->m_nCurStage == STAGES_PER_CHAPTER;
        const bool played5_10 = player->m_nCurChapter == 5 && player->m_nCurStage == STAGES_PER_CHAPTER;
        // Needs both the progress and the stage just played: progress at 5-1 after a battle on
        // 4-10. Winning 3-2 with the same progress does not count.
        const bool chapter5Opened = player->m_nChapter == 5 && player->m_nStage == 1 && played4_10;
        const bool chapter6Opened = player->m_nChapter == 6 && player->m_nStage == 1 && played5_10;
        // Both flags are written on every win, so a later win that opens no chapter sets them back
        // to false.
        player->m_bChapter5Opened = chapter5Opened;
        player->m_bChapter6Opened = chapter6Opened;
        // True after a win on 1-2 with progress at 1-3, as long as guide bit 7 is clear. The main
        // menu button sets that bit, after which this stays false.
        const bool afterStage1_2 = player->m_nChapter == 1 && player->m_nStage == 3 &&
                                   (player->m_nGuideStep2 & (1u << GUIDE_AFTER_STAGE_1_3)) == 0 &&
                                   player->m_nCurChapter == 1 && player->m_nCurStage == 2;
        if (chapter5Opened || chapter6Opened || afterStage1_2) {
            showMenuPointer();
        }
    } else {
        Util::playSound("Audio/BattleField/Battle/battle_lose");
        if (Achievement* lost = Achievement::ofProfile(Achievement::LOSE_GAME_SLOT)) {
            lost->loseGameCountAchievement();
        }
    }
    // Runs after a loss as well, since the conditions look at the profile and not at the result.
    countAchievements();
}

void BattleCompleteLayer::countAchievements() const {
    const Player* player = Player::getInstance();
    for (const auto& [level, slot] : LEVEL_ACHIEVEMENTS) {
        if (player->m_nHeroLv == level) {
            reachOnce(slot);
        }
    }
    // Goes through the whole table without stopping at a match, because one stage may have several
    // rows: progress at 2-1 reaches both slot 18 and slot 29.
    for (const StageAchievement& reached : STAGE_ACHIEVEMENTS) {
        if (player->m_nChapter == reached.chapter && player->m_nStage == reached.stage) {
            reachOnce(reached.slot);
        }
    }
    // Slot 23 is reached while this flag is false, not when it is true.
    if (!player->m_bFirstWinStage60) {
        reachOnce(ALL_STAGES_ACHIEVEMENT);
    }
}

void BattleCompleteLayer::showMenuPointer() {
    // Next stage and again stop taking touches, and a win hides the be stronger button, so the
    // main menu is the way on that the pointer shows.
    loseTouch(againButton);
    loseTouch(nextStageButton);
    if (!mainMenuButton) {
        return;
    }
    const engine::Size size = mainMenuButton->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (engine::Sprite* circle = engine::Sprite::createWithSpriteFrameName("GuideLayer_Circle.png")) {
        mainMenuButton->addChild(circle);
        circle->setScale(POINTER_SCALE);
        circle->setPosition(centre);
        // Scaling in zero time followed by a wait makes the circle jump between sizes: 1.2, 1.26,
        // 1.32, 1.26. Four waits of 0.15 s make a loop of 0.6 s.
        circle->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0, POINTER_SCALE), engine::DelayTime::create(POINTER_STEP),
            engine::ScaleTo::create(0, POINTER_SCALE * 1.05f), engine::DelayTime::create(POINTER_STEP),
            engine::ScaleTo::create(0, POINTER_SCALE * 1.1f), engine::DelayTime::create(POINTER_STEP),
            engine::ScaleTo::create(0, POINTER_SCALE * 1.05f), engine::DelayTime::create(POINTER_STEP))));
    }
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("GuideLayer_Arrow.png")) {
        mainMenuButton->addChild(arrow);
        arrow->setScale(POINTER_SCALE);
        const engine::Vec2 rest(centre.x, centre.y + POINTER_ARROW_RISE);
        arrow->setPosition(rest);
        // Each place is worked out from the resting point and not from the last one, so the arrow
        // cannot drift. It steps through 10, 20, 10 and 0 above it in the same 0.6 s as the
        // circle.
        const auto at = [rest](float rise) { return engine::Place::create(rest + engine::Vec2(0, rise)); };
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            at(10), engine::DelayTime::create(POINTER_STEP), at(20), engine::DelayTime::create(POINTER_STEP), at(10),
            engine::DelayTime::create(POINTER_STEP), at(0), engine::DelayTime::create(POINTER_STEP))));
    }
}

void BattleCompleteLayer::onExitTransitionDidStart() { engine::Layer::onExitTransitionDidStart(); }

// The three rating views share one panel. Each sets the panel and all five parts inside it, so
// they can follow one another in any order without leftovers.
void BattleCompleteLayer::show5StarGradePanel1() {
    show(ratingPanel, true);
    show(ratingTipSecond, true);
    show(ratingStoreButton, true);
    show(ratingTipFirst, false);
    show(ratingTipReward, false);
    show(ratingOkButton, false);
}

void BattleCompleteLayer::show5StarGradePanel2() {
    show(ratingPanel, true);
    show(ratingTipFirst, true);
    show(ratingStoreButton, true);
    show(ratingTipSecond, false);
    show(ratingTipReward, false);
    show(ratingOkButton, false);
}

void BattleCompleteLayer::show5Star4GetReawrd() {
    show(ratingPanel, true);
    show(ratingTipReward, true);
    show(ratingOkButton, true);
    show(ratingTipFirst, false);
    show(ratingTipSecond, false);
    show(ratingStoreButton, false);
}

void BattleCompleteLayer::NextStageButtonCallBack(engine::Ref* sender, TouchType type) {
    // The handler is called for every phase of a touch; acting on ENDED means a touch lifted
    // outside the button does nothing.
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // Keeps a second tap from advancing the stage again before the scene has changed.
    loseTouch(nextStageButton);
    Player* player = Player::getInstance();
    // The last stage of a chapter leads to the first of the next: 2-10 becomes 3-1, while 2-5
    // becomes 2-6.
    if (player->m_nCurStage == STAGES_PER_CHAPTER && player->m_nCurChapter < CHAPTER_COUNT) {
        ++player->m_nCurChapter;
        player->m_nCurStage = 1;
    } else {
        ++player->m_nCurStage;
    }
    // Comes after the step, so the stage reported as started is the new one.
    JniUtil::startLevel(selectedLevelText());
    // The battle scene's layer is this screen's ancestor: held, it lives until the handler returns.
    const engine::RefPtr<engine::Ref> self(this);
    const engine::RefPtr<BattleScene> battle(BattleScene::s_ptrBattleScene);
    if (battle) {
        battle->removeFromParent();
    }
    const int32_t chapter = player->m_nCurChapter;
    const int32_t stage = player->m_nCurStage;
    engine::Director* director = engine::Director::getInstance();
    // Stages listed in the cartoon map show their cartoon first; the others go straight to loading
    // the battle.
    if (CartoonScene::map4CartoonRes.count({chapter, stage}) > 0) {
        director->replaceScene(CartoonScene::createCartoonScene(chapter, stage));
    } else {
        director->replaceScene(LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
    }
}

void BattleCompleteLayer::BattleAgainButtonCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    loseTouch(againButton);
    // The selection is untouched, so the same stage is reported and loaded again.
    JniUtil::startLevel(selectedLevelText());
    // Removing the battle below can drop the last hold on this screen while its handler is still
    // running, so both are held to the end.
    const engine::RefPtr<engine::Ref> self(this);
    const engine::RefPtr<BattleScene> battle(BattleScene::s_ptrBattleScene);
    if (battle) {
        battle->removeFromParent();
    }
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
}

void BattleCompleteLayer::ReturnMainMenuButtonCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Player* player = Player::getInstance();
    const bool bitClear = (player->m_nGuideStep2 & (1u << GUIDE_AFTER_STAGE_1_3)) == 0;
    const bool afterStage1_2 = bitClear && player->m_nChapter == 1 && player->m_nStage == 3;
    const bool chapterOpened = (player->m_nChapter == 5 || player->m_nChapter == 6) && player->m_nStage == 1;
    // The played stage is not looked at here, just the result and the progress, so this is wider
    // than the test that shows the pointer. Setting a bit that is already set changes nothing, but
    // the profile is saved and the step logged again.
    if (resultKind == BattleField::GAME_STATE_WIN && (afterStage1_2 || chapterOpened)) {
        player->m_nGuideStep2 |= 1u << GUIDE_AFTER_STAGE_1_3;
        player->save2Flash();
        player->logGuidStep(GUIDE_AFTER_STAGE_1_3);
    }
    loseTouch(mainMenuButton);
    leaveFor(LoadingScene::RETURN_MAIN_MENU);
}

void BattleCompleteLayer::BeStrongerButtonCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // Kept on the player because this screen goes away with the scene.
    Player::getInstance()->m_bBeStronger = true;
    loseTouch(beStrongerButton);
    leaveFor(LoadingScene::RETURN_MAIN_MENU);
}

void BattleCompleteLayer::leaveFor(int32_t type) {
    engine::Director::getInstance()->replaceScene(
        LoadingScene::createLoadingScene(static_cast<LoadingScene::LoadingType>(type)));
}

void BattleCompleteLayer::close5StarButtonCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // Hides the rating panel alone; the result screen beneath stays open with its buttons.
    show(ratingPanel, false);
}

void BattleCompleteLayer::fiveStarRewardOkButtonCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    show(ratingPanel, false);
}

void BattleCompleteLayer::goStoreRateButtonCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
}
