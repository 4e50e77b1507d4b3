#pragma once

#include "engine/events/Event.h"
#include "engine/ui/Widget.h"
#include "game/ui/LayerInterface.h"

#include <atomic>

namespace engine {
class Scene;
}

// The title screen, the first scene of a launch: a background at once, a second one 1 s later, and
// 2.5 s after the start the cover picture with its logo and blinking prompt. A tap on the cover goes on
// to the world map's loading screen; the About button opens an information panel, the more-games button
// asks the Java activity for more games, the back key leaves the game. Every node is made in code; the
// buttons' and the prompt's frames come from COVER_SHEET, which the launch loads before the cover is
// made. The title music starts on entry. Main thread only, except s_bMusinOn.
class CoverScene : public LayerInterface {
public:
    static constexpr const char* FIRST_BACKGROUND = "UI/Misc/CoverScene/CoverSceneBG4Android.jpg";
    static constexpr const char* SECOND_BACKGROUND = "UI/Misc/CoverScene/CoverSceneBG.jpg";
    static constexpr const char* COVER_PICTURE = "UI/Misc/CoverScene/CoverScene.jpg";
    static constexpr const char* COVER_SHEET = "UI/Misc/CoverScene/CoverScene.plist";
    static constexpr const char* LOGO_FILE = "UI/Misc/CoverScene/qrvs_logo.ExportJson";
    static constexpr const char* LOGO_ARMATURE = "qrvs_logo";
    static constexpr const char* ABOUT_BUTTON_FRAME = "cover_about_button.png";
    static constexpr const char* MORE_BUTTON_FRAME = "cover_more_button.png";
    static constexpr const char* ABOUT_PANEL_FRAME = "cover_about_infor.png";
    static constexpr const char* PROMPT_FRAME = "qrvg_logo_continue.png";
    // The cover picture's node name (for the host's taps).
    static constexpr const char* COVER_PICTURE_NAME = "CoverImage";
    static constexpr const char* ABOUT_PANEL_NAME = "CoverAboutImage";
    static constexpr int BUTTON_Z_ORDER = 100;

    // An autoreleased scene holding a new cover screen (without it when the screen's init fails).
    static engine::Scene* createScene();
    // Autoreleased; null when init fails.
    static CoverScene* create();

    // Whether the host activity says music is on; false until it calls setMusic. Written on the Java
    // activity's thread, so atomic; nothing in the game reads it.
    static std::atomic<bool> s_bMusinOn;

    // The 1136 x 640 design (960 x 640 on narrow screens), the logo's animation data, the first
    // background, the About and more-games buttons, the back key; `showCover` 1 s later. False only when
    // the engine layer fails.
    bool init() override;
    // The second background and the hidden cover, prompt and logo; 1.5 s later the background goes, the
    // cover shows, the logo plays and the prompt blinks for ever.
    void showCover();

    // Touch handlers; each acts on event 2 only.
    // Adds an About panel (one more on every press).
    void aboutButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A panel tapped: one panel goes 0.02 s later.
    void aboutImageViewCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // An open panel goes, then the Java activity's more games.
    void moreButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // An open panel goes, and the world map's loading screen replaces the scene.
    void CoverTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The back and backspace keys (6 and 7): an open panel goes, then the Java activity's exit. Other
    // keys do nothing.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

    // Starts the title music.
    void onEnter() override;
    // Plays "Audio/MainMenu/title.ogg" looping, silent (volume 0) while the profile's music switch is off.
    void playBGM();

protected:
    CoverScene() = default;
};
