// The shop's prop tab (eight goods) and its diamond-to-coin exchange.
#include "game/shop/ShopLayer.h"

void ShopLayer::initRechargePanel() {}

void ShopLayer::initPropPanel() {}

void ShopLayer::shopPropBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        m_ptrChosenPropCell = sender;
    }
}

void ShopLayer::shopPropBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopRechargeBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::androidShopRechargeBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}
