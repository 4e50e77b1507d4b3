#pragma once

#include "engine/scene/Layer.h"

#include <atomic>

namespace engine {
class Scene;
}

// The title screen, the first scene of a launch. For now it holds the title music and the music
// switch the Java activity reports; the rest of the screen comes with the menus. Main thread only,
// except s_bMusinOn.
class CoverScene : public engine::Layer {
public:
    // An autoreleased scene holding a new cover screen (without it when the screen's init fails).
    static engine::Scene* createScene();
    // Autoreleased; null when init fails.
    static CoverScene* create();

    // Whether the host activity says music is on; false until it calls setMusic. Written on the Java
    // activity's thread, so atomic; nothing in the game reads it.
    static std::atomic<bool> s_bMusinOn;

    bool init() override;
    // Starts the title music.
    void onEnter() override;
    // Plays "Audio/MainMenu/title.ogg" looping, silent (volume 0) while the profile's music switch is off.
    void playBGM();

protected:
    CoverScene() = default;
};
