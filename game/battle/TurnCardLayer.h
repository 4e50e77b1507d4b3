#pragma once

#include "game/stage/StageConfigBaseInfor.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine
namespace engine::ui {
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui

// The card-flip reward after a won battle. Made hidden while the battle is built, it copies the stage's
// drop record and draws the three cards then, from the profile as it stands at the battle's start. After
// the victory the battle scene shows it and deals: the faces rise and gather, the backs spread out, a
// countdown runs from 4 and the tapped back (or a random one at 0) turns to the prize, the two others to
// the other rewards. The tap grants a fragment prize, advances the reached stage, the daily mission and
// the handbook's marks, and saves; a tap after that opens the result screen. Main thread only.
class TurnCardLayer : public LayerInterface {
public:
    // One card: the reward type and the amount.
    struct Reward {
        enum Type : int32_t { DIAMOND = 0, XP_DRUG = 1, COIN = 2, FRAGMENT = 3 };
        int32_t type = DIAMOND;
        int32_t amount = 0;
        bool operator==(const Reward& other) const { return type == other.type && amount == other.amount; }
    };

    static constexpr const char* LAYOUT_FILE = "UI/Battle/TurnCardLayer/TurnCardLayer_1.ExportJson";
    static constexpr int CARD_COUNT = 3;
    // The battle's whole reward but a fragment prize, as the cards leave it: rewritten by every card
    // layer's `init`, read by the card faces and the result screen. Not saved.
    static StageConfigBaseInfor::DropList DROP_LIST;

    TurnCardLayer() = default;
    ~TurnCardLayer() override;
    // The drop record of the selected stage (an empty drop when the stage has none) with coal and coins
    // halved, the three cards drawn, the widgets built. False only when the layer cannot be made.
    bool init() override;
    // Draws the three cards (the first is the prize, whatever back is tapped) and adjusts DROP_LIST so
    // that it holds the prize whole beside the halved base reward; sets the profile's first-clear flag.
    std::vector<Reward> getReward();
    // Grants a fragment prize (a full bag only adds to fragments already held), advances the progress
    // after a win on the reached stage, sets the handbook marks and the second slots, and saves.
    void saveReward();
    // A tap on the root panel or the click hint (touch ended only): the result screen, the first two
    // stages' analytics event, and the layer leaves.
    void clickCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- presentation (TurnCardLayerCards.cpp)
    bool initWidgets();
    void initCardLayer();
    // A touch blocker over the visible area, under the layout.
    void coverVisibleArea();
    void initAnimation();
    // The faces before the deal: the three rewards in an order drawn from the device random.
    void setReward();
    // The deal, both started when the layer is shown: the faces rise and gather; the backs spread out;
    // the back effect and the countdown at 2.3 s.
    void cardAction1();
    void cardAction2();
    void frontCardAnimation1();
    void backCardAnimation();
    void frontCardAnimation2();
    // A tap on a back (touch ended only), also made by the countdown's end: every card turns, the prize
    // on the tapped one, and the reward is granted.
    void cardBackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The faces after the tap at position 0 .. 2: the prize there, the two other rewards on the others.
    void setGetReward(int position);

    // widgets, owned by the layout
    engine::ui::Layout* panel = nullptr;
    engine::ui::ImageView* chooseImage = nullptr;
    engine::ui::ImageView* clickImage = nullptr;
    engine::ui::ImageView* numImage = nullptr;
    engine::ui::ImageView* tipNum = nullptr;
    engine::ui::ImageView* numTipImage = nullptr;
    std::array<engine::ui::ImageView*, CARD_COUNT> backImages{};
    std::array<engine::ui::ImageView*, CARD_COUNT> frontImages{};
    engine::ui::ImageView* numTipBGImage = nullptr;
    std::array<engine::ui::ImageView*, CARD_COUNT> rewardIcons{};
    std::array<engine::ui::ImageView*, CARD_COUNT> rewardTexts{};
    std::array<engine::ui::TextAtlas*, CARD_COUNT> rewardLabels{};
    std::array<engine::ui::ImageView*, CARD_COUNT> fragmentMarks{};
    std::array<engine::ui::ImageView*, CARD_COUNT> xImages{};
    // The effect sprites: the first of each front, the one of each back, the second of each front;
    // children of their cards.
    std::array<engine::Sprite*, CARD_COUNT> frontEffects1{};
    std::array<engine::Sprite*, CARD_COUNT> backEffects{};
    std::array<engine::Sprite*, CARD_COUNT> frontEffects2{};
    // The back tapped (or chosen); null until then.
    engine::ui::Widget* tappedBack = nullptr;
    // The three cards; entry 0 is the prize.
    std::vector<Reward> rewards;
    // The reached chapter and stage when the battle was played on them; 0 otherwise.
    int32_t firstClearChapter = 0;
    int32_t firstClearStage = 0;
    // The reward shown at each position before the deal (indexes into `rewards`).
    std::vector<int32_t> cardOrder;

private:
    void prepareDropList();
    void setNewEntryMarks();
    // The face of card `position`: amount, pictures, fragment handling, then its shift.
    void showFace(int position, const Reward& reward, bool measureFragmentName);
    // Adds `dx` to the x of card `position`'s name picture, amount and sign.
    void shiftFace(int position, float dx);
    float faceShift(int position, const Reward& reward, bool measureFragmentName) const;
    void showCountdown(int number);
    void countdownEnd();
    void showCountdownWidgets(bool visible);
};
