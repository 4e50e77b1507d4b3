#pragma once

#include "engine/actions/Action.h"
#include "engine/animation/ArmatureAnimation.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"
#include "game/heroes/Mentor.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Armature;
class Bone;
class Event;
class Label;
class MotionStreak;
class Scene;
class Sprite;
class Touch;
} // namespace engine
class BattleCompleteLayer;
class BattleField;
class DashBoard;
class Hero;
class UnitInterface;

// The battle's root layer: it builds and owns the battle's objects (the hero, the playfield, the HUD and
// the screens and effects over them), runs the end-of-battle handling, keeps the battle clock and the
// mode timers, plays the battle music and preloads and releases the battle's sounds and sheets. Reached
// by the rest of the battle through `s_ptrBattleScene` while it lives. Main thread only.
class BattleScene : public LayerInterface {
public:
    enum JoyStick_Direction : int32_t {
        JOYSTICK_LEFT = 0,
        JOYSTICK_RIGHT = 1,
        JOYSTICK_NONE = 2,
    };

    // The battle scene of the running battle, null when no battle scene exists. Not owned; set by
    // `init`, cleared when the scene leaves the stage or is destroyed.
    static BattleScene* s_ptrBattleScene;
    // (chapter, stage) of the stages on which the player steers this assisting hero instead of the hero.
    static const std::map<std::pair<int32_t, int32_t>, Mentor::MentorType> CONTROL_MENTOR_STAGE_INFOR;
    // The walkable world's width in every battle, pixels.
    static constexpr int32_t WORLD_WIDTH = 3976;
    // Background sheets of each chapter 1 .. 6, and the y of its far and back layers.
    static const std::array<int32_t, 6> BATTLE_BG_PLIST_COUNT;
    static const std::array<std::pair<int32_t, int32_t>, 6> BG_PROSPECT_AND_BACK_HEIGHT;
    // The game-mode icon's frame of each StageConfigBaseInfor::GameModeType.
    static const std::array<std::string, 7> GOAL_SPRITE_NAMES;
    // The action tag of the hero's back-off (Util::getActionTag("BACK_OFF_ACTION_TAG"), 1443).
    static const int BACK_OFF_ACTION_TAG;
    static constexpr float BACK_LAYER_OFFSET_RATIO = 0.75f;
    static constexpr float PROSPECT_LAYER_OFFSET_RATIO = 0.3f;
    static constexpr float JOYSTICK_CLICK_SCALE = 1.1f;
    // The sounds every battle preloads after the units' and the boss's, in this order.
    static const std::array<const char*, 19> FIXED_BATTLE_SOUNDS;

    BattleScene();

    // A scene whose only child is a new battle scene of the profile's selected chapter and stage;
    // null, with one line logged, when the battle cannot be built (the caller keeps its scene).
    static engine::Scene* createScene();
    // A bare battle scene for a fight set up by hand (autoreleased; null when the layer cannot be made):
    // the scheduler at normal speed, a bare playfield and the HUD; this scene becomes s_ptrBattleScene.
    // No hero, stage, schedule, sound, background or fort.
    static BattleScene* create();
    // Builds the battle in this order: normal speed, the pre-battle lines cleared, the hero (unless an
    // assisting hero is steered), the music stopped, s_ptrBattleScene, the stage's waves, the HUD (z 6),
    // the playfield with its steered unit, the ally assisting hero (hidden, z 9997), the playfield at
    // z 5, the pause dialog (z 7, hidden), the fury streak (z 8), the card-flip reward (z 7, hidden; its
    // cards drawn), the result screen's widgets (kept off the tree, see takeResultScreen), the frame
    // update and the game mode's timers. False only when the layer cannot be made.
    bool init() override;
    // The battle music, the battle's sounds preloaded, then the background and the forts, and the
    // tutorial overlays the profile still needs (z 9999, named "GuideLayer"): the first battle's lesson,
    // else on chapter 1 stage 2 the walk-through (its first panel and soldiers 1.2 s later, the game
    // paused); and the summon lesson. The bare scene of `create` adds none of these.
    void onEnterTransitionDidFinish() override;
    // The sounds and the battle's sheets, armatures and skeletons released.
    void onExitTransitionDidStart() override;
    // s_ptrBattleScene cleared, the scheduler back at normal speed.
    void onExit() override;
    ~BattleScene() override;

    // Every frame: nothing at the result or in the dialogue's camera move; the camera follows while the
    // playfield lets it; a win or a loss is handled
    // once (the fort warning and red alert gone, the scene's actions stopped, the victory animation or
    // the lost screen) and the state goes to the result; otherwise the battle clock runs while the
    // battle runs, no dialogue or fury kill holds it, and the hero and its fort stand.
    void update(float dt) override;
    // Every second on ally and defend stages: counts the defend goal and, while the ally lives and the
    // clock has started, the protect goal.
    void updateDefendTime(float dt);
    // Every second on hook stages while the current goal is luring: one second less, never below 0, and
    // the goal's text anew.
    void updateHookBossTime(float dt);

    // The battle music: the boss music on solo-boss stages, a second tune on stages without pre-battle
    // lines, else the battle music; looping.
    void playBackgroundMusic();
    // Builds `battleSounds` (the stage's soldier kinds' sounds in kind order, the boss's, the fixed list)
    // and preloads it.
    void loadEffectSoundInBattle();
    // Releases the battle's sheets that the main menu does not share, the battle's armatures and the
    // units' skeletons.
    static void unLoadRes();

    // The result screen built while the battle loaded and not opened yet, handed over once: the scene
    // keeps nothing after. Null in the bare scene of `create`, once taken, or when it could not be built.
    engine::RefPtr<BattleCompleteLayer> takeResultScreen();
    BattleCompleteLayer* keptResultScreen() const { return m_keptResultScreen.get(); }

    // The playfield and the HUD of the running battle; null without a battle scene (or its HUD). Not
    // owned, valid for the current call.
    static BattleField* runningField() { return s_ptrBattleScene ? s_ptrBattleScene->battleField : nullptr; }
    static DashBoard* runningDashBoard() { return s_ptrBattleScene ? s_ptrBattleScene->dashBoard : nullptr; }

    // The profile's selected (chapter, stage) is a key of CONTROL_MENTOR_STAGE_INFOR.
    static bool isControlledMentorStage();
    // The hero's fury kill runs (never on a controlled stage or without a hero).
    static bool isFuryKillRunning();
    // The summon lesson is due: the first battle's and the walk-through's tutorial steps are finished,
    // the summon step is not, and the profile's first record of the bull chieftain (kind 0) has a
    // dashboard slot; false without such a record.
    static bool isBovrakChieftainCdReady();

    // --- touch input and joystick (BattleSceneTouch.cpp)
    // One single-touch listener on the scene that swallows what it claims.
    void setTouchListener();
    // Routes a touch by the game state: none while touch is off or the dialogue's camera moves; the
    // in-battle dialogue's next line (claimed); the pre-battle dialogue's next line (not claimed);
    // otherwise the joystick's halves (claimed), the flash-kill button (never claimed), or the fury
    // kill's swipe (claimed only in its swipe phase).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // The swipe's trail and marks in the swipe phase; else the joystick follows the finger across its
    // halves, and a finger that slid off both is ignored until it lifts.
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    // The joystick released, the slide-off forgotten, the swipe tracking reset.
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The joystick's plate and halves (z 6) mirroring the HUD's second skill button's margin on the
    // left, the flash-kill button (z 6, hidden) under the first skill button at the bottle's height,
    // with its glow; the touch rectangles of both halves meet at the plate's centre line.
    void initJoyStick();
    // The direction the steered unit reads, the pressed half scaled up; releasing, or turning right,
    // ends the hero's back-off (not while it slices).
    void setJoyStickDirection(JoyStick_Direction direction);
    // Shows or hides the joystick's three pictures (those that exist).
    void setJoyStickVisible(bool visible);
    // A joystick touch: a second within 0.2 s asks for a dash; otherwise a tap is pending for 0.2 s.
    void doubleClickCheck();
    // The end of the 0.2-s window: a tap still pending asks for nothing.
    void doubleClickCheck(float dt);
    // The fury kill's swipe tracking back to nothing (and the hero's stroke mark).
    void resetFuryKillStat();

    // --- pre-battle dialogue and the battle armature (BattleScenePreDialogue.cpp)
    // The tag of the pre-battle line on the scene (z 1000); one at a time.
    static constexpr int PRE_DIALOGUE_LABEL_TAG = 195960;
    // The stage's pre-battle lines, and the partner beside the player's unit ((-190, -30) from it,
    // z 9998): the hero's figure beside a steered assisting hero; none for a kind of -1.
    void initPreDialogueContent();
    // The start, boss and victory animation (z 7, hidden movements until the start plays); the HUD and
    // the joystick hidden until the start has played.
    void initBattleArmature();
    // Without lines the battle starts at once. Else, on the first call the bars slide in and line 1
    // shows after 1 s (touch off meanwhile); later calls show the current line at once; past the last
    // line the battle starts, with the first battle's lesson and the summon hint when they are due.
    void showPreDialogue(bool first);
    void showNextPreDialogue();
    // The battle starts: the bars out (after lines), the line gone, running, touch on, the partner gone,
    // the ally shown, the goal banner, the start animation.
    void stepOverPreDialogue(bool fromDialogue);
    void showPreDialogueBackGround();
    // 0.05 s later the start animation plays and the battle runs (unless a state entered meanwhile
    // holds it).
    void setStageBeginAnimation();
    // The armature's movement ends: the victory opens the cards 1 s later; any other hides it 0.01 s
    // later; the start also shows the playfield, the HUD and the joystick.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    // Events naming "battleBegin" or "battleSuccess" play their sounds.
    void frameEvent(const engine::Bone* bone, const std::string& event, int originFrame, int currentFrame);

    // --- screen state the units drive
    // Shows the flash-kill button with its glow restarted (true) or hides it.
    void setForwardButtonEffect(bool on);
    bool isForwardButtonEffectOn() const { return m_bForwardButtonEffect; }
    // The pulsing red border of low hit points ("Battle/redalert.png" over the whole screen, z 30), made
    // on first use; hiding leaves its pulse running. Its picture is read and held while the battle is
    // built (`preloadRedAlert`), so the frame that first shows it reads no file.
    void preloadRedAlert();
    void showRedAlert();
    void hideRedAlert();
    bool isRedAlertShown() const;

    // --- camera and screen effects (BattleSceneCamera.cpp, BattleSceneShake.cpp)
    // The chapter's background sheets and the four layers of four pieces each, at z 1 to 4.
    void createBackground();
    // (layer position, playfield position) that put the steered unit at a third of the screen, held to
    // the world's ends; the current positions while nothing is steered.
    std::pair<engine::Vec2, engine::Vec2> getScrollBattleFieldPosInfor() const;
    // Moves the playfield and the layers after the steered unit at once, unless it attacks (the fire
    // bird's override excepted) or a fury kill runs.
    void scrollBattleField();
    // Moves the playfield and the layers to the camera offset `target` (its x; 0 shows the world's left
    // end) in `seconds`. The flag is not used.
    void scrollBattleField2PositionByTime(const engine::Vec2& target, float seconds, bool unused);
    // A short horizontal shake of the playfield and the three near layers: by (dx1, dy), back by
    // (-dx1 - dx2, -dy), by (dx2, dy), `seconds` each.
    void shakeBattleField(int dx1, int dx2, int dy, float seconds);
    // A damped vertical shake of the playfield and the four layers: six rounds of a move down and back up
    // by 20, 19 ... 15 px, 0.49 s in all.
    void shakeWorld();
    // A full-screen flash (z 9999): `times` steps of a tint to `a` and to `b`, `period` seconds each,
    // and a rest of two periods; then the cover goes.
    void flashScreen(const engine::Color3B& a, float period, int times, const engine::Color3B& b);
    // Forgets `node` in the list of effects drawn on top (and every entry whose node is gone).
    void removeTopEffects(engine::Node* node);
    // Enters `node` into the list of effects drawn on top; the node stays its parent's.
    void addTopEffect(engine::Node* node);
    // The top flag: the scene layer is visible or the HUD shows a dialog. While it holds, the units'
    // effects keep global z order 0; otherwise they are raised above everything.
    bool isEffectLayerShown() const;

    // --- goals
    // From the moment a stage goal is met until the next goal has been shown, and for good once the
    // battle is over: a goal met or waiting to switch, the banner switching, or the battle over.
    bool isGoalSwitching() const { return goalMetPending || goalBannerBusy || battleOver; }
    // Completes the current goal when switching is allowed, no switch is running and the battle is not
    // over: raises the playfield's goal index (the only place that does); 1.8 s later the next goal is
    // loaded and, 2.0 s after that, settled; after the last goal the battle is over. A call refused
    // while the battle goes on changes no goal index; it sets the met flag, which waits for the deferred
    // switch (the end of a dialogue, or the next goal's settling). Without a banner for now: the flags
    // keep the banner's times.
    void switchToNextGoal();
    // Loads the playfield's current goal and brings in its banner; it settles 2.0 s later, and a goal
    // met before that switches then. On a luring goal the hook hint follows.
    void showNewGoalAction();
    // The goal banner with its text and stamps (z 6) and the game mode's icon (kept, never shown); then
    // the first goal comes.
    void createGoalSprite();
    // The current goal's banner text, as a player reads it.
    std::wstring curGoalText() const;
    // Writes `curGoalText` into the banner.
    void updateCurGoalText();
    // Shows or hides the banner, when there is one.
    void setGoalBackGroundVisible(bool visible);
    // The loss, once and never after a won battle: the field frozen (the camera back at the hero fort
    // when it fell), the failed stamp, and 2.4 s later GAME_STATE_LOSE.
    void showGoalFail();

    // Width of the walkable world, pixels.
    int32_t worldWidth = WORLD_WIDTH;
    // The playfield; owned by the scene's node tree.
    BattleField* battleField = nullptr;
    // The HUD; owned by the scene's node tree (z 6); null when its layout cannot be loaded.
    DashBoard* dashBoard = nullptr;
    // The pause dialog; owned by the scene's node tree.
    engine::Node* battlePause = nullptr;
    // The joystick's and the flash-kill button's pictures and touch areas; owned by the node tree.
    engine::Sprite* joyStickLeft = nullptr;
    engine::Sprite* joyStickRight = nullptr;
    engine::Sprite* joyStickBackground = nullptr;
    engine::Sprite* flashKillButton = nullptr;
    engine::Rect joyStickLeftRect;
    engine::Rect joyStickRightRect;
    engine::Rect flashKillButtonRect;
    bool joyStickSlidOff = false;
    // The player's hero; stays empty on the stages where an assisting hero is steered.
    engine::WeakRef<Hero> hero;
    JoyStick_Direction joyStickDirection = JOYSTICK_NONE;
    bool tapPending = false;
    bool dashRequested = false;
    // The four background layers; owned by the node tree.
    engine::Sprite* prospectLayer = nullptr;
    engine::Sprite* backLayer = nullptr;
    engine::Sprite* middleLayer = nullptr;
    engine::Sprite* frontLayer = nullptr;
    // The sounds preloaded for this battle (paths without extension).
    std::vector<std::string> battleSounds;
    // Fury-kill swipe tracking, in world coordinates.
    engine::Vec2 lastSliceDelta;
    engine::Vec2 sliceDelta;
    engine::Vec2 slicePoint;
    // The battle-start, boss and victory animation; owned by the node tree.
    engine::Armature* battleArmature = nullptr;
    // The fury kill's swipe trail (z 8); owned by the node tree.
    engine::MotionStreak* furyKillStreak = nullptr;
    // The goal banner's parts; owned by the node tree.
    engine::Node* goalBanner = nullptr;
    engine::Node* goalCompleteStamp = nullptr;
    engine::Node* goalFailedStamp = nullptr;
    engine::Label* goalTextLabel = nullptr;
    // Battle clock in seconds.
    float battleTime = 0;
    // Seconds left to lure the hook boss (hook-boss mode).
    int32_t hookSeconds = 0;
    // The goal switch's guards: a met goal may switch at once; a goal was met and waits to switch;
    // progress changes refresh the goal text; a switch is running; the last goal was met or the battle
    // was lost.
    bool goalSwitchAllowed = true;
    bool goalMetPending = false;
    bool goalTextLive = true;
    bool goalBannerBusy = false;
    bool battleOver = false;
    // The card-flip reward; owned by the node tree.
    engine::Node* turnCardLayer = nullptr;
    // The pre-battle dialogue: the line on screen, the stage's lines, the figure beside the player.
    int32_t preDialogueIndex = 0;
    std::vector<std::wstring> preDialogueLines;
    engine::WeakRef<UnitInterface> preDialoguePartner;
    bool touchEnabled = true;
    // The game mode's icon with its digit labels; held, never attached.
    engine::RefPtr<engine::Sprite> goalModeIcon;
    // Effect nodes the units drew above everything (not owned; a node gone reads null).
    std::vector<engine::WeakRef<engine::Node>> topEffects;
    // The red border; owned by the node tree, made on first use.
    engine::Sprite* redAlert = nullptr;
    // Its picture, held for the battle: a screen that goes drops the cache's unused pictures.
    engine::RefPtr<engine::Texture2D> redAlertPicture;
    int32_t guidePhase = 0;
    int32_t walkthroughPanelIndex = 0;
    // The fire bird's skill makes the camera follow the hero in its attack states too.
    bool cameraFollowOverride = false;
    // The flash-kill button's glow and its looping animation (held).
    engine::Sprite* flashKillEffect = nullptr;
    engine::RefPtr<engine::Action> flashKillEffectAction;

private:
    bool initBare();
    // The flash-kill button's touch: a marked target strikes at once, else the hero dashes to one.
    void flashKillTouched();
    void startFlashKill(Hero& player, UnitInterface& soldier, bool atOnce);
    void showPreDialogueLine();
    void runFirstBattleLesson();
    void showSummonHint();
    void startCardFlip();
    void addGuideLayers();
    bool isBattleClockRunning() const;
    void handleBattleEnd(BattleField& field);

    void showHookHint();

    // Built by `init` (not the bare scene of `create`): only a whole battle shows the background, the
    // forts and the tutorials.
    bool m_bWholeBattle = false;
    bool m_bForwardButtonEffect = false;
    // Retained outside the node tree, so the battle's tree holds no result screen until its end; goes
    // with the scene.
    engine::RefPtr<BattleCompleteLayer> m_keptResultScreen;
    // The effect's animation was started and not stopped since (only setForwardButtonEffect runs it).
    bool m_bFlashKillEffectMayRun = false;
};
