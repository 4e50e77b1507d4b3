#pragma once

#include "game/ui/LayerInterface.h"

#include <string>

namespace engine::ui {
class LoadingBar;
}

// The unit introduction panel. For now it is what the loading screen drives: in loading mode a progress
// bar along the bottom of the screen; the unit's pictures and the handbook mode come with the handbook.
// Main thread only.
class LoadingLayer : public LayerInterface {
public:
    static constexpr const char* PROGRESS_BAR_FRAME = "sliderbar_9patch.png";

    // Autoreleased. In loading mode (`loading`) with its progress bar at 0 %; `kind` (1 hero, 2 assisting
    // hero, 3 boss, 4 soldier) and `name` (a handbook name) name the unit it introduces.
    static LoadingLayer* createLoadingLayer(bool loading, int kind, const std::string& name);

    // The progress bar across the visible width plus 6, 13 high, its centre 3 above the bottom.
    void initLoadingBar();

    bool loading = false;
    int kind = 0;
    std::string unitName;
    // Loading mode only; a child of the panel.
    engine::ui::LoadingBar* progressBar = nullptr;

private:
    LoadingLayer() = default;
};
