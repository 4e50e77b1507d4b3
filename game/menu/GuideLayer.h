#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

// The tutorial's layer. For now it carries what the battle's units test: whether a tutorial runs and
// whether the flash-kill lesson is due; its pictures, panels and steps arrive with the tutorial. Main
// thread only.
class GuideLayer : public LayerInterface {
public:
    // The live tutorial layer; reads null when no tutorial runs.
    static engine::WeakRef<GuideLayer> s_ptrGuideLayer;

    // Autoreleased; null when the layer cannot be made.
    static GuideLayer* create();

    // The flash-kill lesson is due: tutorial step 1 is finished, step 6 is not, and the profile's
    // reached stage is chapter 1 stage 2.
    static bool isFlashKillLessonDue();
};
