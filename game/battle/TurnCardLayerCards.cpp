/*
 * Builds the three-card reward screen and plays its deal, countdown and turn as timed action
 * sequences. `initWidgets` comes first: it binds the layout's widgets and lays the rewards on the
 * faces in random order. `cardAction1` gathers and hides the faces while `cardAction2`, started
 * with it, spreads the backs and runs the countdown. A tap or the countdown's end goes through
 * `cardBackCallback`, which puts the prize under the chosen back and saves the reward. The
 * sequences are tied together by matching durations alone, and `tappedBack` marks that the choice
 * is made.
 */
#include "game/battle/TurnCardLayer.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/RandomDevice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Equipment.h"
#include "game/services/Util.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using Reward = TurnCardLayer::Reward;
using TouchType = engine::ui::Widget::TouchEventType;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

constexpr int EFFECT_Z_ORDER = 9999;
// In the card's own coordinates, since the effects are children of the cards.
const engine::Vec2 EFFECT_POSITION(107, 137);
constexpr float PILE_SPREAD = 60.f;
// A relative factor: cards are narrowed by THIN and later widened by 1 / THIN, so 1 * 0.2 * 5
// brings back the full width.
constexpr float THIN = 0.2f;         // the width of a card in the pile
constexpr float TURNING = 0.1f;      // the width of a back as it turns away
constexpr float CENTRE_X = 480.f;    // where the backs spread from
constexpr float DEAL_TIME = 2.3f;    // the backs are in place, the countdown starts
constexpr int COUNTDOWN_FROM = 4;
// Longer than the 0.1 s in which the backs turn away, so a face appears after its back is gone.
constexpr float TURN_DELAY = 0.2f;
// TURN_DELAY plus the 0.1 s in which the faces widen.
constexpr float PANEL_DELAY = 0.3f;
// Under the layout.
constexpr int BLOCKER_Z_ORDER = -1;
constexpr float LOOP_PAUSE = 1.4f;
constexpr int EFFECT1_FRAMES = 12;
constexpr int EFFECT2_FRAMES = 14;
constexpr const char* EFFECT1 = "TurnCard_Animation1_";
constexpr const char* EFFECT2 = "TurnCard_Animation2_";
constexpr const char* TURN_SOUND = "Audio/BattleField/Battle/battle_turn_card_2";

// Icon and name picture of the rewards that are no fragment, by type.
const std::pair<const char*, const char*> REWARD_PICTURES[] = {
    {"TurnCard_Diamond.png", "TurnCard_Coal.png"},
    {"TurnCard_XpDrug.png", "TurnCard_Drug.png"},
    {"TurnCard_Gold.png", "TurnCard_Coin.png"},
};
// The horizontal shift of a card's name picture, amount and sign by type; a fragment's depends on its
// name picture.
constexpr float TYPE_SHIFTS[] = {-16, 0, -32, 0};
// Widths strictly below this are shifted: a name picture 49 wide moves by -16, one 50 wide stays.
constexpr float NARROW_FRAGMENT_NAME = 50;
constexpr float NARROW_FRAGMENT_SHIFT = -16;

// A number in 0 .. count - 1 from the platform's random device.
uint32_t deviceNumber(uint32_t count) {
    // Stays 0 if the read writes nothing. `count` must not be 0; for the two or three cards used
    // here the modulo's bias is negligible.
    uint32_t value = 0;
    engine::RandomDevice::read(&value, sizeof value);
    return value % count;
}

// 0 .. count - 1 in an order drawn from the device.
std::vector<int32_t> shuffledOrder(int32_t count) {
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    // For `i` the callback returns a number in 0 .. i, both ends included. The + 1 also keeps the
    // divisor above zero.
    Util::shuffle(order.begin(), order.end(), [](int i) { return deviceNumber(static_cast<uint32_t>(i) + 1); });
    return order;
}

// Accepts null, as `touch` does, so callers can pass widget members untested.
void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void touch(engine::ui::Widget* widget, bool on) {
    if (widget) {
        widget->setTouchEnabled(on);
    }
}

std::string equipmentPicture() {
    const auto& drop = TurnCardLayer::DROP_LIST;
    // A temporary item built just to ask for its picture name. It relies on the serial and type in
    // DROP_LIST, which the draw leaves alone even when it sets fragmentCount to 0.
    return Equipment(static_cast<Equipment::Serial>(drop.equipSerial), static_cast<Equipment::Type>(drop.equipType),
                     true, 0, 0, 0, 0)
        .getSpriteResName();
}

engine::ActionInterval* loopWithPause(float delay) {
    return engine::RepeatForever::create(engine::Sequence::create(
        Util::CreateAnimationAction(EFFECT1_FRAMES, EFFECT1, delay, false), engine::DelayTime::create(LOOP_PAUSE)));
}

} // namespace

bool TurnCardLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    const TouchCallback none = m_emptyTouchCallback;
    const TouchCallback click = touchHandler(&TurnCardLayer::clickCallback);
    const TouchCallback back = touchHandler(&TurnCardLayer::cardBackCallback);
    // The table holds the addresses of the members; they are filled by initLayout and must not be
    // used before it.
    WidgetBindingTable rows = {
        {&panel, "TurnCard_Panel", click},          {&chooseImage, "TurnCard_ChooseImage", none},
        {&clickImage, "TurnCard_ClickImage", click}, {&numImage, "TurnCard_NumImage", none},
        {&tipNum, "TurnCard_TipNum", none},          {&numTipImage, "TurnCard_NumTipImage", none},
    };
    const auto addCards = [&rows](auto& members, const std::string& name, const TouchCallback& callback) {
        for (size_t i = 0; i < members.size(); ++i) {
            // Names in the layout count from 1 and the arrays from 0, so backImages[0] is bound to
            // TurnCard_BackImage1.
            rows.emplace_back(&members[i], name + std::to_string(i + 1), callback);
        }
    };
    addCards(backImages, "TurnCard_BackImage", back);
    addCards(frontImages, "TurnCard_FrontImage", none);
    rows.emplace_back(&numTipBGImage, "TurnCard_NumTipBGImage", none);
    addCards(rewardIcons, "TurnCard_Reward", none);
    addCards(rewardTexts, "TurnCard_Reward_Text", none);
    addCards(rewardLabels, "TurnCard_Reward_Label", none);
    addCards(fragmentMarks, "TurnCard_FragmentMark", none);
    addCards(xImages, "TurnCard_xImage", none);
    if (!initLayout(layout, rows)) {
        return false; // the reader has logged the path
    }
    initCardLayer();
    // Needs the bound widgets and the `rewards` that `init` drew beforehand.
    setReward();
    layerOffsetAdjustment(panel, "", "Title_Slot.png");
    coverVisibleArea();
    initAnimation();
    // The panel's click handler is already bound. With touch left on, a tap during the deal would
    // open the result screen before a card was chosen and the reward saved.
    touch(panel, false);
    return true;
}

// The 960-wide panel takes no touch while the cards are dealt, and none beside it on a wider screen: the
// battle beneath would hear them. Once the cards have turned a tap beside the panel opens the result
// screen as a tap on it does.
void TurnCardLayer::coverVisibleArea() {
    engine::ui::Widget* blocker = Util::addTouchBlocker(this, BLOCKER_Z_ORDER);
    blocker->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (panel && panel->isTouchEnabled()) {
            clickCallback(sender, type);
        }
    });
}

void TurnCardLayer::initCardLayer() {
    for (engine::ui::ImageView* back : backImages) {
        touch(back, true);
    }
    touch(clickImage, true);
    for (engine::ui::TextAtlas* label : rewardLabels) {
        if (label) {
            label->setCharacterOffset(-9);
            // A placeholder until showFace writes the amount.
            label->setString("00");
        }
    }
}

void TurnCardLayer::initAnimation() {
    // Attached as children, the effects move and narrow together with their cards.
    const auto attach = [](engine::Node* card) -> engine::Sprite* {
        engine::Sprite* effect = engine::Sprite::create();
        if (card && effect) {
            card->addChild(effect, EFFECT_Z_ORDER);
            effect->setPosition(EFFECT_POSITION);
        }
        return effect;
    };
    for (int i = 0; i < CARD_COUNT; ++i) {
        frontEffects1[i] = attach(frontImages[i]);
        backEffects[i] = attach(backImages[i]);
        frontEffects2[i] = attach(frontImages[i]);
    }
}

void TurnCardLayer::setReward() {
    // Kept for setGetReward, which has to know what each face showed in order to undo its shift.
    // The order is for display and has no bearing on the prize.
    cardOrder = shuffledOrder(CARD_COUNT);
    for (int i = 0; i < CARD_COUNT; ++i) {
        showFace(i, rewards[static_cast<size_t>(cardOrder[static_cast<size_t>(i)])], true);
    }
}

// Measures the name picture that is loaded at the moment of the call, so the result for a fragment
// depends on when it is asked.
float TurnCardLayer::faceShift(int position, const Reward& reward, bool measureFragmentName) const {
    if (reward.type != Reward::FRAGMENT) {
        return TYPE_SHIFTS[reward.type];
    }
    const engine::ui::ImageView* name = rewardTexts[position];
    return measureFragmentName && name && name->getContentSize().width < NARROW_FRAGMENT_NAME
               ? NARROW_FRAGMENT_SHIFT
               : 0.f;
}

// Works from the current x, so shifts add up unless the former one is taken back first.
void TurnCardLayer::shiftFace(int position, float dx) {
    for (engine::Node* node : {static_cast<engine::Node*>(rewardTexts[position]),
                               static_cast<engine::Node*>(rewardLabels[position]),
                               static_cast<engine::Node*>(xImages[position])}) {
        if (node) {
            node->setPositionX(node->getPositionX() + dx);
        }
    }
}

void TurnCardLayer::showFace(int position, const Reward& reward, bool measureFragmentName) {
    engine::ui::ImageView* icon = rewardIcons[position];
    engine::ui::ImageView* name = rewardTexts[position];
    if (rewardLabels[position]) {
        rewardLabels[position]->setString(std::to_string(reward.amount));
    }
    if (icon) {
        icon->setScale(1.f);
    }
    std::string iconPicture;
    std::string namePicture;
    if (reward.type == Reward::FRAGMENT) {
        if (icon) {
            icon->setScale(0.8f);
        }
        // This method shows the mark but does not hide it; setGetReward clears the marks before it
        // lays new faces.
        show(fragmentMarks[position], true);
        const std::string picture = equipmentPicture();
        // A picture called X gives the icon X.png and the name picture TurnCard_X.png.
        iconPicture = picture + ".png";
        namePicture = "TurnCard_" + picture + ".png";
    } else if (reward.type >= 0 && reward.type < Reward::FRAGMENT) {
        // The table is indexed by the reward type, so its rows must keep the order DIAMOND 0,
        // XP_DRUG 1, COIN 2.
        iconPicture = REWARD_PICTURES[reward.type].first;
        namePicture = REWARD_PICTURES[reward.type].second;
    }
    if (icon) {
        icon->loadTexture(iconPicture, PLIST);
    }
    if (name) {
        name->loadTexture(namePicture, PLIST);
    }
    // Comes last because a fragment's shift depends on the name picture just loaded.
    shiftFace(position, faceShift(position, reward, measureFragmentName));
}

void TurnCardLayer::cardAction1() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Cut to a whole number: a height of 641 gives 320.
    const float middle = static_cast<float>(static_cast<int>(visible.height / 2));
    frontCardAnimation1();
    if (!frontImages[1]) {
        return;
    }
    // Read before the actions start to move the cards; the pile forms around the middle face.
    const engine::Vec2 pile = frontImages[1]->getPosition();
    for (int i = 0; i < CARD_COUNT; ++i) {
        engine::ui::ImageView* front = frontImages[i];
        if (!front) {
            continue;
        }
        const engine::Vec2 risen(front->getPositionX(), middle);
        // The offsets are -60, 0 and 60 for i = 0, 1 and 2, so the narrowed cards overlap side by
        // side.
        const engine::Vec2 inPile(pile.x + PILE_SPREAD * static_cast<float>(i - 1), pile.y);
        // A face rises for 0.9 s, rests for 0.45 s, narrows into the pile in 0.1 s and is hidden
        // at 1.45 s. The last move runs unseen and returns it to its own column, still at 0.2 of
        // its width, where cardBackCallback widens it again.
        front->runAction(engine::Sequence::create(
            engine::Show::create(), engine::EaseExponentialInOut::create(engine::MoveTo::create(0.9f, risen)),
            engine::DelayTime::create(0.45f),
            engine::Spawn::create(engine::ScaleBy::create(0.1f, THIN, 1.f), engine::MoveTo::create(0.1f, inPile)),
            engine::Hide::create(), engine::MoveTo::create(0.1f, risen)));
    }
}

void TurnCardLayer::cardAction2() {
    if (backImages[1]) {
        const engine::Vec2 pile = backImages[1]->getPosition();
        for (int i = 0; i < CARD_COUNT; ++i) {
            engine::ui::ImageView* back = backImages[i];
            if (!back) {
                continue;
            }
            const engine::Vec2 own = back->getPosition();
            const engine::Vec2 inPile(pile.x + PILE_SPREAD * static_cast<float>(i - 1), own.y);
            // The backs are squeezed into the pile at once and shown at 1.551 s, shortly after the
            // faces vanished at 1.45 s. They widen while meeting at x 480, rest, and slide to
            // their own columns by about 2.3 s.
            back->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::ScaleBy::create(0.001f, THIN, 1.f), engine::MoveTo::create(0.001f, inPile)),
                engine::DelayTime::create(1.55f), engine::Show::create(),
                engine::CallFunc::create([back] { back->setTouchEnabled(false); }),
                engine::Spawn::create(engine::ScaleBy::create(0.1f, 1.f / THIN, 1.f),
                                      engine::MoveTo::create(0.1f, engine::Vec2(CENTRE_X, own.y))),
                engine::DelayTime::create(0.45f),
                engine::EaseExponentialInOut::create(engine::MoveTo::create(
                    0.2f, engine::Vec2(static_cast<float>(static_cast<int>(own.x)), own.y))),
                engine::CallFunc::create([this] { showCountdownWidgets(true); })));
        }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(DEAL_TIME),
                                       engine::CallFunc::create([this] { backCardAnimation(); })));
    // Picture 4 comes at 2.3 s, 3 at 3.3 s and so on to 0 at 6.3 s, where countdownEnd follows at
    // once. A tap does not stop this sequence: it runs on over hidden widgets, and countdownEnd
    // then finds tappedBack set.
    std::vector<engine::FiniteTimeAction*> countdown = {
        engine::DelayTime::create(DEAL_TIME), engine::CallFunc::create([this] {
            for (engine::ui::ImageView* back : backImages) {
                // Lifts the lock that each back's own sequence set when the back appeared, so taps
                // count once the deal is over.
                touch(back, true);
            }
            showCountdown(COUNTDOWN_FROM);
        })};
    for (int number = COUNTDOWN_FROM - 1; number >= 0; --number) {
        countdown.push_back(engine::DelayTime::create(1.f));
        countdown.push_back(engine::CallFunc::create([this, number] { showCountdown(number); }));
    }
    countdown.push_back(engine::CallFunc::create([this] { countdownEnd(); }));
    runAction(engine::Sequence::create(countdown));
}

void TurnCardLayer::showCountdownWidgets(bool visible) {
    for (engine::Node* widget : {static_cast<engine::Node*>(numImage), static_cast<engine::Node*>(tipNum),
                                 static_cast<engine::Node*>(numTipImage), static_cast<engine::Node*>(numTipBGImage)}) {
        show(widget, visible);
    }
}

void TurnCardLayer::showCountdown(int number) {
    if (numImage) {
        numImage->loadTexture("TurnCard_Num" + std::to_string(number) + ".png", PLIST);
    }
    if (tipNum) {
        tipNum->loadTexture("TurnCard_TipNum" + std::to_string(number) + ".png", PLIST);
    }
}

// The countdown's end chooses a back at random, unless one was chosen.
void TurnCardLayer::countdownEnd() {
    if (tappedBack) {
        return;
    }
    // Handed over as a finished touch, so that it passes the same checks and takes the same path
    // as a player's tap.
    cardBackCallback(backImages[static_cast<size_t>(Util::random(0, CARD_COUNT - 1))], TouchType::ENDED);
}

void TurnCardLayer::frontCardAnimation1() {
    for (engine::Sprite* effect : frontEffects1) {
        if (effect) {
            effect->runAction(Util::CreateAnimationAction(EFFECT1_FRAMES, EFFECT1, 1.f / 12, false));
        }
    }
}

void TurnCardLayer::backCardAnimation() {
    for (engine::Sprite* effect : backEffects) {
        if (effect) {
            // RotateBy is relative: the half turn about the vertical axis mirrors the effect, and
            // a second run would turn it back. It plays once and is hidden.
            effect->runAction(engine::Sequence::create(
                engine::Show::create(), engine::RotateBy::create(0.001f, engine::Vec3(0, 180, 0)),
                Util::CreateAnimationAction(EFFECT1_FRAMES, EFFECT1, 1.f / 12, false), engine::Hide::create()));
        }
    }
}

void TurnCardLayer::frontCardAnimation2() {
    // Relies on tappedBack, which cardBackCallback sets before it schedules this method.
    const auto tapped = std::find(backImages.begin(), backImages.end(), tappedBack);
    const size_t t = static_cast<size_t>(tapped - backImages.begin());
    for (size_t i = 0; i < CARD_COUNT; ++i) {
        // The prize card plays the second animation and, on its other sprite, the looping first
        // one; the two other cards have the loop alone.
        if (i == t) {
            if (frontEffects1[i]) {
                frontEffects1[i]->runAction(Util::CreateAnimationAction(EFFECT2_FRAMES, EFFECT2, 0.1f, true));
            }
            if (frontEffects2[i]) {
                frontEffects2[i]->runAction(loopWithPause(1.f / 15));
            }
        } else if (frontEffects1[i]) {
            frontEffects1[i]->runAction(loopWithPause(1.f / 15));
        }
    }
}

void TurnCardLayer::cardBackCallback(engine::Ref* sender, TouchType type) {
    // The second test lets a single choice through, which also keeps saveReward from running
    // twice.
    if (type != TouchType::ENDED || tappedBack) {
        return;
    }
    const auto tapped = std::find(backImages.begin(), backImages.end(), sender);
    if (tapped == backImages.end()) {
        return;
    }
    for (engine::ui::ImageView* back : backImages) {
        touch(back, false);
    }
    Util::playSound(TURN_SOUND);
    tappedBack = *tapped;
    for (engine::ui::ImageView* back : backImages) {
        if (!back) {
            continue;
        }
        engine::FiniteTimeAction* turn = engine::ScaleBy::create(0.1f, TURNING, 1.f);
        // The chosen back rises by 50 while it narrows; the others narrow in place.
        if (back == tappedBack) {
            turn = engine::Spawn::create(engine::MoveBy::create(0.1f, engine::Vec2(0, 50)), turn);
        }
        back->runAction(engine::Sequence::create(turn, engine::Hide::create()));
    }
    const int position = static_cast<int>(tapped - backImages.begin());
    // The faces are still hidden at this point, so the exchange of their rewards is not seen.
    setGetReward(position);
    if (frontImages[position]) {
        // Runs during the 0.2 s in which the face is still hidden, so the prize appears already
        // raised by 100.
        frontImages[position]->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, 100)));
    }
    for (engine::ui::ImageView* front : frontImages) {
        if (front) {
            front->runAction(engine::Sequence::create(engine::DelayTime::create(TURN_DELAY), engine::Show::create(),
                                                      engine::ScaleBy::create(0.1f, 1.f / THIN, 1.f)));
        }
    }
    // The faces are fully open at 0.3 s; the panel takes the tap that leaves the layer from then
    // on.
    runAction(engine::Sequence::create(engine::DelayTime::create(PANEL_DELAY), engine::CallFunc::create([this] {
                                           touch(panel, true);
                                           frontCardAnimation2();
                                       })));
    showCountdownWidgets(false);
    show(clickImage, true);
    show(chooseImage, false);
    // Saved at the choice and not on leaving, so the reward stands even if the game is closed
    // while the cards are on show.
    saveReward();
}

// Good for one run: cardOrder keeps describing the faces before the tap, so a second run would
// take back the wrong shifts.
void TurnCardLayer::setGetReward(int position) {
    // An order of 0 and 1; with 1 added it picks entries 1 and 2 of `rewards`, the two that are
    // not the prize.
    const std::vector<int32_t> others = shuffledOrder(CARD_COUNT - 1);
    for (int i = 0; i < CARD_COUNT; ++i) {
        show(fragmentMarks[i], false);
        // Taken back before new pictures are loaded, because a fragment's shift has to be measured
        // on the old name. A card that goes from coins to diamonds moves by +32 and then by -16.
        shiftFace(i, -faceShift(i, rewards[static_cast<size_t>(cardOrder[static_cast<size_t>(i)])], true));
        if (rewardIcons[i]) {
            rewardIcons[i]->setScale(1.f);
        }
    }
    showFace(position, rewards.front(), true);
    size_t next = 0;
    for (int i = 0; i < CARD_COUNT; ++i) {
        if (i != position) {
            // A fragment among these two is not measured, so its name stays where the layout put
            // it.
            showFace(i, rewards[1 + static_cast<size_t>(others[next++])], false);
        }
    }
}
