#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class ScrollView;
class TextAtlas;
} // namespace ui
} // namespace engine
class DialogBoxLayer;

// The assisting-hero level-up screen: the eight assisting heroes as cells of a list, the selected one's
// picture, level and experience, the preview of what one more drug of the chosen kind gives, the counts
// of both drugs, the upgrade and return buttons. A press takes one drug, writes the previewed level and
// experience into the profile's record (never above the hero's level or 40, never below the record's
// own) and saves. Opened on the hero sheet by the roster page and on the main menu by the bag.
// Published in `s_ptrMentorUpgradeLayer` from its init until it starts leaving. Main thread only.
class MentorUpgradeLayer : public LayerInterface {
public:
    static constexpr int KIND_COUNT = 8; // kinds 0..7 have cells
    static constexpr int32_t MAX_LEVEL = 40;
    static constexpr int32_t DRUG_EXPERIENCE = 1000;
    static constexpr int32_t SUPER_DRUG_EXPERIENCE = 5000;
    static constexpr int DIALOG_Z_ORDER = 100;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MentorUpgradeLayer/MentorUpgrade_1.ExportJson";
    static constexpr const char* CHOSEN_FRAME = "MentorUpgrade_ChosenFrame.png";
    static constexpr const char* UPGRADE_ANIMATION_PREFIX = "MentorUpGrade_Animation";
    static constexpr int UPGRADE_ANIMATION_FRAMES = 16;
    static constexpr float UPGRADE_ANIMATION_FRAME_SECONDS = 0.075f;

    // What the detail area shows for one record and drug: the current side, the preview side, what the
    // next press writes, and whether the upgrade button takes touches. Experience in level and level span
    // are differences of the kind's cumulative thresholds; percents are integer divisions.
    struct Preview {
        int32_t currentLevel = 0;
        int32_t currentExperience = 0; // in level
        int32_t currentSpan = 0;
        int32_t currentPercent = 0;
        int32_t nextLevel = 0;
        int32_t nextExperience = 0; // in level
        int32_t nextSpan = 0;
        int32_t nextPercent = 0;
        // what a press writes (before the hero-level cap of a level-40 preview)
        int32_t previewLevel = 0;
        int32_t previewExperience = 0; // cumulative
        bool upgradable = false;
    };

    // The shown level-up screen, null when there is none.
    static MentorUpgradeLayer* s_ptrMentorUpgradeLayer;
    // The name picture (sprite frame) of each kind 0..7.
    static const std::array<std::string, KIND_COUNT> s_vMentorName;

    // The experience one drug of `drugType` gives: 1000 for Supply::Drug, 5000 for any other.
    static int32_t gainOf(int32_t drugType);
    // The detail area for `record` fed `gain` experience at hero level `heroLevel` (levels outside 1..40
    // read as the nearest). The button is off for a locked record, one at 40, and one that stands at or
    // past the hero level's threshold (level above the hero's, or at it with experience E[h] or more).
    static Preview previewOf(const Mentor::BasicInfo& record, int32_t gain, int32_t heroLevel);
    // The level of the hero the cap follows: the current hero's, the profile's without one.
    static int32_t heroLevel();

    // A new screen for the profile's record of `mentor`'s kind (no record selected for a null figure or
    // a kind without a cell), initialised and autoreleased; the caller adds it.
    static MentorUpgradeLayer* createMentorUpgradeLayer(const Mentor* mentor);
    ~MentorUpgradeLayer() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    // The base's init, then the screen is published, its dialog host made and its widgets built with the
    // super drug chosen. False only when the base fails.
    bool init() override;

    void initWidgets();
    void initLayer();
    // Shows `record` in the detail area, moves the chosen frame onto `cell`, computes the preview for the
    // chosen drug and sets the upgrade button.
    void setMentorInfor(engine::ui::Widget* cell, Mentor::BasicInfo record);
    // Chooses the drug the screen feeds (Supply::Drug or Supply::SuperDrug): its tick shows, the other's
    // hides, and the preview is recomputed for the selected record. Another kind changes nothing. The same
    // as tapping that drug's cell, without the click guard, the sound and the tutorial.
    void selectDrugType(int32_t drugType);
    // Writes the numbers of the profile's super-drug (type 2) and drug (type 1) supplies into the labels.
    void refreshDrugNum();
    // Writes the level of the profile's record at position n - 1 into cell n's label.
    void refreshMentorLevel();

    // handlers (touch ended only)
    void mentorCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void drugCellCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superdrugCellCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upgradeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void returnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // the host of the three drug tips; retained until the screen starts leaving, a child only while a
    // tip shows
    engine::RefPtr<DialogBoxLayer> dialogBox;
    // the profile's record the screen levels (the profile's list is not resized while a screen is open);
    // not owned
    Mentor::BasicInfo* m_ptrSelectedRecord = nullptr;

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrMentorUpgrade_Panel = nullptr;
    // the list of the assisting heroes; the roster page scrolls it to the chosen one
    engine::ui::ScrollView* m_ptrMentorUpgrade_ScrollView = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_DrugTick = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_DrugCircle = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_SuperDrugTick = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_SuperDrugCircle = nullptr;
    engine::ui::Widget* m_ptrMentorUpgrade_DrugCellFrame = nullptr;
    engine::ui::Widget* m_ptrMentorUpgrade_SuperDrugCellFrame = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_MentorImage = nullptr;
    engine::ui::ImageView* m_ptrMentorUpgrade_MentorNameImage = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_CurrentLvLabel = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_NextLvLabel = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_CurrentLvLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_CurrentExpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_CurrentExpLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_NextExpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_NextExpLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_BigExpNum = nullptr;
    engine::ui::TextAtlas* m_ptrMentorUpgrade_SmallExpNum = nullptr;
    engine::ui::LoadingBar* m_ptrMentorUpgrade_CurrentExpBar = nullptr;
    engine::ui::LoadingBar* m_ptrMentorUpgrade_NextExpBar = nullptr;
    // by cell n - 1 (kind): the cell (user data: the profile's record of the kind), its avatar, name
    // picture and level
    std::array<engine::ui::ImageView*, KIND_COUNT> m_ptrMentorBGs{};
    std::array<engine::ui::ImageView*, KIND_COUNT> m_ptrMentorImages{};
    std::array<engine::ui::ImageView*, KIND_COUNT> m_ptrMentorNames{};
    std::array<engine::ui::TextAtlas*, KIND_COUNT> m_ptrMentorLvLabels{};
    engine::ui::Button* m_ptrMentorUpgrade_Button = nullptr;
    engine::ui::Button* m_ptrMentorUpgrade_ReturnButton = nullptr;

    // the cell last tapped; null until the first tap
    engine::ui::Widget* selectedCell = nullptr;
    // the frame on the selected record's cell; retained from the widgets' build until the exit
    engine::RefPtr<engine::Sprite> chosenFrame;
    // the drug the screen feeds: 1 the drug, 2 the super drug; 0 until init
    int32_t m_nChosenDrug = 0;
    // what the next press writes into the selected record
    int32_t previewExperience = 0;
    int32_t previewLevel = 0;

private:
    MentorUpgradeLayer() = default;
    WidgetBindingTable bindingRows();
    // The cell of `record`'s kind, null for a kind without one.
    engine::ui::Widget* cellOf(const Mentor::BasicInfo& record) const;
    // The tapped cell, else the cell of the selected record's kind.
    engine::ui::Widget* shownCell() const;
    void showPreview(const Preview& preview);
    void setUpgradeLive(bool live);
    // Shows the tip panel `panel` of the dialog host over this screen.
    void showTip(engine::ui::Widget* panel);
    // Writes the press's level and experience into the selected record, takes the drug, plays the
    // animation and saves; for a record the button refuses, nothing is written or taken.
    void levelUpSelected();
    void playUpgradeAnimation();
    // The hero sheet's roster page shows the selected record's new level, experience and numbers.
    void refreshRosterPage() const;
};
