#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

// The main menu over the world map, the hub between battles. For now it holds what the profile's
// records reach through `s_ptrMainMenuScene`: the handbook marker.
class MainMenuScene : public engine::Layer {
public:
    // The live main menu; empty when there is none. Set by `init`, cleared first thing on leaving.
    static engine::WeakRef<MainMenuScene> s_ptrMainMenuScene;

    // Autoreleased; null when `init` fails.
    static MainMenuScene* create();
    bool init() override;
    void onExitTransitionDidStart() override;

    // Shows the handbook marker while any of the profile's BookNewMarks is set, hides it otherwise.
    // Nothing when the menu has no marker.
    void refreshBookRedSpot();

    // The handbook marker: the red-spot sprite on the handbook button, owned by the button.
    engine::WeakRef<engine::Node> m_ptrBookRedSpot;

protected:
    MainMenuScene() = default;
};
