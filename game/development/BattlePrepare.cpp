/*
 * Carries the screen from its creation to the start of a battle. The profile's mentor and skill
 * lists are copied first, init then builds the helper layers and binds the layout, and the entry
 * hook starts or advances at most one tutorial lesson. The begin button copies the chosen slots
 * from the working lists into the profile before it replaces the scene. The order matters
 * throughout: the copies precede init, the widgets are bound before they are filled, and the picks
 * are written before the next scene is made.
 */
#include "game/development/BattlePrepare.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/CartoonScene.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/BagConsumableProperty.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

BattlePrepare* BattlePrepare::s_ptrBattlePrepareLayer = nullptr;
const std::string BattlePrepare::MENTOR_FRAME_RES = "BattlePrepare_MentorFrame.png";
const std::string BattlePrepare::SKILL_FRAME_RES = "BattlePrepare_SkillFrame.png";

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr const char* HORN_SOUND = "Audio/BattleField/Battle/battle_horn";
constexpr const char* BEGIN_SOUND = "Audio/MainMenu/dialog_button";
constexpr int DIALOG_Z_ORDER = 100;
constexpr int STAGE_LABEL_OFFSET = -13;

// the tutorial steps this screen starts or ends
constexpr Player::GuideStep MENTOR_SLOT2_STEP = 4;
constexpr Player::GuideStep SKILL_SLOT2_STEP = 5;
constexpr Player::GuideStep CHOOSE_MENTOR_STEP = 8;
constexpr Player::GuideStep CHOOSE_SKILL_STEP = 13;

// A list with exactly one chosen record has it in slot 1: the HUD fills its slots from the first.
template <typename Record, typename Slot> void moveSingleChoiceToFirstSlot(std::vector<Record>& records, Slot slot) {
    // A slot of -1 marks a record that isn't chosen. Slots -1, 2, -1 therefore become -1, 1, -1,
    // while a list with no choice or with two keeps its slots as they are.
    const auto chosen = [&](const Record& record) { return record.*slot != -1; };
    if (std::count_if(records.begin(), records.end(), chosen) == 1) {
        (*std::find_if(records.begin(), records.end(), chosen)).*slot = 1;
    }
}

// Writes the working records' slots into the profile's records at the same places; true when one changed.
template <typename Record, typename Slot>
bool copySlots(const std::vector<Record>& working, std::vector<Record>& profile, Slot slot) {
    bool changed = false;
    // Records are paired by position alone, so a working list must keep the profile's order;
    // sorting it would give slots to the wrong records. Records beyond the shorter list are left
    // untouched.
    for (size_t i = 0; i < working.size() && i < profile.size(); ++i) {
        if (profile[i].*slot != working[i].*slot) {
            profile[i].*slot = working[i].*slot;
            changed = true;
        }
    }
    return changed;
}

} // namespace

BattlePrepare* BattlePrepare::create() {
    auto* screen = new BattlePrepare();
    const Player* player = Player::getInstance();
    // Copied before init runs, because init leads through initWidgets to initLists and the lists
    // have to be there by then.
    screen->m_vMentorInfos = player->m_vMentorInfos;
    screen->m_vSkills = player->m_vSkills;
    return engine::initAndAutorelease(screen);
}

BattlePrepare::~BattlePrepare() {
    // Covers a screen that published itself in init and then failed in initWidgets, so its exit
    // hook never ran. The comparison keeps an old screen from clearing the pointer of a newer one.
    if (s_ptrBattlePrepareLayer == this) {
        s_ptrBattlePrepareLayer = nullptr;
    }
}

bool BattlePrepare::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    auto* hero = new Hero();
    if (hero->init()) {
        m_ptrDisplayedHero = engine::autoreleased(hero);
    } else {
        // A hero that fails its init is dropped and m_ptrDisplayedHero stays empty; the screen
        // still opens.
        hero->release();
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    m_ptrDialogBoxLayer = DialogBoxLayer::createDialogBoxLayer(this);
    m_ptrConsumableProperty = BagConsumableProperty::createBagConsumableProperty(this);
    auto* equipment = new BagEquipedProperty();
    // Set before initAndAutorelease, so the hero is already in place when the property layer's own
    // init runs.
    equipment->m_ptrHero = Hero::s_ptrHero;
    m_ptrEquipedProperty = engine::initAndAutorelease(equipment);
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        menu->refreshUnits();
    }
    // Published before the widgets are set up, so code reached from initWidgets can already find
    // the screen.
    s_ptrBattlePrepareLayer = this;
    if (!initWidgets()) {
        return false;
    }
    Util::preloadEffect(HORN_SOUND);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    scheduleUpdate();
    return true;
}

bool BattlePrepare::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    WidgetBindingTable rows = {
        {&m_ptrBattlePreparePanel, "BattlePreparePanel", m_emptyTouchCallback},
        {&m_ptrBattlePrepare_BeginBattleButton, "BattlePrepare_BeginBattleButton",
         touchHandler(&BattlePrepare::battleBeginButtonCallback)},
    };
    // Every row has to be in the table before initLayout receives it, and the widget members stay
    // null until then.
    addRewardRows(rows);
    addListRows(rows);
    addUnlockRows(rows);
    if (!initLayout(layout, rows)) {
        return false;
    }
    layerOffsetAdjustment(m_ptrBattlePreparePanel, "BattlePrepare_Title.png", "Title_Slot.png");
    initBattlePrepare();
    return true;
}

void BattlePrepare::initBattlePrepare() {
    for (engine::ui::TextAtlas* label :
         {m_ptrRewardCoinNumAtlasLabel, m_ptrRewardXPAtlasLabel, m_ptrBattlePrepare_AgilityLabel,
          m_ptrBattlePrepare_AttackLabel, m_ptrBattlePrepare_DefenseLabel, m_ptrBattlePrepare_HPLabel,
          m_ptrBattlePrepare_CriticalRateLabel, m_ptrBattlePrepare_CriticalHitLabel}) {
        if (label) {
            label->setCharacterOffset(-9.f);
        }
    }
    initLists();
    if (m_ptrImage_SelectHero) {
        // Looked up with find, so a suit without an avatar keeps the picture the layout came with.
        const auto avatar = Hero::HERO_SUIT_AVATAR.find(Player::getInstance()->m_eHeroSuit);
        if (avatar != Hero::HERO_SUIT_AVATAR.end()) {
            m_ptrImage_SelectHero->loadTexture(avatar->second, engine::ui::TextureResType::PLIST);
        }
    }
    showRewards();
    showHeader();
    // The hero without a skill goes on the stand only when no assisting hero was put there at
    // opening, so this check must stay behind the step that sets the flag.
    if (!m_bMentorPreviewed) {
        showHeroSkill(NO_SKILL);
    }
    const Player* player = Player::getInstance();
    if (m_ptrImage_SelectSkill2Lock4Android) {
        m_ptrImage_SelectSkill2Lock4Android->setVisible(!player->m_bSkillSlot2Unlock);
    }
    if (m_ptrImage_SelectMentor2Lock4Android) {
        m_ptrImage_SelectMentor2Lock4Android->setVisible(!player->m_bMentorSlot2UnLock);
    }
    placeRewardPanels();
    showPriceTags();
}

// These widgets belong to the title layer and are only borrowed: battleBeginButtonCallback hides
// the two labels and the bar again.
void BattlePrepare::showHeader() {
    TitleLayer* title = m_ptrTitleLayer.get();
    if (!title) {
        return;
    }
    const Player* player = Player::getInstance();
    if (title->m_ptrChapterLabel) {
        title->m_ptrChapterLabel->setVisible(true);
        title->m_ptrChapterLabel->setString(Util::TtoS(player->m_nCurChapter));
    }
    if (title->m_ptrStageLabel) {
        title->m_ptrStageLabel->setVisible(true);
        title->m_ptrStageLabel->setCharacterOffset(static_cast<float>(STAGE_LABEL_OFFSET));
        title->m_ptrStageLabel->setString(Util::TtoS(player->m_nCurStage));
    }
    if (title->m_ptrBarImage) {
        title->m_ptrBarImage->setVisible(true);
    }
    if (title->m_ptrTitleName) {
        // The picture is chosen by chapter number: chapter 3 loads LandName_3.png.
        title->m_ptrTitleName->loadTexture("LandName_" + Util::TtoS(player->m_nCurChapter) + ".png",
                                           engine::ui::TextureResType::PLIST);
    }
}

void BattlePrepare::update(float) {
    // Runs every frame because init called scheduleUpdate; without a main menu there is nothing to
    // do.
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        menu->removeUsedProjectile();
    }
}

bool BattlePrepare::onTouchBegan(engine::Touch*, engine::Event*) {
    // A touch that reaches the screen itself closes the reward tips. No widget stands behind the
    // call, hence the null sender. Returning true claims the touch, which the listener's
    // swallowing depends on.
    hideRewardTipCallback(nullptr, ENDED);
    return true;
}

// --- the tutorial on entry

GuideLayer* BattlePrepare::lessonOf(int step) {
    // Null also comes back for an unfinished step when no overlay is alive, so callers must not
    // read it as "finished".
    return GuideLayer::isStepFinished(step) ? nullptr : GuideLayer::s_ptrGuideLayer.get();
}

void BattlePrepare::addEntryLesson(int step, int panel) {
    // Without an overlay the lesson is simply skipped. The step is not marked finished here, so it
    // can start again on a later entry.
    if (GuideLayer* overlay = GuideLayer::createGuideLayer(step)) {
        addChild(overlay, OVERLAY_Z_ORDER);
        overlay->revealPanel(panel);
    }
}

void BattlePrepare::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    const Player* player = Player::getInstance();
    const int chapter = player->m_nCurChapter;
    const int stage = player->m_nCurStage;
    // The order of the branches is their priority. Chapter 3, stage 4 with the second mentor slot
    // locked starts step 4; with that slot already open the branch fails and step 8 gets its turn
    // if it is unfinished. The first lesson differs from the others: its overlay is already up and
    // just moves from panel 1 to panel 2.
    if (GuideLayer* first = lessonOf(GuideLayer::FIRST_ENTER_STEP)) {
        first->hidePanel(1);
        first->revealPanel(2);
    } else if (!GuideLayer::isStepFinished(MENTOR_SLOT2_STEP) && chapter == 3 && stage == 4 &&
               !player->m_bMentorSlot2UnLock) {
        addEntryLesson(MENTOR_SLOT2_STEP, 4);
    } else if (!GuideLayer::isStepFinished(SKILL_SLOT2_STEP) && chapter == 4 && stage == 10 &&
               !player->m_bSkillSlot2Unlock) {
        addEntryLesson(SKILL_SLOT2_STEP, 5);
    } else if (!GuideLayer::isStepFinished(CHOOSE_MENTOR_STEP) && (chapter >= 2 || (chapter == 1 && stage >= 3))) {
        // Open from chapter 1, stage 3 on: 1-2 is too early, and 2-1 passes by its chapter alone.
        addEntryLesson(CHOOSE_MENTOR_STEP, 1);
    } else if (!GuideLayer::isStepFinished(CHOOSE_SKILL_STEP) && Hero::s_ptrHero &&
               Hero::s_ptrHero->level >= Skill::s_vUnLockLv[2]) {
        // As the last branch, this lesson waits while an unfinished step 8 applies. The hero
        // pointer is tested before its level is read.
        addEntryLesson(CHOOSE_SKILL_STEP, 2);
    }
}

// --- the way into the battle

bool BattlePrepare::writeChoicesBack() {
    // Done on the working lists before the copy, so the profile receives the slots already moved.
    moveSingleChoiceToFirstSlot(m_vSkills, &Skill::dashBoardIndex);
    moveSingleChoiceToFirstSlot(m_vMentorInfos, &Mentor::BasicInfo::m_nDashBoardIndex);
    // Only the slots: a hero bought in the shop over this screen stays bought, and the other screens'
    // pointers into the profile's records stay good.
    Player* player = Player::getInstance();
    const bool skills = copySlots(m_vSkills, player->m_vSkills, &Skill::dashBoardIndex);
    // Both copies run before the results are tested; joining the calls with || would skip the
    // mentors whenever a skill had changed.
    const bool mentors = copySlots(m_vMentorInfos, player->m_vMentorInfos, &Mentor::BasicInfo::m_nDashBoardIndex);
    if (!skills && !mentors) {
        return false;
    }
    player->save2Flash();
    return true;
}

void BattlePrepare::battleBeginButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // The first lesson ends with this press even if the bag tip below then holds the battle back.
    if (GuideLayer* first = lessonOf(GuideLayer::FIRST_ENTER_STEP)) {
        first->removeFromParent();
        GuideLayer::finishStep(GuideLayer::FIRST_ENTER_STEP);
    }
    const Player* player = Player::getInstance();
    if (!player->m_bSupplyBagUnLock && Player::getSupplyBagUsedSize() >= Player::SUPPLY_BAG_SIZE &&
        !m_bBagTipShown && m_ptrDialogBoxLayer) {
        // With a full bag that isn't unlocked, the first press shows the tip and returns with
        // nothing written back; this flag lets the next press through to the battle.
        m_bBagTipShown = true;
        // Detached first because the layer may already have a parent; the RefPtr member keeps it
        // alive in between.
        m_ptrDialogBoxLayer->removeFromParent();
        addChild(m_ptrDialogBoxLayer.get(), DIALOG_Z_ORDER);
        if (m_ptrDialogBoxLayer->m_ptrBuyBagTipPanel) {
            m_ptrDialogBoxLayer->m_ptrBuyBagTipPanel->setVisible(true);
        }
        return;
    }
    // Set before the scene is replaced, since onExitTransitionDidStart reads it to decide whether
    // to stop the sound effects.
    m_bBattleStarted = true;
    if (TitleLayer* title = m_ptrTitleLayer.get()) {
        for (engine::Node* header : std::initializer_list<engine::Node*>{
                 title->m_ptrChapterLabel, title->m_ptrStageLabel, title->m_ptrBarImage}) {
            if (header) {
                header->setVisible(false);
            }
        }
    }
    // Has to come before the next scene is created below, so the profile already holds the picks
    // by then.
    writeChoicesBack();
    if (m_ptrBattlePrepare_BeginBattleButton) {
        // Keeps a second tap from replacing the scene again while this one is still leaving.
        m_ptrBattlePrepare_BeginBattleButton->setTouchEnabled(false);
    }
    Util::playSound(BEGIN_SOUND);
    const int chapter = player->m_nCurChapter;
    const int stage = player->m_nCurStage;
    // Chapter 3, stage 4 is reported as "3-4".
    JniUtil::startLevel(Util::TtoS(chapter) + "-" + Util::TtoS(stage));
    const bool comic = CartoonScene::map4CartoonRes.count({chapter, stage}) > 0;
    // Only the chosen scene is built: the comic for a chapter and stage listed in map4CartoonRes,
    // the loading screen otherwise.
    engine::Director::getInstance()->replaceScene(comic ? CartoonScene::createCartoonScene(chapter, stage)
                                                        : LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
}

void BattlePrepare::onExitTransitionDidStart() {
    // The helpers are let go when the exit starts, without waiting for the destructor. Code that
    // can run after this point must expect these pointers to be empty.
    m_ptrDialogBoxLayer.reset();
    m_ptrConsumableProperty.reset();
    m_ptrEquipedProperty.reset();
    m_ptrDisplayedHero.reset();
    if (m_bBattleStarted) {
        engine::AudioEngine::getInstance()->stopAllEffects();
    }
    if (s_ptrBattlePrepareLayer == this) {
        s_ptrBattlePrepareLayer = nullptr;
    }
    LayerInterface::onExitTransitionDidStart();
}
