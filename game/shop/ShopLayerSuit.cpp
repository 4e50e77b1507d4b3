// The shop's suit tab: seven suit cards with their figures, prices and parts, the default suit's card.
#include "game/shop/ShopLayer.h"
#include "game/shop/ShopWidgets.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/BagEquipedProperty.h"

namespace {

using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;

// Shows the suits as cards that can be tapped, turned over, inspected piece by piece and bought. A
// card's index is also its suit's serial, which selects figure, price, pictures and parts; one
// further card, at index SUIT_CARD_COUNT, belongs to the default suit. At most one card is meant
// to lie on its back, and m_nTurnedSuitCard remembers which, so the tap handlers can turn it again
// through shopSuitBGTurn. A part cell opens the shared detail panel beside its card, and the other
// card taps hide it. A purchase inserts all parts of the suit and then saves.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* BUY_SOUND = "Audio/MainMenu/main_button_click";
constexpr const char* CHANGE_SOUND = "Audio/MainMenu/equip_all";
constexpr const char* FRAME_PICTURE = "Shop_MentorSuitBG2.png";

// the parts of a card's five part cells, column 1 first
constexpr Equipment::Type COLUMN_PARTS[ShopLayer::SUIT_PART_COUNT] = {
    Equipment::UpperBody, Equipment::LowerBody, Equipment::Flag, Equipment::Decoration, Equipment::Weapon};

constexpr int FIGURE_Z_ORDER = 2;
// Below FIGURE_Z_ORDER, so the chosen frame lies behind the hero figure on the same card.
constexpr int FRAME_Z_ORDER = 1;
constexpr int PANEL_Z_ORDER = 99999;
constexpr int BLOCKER_Z_ORDER = 1000;
// Matched to the turning animations, whose sequences each last 0.601 seconds. Changing their
// durations means changing this value too, or taps get through while a card is still turning.
constexpr float BLOCKER_SECONDS = 0.6f;
const engine::Vec2 FIGURE_POSITION(120.f, 190.f);
// the detail panel beside a tapped part's card: right of it, left of the last card
constexpr float PANEL_RIGHT_OF_CARD = 120.f;
constexpr float PANEL_LEFT_OF_LAST_CARD = -390.f;
constexpr float PANEL_BELOW_CARD = -250.f;

// a quarter and a half turn about the vertical axis
const engine::Vec3 QUARTER_TURN(0.f, 90.f, 0.f);
// Besides turning, this corrects the angle: in each card sequence two quarter turns and one half
// turn add up to 360 degrees, so a card ends exactly as it began and can be turned any number of
// times.
const engine::Vec3 HALF_TURN(0.f, 180.f, 0.f);

// Whether the card of `serial` is still locked at the reached chapter and stage.
bool isCardLocked(int32_t serial, int32_t chapter, int32_t stage) {
    // MonkeyKing is still locked at chapter 3 stage 6 and opens at stage 7, whereas VORNASKE opens
    // with the first stage of chapter 3.
    switch (serial) {
    case Equipment::MonkeyKing:
        return chapter < 3 || (chapter == 3 && stage < 7);
    case Equipment::VORNASKE:
        return chapter < 3;
    default:
        return false;
    }
}

engine::CallFunc* touchStep(engine::ui::Widget* widget, bool enabled) {
    // The step holds a plain pointer, so the widget must outlive it. The card sequences meet this
    // by running on the very widget they switch.
    return engine::CallFunc::create([widget, enabled] { widget->setTouchEnabled(enabled); });
}

// A hero figure dressed in `suit` (the profile's worn suit untouched) on `card`; null when it cannot be
// made, the card kept without one.
Hero* addFigure(engine::ui::ImageView* card, Equipment::Serial suit) {
    Hero* figure = engine::initAndAutorelease(new Hero());
    if (!figure || !card) {
        return nullptr;
    }
    figure->setSkin(suit, false);
    // Reached only when there is a figure, so a card without one does not get its touch switched
    // on here.
    card->setTouchEnabled(true);
    figure->setAnchorPoint({0.f, 0.f});
    card->addChild(figure, FIGURE_Z_ORDER);
    figure->setPosition(FIGURE_POSITION);
    return figure;
}

} // namespace

std::string ShopLayer::statIcon(Equipment::AddOn kind) {
    // by Equipment::AddOn: defence, hit points, attack, critical rate, critical hit, agility
    static const char* const ICONS[] = {"Shop_EquipDefense.png",      "Shop_EquipHp.png",
                                        "Shop_EquipAttack.png",       "Shop_EquipCritProbability.png",
                                        "Shop_EquipCritAttacked.png", "Shop_EquipAgility.png"};
    // A kind outside the table gives an empty name instead of reading past its end. The order of
    // the pictures must follow Equipment::AddOn.
    return kind >= 0 && kind < static_cast<int32_t>(std::size(ICONS)) ? ICONS[kind] : "";
}

// Null covers both a serial out of range and a card whose figure could not be made.
Hero* ShopLayer::suitFigure(int32_t serial) const {
    return serial >= 0 && serial < static_cast<int32_t>(m_vSuitHeroes.size()) ? m_vSuitHeroes[serial].get()
                                                                              : nullptr;
}

// Prepares the detail panel first, then the part cells, then the cards, and finally lays the stage
// locks over the cards. The order of the last two matters, because the locks hide prices and coin
// icons.
void ShopLayer::initSuitPanel() {
    m_ptrSuitFrame = engine::Sprite::createWithSpriteFrameName(FRAME_PICTURE);
    if (m_ptrSuitFrame) {
        m_ptrSuitFrame->setAnchorPoint({0.f, 0.f});
    }
    if (BagEquipedProperty* panel = m_ptrEquipProperty.get(); panel && m_ptrShop_SuitScrollView) {
        // As a child of the scroll view the panel scrolls with the cards, and its high order keeps
        // it above them.
        m_ptrShop_SuitScrollView->addChild(panel, PANEL_Z_ORDER);
        panel->setVisible(false);
        // The panel has two alternative sets of pictures, and the shop uses the second one.
        setShown(panel->m_ptrBag_EquipedPropertyImage, false);
        setShown(panel->m_ptrBag_EquipedPropertyImage1, true);
    }
    for (int32_t card = 0; card < SUIT_CARD_COUNT; ++card) {
        for (int32_t column = 0; column < SUIT_PART_COUNT; ++column) {
            engine::ui::ImageView* cell = m_vSuitCells[card][column];
            if (!cell) {
                continue;
            }
            // A temporary piece that only supplies the picture; it is never added to the player's
            // equipment.
            const Equipment piece(static_cast<Equipment::Serial>(card), COLUMN_PARTS[column], false, 0, 1, 0,
                                  0);
            if (engine::Sprite* picture = piece.getSprite()) {
                picture->setAnchorPoint({0.f, 0.f});
                cell->addChild(picture);
            }
            cell->setTouchEnabled(true);
            cell->addTouchEventListener(touchHandler(&ShopLayer::suitCellButtonCallback));
        }
    }
    const Player* player = Player::getInstance();
    for (int32_t card = 0; card < SUIT_CARD_COUNT; ++card) {
        // A null figure is stored as well, so that the position in m_vSuitHeroes stays equal to
        // the serial.
        m_vSuitHeroes.emplace_back(addFigure(m_vSuitCards[card], static_cast<Equipment::Serial>(card)));
        const Price& price = s_vSuitTypePrice[card].second;
        setDigits(m_vSuitPriceLabels[card], -9, price.m_nAmount);
        if (engine::ui::ImageView* back = m_vSuitCardBacks[card]) {
            back->setTouchEnabled(true);
            // Cards start face up. The back is already touchable, but it can be tapped only once
            // turnCardToBack shows it.
            back->setVisible(false);
        }
        // Picture files count from 1 while cards count from 0: card 0 loads Suit2EffectDes1.png
        // and Suit4EffectDes1.png.
        const std::string number = Util::TtoS(card + 1);
        loadFrame(m_vSuit2Effects[card], "Suit2EffectImage.png");
        loadFrame(m_vSuit4Effects[card], "Suit4EffectImage.png");
        loadFrame(m_vSuit2EffectDescriptions[card], "Suit2EffectDes" + number + ".png");
        loadFrame(m_vSuit4EffectDescriptions[card], "Suit4EffectDes" + number + ".png");
        loadFrame(m_vSuitCoinIcons[card],
                  price.m_nCurrency == Coins ? "Shop_CoinIcon.png" : "Shop_DiamondIcon.png");
    }
    // The default suit's figure is kept apart from m_vSuitHeroes, so loops over the suit cards do
    // not reach it.
    m_ptrWornSuitHero = addFigure(m_vSuitCards[SUIT_CARD_COUNT], Equipment::SteelSage);

    // One of the two buttons is visible at a time: change while another suit is worn, wear while
    // the default suit is already on.
    const bool defaultSuitWorn = player->m_eHeroSuit == Equipment::SteelSage;
    setShown(m_ptrShop_SuitChangeButton, !defaultSuitWorn);
    setShown(m_ptrShop_SuitWearButton, defaultSuitWorn);

    const std::pair<int32_t, engine::ui::ImageView*> locks[] = {{Equipment::MonkeyKing, m_ptrShop_SuitLock5},
                                                                {Equipment::VORNASKE, m_ptrShop_SuitLock6}};
    // The serial doubles as the card index here. A locked card shows its lock in place of the
    // price, coin icon and buy button.
    for (const auto& [serial, lock] : locks) {
        const bool locked = isCardLocked(serial, player->m_nChapter, player->m_nStage);
        setShown(lock, locked);
        setShown(m_vSuitPriceLabels[serial], !locked);
        setShown(m_vSuitCoinIcons[serial], !locked);
        setShown(m_vSuitBuyButtons[serial], !locked);
    }
}

void ShopLayer::putUpTouchBlocker() {
    // A weak reference, because the blocker may be gone before the delay ends, and then there is
    // nothing left to remove.
    const engine::WeakRef<engine::ui::Widget> held(Util::addTouchBlocker(this, BLOCKER_Z_ORDER));
    // The delay runs on the layer rather than on the blocker. Each call has its own blocker and
    // removes only that one.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(BLOCKER_SECONDS), engine::CallFunc::create([held] {
                                     if (engine::ui::Widget* gone = held.get()) {
                                         gone->removeFromParent();
                                     }
                                 })));
}

// Front and back turn together. The front reaches its edge after 0.3 seconds and hides there; the
// back, first set half a turn round, reaches its edge at 0.301 seconds and appears, so the swap
// happens while both are too thin to see.
void ShopLayer::turnCardToBack(int32_t card) {
    engine::ui::ImageView* front = m_vSuitCards[card];
    engine::ui::ImageView* back = m_vSuitCardBacks[card];
    if (!front || !back) {
        return;
    }
    // Touch goes off as the first step, so the front takes no further taps while it turns or lies
    // hidden.
    front->runAction(engine::Sequence::create(
        touchStep(front, false), engine::RotateBy::create(0.3f, QUARTER_TURN), engine::Hide::create(),
        engine::RotateBy::create(0.3f, QUARTER_TURN), engine::RotateBy::create(0.001f, HALF_TURN)));
    // Touch comes on only at the very end, once the back faces the player.
    back->runAction(engine::Sequence::create(
        engine::RotateBy::create(0.001f, HALF_TURN), engine::RotateBy::create(0.3f, QUARTER_TURN),
        engine::Show::create(), engine::RotateBy::create(0.3f, QUARTER_TURN), touchStep(back, true)));
}

// Turns the remembered card face up again, and does nothing when there is none. Callers may
// therefore call it freely, even several times for one tap.
void ShopLayer::shopSuitBGTurn() {
    if (m_nTurnedSuitCard < 0 || m_nTurnedSuitCard >= SUIT_CARD_COUNT) {
        m_nTurnedSuitCard = NO_TURNED_CARD;
        return;
    }
    engine::ui::ImageView* front = m_vSuitCards[m_nTurnedSuitCard];
    engine::ui::ImageView* back = m_vSuitCardBacks[m_nTurnedSuitCard];
    // Cleared before the animation starts, so a second call in the same tap finds no card and
    // cannot start the turn twice.
    m_nTurnedSuitCard = NO_TURNED_CARD;
    if (!front || !back) {
        return;
    }
    // The front comes back early: it is edge-on and shown after 0.201 seconds, then takes 0.4 to
    // open, while the back hides at 0.3. Its touch returns last.
    front->runAction(engine::Sequence::create(
        engine::RotateBy::create(0.2f, QUARTER_TURN), engine::RotateBy::create(0.001f, HALF_TURN),
        engine::Show::create(), engine::RotateBy::create(0.4f, QUARTER_TURN), touchStep(front, true)));
    back->runAction(engine::Sequence::create(
        engine::RotateBy::create(0.3f, QUARTER_TURN), engine::Hide::create(),
        engine::RotateBy::create(0.3f, QUARTER_TURN), engine::RotateBy::create(0.001f, HALF_TURN)));
}

void ShopLayer::shopSuitMarkCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    putUpTouchBlocker();
    for (int32_t card = 0; card < SUIT_CARD_COUNT; ++card) {
        if (sender && sender == m_vSuitMarkButtons[card]) {
            // The order of these steps matters. shopSuitBGTurn must run while the index still
            // names the previously turned card; if the new index were stored first, the card just
            // opened would be turned straight back.
            moveFrame(m_ptrSuitFrame.get(), m_vSuitCards[card], FRAME_Z_ORDER);
            turnCardToBack(card);
            shopSuitBGTurn();
            m_nTurnedSuitCard = card;
            break;
        }
    }
    setShown(m_ptrEquipProperty.get(), false);
}

void ShopLayer::shopSuitBGImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    putUpTouchBlocker();
    Util::playSound(SELECT_SOUND);
    // There is no need to find out which back was tapped, since the remembered card is the one
    // lying on its back.
    shopSuitBGTurn();
    setShown(m_ptrEquipProperty.get(), false);
}

void ShopLayer::shopSuitBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(SELECT_SOUND);
    engine::ui::ImageView* wornSuitCard = m_vSuitCards[SUIT_CARD_COUNT];
    if (sender && sender == wornSuitCard) {
        moveFrame(m_ptrSuitFrame.get(), wornSuitCard, FRAME_Z_ORDER);
        if (Hero* figure = m_ptrWornSuitHero.get()) {
            // the chosen suit's attack, played on the default suit's figure
            const int state = figure->getSuitAttackState();
            figure->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
        }
        shopSuitBGTurn();
    }
    for (int32_t card = 0; card < SUIT_CARD_COUNT; ++card) {
        Hero* figure = suitFigure(card);
        if (figure) {
            // Every suit figure goes to idle first, so only the tapped card's figure is attacking
            // when the loop ends.
            figure->setState(Hero::UnitStateIdle, "", true);
        }
        if (sender && sender == m_vSuitCards[card]) {
            moveFrame(m_ptrSuitFrame.get(), m_vSuitCards[card], FRAME_Z_ORDER);
            if (figure) {
                const int state = Hero::suitAttackState(static_cast<Equipment::Serial>(card));
                figure->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
            }
        } else {
            // Reached for each card that was not tapped, but only the first call has an effect.
            // With card 2 turned and card 4 tapped, the pass for card 0 turns card 2 back and the
            // others find nothing to do.
            shopSuitBGTurn();
        }
    }
    setShown(m_ptrEquipProperty.get(), false);
}

void ShopLayer::suitCellButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    BagEquipedProperty* panel = m_ptrEquipProperty.get();
    // The panel is checked here because showSuitPiece uses it without a test of its own. The
    // sender check keeps a missing cell from matching a null sender.
    if (type != ENDED || !sender || !panel) {
        return;
    }
    for (int32_t card = 0; card < SUIT_CARD_COUNT; ++card) {
        for (int32_t column = 0; column < SUIT_PART_COUNT; ++column) {
            if (sender != m_vSuitCells[card][column]) {
                continue;
            }
            if (const engine::ui::ImageView* front = m_vSuitCards[card]) {
                // For a card at x 1000 the panel goes to 1120, or to 610 if it is the last card,
                // which has no neighbour on its right to cover.
                const float dx = card == SUIT_CARD_COUNT - 1 ? PANEL_LEFT_OF_LAST_CARD : PANEL_RIGHT_OF_CARD;
                panel->setPosition(front->getPositionX() + dx, front->getPositionY() + PANEL_BELOW_CARD);
            }
            // Built with the same values as the piece behind the cell's picture, so the panel
            // describes exactly what is drawn there.
            Equipment piece(static_cast<Equipment::Serial>(card), COLUMN_PARTS[column], false, 0, 1, 0, 0);
            showSuitPiece(piece);
            return;
        }
    }
}

// Writes a new piece into the panel's owners' set: its pictures, its two values (rates as percentages)
// and level 0, lined up left to right.
void ShopLayer::showSuitPiece(const Equipment& piece) {
    BagEquipedProperty* panel = m_ptrEquipProperty.get();
    panel->setVisible(true);
    // One stem names both files: the icon adds .png and the name picture adds Name.png.
    const std::string stem = piece.getSpriteResName();
    loadFrame(panel->m_ptrBag_Property_Icon, stem + ".png");
    loadFrame(panel->m_ptrBagEquiped_NameImage, stem + "Name.png");
    // The panel has exactly two value lines. A piece with fewer add-ons fills them with attack and
    // hit points, and any beyond the second are not shown.
    const Equipment::AddOn first = piece.m_vAddOns.size() > 0 ? piece.m_vAddOns[0] : Equipment::Attack;
    const Equipment::AddOn second = piece.m_vAddOns.size() > 1 ? piece.m_vAddOns[1] : Equipment::Hp;
    loadFrame(panel->m_ptrBag_Equipment_Property1, statIcon(first));
    loadFrame(panel->m_ptrBag_Equipment_Property2, statIcon(second));
    setShown(panel->m_ptrBagEquiped_Star1, false);
    setShown(panel->m_ptrBagEquiped_Star3, false);
    const std::tuple<Equipment::AddOn, engine::ui::TextAtlas*, engine::ui::ImageView*> values[] = {
        {first, panel->m_ptrBag_Property1Label, panel->m_ptrBagEquiped_Per1_1},
        {second, panel->m_ptrBag_Property2Label, panel->m_ptrBagEquiped_Per1_2},
    };
    // Both lines are treated alike, and the percent picture is shown only for kinds that are
    // rates.
    for (const auto& [kind, label, percent] : values) {
        setShown(percent, BagEquipedProperty::isRateKind(kind));
        setDigits(label, -9, BagEquipedProperty::shownValue(piece, kind));
    }
    setDigits(panel->m_ptrBag_EnpowerLevelLabel, -6, 0);
    // Lining up comes after the digits are set and takes the number labels first, because each
    // percent picture is placed against its number label and would otherwise follow an outdated
    // position.
    panel->resetWidgetPositionAccording2LeftRight(panel->m_ptrBag_Property1Label,
                                                  panel->m_ptrBagEquiped_Property1PlusImage, true, -5);
    panel->resetWidgetPositionAccording2LeftRight(panel->m_ptrBag_Property2Label,
                                                  panel->m_ptrBagEquiped_Property2PlusImage, true, -5);
    panel->resetWidgetPositionAccording2LeftRight(panel->m_ptrBagEquiped_Per1_1,
                                                  panel->m_ptrBag_Property1Label, true, 15);
    panel->resetWidgetPositionAccording2LeftRight(panel->m_ptrBagEquiped_Per1_2,
                                                  panel->m_ptrBag_Property2Label, true, 15);
}

void ShopLayer::shopSuitBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(BUY_SOUND);
    // At most one button matches, and both outcomes leave the loop through break rather than
    // return, so the save below still runs.
    for (int32_t serial = 0; serial < SUIT_CARD_COUNT; ++serial) {
        if (!sender || sender != m_vSuitBuyButtons[serial]) {
            continue;
        }
        const Price& price = s_vSuitTypePrice[serial].second;
        // Nothing has been changed up to this point, so a refusal has nothing to undo.
        if (!canPay(price)) {
            showMoneyTip(price.m_nCurrency);
            break;
        }
        pay(price);
        const auto suit = static_cast<Equipment::Serial>(serial);
        // A suit is sold as a whole: one purchase inserts five pieces of the serial, one for each
        // part. The buy button stays visible, so the same suit can be bought again.
        for (Equipment::Type part : {Equipment::UpperBody, Equipment::LowerBody, Equipment::Flag,
                                     Equipment::Decoration, Equipment::Weapon}) {
            Equipment::insertEquipment(suit, part);
        }
        refreshTitleLayerMoney();
        const std::string name = Equipment::serialName(serial);
        JniUtil::buyLog(name, 1);
        JniUtil::eventLog(name);
        showBuyingSuccessTip();
        // The first-buy achievement is reported on each suit purchase, provided the profile has an
        // entry in that slot.
        if (Achievement* first = Achievement::ofProfile(Achievement::FIRST_BUY_SLOT)) {
            first->firstBuyEquipAchievement();
        }
        // Counted before the save at the end, so the payment, the new pieces and the count are
        // stored together.
        countSpending(price);
        break;
    }
    Player::getInstance()->save2Flash();
}

void ShopLayer::shopSuitChangeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(CHANGE_SOUND);
    // With a live hero the suit goes through setSkin, so the figure changes its look as well; its
    // second argument is true here, unlike for the card figures, which leave the profile alone.
    // Without a hero the profile is written directly.
    if (Hero* hero = Hero::s_ptrHero) {
        hero->setSkin(Equipment::SteelSage, true);
    } else {
        Player::getInstance()->m_eHeroSuit = Equipment::SteelSage;
    }
    // Swaps the two buttons to the state initSuitPanel would choose for a worn default suit.
    setShown(m_ptrShop_SuitChangeButton, false);
    setShown(m_ptrShop_SuitWearButton, true);
}
