#include "game/development/MentorLayer.h"

#include "game/development/NewCharacterLayer.h"

MentorLayer* MentorLayer::createMentorLayer(NewCharacterLayer* owner) {
    MentorLayer* page = engine::initAndAutorelease(new MentorLayer());
    if (page) {
        page->owner = owner;
    }
    return page;
}

bool MentorLayer::init() {
    return LayerInterface::init();
}
