// The pre-battle dialogue with its partner figure, the battle's start, the first battle's lesson and the
// summon hint, and the battle armature's start, boss and victory animations.
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/battle/TurnCardLayer.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "game/units/Soldier.h"

#include <vector>

namespace {

using Stage = StageConfigBaseInfor;

// The line on screen and the partner beside the player's unit.
constexpr int PRE_DIALOGUE_LABEL_Z_ORDER = 1000;
constexpr float PRE_DIALOGUE_FONT_SIZE = 28.f;
const engine::Vec2 PRE_DIALOGUE_LABEL_POSITION(20, 50);
const engine::Vec2 PRE_DIALOGUE_LABEL_ANCHOR(0, 0.5f);
// Only the opening line waits this long; showPreDialogue gives each later line a delay of 0.
constexpr float FIRST_LINE_DELAY = 1.f;
// Added to the player's unit's place, so the partner stands 190 to its left and 30 lower: a unit
// at x = 320 puts it at x = 130.
const engine::Vec2 PARTNER_OFFSET(-190, -30);
// The partner kind of a stage whose dialogue has no figure beside the player's unit; its lines are
// still shown.
constexpr int NO_PARTNER = -1;

// The battle armature: its node, its movements and their names, its events' sounds.
constexpr const char* BATTLE_ARMATURE = "BattleArmature_3";
constexpr int BATTLE_ARMATURE_Z_ORDER = 7;
constexpr int BATTLE_BEGIN_MOVEMENT = 1;
constexpr const char* BATTLE_BEGIN_NAME = "BattleArmature_zhandoukaishi";
constexpr const char* VICTORY_NAME = "BattleArmature_maoxianchenggong";
constexpr float BATTLE_BEGIN_DELAY = 0.05f;
constexpr float ARMATURE_HIDE_DELAY = 0.01f;
constexpr float CARD_FLIP_DELAY = 1.f;
constexpr const char* BATTLE_BEGIN_EVENT = "battleBegin";
constexpr const char* BATTLE_SUCCESS_EVENT = "battleSuccess";
constexpr const char* BATTLE_BEGIN_SOUND = "Audio/BattleField/Battle/battle_begin";
constexpr const char* BATTLE_COMPLETE_SOUND = "Audio/BattleField/Battle/battle_complete";
constexpr const char* CARD_FLIP_SOUND = "Audio/BattleField/Battle/battle_turn_card_1";

// The first battle's lesson: each panel after its delay in game time, the soldiers it brings 200 px
// ahead of the hero, and how it waits (paused at once, or through the HUD's delayed pause).
constexpr Player::GuideStep GUIDE_BATTLE_SPECIAL_ATTACK = 1;
// NOW stops the director itself, as the step's last act; DELAYED calls dashBoard->delayPause()
// before the panel is revealed.
enum class LessonPause { NOW, DELAYED };
// `delay` counts from the step before, not from the battle's start, since the steps run in one
// sequence.
struct LessonStep {
    float delay;
    int panel;
    int soldiers;
    int guidePhase; // 0: left as it is
    LessonPause pause;
};
// The delays add up: the panels come at 1.2, 4.3, 5.1, 7.1, 18.2 and 30.7 s of game time. Changing
// one moves every panel after it. Rows are in order of showing, not of panel number: panel 7 is
// fourth.
const LessonStep FIRST_BATTLE_LESSON[] = {
    {1.2f, 1, 2, 0, LessonPause::NOW},       {3.1f, 2, 0, 1, LessonPause::NOW},
    {0.8f, 3, 0, 2, LessonPause::NOW},       {2.f, 7, 0, 0, LessonPause::NOW},
    {11.1f, 4, 0, 0, LessonPause::DELAYED}, {12.5f, 5, 5, 0, LessonPause::DELAYED},
};
constexpr int SKILL_LESSON_PANEL = 4;
constexpr float LESSON_SOLDIER_AHEAD = 200.f;
// The summon hint: its delay after the battle starts and its panel.
constexpr float SUMMON_HINT_DELAY = 30.f;
constexpr int SUMMON_HINT_PANEL = 6;

// Null for a chapter without a record, so callers test it before reading a stage's entry.
const Stage* selectedChapterRecord() {
    return StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
}

// The hero's figure beside a steered assisting hero: made as the battle's hero is, not published.
Hero* makeHeroFigure() {
    // The new object holds one reference. A failed init gives it up here; otherwise it goes to the
    // autorelease pool, and the caller must add the figure to a parent to keep it.
    auto* figure = new Hero();
    if (!figure->init()) {
        figure->release();
        return nullptr;
    }
    return engine::autoreleased(figure);
}

// A null button counts as hidden, so callers can pass a button that may not exist.
bool isVisibleButton(const engine::Node* button) {
    return button && button->isVisible();
}

} // namespace

// Fills the dialogue's lines first and then its partner, so every early return below loses only
// the figure. A stage without lines leaves the list as it was; if it is empty, showPreDialogue
// starts the battle at once.
void BattleScene::initPreDialogueContent() {
    const Stage* record = selectedChapterRecord();
    const int32_t stage = Player::getInstance()->m_nCurStage;
    if (const auto* lines = record ? Stage::perStage(record->vPreDialogues, stage) : nullptr) {
        preDialogueLines = *lines;
    }
    const int32_t* kind = record ? Stage::perStage(record->vPreDialogueMentors, stage) : nullptr;
    if (!kind || *kind == NO_PARTNER || !battleField) {
        return;
    }
    // Beside a steered assisting hero the partner is always the hero's figure (never the battle's hero);
    // beside the hero, the assisting hero of that kind.
    UnitInterface* partner = nullptr;
    // On a steered stage the kind only decides whether there is a partner at all: any value but
    // NO_PARTNER gives the hero's figure.
    if (isControlledMentorStage()) {
        partner = makeHeroFigure();
    } else {
        partner = Mentor::createMentor(static_cast<Mentor::MentorType>(*kind), 1, 0, true, nullptr, false, false);
    }
    if (!partner) {
        engine::log("BattleScene: the pre-battle partner of kind %d cannot be built", *kind);
        return;
    }
    // Kept so that stepOverPreDialogue can take the figure off the field when the battle starts.
    preDialoguePartner = partner;
    battleField->addChild(partner, BattleField::CONTROLLED_UNIT_Z_ORDER);
    // Beside the player's unit, or where the steered unit stands when it is put on the field.
    const UnitInterface* anchor = battleField->getControlledUnit();
    // Without a steered unit yet, a third of the screen's width is used, the furthest x at which
    // the camera's offset is still 0. On a width of 960 that is 320, and the partner stands at
    // 130.
    const engine::Vec2 place =
        anchor ? anchor->getPosition()
               : engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 3.f, BattleField::GROUND_Y);
    partner->setPosition(place + PARTNER_OFFSET);
}

// Routes the armature's movement and frame events to animationEvent and frameEvent, and hides the
// HUD and joystick, which come back when animationEvent sees the begin movement complete.
void BattleScene::initBattleArmature() {
    battleArmature = engine::Armature::create(BATTLE_ARMATURE);
    if (battleArmature) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        addChild(battleArmature, BATTLE_ARMATURE_Z_ORDER);
        battleArmature->setPosition(visible.width * 0.5f, visible.height / 5 * 3);
        battleArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                animationEvent(armature, type, name);
            });
        battleArmature->getAnimation()->setFrameEventCallFunc(
            [this](const engine::Bone* bone, const std::string& name, int origin, int current) {
                frameEvent(bone, name, origin, current);
            });
    }
    if (battleField) {
        battleField->setVisible(true);
    }
    if (dashBoard) {
        dashBoard->setVisible(false);
    }
    setJoyStickVisible(false);
}

void BattleScene::showPreDialogue(bool first) {
    if (preDialogueLines.empty()) {
        // With no lines the backdrop was never coloured, hence false. The return also leaves out
        // the lesson and the summon hint, which follow only a dialogue.
        stepOverPreDialogue(false);
        return;
    }
    if (first) {
        showPreDialogueBackGround();
    }
    if (static_cast<size_t>(preDialogueIndex) < preDialogueLines.size()) {
        // Touch stays off through the delay; showPreDialogueLine turns it on again once its label
        // is up.
        touchEnabled = false;
        // Lines share one tag, so the old label has to go before the next is added; on the first
        // call there is none to remove.
        removeChildByTag(PRE_DIALOGUE_LABEL_TAG);
        runAction(engine::Sequence::create(engine::DelayTime::create(first ? FIRST_LINE_DELAY : 0.f),
                                           engine::CallFunc::create([this] { showPreDialogueLine(); })));
        return;
    }
    stepOverPreDialogue(true);
    // Tests bit 1, a mask of 2: a guide value of 0 or 1 runs the lesson, 2 or 3 does not.
    if ((Player::getInstance()->m_nGuideStep2 & (1u << GUIDE_BATTLE_SPECIAL_ATTACK)) == 0) {
        runFirstBattleLesson();
    }
    // The cooldown is tested now, but the summon button only when the hint falls due, 30 s later.
    if (isBovrakChieftainCdReady()) {
        runAction(engine::Sequence::create(engine::DelayTime::create(SUMMON_HINT_DELAY),
                                           engine::CallFunc::create([this] { showSummonHint(); })));
    }
}

void BattleScene::showPreDialogueLine() {
    // A line still due when the battle has started shows nothing.
    if (static_cast<size_t>(preDialogueIndex) >= preDialogueLines.size() || !battleField ||
        battleField->gameState != BattleField::GAME_STATE_PREPARE) {
        return;
    }
    const std::wstring& line = preDialogueLines[static_cast<size_t>(preDialogueIndex)];
    engine::Label* label = engine::Label::createWithSystemFont(Util::ws2Utf8(line), "", PRE_DIALOGUE_FONT_SIZE);
    label->setAnchorPoint(PRE_DIALOGUE_LABEL_ANCHOR);
    label->setPosition(PRE_DIALOGUE_LABEL_POSITION);
    addChild(label, PRE_DIALOGUE_LABEL_Z_ORDER, PRE_DIALOGUE_LABEL_TAG);
    touchEnabled = true;
}

// Call it only while a line is being shown. With the index already past the end, another call
// would run stepOverPreDialogue again and build a second goal banner.
void BattleScene::showNextPreDialogue() {
    preDialogueIndex += 1;
    showPreDialogue(false);
}

// Turns the table into one sequence, a delay and a callback for each row. A director pause also
// stops this sequence, so the next delay runs on only when the battle does.
void BattleScene::runFirstBattleLesson() {
    std::vector<engine::FiniteTimeAction*> steps;
    for (const LessonStep& step : FIRST_BATTLE_LESSON) {
        steps.push_back(engine::DelayTime::create(step.delay));
        steps.push_back(engine::CallFunc::create([this, step] {
            // Without a skill button to press the skill's panel would pause the battle for good.
            if (step.panel == SKILL_LESSON_PANEL &&
                !(dashBoard && (isVisibleButton(dashBoard->skillButton1) || isVisibleButton(dashBoard->skillButton2)))) {
                // Skips only this step: the sequence goes on, and panel 5 still comes 12.5 s
                // later.
                return;
            }
            // Without a dashboard a DELAYED step still reveals its panel but does not pause.
            if (step.pause == LessonPause::DELAYED && dashBoard) {
                dashBoard->delayPause();
            }
            if (GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get()) {
                guide->revealPanel(step.panel);
            }
            if (step.guidePhase != 0) {
                guidePhase = step.guidePhase;
            }
            // Counted from where the hero stands at that moment, with the fraction dropped: a hero
            // at 320.7 puts the soldiers at 520.
            if (const Hero* player = hero.get(); player && step.soldiers > 0) {
                Soldier::CreateSoldier4GuideLayer(static_cast<int>(player->getPositionX() + LESSON_SOLDIER_AHEAD),
                                                  step.soldiers);
            }
            // Comes after the panel and the soldiers, so both are in place when the game stops.
            // Nothing in the lesson resumes it.
            if (step.pause == LessonPause::NOW) {
                engine::Director::getInstance()->pause();
            }
        }));
    }
    runAction(engine::Sequence::create(steps));
}

void BattleScene::showSummonHint() {
    // Only with the summon button shown: a hidden one (a solo-boss or steered stage) could never end the
    // pause.
    const Player& player = *Player::getInstance();
    bool shown = false;
    for (const Mentor::BasicInfo& record : player.m_vMentorInfos) {
        // The dashboard is part of this test, so `shown` can be true only with one; the delayPause
        // call at the end relies on that.
        if (record.m_eType == Mentor::BovrakChieftain2 && dashBoard) {
            // A dashboard index other than 1 or 2 has no summon button and gives null, which
            // counts as hidden.
            shown = isVisibleButton(record.m_nDashBoardIndex == 1   ? dashBoard->summonButton1
                                    : record.m_nDashBoardIndex == 2 ? dashBoard->summonButton2
                                                                    : nullptr);
            break;
        }
    }
    if (!shown) {
        return;
    }
    if (GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get()) {
        guide->revealPanel(SUMMON_HINT_PANEL);
    }
    dashBoard->delayPause();
}

// Ends the preparation, with or without a dialogue: sets the battle running, clears the dialogue's
// label and partner, then brings in the first goal and the begin animation.
void BattleScene::stepOverPreDialogue(bool fromDialogue) {
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    if (fromDialogue) {
        spawner->setLayerColor2BattleScene(false);
    }
    removeChildByTag(PRE_DIALOGUE_LABEL_TAG);
    if (battleField) {
        // Leaving the prepare state also silences a line still due, as showPreDialogueLine checks
        // for that state.
        battleField->setGameState(BattleField::GAME_STATE_RUNNING);
    }
    // Needed here because a line dropped that way returns before it turns touch on.
    touchEnabled = true;
    if (UnitInterface* partner = preDialoguePartner.get()) {
        partner->removeFromParent();
    }
    if (battleField) {
        if (UnitInterface* ally = battleField->allyMentor.get()) {
            ally->setVisible(true);
        }
    }
    // Also starts the first goal through showNewGoalAction, whose banner settles after 0.5 + 1.2 +
    // 0.3 = 2 s.
    createGoalSprite();
    setStageBeginAnimation();
}

void BattleScene::showPreDialogueBackGround() {
    EnemyCreateManager::getInstance()->setLayerColor2BattleScene(true);
}

void BattleScene::setStageBeginAnimation() {
    runAction(engine::Sequence::create(
        engine::DelayTime::create(BATTLE_BEGIN_DELAY), engine::CallFunc::create([this] {
            if (battleArmature) {
                battleArmature->getAnimation()->playWithIndex(BATTLE_BEGIN_MOVEMENT);
            }
        }),
        engine::CallFunc::create([this] {
            // Running again only from the start: a marker wave reached meanwhile keeps its halt.
            if (battleField && (battleField->gameState == BattleField::GAME_STATE_PREPARE ||
                                battleField->gameState == BattleField::GAME_STATE_RUNNING)) {
                battleField->setGameState(BattleField::GAME_STATE_RUNNING);
            }
        })));
}

// Acts only on a completed movement. The victory one stays on screen for another second, until
// startCardFlip hides it; any other is hidden almost at once, by an action rather than inside this
// callback.
void BattleScene::animationEvent(engine::Armature*, engine::MovementEventType type, const std::string& name) {
    if (type != engine::MovementEventType::COMPLETE) {
        return;
    }
    if (name == VICTORY_NAME) {
        runAction(engine::Sequence::create(engine::DelayTime::create(CARD_FLIP_DELAY),
                                           engine::CallFunc::create([this] { startCardFlip(); })));
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(ARMATURE_HIDE_DELAY),
                                           engine::CallFunc::create([this] {
                                               if (battleArmature) {
                                                   battleArmature->setVisible(false);
                                               }
                                           })));
    }
    // The begin movement passes through the hiding branch above as well, so the armature goes as
    // the HUD and joystick appear. This name has to be that of the movement at
    // BATTLE_BEGIN_MOVEMENT.
    if (name == BATTLE_BEGIN_NAME) {
        if (battleField) {
            battleField->setVisible(true);
        }
        if (dashBoard) {
            dashBoard->setVisible(true);
        }
        setJoyStickVisible(true);
    }
}

void BattleScene::startCardFlip() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
    if (battleArmature) {
        battleArmature->setVisible(false);
    }
    if (turnCardLayer) {
        turnCardLayer->setVisible(true);
    }
    Util::playSound(CARD_FLIP_SOUND);
    // The cast gives null for a missing layer or one of another type; the sound still plays, but
    // no cards move.
    if (auto* cards = dynamic_cast<TurnCardLayer*>(turnCardLayer)) {
        cards->cardAction1();
        cards->cardAction2();
    }
}

// Matches by substring, so an event name with something before or after the key still plays its
// sound. The two tests are independent: a name holding both keys would play both.
void BattleScene::frameEvent(const engine::Bone*, const std::string& event, int, int) {
    if (event.find(BATTLE_BEGIN_EVENT) != std::string::npos) {
        Util::playSound(BATTLE_BEGIN_SOUND);
    }
    if (event.find(BATTLE_SUCCESS_EVENT) != std::string::npos) {
        Util::playSound(BATTLE_COMPLETE_SOUND);
    }
}
