// The shop's equipment offers: eight single pieces drawn once a run, the piece the strengthening panel
// lacks first, new draws for 10 diamonds.
#include "game/shop/ShopLayer.h"
#include "game/shop/ShopWidgets.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/shop/Enpower.h"
#include "game/ui/DialogBoxLayer.h"

#include <algorithm>

namespace {

using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;

// The touch handlers below return on any other event, so a press or a drag changes nothing until
// the touch ends on the widget.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr int32_t REFRESH_PRICE = 10; // diamonds

// what the offers are drawn from
constexpr Equipment::Serial SUIT_CANDIDATES[] = {Equipment::MossHermit, Equipment::RazorSaint,
                                                 Equipment::MonkeyKing, Equipment::VORNASKE};
// The run's offers keep positions in this array, not the values: 4 stands for Weapon. Reordering
// it changes what a stored index means.
constexpr Equipment::Type PART_CANDIDATES[] = {Equipment::UpperBody, Equipment::LowerBody, Equipment::Flag,
                                               Equipment::Decoration, Equipment::Weapon};
// The last valid index, not the count: four suits give 3. Both bounds follow the arrays, so a new
// candidate joins the draw without a change here.
constexpr int32_t SUIT_DRAW_MAX = static_cast<int32_t>(std::size(SUIT_CANDIDATES)) - 1;
constexpr int32_t PART_DRAW_MAX = static_cast<int32_t>(std::size(PART_CANDIDATES)) - 1;

// The offers of the run: per offer cell an index into the suit candidates and one into the part
// candidates. Drawn by the first build of a run and by a refresh only, so every shop of the run shows them.
std::vector<int32_t> s_offerSuits;
// Runs parallel to s_offerSuits, and the two are filled and cleared together. A 1 in
// s_offerSuits[2] and a 4 in s_offerParts[2] make the third cell a RazorSaint weapon.
std::vector<int32_t> s_offerParts;

// The candidate index of `value`, or `kept` when it is none of them.
template <typename T, size_t N>
int32_t candidateIndex(const T (&candidates)[N], int32_t value, int32_t kept) {
    // A plain search by value: RazorSaint gives 1, and a serial outside the four gives `kept`, so
    // the result is a valid index as long as `kept` is one.
    const auto found = std::find(std::begin(candidates), std::end(candidates), value);
    return found == std::end(candidates) ? kept : static_cast<int32_t>(found - std::begin(candidates));
}

} // namespace

// Empty lists are what makes the next initEquipPanel draw again. A shop already built keeps its
// own m_vEquipOffers and goes on showing them.
void ShopLayer::forgetRunOffers() {
    s_offerSuits.clear();
    s_offerParts.clear();
}

// Settles the run's indices, turns them into pieces and prices, then fills the cells. It needs the
// widgets bound, and it runs again on the same shop after a paid refresh, so it has to replace
// whatever an earlier build left.
void ShopLayer::initEquipPanel() {
    if (s_offerSuits.empty() && s_offerParts.empty()) {
        for (int32_t cell = 0; cell < EQUIP_CELL_COUNT; ++cell) {
            s_offerSuits.push_back(Util::random(0, SUIT_DRAW_MAX));
        }
        for (int32_t cell = 0; cell < EQUIP_CELL_COUNT; ++cell) {
            s_offerParts.push_back(Util::random(0, PART_DRAW_MAX));
        }
    }
    // The flag is dropped at once, so the next build shows these draws again instead of making new
    // ones.
    if (m_bRenewEquipOffers) {
        m_bRenewEquipOffers = false;
        s_offerSuits.clear();
        s_offerParts.clear();
        for (int32_t cell = 0; cell < EQUIP_CELL_COUNT; ++cell) {
            s_offerSuits.push_back(Util::random(0, SUIT_DRAW_MAX));
            s_offerParts.push_back(Util::random(0, PART_DRAW_MAX));
        }
    }
    // Without this a refresh would append eight more entries, and cells 0 to 7 would go on showing
    // and selling the old ones.
    m_vEquipPrices.clear();
    m_vEquipOffers.clear();
    m_ptrPropEquipFrame = engine::Sprite::createWithSpriteFrameName("Shop_PropEquipChosenFrame.png");
    if (m_ptrPropEquipFrame) {
        m_ptrPropEquipFrame->setAnchorPoint({0.f, 0.f});
    }
    setShown(m_ptrShop_EquipDesPanel, false);
    setShown(m_ptrShop_EquipDes, true);
    if (m_ptrShop_EquipPropertyLabel1 && m_ptrShop_EquipPropertyLabel2) {
        m_posEquipPropertyLabel1 = m_ptrShop_EquipPropertyLabel1->getPosition();
        m_posEquipPropertyLabel2 = m_ptrShop_EquipPropertyLabel2->getPosition();
    }

    // a piece the strengthening panel lacks fragments for comes first, and stays first in later builds
    // while it is one of the candidates
    const Enpower* enpower = Enpower::s_ptrEnpower;
    // False without a strengthening panel, which is why the branches under `lacking` may use
    // `enpower` unchecked.
    const bool lacking = enpower && enpower->m_bHasLackingPiece;
    for (int32_t cell = 0; cell < EQUIP_CELL_COUNT; ++cell) {
        // The lacking piece replaces the draw of cell 0, after a paid refresh too, and is taken as
        // it is, even when its serial is not among the candidates.
        if (cell == 0 && lacking) {
            m_vEquipOffers.emplace_back(static_cast<Equipment::Serial>(enpower->m_nLackingPieceSerial),
                                        static_cast<Equipment::Type>(enpower->m_nLackingPieceType), false, 0,
                                        1, 0, 0);
            continue;
        }
        m_vEquipOffers.emplace_back(SUIT_CANDIDATES[s_offerSuits[cell]], PART_CANDIDATES[s_offerParts[cell]],
                                    false, 0, 1, 0, 0);
    }
    // Writes the piece into the run's lists so that it outlasts the lack. Suit and part are
    // matched separately: with MossHermit and Flag drawn, a lacking weapon of a suit outside the
    // four changes the part alone, and later builds without a lack show a MossHermit weapon.
    if (lacking) {
        s_offerSuits[0] = candidateIndex(SUIT_CANDIDATES, enpower->m_nLackingPieceSerial, s_offerSuits[0]);
        s_offerParts[0] = candidateIndex(PART_CANDIDATES, enpower->m_nLackingPieceType, s_offerParts[0]);
    }

    for (int32_t cell = 0; cell < EQUIP_CELL_COUNT; ++cell) {
        const Equipment& offer = m_vEquipOffers[static_cast<size_t>(cell)];
        if (m_vEquipCells[cell]) {
            m_vEquipCells[cell]->setTouchEnabled(true);
        }
        // The price follows from suit and part: for a suit at 75 a weapon costs 37 (37.5
        // truncated) and a flag 18 (18.75 truncated).
        const Price price = piecePrice(offer.m_eSerial, offer.m_eType);
        // Stored in cell order beside the offers, so the purchase charges the very amount the
        // label shows.
        m_vEquipPrices.push_back(price);
        setDigits(m_vEquipCoinLabels[cell], -9, price.m_nAmount);
        // One stem gives the cell's two pictures; the detail panel takes the ending "Name.png"
        // where the cell takes "Name1.png".
        const std::string stem = offer.getSpriteResName();
        loadFrame(m_vEquipNames[cell], stem + "Name1.png");
        loadFrame(m_vEquipImages[cell], stem + ".png");
        loadFrame(m_vEquipCoinIcons[cell],
                  price.m_nCurrency == Coins ? "Shop_CoinIcon.png" : "Shop_DiamondIcon.png");
    }
}

void ShopLayer::shopEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    // the first selection of a shop (the tab switch's) is silent
    if (m_ptrChosenEquipCell) {
        Util::playSound("Audio/MainMenu/item_select");
    }
    // Recorded before the lookup: a null sender clears the choice, and a sender that is no offer
    // cell is remembered but moves no frame and buys nothing.
    m_ptrChosenEquipCell = sender;
    const auto cell = std::find(m_vEquipCells.begin(), m_vEquipCells.end(), sender);
    // The null test matters because an unbound cell is null as well and would match a null sender.
    if (sender && cell != m_vEquipCells.end()) {
        moveFrame(m_ptrPropEquipFrame.get(), *cell);
        showEquipOffer(static_cast<int32_t>(cell - m_vEquipCells.begin()));
    }
}

// The detail of an offer: its name, its two values with their icons (rates as percentages), laid out
// from the right.
void ShopLayer::showEquipOffer(int32_t offer) {
    if (offer < 0 || offer >= static_cast<int32_t>(m_vEquipOffers.size())) {
        return;
    }
    const Equipment& piece = m_vEquipOffers[static_cast<size_t>(offer)];
    setShown(m_ptrShop_EquipDes, false);
    // Both percent signs go first, since the loop shows them for rates alone; otherwise a plain
    // value would keep the sign of the offer shown before.
    setShown(m_ptrShop_EquipPer1, false);
    setShown(m_ptrShop_EquipPer2, false);
    // A rate's label is moved against its percent sign below, while a plain value's is not, so
    // both start from their saved places.
    if (m_ptrShop_EquipPropertyLabel1 && m_ptrShop_EquipPropertyLabel2) {
        m_ptrShop_EquipPropertyLabel1->setPosition(m_posEquipPropertyLabel1);
        m_ptrShop_EquipPropertyLabel2->setPosition(m_posEquipPropertyLabel2);
    }
    setShown(m_ptrShop_EquipDesPanel, true);
    loadFrame(m_ptrShop_EquipName, piece.getSpriteResName() + "Name.png");
    struct Row {
        engine::ui::ImageView* icon;
        engine::ui::ImageView* plus;
        engine::ui::TextAtlas* label;
        engine::ui::ImageView* percent;
    };
    const Row rows[] = {
        {m_ptrShop_EquipProperty1, m_ptrShop_EquipPlus1, m_ptrShop_EquipPropertyLabel1, m_ptrShop_EquipPer1},
        {m_ptrShop_EquipProperty2, m_ptrShop_EquipPlus2, m_ptrShop_EquipPropertyLabel2, m_ptrShop_EquipPer2},
    };
    for (size_t each = 0; each < std::size(rows); ++each) {
        // A piece with fewer than two bonuses ends the loop before m_vAddOns is read past its end;
        // a third bonus would not be shown.
        if (each >= piece.m_vAddOns.size()) {
            break;
        }
        const Row& row = rows[each];
        const Equipment::AddOn kind = piece.m_vAddOns[each];
        const bool rate = BagEquipedProperty::isRateKind(kind);
        // a kind without an icon leaves the icon as it was
        if (const std::string icon = statIcon(kind); !icon.empty()) {
            loadFrame(row.icon, icon);
        }
        // The digits come before the placing because the label's width changes with their number.
        setDigits(row.label, -9, BagEquipedProperty::shownValue(piece, kind));
        if (rate) {
            setShown(row.percent, true);
            resetWidgetPositionAccording2LeftRight(row.label, row.percent, false, 0);
        }
        // The row is laid out from right to left: the plus depends on the label's final place and
        // the icon on that of the plus, so swapping these calls would use a stale position.
        resetWidgetPositionAccording2LeftRight(row.plus, row.label, false, -5);
        resetWidgetPositionAccording2LeftRight(row.icon, row.plus, false, 2);
    }
}

// Buys the chosen offer, whichever widget sent the event, and ends in one of three ways: a tip to
// choose first, a tip about missing money, or the purchase.
void ShopLayer::shopEquipBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/main_button_click");
    const auto cell = std::find(m_vEquipCells.begin(), m_vEquipCells.end(), m_ptrChosenEquipCell);
    // Tested before the search result is used, because a null choice could match an unbound cell.
    if (!m_ptrChosenEquipCell) {
        if (DialogBoxLayer* dialog = dialogOnShop()) {
            setShown(dialog->m_ptrShopBuyTipPanel, true);
        }
    } else if (cell != m_vEquipCells.end()) {
        const auto offer = static_cast<size_t>(cell - m_vEquipCells.begin());
        const Price price = m_vEquipPrices[offer];
        const Equipment piece = m_vEquipOffers[offer];
        if (!canPay(price)) {
            showMoneyTip(price.m_nCurrency);
        } else {
            // pay changes the profile in memory only; the save at the end of the handler comes
            // after the piece is added. The offer stays in its cell and stays chosen, so another
            // tap buys a second piece.
            pay(price);
            refreshTitleLayerMoney();
            Equipment::insertEquipment(piece.m_eSerial, piece.m_eType);
            showBuyingSuccessTip();
            if (Achievement* first = Achievement::ofProfile(Achievement::FIRST_BUY_SLOT)) {
                first->firstBuyEquipAchievement();
            }
            countSpending(price);
            JniUtil::buyLog(Equipment::serialName(piece.m_eSerial) + "_" + Equipment::partName(piece.m_eType),
                            1);
        }
    }
    Player::getInstance()->save2Flash();
}

void ShopLayer::shopEquipRefreshCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/main_button_click");
    // Has to happen before the rebuild: initEquipPanel puts a new sprite in this member, and the
    // old one would stay on its cell with nothing left here to remove it.
    if (m_ptrPropEquipFrame) {
        m_ptrPropEquipFrame->removeFromParent();
    }
    Player* player = Player::getInstance();
    if (player->m_nDiamond < REFRESH_PRICE) {
        // Taken off so that showMoneyTip adds it to the shop anew; m_ptrDialog keeps it alive in
        // between.
        if (DialogBoxLayer* dialog = m_ptrDialog.get()) {
            dialog->removeFromParent();
        }
        showMoneyTip(Diamonds);
        return;
    }
    // The test above has returned for 9 diamonds or fewer, so the balance cannot fall below zero:
    // 10 leave 0.
    player->m_nDiamond -= REFRESH_PRICE;
    player->save2Flash();
    refreshTitleLayerMoney();
    // Must be set before the rebuild: the run's lists are not empty, so without the flag the same
    // offers would come back after the payment.
    m_bRenewEquipOffers = true;
    initEquipPanel();
    // the first new offer is shown chosen, silently, as the tab shows its first offer: the buy button
    // never buys an offer the player has not seen
    m_ptrChosenEquipCell = nullptr;
    // ENDED is passed because the handler ignores other events. If the first cell is unbound the
    // choice stays null, and the buy button then shows its tip.
    shopEquipBGCallback(m_vEquipCells[0], ENDED);
}
