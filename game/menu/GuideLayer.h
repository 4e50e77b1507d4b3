#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <string>

namespace engine::ui {
class ImageView;
}

// The tutorial's layer. For now it carries what the battle's units use: whether a tutorial runs,
// whether the flash-kill lesson is due, and its numbered panels with their pictures, which a screen
// reveals; the layouts that fill them and the steps arrive with the tutorial. Main thread only.
class GuideLayer : public LayerInterface {
public:
    // The most panels a layout has.
    static constexpr int PANEL_COUNT_MAX = 12;
    // The pictures (sprite frames) a revealed panel shows.
    static constexpr const char* ARROW_PICTURE = "GuideLayer_Arrow.png";
    static constexpr const char* CIRCLE_PICTURE = "GuideLayer_Circle.png";
    static constexpr const char* GUIDE_PICTURE = "GuideLayer_MMBG.png";

    // The live tutorial layer; reads null when no tutorial runs.
    static engine::WeakRef<GuideLayer> s_ptrGuideLayer;

    // Autoreleased; null when the layer cannot be made.
    static GuideLayer* create();

    // The flash-kill lesson is due: tutorial step 1 is finished, step 6 is not, and the profile's
    // reached stage is chapter 1 stage 2.
    static bool isFlashKillLessonDue();

    // Reveals panel `panel` (1-based): its arrow, circle and guide-character pictures load ARROW_PICTURE,
    // `circlePicture` and GUIDE_PICTURE, then the panel becomes visible. A picture or panel the layout
    // lacks is skipped; a number outside 1..PANEL_COUNT_MAX does nothing.
    void revealPanel(int panel, const std::string& circlePicture = CIRCLE_PICTURE);

    // Panel n's widgets at index n - 1, bound from the layout ("Step" n "Panel", "GuideLayer_Arrow" n,
    // "GuideLayer_Circle" n, "GuideLayer_MMBG" n); null where it has none. Owned by the layer's tree.
    std::array<engine::ui::Widget*, PANEL_COUNT_MAX> stepPanels{};
    std::array<engine::ui::ImageView*, PANEL_COUNT_MAX> arrows{};
    std::array<engine::ui::ImageView*, PANEL_COUNT_MAX> circles{};
    std::array<engine::ui::ImageView*, PANEL_COUNT_MAX> guidePictures{};
};
