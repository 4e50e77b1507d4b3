#pragma once

#include "engine/scene/LayerColor.h"
#include "game/heroes/Mentor.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Event;
class Scene;
class Texture2D;
class Touch;
} // namespace engine
class LoadingLayer;

// The black screen between the title, the world map and every battle: it drops the cached textures and
// bone-animation data, preloads the sheets and skeletons the next scene needs while a unit introduction
// shows a progress bar, then replaces the running scene once (with the main menu or the battle). It
// takes every touch while shown. Chapter, stage and the chosen assisting heroes come from the profile.
// Main thread only.
class LoadingScene : public engine::LayerColor {
public:
    enum LoadingType : int32_t {
        ENTER_MAIN_MENU = 1,
        RETURN_MAIN_MENU = 2,
        ENTER_BATTLE = 3,
    };
    static constexpr int PANEL_Z_ORDER = 9979312;
    static constexpr const char* LOADING_SHEET = "UI/Misc/Loading/Loading.plist";
    // Frames the counter must pass, once everything is loaded, before the scene switches.
    static constexpr int32_t SETTLE_FRAMES = 99;

    // The sheets each family preloaded (pictures ending in ".png", each with a ".plist" twin), and their
    // skeletons (path without extension to scale, a path once with its first scale). Rebuilt by each load
    // of that family; the main-menu and battle scenes read their own list when they leave.
    static std::vector<std::string> s_vMainMenuResource;
    static std::vector<std::string> s_vBattleResource;
    static std::map<std::string, float> s_vMainMenuSpineResource;
    static std::map<std::string, float> s_vBattleSpineResource;

    // The sheet file of a listed sheet picture: its ".png" becomes ".plist".
    static std::string sheetOf(const std::string& picture);

    // A scene holding a new loading screen of that type.
    static engine::Scene* createLoadingScene(LoadingType type);

    // Opaque black.
    bool init() override;
    // Starts the load: the touch blocker, the purge, the loading sheet, the unit introduction, the
    // per-frame step, then the family's loads (with the title music restarted on a return to the menu).
    void onEnterTransitionDidFinish() override;
    // Counts the skeletons read since the last frame; once everything has loaded and the counter has
    // passed SETTLE_FRAMES, replaces the running scene (once); the progress bar follows the counter.
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // The main-menu and battle lists, then their loads.
    void enterMainMenu();
    void enterBattle();
    void enterScene(LoadingType family);
    // The battle's skeletons: the stage's soldier kinds, its bosses, its assisting heroes.
    void loadBattleSoldier();
    void loadBattleBoss();
    void loadBattleMentors();
    // The skeletons a chosen assisting hero brings along: the pig of kind 5, the second forms of 2 and 3.
    void loadExtraMentor(Mentor::MentorType kind);
    // One sheet's picture has loaded (null when it could not be read): its frames enter the cache, and it
    // counts as loaded either way.
    void plistResourceLoaded(engine::Texture2D* texture);
    static void createSpriteFrameFromTexture2D(engine::Texture2D* texture,
                                               const std::vector<std::string>& sheets);
    // The unit introduction: a random kind, then a random name of that kind's handbook list.
    void initLoadingLayer();

    int32_t mainMenuLoadedCount = 0;
    int32_t battleLoadedCount = 0;
    bool switched = false;
    int32_t frameCounter = 0;
    LoadingType type = ENTER_MAIN_MENU;
    // The unit introduction with the progress bar; a child of this layer.
    LoadingLayer* panel = nullptr;

private:
    explicit LoadingScene(LoadingType loadingType) : type(loadingType) {}

    bool isBattleFamily() const { return type == ENTER_BATTLE; }
    int32_t& loadedCount() { return isBattleFamily() ? battleLoadedCount : mainMenuLoadedCount; }
    const std::vector<std::string>& sheets() const {
        return isBattleFamily() ? s_vBattleResource : s_vMainMenuResource;
    }
    const std::map<std::string, float>& skeletons() const {
        return isBattleFamily() ? s_vBattleSpineResource : s_vMainMenuSpineResource;
    }
    void switchScene();
    void setProgress();
};
