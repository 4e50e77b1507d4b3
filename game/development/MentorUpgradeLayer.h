#pragma once

#include "game/heroes/Mentor.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>

namespace engine::ui {
class ImageView;
class Layout;
class ScrollView;
class TextAtlas;
} // namespace engine::ui

// The assisting-hero level-up screen, on which the player feeds drugs to one assisting hero. For now: the
// selected record, the two drug cells' ticks with the chosen drug, and the labels with the counts of
// drugs and super drugs the profile holds. Published in `s_ptrMentorUpgradeLayer` from its init until it
// starts leaving. Main thread only.
class MentorUpgradeLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MentorUpgradeLayer/MentorUpgrade_1.ExportJson";

    // The shown level-up screen, null when there is none.
    static MentorUpgradeLayer* s_ptrMentorUpgradeLayer;

    // A new screen for the profile's record of `mentor`'s kind (none for a null figure or a kind the
    // profile has no record of), initialised and autoreleased; the caller adds it.
    static MentorUpgradeLayer* createMentorUpgradeLayer(const Mentor* mentor);
    ~MentorUpgradeLayer() override;
    void onExitTransitionDidStart() override;
    // The base's init, then the screen is published and its widgets are built with the super drug
    // chosen. False only when the base fails.
    bool init() override;

    // Chooses the drug the screen feeds (Supply::Drug or Supply::SuperDrug): its cell's tick shows, the
    // other's hides. Another kind changes nothing. The same as tapping that drug's cell, without the
    // click guard and the sound.
    void selectDrugType(int32_t drugType);
    // Writes the numbers of the profile's super-drug (type 2) and drug (type 1) supplies into the labels.
    void refreshDrugNum();

    // the profile's record the screen levels; not owned
    Mentor::BasicInfo* m_ptrSelectedRecord = nullptr;
    // widgets, owned by the layout
    engine::ui::Layout* m_ptrMentorUpgrade_Panel = nullptr;
    // the list of the assisting heroes; the roster page scrolls it to the chosen one
    engine::ui::ScrollView* m_ptrMentorUpgrade_ScrollView = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_DrugTick = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_SuperDrugTick = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_BigExpNum = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_SmallExpNum = nullptr;
    // the drug the screen feeds: 1 the drug, 2 the super drug; 0 until init
    int32_t m_nChosenDrug = 0;

private:
    MentorUpgradeLayer() = default;
};
