// The shop's suit tab: seven suit cards with their figures, prices and parts, the default suit's card.
#include "game/shop/ShopLayer.h"

void ShopLayer::initSuitPanel() {}

void ShopLayer::shopSuitBGTurn() {}

void ShopLayer::shopSuitBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopSuitMarkCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopSuitBGImageCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::suitCellButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopSuitBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopSuitChangeCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}
