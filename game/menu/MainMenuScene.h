#pragma once

#include "engine/animation/ArmatureAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/ui/LayerInterface.h"
#include "game/units/Projectile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Armature;
class Scene;
class Sprite;
class Touch;
} // namespace engine
namespace engine::ui {
class Button;
class ImageView;
class Layout;
} // namespace engine::ui
class GuideLayer;
class PanZoomLayer;

// The main menu over the world map, the hub between battles: the map on its pan-and-zoom layer with the
// 60 stage buttons and the 12 boss icons, the ten menu buttons that open the other screens, the money
// part of the header bar, the red-spot markers, the camera's flight to the reached region, the double
// tap that zooms the map, and the refresh operations other screens call after they changed the
// profile. The map's decoration (MainMenuSceneDecoration.cpp): clouds over the regions not reached,
// region effects, the reached-stage marker, boss pictures, reward boxes with their tip, the boat. The
// previews (MainMenuScenePreviews.cpp): the hero and assisting heroes the menu screens show, made on
// entry and released on exit, and the menu's sounds and resources. A new one is built on every entry;
// it lives in its scene's only child. Main thread only.
class MainMenuScene : public LayerInterface {
public:
    static constexpr int32_t CHAPTER_COUNT = 6;
    static constexpr int32_t STAGE_COUNT = 10;
    static constexpr int32_t BOSS_STAGE_COUNT = 12;
    static constexpr int32_t MENU_BUTTON_COUNT = 10;
    static constexpr int32_t CLOUD_COUNT = 11;
    static constexpr int32_t BOX_COUNT = 5;
    // the boss stages, chapter x 100 + stage, in the order of the boss-icon buttons
    static const std::array<int32_t, BOSS_STAGE_COUNT> BOSS_STAGE_CODES;
    // name, picture and z-order of the red-spot marker on the equipment and mission buttons
    static constexpr const char* RED_SPOT_NAME = "RedSpot";
    static constexpr const char* RED_SPOT_FRAME = "CompleteSpot.png";
    static constexpr int RED_SPOT_Z_ORDER = 1000;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MainMenuScene/MainMenuScene_1.ExportJson";
    static constexpr const char* LOW_MEMORY_LAYOUT_FILE = "Mini/MainMenu/MainMenuScene_1.ExportJson";
    // z-orders on the menu layer
    static constexpr int PAN_ZOOM_Z_ORDER = -1;
    static constexpr int ENTRY_BLOCKER_Z_ORDER = 1000;
    static constexpr int EQUIPMENT_SHORTCUT_Z_ORDER = 1001;
    static constexpr int FIRST_GUIDE_Z_ORDER = 999;
    static constexpr float FIRST_GUIDE_REVEAL_SECONDS = 1.f;
    // how often the wheel button's red spot is checked
    static constexpr float LUCKY_WHEEL_CHECK_SECONDS = 60.f;
    // the double tap: the window for the second tap, and the scale above which it zooms out
    static constexpr float DOUBLE_TAP_SECONDS = 0.25f;
    static constexpr float ZOOMED_IN_SCALE = 0.6f;
    // the camera's flight to the reached region when the map opens
    static constexpr float CAMERA_FLIGHT_SECONDS = 1.f;
    static constexpr float CAMERA_FLIGHT_SCALE = 0.8f;
    // the clouds' local z-order, above everything else on the map
    static constexpr int CLOUD_Z_ORDER = 65534;
    // the reached stage's marker, a particle system on its stage button
    static constexpr const char* STAGE_MARKER_FILE = "UI/MainMenu/NewTalent/Galaxy_Mentor.plist";
    static constexpr float STAGE_MARKER_SCALE = 0.27f;
    // the boat, from chapter 5 on
    static constexpr const char* BOAT_ARMATURE_FILE = "UI/MainMenu/BoatAction/bg_chuan.ExportJson";
    static constexpr const char* BOAT_ARMATURE_NAME = "bg_chuan";
    // the boss pictures on the boss stages' buttons, by boss stage in BOSS_STAGE_CODES order: the frame
    // prefix, its frame count, the scale and the offset from the button's centre
    static const std::array<const char*, BOSS_STAGE_COUNT> BOSS_ICON_PIC_NAMES;
    static const std::array<int32_t, BOSS_STAGE_COUNT> BOSS_PIC_NUMS;
    static const std::array<float, BOSS_STAGE_COUNT> BOSS_PIC_SCALE;
    static const std::array<engine::Vec2, BOSS_STAGE_COUNT> BOSS_PIC_POSITION_OFFSET;
    // the sound effects preloaded on entry and unloaded on exit, in that order
    static const std::vector<std::string> MENU_SOUNDS;
    // the assisting-hero kinds that have a preview, in `mentorPreviews` order
    static const std::array<Mentor::MentorType, 8> PREVIEW_MENTOR_KINDS;

    // Puts one red-spot marker on `button` at `position` (the button's own coordinates); a button that
    // already carries one, or a null button, is left as it is.
    static void addRedSpot(engine::Node* button, const engine::Vec2& position);
    // Whether the stage is open on a profile that has reached `reachedChapter`-`reachedStage`: an earlier
    // chapter, or the reached chapter up to the reached stage.
    static bool isStageOpen(int32_t chapter, int32_t stage, int32_t reachedChapter, int32_t reachedStage);
    // Where the camera's flight takes the pan-zoom layer for a profile that has reached that stage.
    static engine::Vec2 cameraTarget(int32_t reachedChapter, int32_t reachedStage);

    // The live main menu; empty when there is none. Set by `init`, cleared first thing on leaving.
    static engine::WeakRef<MainMenuScene> s_ptrMainMenuScene;

    // A scene holding a new main menu layer; the empty scene when the layer's init fails.
    static engine::Scene* createScene();
    // Autoreleased; null when `init` fails.
    static MainMenuScene* create();
    // Design resolution, the static pointer, header bar, pan-zoom layer, touch and key listeners, the
    // widgets and the map. False only when the layer base's init fails.
    bool init() override;
    // The entry: the previews and the menu sounds, the equipment red spot, the entry blocker (until the
    // camera's flight ends), the mission red spot, and the equipment screen when the result screen asked
    // for it.
    void onEnterTransitionDidFinish() override;
    // Clears `s_ptrMainMenuScene` first, unloads the menu sounds and resources, releases the hero
    // preview and then the assisting-hero previews, then the base's exit.
    void onExitTransitionDidStart() override;
    // The member lists go with the layer; the previews were released on exit (still held ones go now).
    ~MainMenuScene() override;

    // --- widgets
    // Loads the layout (the "Mini/" one on a low-memory device), binds it, places the header bar and the
    // menu buttons, sets the map up with its decoration (the stage states and the camera's flight
    // among it), the handbook marker and the boss pictures.
    void initWidgets();
    // Centres the main panel and puts the header bar at its top showing only the money counters.
    void initTitleLayer();
    // Shows the handbook marker while any of the profile's BookNewMarks is set, hides it otherwise.
    // Nothing when the menu has no marker.
    void refreshBookRedSpot();

    // --- map
    // The pan-zoom layer flies (scale 0.8 and the reached region's camera target, 1 s), then
    // `playMapAction`, then the entry blocker goes.
    void moveCloud2RightPos();
    // At the end of the camera's flight, from chapter 5 on: the boat beside stage 4-10 (its first
    // movement on arriving at 5-1, its second otherwise), and the pan across the map on arriving at 6-1.
    // Each arrival's flag is consumed.
    void playMapAction();
    // The boat's movement callback: at the end of a movement (on 5-1 after the map moves on), the second
    // movement.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type,
                        const std::string& movementID);

    // --- decoration
    // The clouds' float, the stage states, the clouds the reached stage clears, the boat's file, the
    // camera's flight (not on a new day), a reached stage above 10 read as 10 (not saved), the reached
    // stage's marker and the five boxes' sparkle.
    void initCloud();
    // The region effects the reached stage has opened, on the map panel.
    void addParticleEffect();
    // The animated boss pictures on the twelve boss stages' buttons.
    void addBossIcon2Button();
    // A reward box's tip: shown while the finger rests on the box, gone when it moves, lifts or the
    // touch is cancelled.
    void boxCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The scene's all-at-once touch listener, which hands every batch of beginning touches to
    // `onTouchesBegan`.
    void setTouchListener();
    // The double tap: a second tap within 0.25 s, while the map tracks no finger, zooms in toward the
    // tapped place (from below 0.6) or back out; any other tap opens the window.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Closes the double-tap window.
    void clickOnce(float seconds);
    // Every key release asks the Java activity to exit.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

    // The ten menu buttons in binding order: character, bag, equipment, mission, handbook, shop, settings,
    // award, lucky wheel, free diamond.
    std::array<engine::ui::Button*, MENU_BUTTON_COUNT> menuButtons() const;

    // --- daily pop-ups (MainMenuSceneDaily.cpp)
    // On a new day the flag is cleared, the daily sign-in opens for the login counter (named
    // "SignLayer"; the camera flies when it closes, at once when it cannot be made) and the daily
    // missions start again; otherwise the web-cast notice when the broadcast text is set and the
    // reached stage is past 1-3.
    void openDailyPopUp();
    // The sign-in screen of `kind` for `day` at z 9999, named when `name` is not empty. False when
    // it could not be made.
    bool openSignLayer(int32_t kind, int32_t day, const std::string& name);
    // Every 60 s from `init`, by the device's clock: in the wheel's windows (hours 11, 12, 19, 20) one
    // red spot on the wheel button unless that window's spin is recorded for today, none otherwise.
    void updateLuckyWheel(float dt);

    // --- handlers
    // With event 2: the click sound, then the sender's screen added over the map at z 0 (not when its
    // init fails).
    void buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // With event 2 and a stage or boss-icon button as sender: plays the dialog sound, makes that stage
    // the profile's chosen one and adds its battle preparation over the map. Other senders: nothing.
    void stageButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- refreshes other screens call
    // The open strengthening panel's fragments of its star-up piece and its coal, recounted from the
    // profile, and their labels; nothing when no panel is open.
    void refreshEnpowerLayer();
    // The open equipment screen: hides its detail window, refreshes its suit panel and header labels.
    void refreshEquipmentLayer();
    // The open hero screen: its header labels and hero statistics.
    void refreshNewCharacterLayer();
    // One "RedSpot" marker on the mission button when an achievement or a daily mission stands exactly at
    // its target and waits to be claimed; a marker already there is kept, never doubled.
    void isMissionAchievementComplete();

    // --- tutorial
    // The first step's overlay at FIRST_GUIDE_Z_ORDER while that step is unfinished and the menu carries
    // no overlay yet (so a second caller adds nothing): its map panel is hidden and revealed
    // FIRST_GUIDE_REVEAL_SECONDS later, unless the overlay has gone by then. Returns the overlay added,
    // null when none was.
    GuideLayer* addFirstEnterGuide();

    // --- previews
    // The hero preview (also Hero::s_ptrHero) and the assisting-hero previews of
    // PREVIEW_MENTOR_KINDS, from the profile's records (a kind without one: level 1, locked), retained.
    void initCharacter();
    // Every assisting-hero preview, then the hero preview, back to idle and shown.
    void refreshUnits();
    // The equipment screens' data-pack pair: `first` plays the 14 pictures and hides, `second` turns
    // round and plays them backwards, then hides.
    void runDataPackAnimation(engine::Sprite* first, engine::Sprite* second);
    // Preloads MENU_SOUNDS.
    void loadEffectSoundInMainMenu();
    // The boat's file, the cached skeletons (the hero's and the battle's assisting heroes' stay), and
    // the frames of the sheets the menu loaded that the battle does not also list.
    void unLoadRes();

    // --- the previews' shots
    // Enters a shot fired for display (retained while listed).
    void addProjectile(Projectile* projectile);
    // Takes every used shot off its parent and out of `projectiles`; the screens with fighting previews
    // call it every frame.
    void removeUsedProjectile();

    // members, in this order
    // a first tap of a possible double tap waits for its second
    bool m_bFirstClick = false;
    // the stage buttons by chapter - 1, then stage - 1 (the chapter lists)
    std::vector<std::vector<engine::ui::Button*>> m_vStageButtons;
    // the layer that carries the map, a child of this layer
    engine::WeakRef<PanZoomLayer> m_ptrPanZoomLayer;
    // widgets, owned by the layout (the map panel by the pan-zoom layer once moved there)
    engine::ui::Layout* m_ptrPanel_MainMenu = nullptr;
    engine::ui::Layout* m_ptrPanZoomLayerPanel = nullptr;
    std::vector<engine::ui::Button*> m_vBossIconButtons; // in BOSS_STAGE_CODES order
    std::vector<engine::ui::Button*> m_vAllStageButtons; // chapter-major, 60
    std::vector<engine::ui::Widget*> m_vStageNumLabels;  // chapter-major, 60
    engine::ui::Button* m_ptrMainMenu_CharacterButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_BagButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_EquipmentButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_MissionButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_BookButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_ShopButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_SettingButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_AwardButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_LuckyDiskButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_FreeDiamondButton = nullptr;
    std::vector<engine::ui::ImageView*> m_vCloudImages; // in binding order
    // The hero the menu screens show, retained from the entry to the exit.
    engine::RefPtr<Hero> m_ptrHeroPreview;
    // The handbook marker: the red-spot sprite on the handbook button, owned by the button.
    engine::WeakRef<engine::Node> m_ptrBookRedSpot;
    // The assisting heroes the menu screens show, in PREVIEW_MENTOR_KINDS order, each retained from the
    // entry to the exit.
    std::vector<engine::RefPtr<Mentor>> mentorPreviews;
    // The sound effects preloaded on entry.
    std::vector<std::string> m_vMenuSounds;
    // Shots fired by the previews (UnitInterface::remoteAttackInMainMenu), retained.
    std::vector<engine::RefPtr<Projectile>> projectiles;
    // The boat beside stage 4-10, a child of the map panel from chapter 5 on.
    engine::WeakRef<engine::Armature> m_ptrBoatAnimation;
    // the full-screen touch blocker of the entry, a child of this layer until the camera's flight ends
    engine::WeakRef<engine::ui::Widget> m_ptrEntryBlocker;
    std::vector<engine::ui::ImageView*> m_vBoxImages; // "MainMenu_Box1" ... "MainMenu_Box5"

protected:
    MainMenuScene() = default;

private:
    WidgetBindingTable bindingTable();
    void placeMenuButtons();
    void setUpMap();
    void applyStageStates();
    void addEntryBlocker();
    void addBookRedSpot();
    void openScreen(LayerInterface* screen, int zOrder = 0);
    void zoomAt(const engine::Vec2& location);
};
