// The shop's equipment offers: eight single pieces, the piece the strengthening panel lacks first.
#include "game/shop/ShopLayer.h"

#include "game/shop/Enpower.h"

void ShopLayer::initEquipPanel() {
    m_vEquipOffers.clear();
    // a piece the strengthening panel lacks fragments for comes first, so a tip about it opens on it
    if (const Enpower* enpower = Enpower::s_ptrEnpower; enpower && enpower->m_bHasLackingPiece) {
        m_vEquipOffers.push_back(Equipment(static_cast<Equipment::Serial>(enpower->m_nLackingPieceSerial),
                                           static_cast<Equipment::Type>(enpower->m_nLackingPieceType), false,
                                           0, 1, 0, 0));
    }
}

void ShopLayer::shopEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        m_ptrChosenEquipCell = sender;
    }
}

void ShopLayer::shopEquipBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopEquipRefreshCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}
