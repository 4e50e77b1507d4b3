#pragma once

#include "engine/ui/Widget.h"
#include "game/ui/LayerInterface.h"

#include <atomic>

namespace engine {
class Scene;
}

// The title screen, the first scene of a launch. For now: the title music, the music switch the Java
// activity reports, and the cover picture that a tap takes on to the world map's loading screen (shown
// 2.5 s after the start); its buttons, logo and prompt come with the menus. Main thread only, except
// s_bMusinOn.
class CoverScene : public LayerInterface {
public:
    static constexpr const char* FIRST_BACKGROUND = "UI/Misc/CoverScene/CoverSceneBG4Android.jpg";
    static constexpr const char* SECOND_BACKGROUND = "UI/Misc/CoverScene/CoverSceneBG.jpg";
    static constexpr const char* COVER_PICTURE = "UI/Misc/CoverScene/CoverScene.jpg";
    // The cover picture's node name (for the host's taps).
    static constexpr const char* COVER_PICTURE_NAME = "CoverImage";
    static constexpr const char* ABOUT_PANEL_NAME = "CoverAboutImage";

    // An autoreleased scene holding a new cover screen (without it when the screen's init fails).
    static engine::Scene* createScene();
    // Autoreleased; null when init fails.
    static CoverScene* create();

    // Whether the host activity says music is on; false until it calls setMusic. Written on the Java
    // activity's thread, so atomic; nothing in the game reads it.
    static std::atomic<bool> s_bMusinOn;

    // The first background; the cover 1 s later (`showCover`).
    bool init() override;
    // The second background and the hidden cover picture; 1.5 s later the background goes and the
    // cover shows.
    void showCover();
    // With event 2: an open About panel goes, and the world map's loading screen replaces the scene.
    void CoverTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Starts the title music.
    void onEnter() override;
    // Plays "Audio/MainMenu/title.ogg" looping, silent (volume 0) while the profile's music switch is off.
    void playBGM();

protected:
    CoverScene() = default;
};
