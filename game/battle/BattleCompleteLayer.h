#pragma once

#include "game/battle/BattleField.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UnitInterface;
namespace engine {
class LayerColor;
} // namespace engine
namespace engine::ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class TextAtlas;
} // namespace engine::ui

// The result screen laid over a finished battle: after a win it grants the drop record the cards left
// (coins, diamonds, coal and potions under the bag rule), adds the stage's experience to the hero and the
// assisting heroes on the HUD with their bars, saves and reports the finished level; after a loss it
// shows the fallen hero and a tip and reports the failed level. Four ways out: next stage, again, main
// menu, be stronger. Everything is granted and saved as the layer opens. Main thread only.
//
// The widget tree is built and bound apart from the opening: a whole battle builds its screen while it
// loads (`createUnopened`) and keeps it off the node tree until its end opens it, so the frame that ends
// the battle only sets the screen up for its result.
class BattleCompleteLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/Battle/GameComplete/GameCompleteLayer_1.ExportJson";
    static constexpr int TRIPLE_COUNT = 3;
    static constexpr int PLATE_COUNT = 3;
    // The tip pictures a lost battle picks from.
    static const std::array<const char*, 9> LOSE_TIPS;
    // Slot kinds of the bars: the first and second assisting hero, the hero.
    enum Slot : int32_t { FIRST_MENTOR = 0, SECOND_MENTOR = 1, HERO = 2 };
    // Plates, bars, labels and titles by position: left, middle (the hero), right.
    static constexpr size_t HERO_PLATE_INDEX = 1;

    // One reward of the row: its picture (sprite frame) and its count.
    struct RewardEntry {
        std::string picture;
        int32_t count = 0;
    };

    // A made layer of `kind` (GAME_STATE_WIN or GAME_STATE_LOSE) with everything granted; null when it
    // cannot be made. The caller adds and centres it.
    static BattleCompleteLayer* createBattleCompleteLayer(BattleField::GameState kind);
    // The widget tree built and bound, nothing else: no result, nothing granted, drawn, played or
    // reported. Autoreleased; null when the layout cannot be loaded. Open it once, with openOverBattle.
    static BattleCompleteLayer* createUnopened();
    // The running battle's kept screen (BattleScene::takeResultScreen), or one made now when it has
    // none, opened as `kind` with everything granted and added to the battle scene at `z`, centred; null
    // when it cannot be made (nothing is added then) or no battle runs.
    static BattleCompleteLayer* openOverBattle(BattleField::GameState kind, int z);
    // The bar's percent of `exp` within `level` (1 .. 40; other levels read as the nearest): truncated,
    // above 100 possible at level 40; 0 for an empty table.
    static int getPercent(int level, int exp, const std::vector<int32_t>& table);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The build: the layout's tree, its bindings and the looks that hold for every result.
    bool initWidgets();
    void setLayout4BattleResult();
    void showReward();
    void showFireworks();
    // --- experience bars (BattleCompleteLayerBars.cpp)
    void addHero();
    void addMentor();
    // Grants the stage's experience to `unit`'s profile fields, capped at the hero's level for an
    // assisting hero, saves, and starts the bar after 0.3 s.
    void runningProgress(UnitInterface* unit, int oldPercent, std::vector<int32_t> table, int32_t& level,
                         int32_t& exp, engine::ui::LoadingBar* bar, engine::ui::TextAtlas* label, Slot slot);
    void showUpLevelTip(engine::ui::Widget* title, int index);

    // the rating panel's three looks
    void show5StarGradePanel1();
    void show5StarGradePanel2();
    void show5Star4GetReawrd();

    // Touch handlers; each acts on touch-ended only, after the double-tap guard.
    void NextStageButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void BattleAgainButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void ReturnMainMenuButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void BeStrongerButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void close5StarButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void fiveStarRewardOkButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void goStoreRateButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    BattleField::GameState resultKind = BattleField::GAME_STATE_WIN;
    // Position of the fragment entry in the reward row; -1 none.
    int32_t fragmentEntryIndex = -1;
    bool levelUpSoundPlayed = false;
    // The reward row as shown.
    std::vector<RewardEntry> rewardRow;

    // widgets, owned by the layout
    engine::ui::Layout* winPanel = nullptr;
    engine::ui::Layout* losePanel = nullptr;
    std::array<engine::ui::ImageView*, PLATE_COUNT> levelPlates{};
    std::array<engine::ui::LoadingBar*, PLATE_COUNT> xpBars{};
    std::array<engine::ui::TextAtlas*, PLATE_COUNT> levelLabels{};
    engine::ui::TextAtlas* xpLabel = nullptr;
    engine::ui::ImageView* coinPicture = nullptr;
    std::array<engine::ui::ImageView*, TRIPLE_COUNT> rewardPictures{};
    engine::ui::TextAtlas* coinLabel = nullptr;
    std::array<engine::ui::TextAtlas*, TRIPLE_COUNT> rewardLabels{};
    std::array<engine::ui::ImageView*, TRIPLE_COUNT> rewardSlots{};
    engine::ui::Button* nextStageButton = nullptr;
    engine::ui::Button* againButton = nullptr;
    engine::ui::Button* mainMenuButton = nullptr;
    engine::ui::Button* beStrongerButton = nullptr;
    std::array<engine::ui::Layout*, 2> mentorPanels{};
    std::array<engine::ui::ImageView*, PLATE_COUNT> levelUpTitles{};
    engine::ui::ImageView* loseTipImage = nullptr;
    engine::ui::Layout* ratingPanel = nullptr;
    engine::ui::Button* ratingCloseButton = nullptr;
    engine::ui::Button* ratingOkButton = nullptr;
    engine::ui::Button* ratingStoreButton = nullptr;
    engine::ui::ImageView* ratingTipFirst = nullptr;
    engine::ui::ImageView* ratingTipSecond = nullptr;
    engine::ui::ImageView* ratingTipReward = nullptr;

private:
    // The opening, once per layer: fitted to the visible area, the music stopped, the lose tip drawn,
    // then setLayout4BattleResult for `kind`.
    void openAs(BattleField::GameState kind);
    void fitToVisibleArea();
    void setWinLayout();
    void setLoseLayout();
    void showRewardEntry(size_t index, const RewardEntry& entry);
    void countAchievements() const;
    void showMenuPointer();
    void startBar(UnitInterface* unit, int oldPercent, const std::vector<int32_t>& table, int newLevel,
                  int newExp, engine::ui::LoadingBar* bar, engine::ui::TextAtlas* label, Slot slot);
    // Leaves for the loading screen of `type`.
    void leaveFor(int32_t type);

    // The black cover under the layout and the touch blocker on it, sized as the screen opens; owned by
    // the layer.
    engine::LayerColor* blackCover = nullptr;
    engine::ui::Widget* touchBlocker = nullptr;
};
