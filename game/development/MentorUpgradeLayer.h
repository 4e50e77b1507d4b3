#pragma once

#include "game/ui/LayerInterface.h"

namespace engine::ui {
class TextAtlas;
}

// The assisting-hero level-up screen. For now: the two labels with the counts of drugs and super drugs
// the profile holds. Published in `s_ptrMentorUpgradeLayer` while it exists. Main thread only.
class MentorUpgradeLayer : public LayerInterface {
public:
    // The shown level-up screen, null when there is none.
    static MentorUpgradeLayer* s_ptrMentorUpgradeLayer;

    static MentorUpgradeLayer* create();
    ~MentorUpgradeLayer() override;
    bool init() override;

    // Writes the numbers of the profile's drug (type 1) and super-drug (type 2) supplies into the labels.
    void refreshDrugNum();

    // widgets, owned by the layout
    engine::ui::TextAtlas* m_ptrMentorUpgrade_DrugNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_SuperDrugNumLabel = nullptr;

private:
    MentorUpgradeLayer() = default;
};
