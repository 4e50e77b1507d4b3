#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Achievement.h"
#include "game/profile/Mission.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class ScrollView;
} // namespace engine::ui
class DialogBoxLayer;
class MainMenuScene;

// The missions and achievements screen over the world map: two tabs, the six daily missions and the
// achievements (but the reserved slot), one row each with its name and description pictures, progress
// bar and count over target, reward and two buttons: go to where the progress is made, and claim once
// the target is reached. Rows are ordered when the screen opens (complete first, then open ones by
// falling ratio, claimed last) and stay in place while it is open. A claim pays the reward, marks the
// record claimed (target + 1) in the profile and saves at once; the get-all button of a tab claims
// every complete row of it without the reward panel. A red marker on a tab says a reward waits there.
// The main menu's mission button opens it; the header bar's back button or a go-to button closes it.
// Main thread only.
class MissionAchievementLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MissionLayer/MissionLayer.ExportJson";
    static constexpr const char* TITLE_PICTURE = "MissionLayer_Title.png";
    static constexpr const char* SLOT_PICTURE = "Title_Slot.png";
    static constexpr const char* CLAIM_SOUND = "Audio/MainMenu/get_coin";
    // the row bars' spacing and the gap above the first
    static constexpr int ROW_HEIGHT = 125;
    static constexpr int TOP_GAP = 67;
    // the tabs' red markers
    static constexpr float TAB_MARKER_X = 220.f;
    static constexpr float TAB_MARKER_Y = 30.f;
    // the reward amount's scale by its size
    static constexpr float FIVE_DIGIT_SCALE = 0.75f;
    static constexpr float SIX_DIGIT_SCALE = 0.66f;

    // A new screen, initialised and autoreleased; null when its init fails.
    static MissionAchievementLayer* create();
    MissionAchievementLayer() = default;
    ~MissionAchievementLayer() override;

    // The base's init, the header bar, the dialog host (held until leaving), then the widgets and rows.
    // False when the base fails.
    bool init() override;
    // The base's shade hand-over, then the red markers of each tab whose list holds a complete record.
    void onEnterTransitionDidFinish() override;
    // Lets the dialog host go, then the base's shade hand-over.
    void onExitTransitionDidStart() override;

    // Loads and binds the layout, places it with the header bar, shows the daily list and hides the
    // achievement list, then orders and builds both lists. A layout that cannot be read leaves the
    // screen empty.
    void initWidgets();
    // Recounts the all-done mission, labels the profile's records with their slot and reward currency,
    // then copies and orders both lists (stable: complete, open by falling ratio, claimed).
    void sortDailyMissionAchievementLayer();
    // The rows of each list in the copies' order, with their buttons bound and counted.
    void createDailyMissionLayer();
    void createAchievementLayer();

    // touch handlers (sender, touch event type); each acts on the ended event (2) only
    // The tapped unchosen tab becomes the chosen one: its list and get-all button show, the other's hide.
    void Tab_NoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The screen goes, then the main menu opens where the row's progress is made: battle preparation of
    // the reached stage, the shop, the equipment screen or the hero screen.
    void missionGoToButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void achievementGoToButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Pays the row's reward once (a record standing at its target), marks it claimed in the copy and in
    // the profile, covers the row, saves, and shows the reward panel unless a get-all runs. The tab's
    // last claim greys its get-all button and takes the tab's markers off.
    void missionGetRewardButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void achievementGetRewardButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Claims every complete row of the tab in display order, without the panel; then greys the button
    // and takes the tab's markers off.
    void missionGetAllRewardButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void achievementGetAllRewardButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The scale of a reward amount's digits: 1 below 10000, then FIVE_DIGIT_SCALE, above 99999
    // SIX_DIGIT_SCALE.
    static float rewardAmountScale(int32_t amount);
    // The completion ratio of a count over its target, in single precision.
    static float completionRatio(int32_t count, int32_t target);

    // widgets, owned by the layout, in this order
    engine::ui::Layout* m_ptrMissionPanel1 = nullptr;
    engine::ui::ImageView* m_ptrMissionTab_AchievementNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrMissionTab_DailyMissionNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrMissionTab_DailyMissionChosenImage = nullptr;
    engine::ui::ImageView* m_ptrMissionTab_AchievementChosenImage = nullptr;
    engine::ui::ScrollView* m_ptrMission_DailyScrollView = nullptr;
    engine::ui::ScrollView* m_ptrMission_AchievementScrollView = nullptr;
    engine::ui::Button* m_ptrMission_getAllRewardButton = nullptr;
    engine::ui::Button* m_ptrAchievement_getAllRewardButton = nullptr;
    // the rows' buttons in display order; owned by their row bars
    std::vector<engine::ui::Button*> missionGoToButtons;
    std::vector<engine::ui::Button*> missionRewardButtons;
    std::vector<engine::ui::Button*> achievementGoToButtons;
    std::vector<engine::ui::Button*> achievementRewardButtons;
    // the ordered copies the rows show; each row's buttons carry the address of its element
    std::vector<Mission> missionCopies;
    std::vector<Achievement> achievementCopies;
    // the shared dialog host of the reward panel, held from init until the screen starts leaving
    engine::RefPtr<DialogBoxLayer> dialogBox;
    // set while a get-all handler claims its rows
    bool isGettingAll = false;
    // rows whose claim button shows and was not used yet
    int32_t claimableMissionCount = 0;
    int32_t claimableAchievementCount = 0;

private:
    // What one tab's rows and handlers work on.
    struct Tab {
        engine::ui::ScrollView* list;
        std::vector<engine::ui::Button*>* goToButtons;
        std::vector<engine::ui::Button*>* rewardButtons;
        int32_t* claimable;
        engine::ui::Button* getAllButton;
        engine::ui::ImageView* chosenImage;
        engine::ui::ImageView* unchosenImage;
    };
    // One row to build: the record's slot and count, its target and reward, and its copy's address.
    struct Row {
        int32_t index;
        int32_t count;
        int32_t target;
        std::pair<int32_t, int32_t> reward;
        void* record;
    };
    // The pictures of a list's rows: name and description prefixes, and the name's position.
    struct RowPictures {
        const char* namePrefix;
        const char* descriptionPrefix;
        float nameY;
    };

    WidgetBindingTable bindingTable();
    Tab dailyTab();
    Tab achievementTab();
    void createRows(const Tab& tab, const std::vector<Row>& rows, const RowPictures& pictures,
                    const TouchCallback& goTo, const TouchCallback& claim);
    // Pays `reward` for the claimed record and counts the claim on the row and on the tab.
    void claimRow(engine::ui::Button* claimButton, std::pair<int32_t, int32_t> reward, const Tab& tab);
    // Greys the tab's get-all button and takes the markers off its two images.
    void closeTab(const Tab& tab);
    void showTab(const Tab& shown, const Tab& hidden);
    // Takes the screen off, then has the main menu open the screen of its button `menuButton`, or
    // battle preparation of the reached stage when that is null.
    void leaveFor(engine::ui::Button* MainMenuScene::*menuButton);
};
