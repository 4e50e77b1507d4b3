// The shop's assisting-hero tab: five cells unlocking kinds 5 down to 1.
#include "game/shop/ShopLayer.h"

void ShopLayer::initMentorPanel() {}

void ShopLayer::shopMentorBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void ShopLayer::shopMentorBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}
