#pragma once

#include "engine/actions/TransformActions.h"

#include <utility>

// The arcing arrow's flight: a quadratic Bézier from the start through one control point to the end,
// both relative to the start, that carries over what other actions moved the sprite meanwhile and
// turns the sprite along its path (rotation in degrees). Main thread only.
class ArrowPathBezier : public engine::BezierBy {
public:
    // (end position, control point), relative to the start, pixels.
    using Config = std::pair<engine::Vec2, engine::Vec2>;

    // Autoreleased; `duration` in seconds.
    static ArrowPathBezier* create(float duration, const Config& config);
    ArrowPathBezier* clone() const override;
    ArrowPathBezier* reverse() const override { return nullptr; }
    void update(float t) override;

private:
    Config m_arrowConfig;
};
