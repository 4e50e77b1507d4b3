#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {
class Node;
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// The health bar of a boss stage's prop (the demon hunter's weapons, the prison car): the units' bar
// frames on the prop at `position`, shown for good.
struct PropHpBar {
    engine::Sprite* background = nullptr;   // child of the prop
    engine::ui::LoadingBar* fill = nullptr; // child of the background

    // Makes the bar on `prop` and shows `hp` of `maxHp`; leaves both null without the frames.
    void attach(engine::Node* prop, const engine::Vec2& position, int32_t hp, int32_t maxHp);
    void show(int32_t hp, int32_t maxHp) const;
};
