#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"

#include <vector>

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class Touch;
} // namespace engine

// The layer that carries the world map: one finger pans it, and it glides on with decaying speed once
// the finger lifts; two fingers pinch to zoom about the point between them and drag it at the same time.
// Its scale stays within [minimum, maximum] and, once pan bounds are set, its position within the limits
// that keep the bounds rectangle covering the layer's content area (the window). A transparent colour
// layer the size of the window, anchored at its bottom-left corner. Main thread only.
class PanZoomLayer : public engine::LayerColor {
public:
    // Autoreleased; null when `init` fails.
    static PanZoomLayer* create();
    // Also drops the textures nothing uses any more (the map's pictures go with it).
    ~PanZoomLayer() override;

    // The colour (0, 0, 255, 0), anchor (0, 0), no speed, scale limits [1.0, 2.5].
    bool init() override;

    // --- limits
    // Scale s held to [minimum, maximum] (a minimum above the maximum gives the maximum), then the
    // current position applied again through the clamping `setPosition`.
    void setScale(float scale) override;
    // The area the view may show, in the layer's own coordinates scaled by its scale; the zero rectangle
    // means no clamping. Also sets the minimum scale to the larger of width / visible width and
    // height / visible height, which a later `SetMinScale` replaces.
    void SetPanBoundsRect(const engine::Rect& rect);
    // Store a limit; the next `setScale` applies it.
    void SetMaxScale(float scale) { m_fMaxScale = scale; }
    void SetMinScale(float scale) { m_fMinScale = scale; }
    float getMaxScale() const { return m_fMaxScale; }
    float getMinScale() const { return m_fMinScale; }
    // The clamping position setter: applies `position`, then, with bounds set, corrects each coordinate
    // that breaks a limit at the current scale, every limit tested on the requested point. The node's own
    // setter (what move actions use) stays unclamped.
    virtual void setPosition(engine::Vec2 position);

    // --- running
    // Starts the per-frame update and the touch listener.
    void onEnter() override;
    // Stops everything scheduled for the layer.
    void onExit() override;
    // Inertia after a pan, the decay of a held finger; frames longer than 1/55 s do nothing.
    void update(float dt) override;

    // --- touch
    // New touches join the tracked list; the drag direction and the speed start again from zero.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // One tracked finger pans, two or more pinch (the first two count).
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Ended touches leave the tracked list.
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Touches the engine cancels leave the list as ended ones do.
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Registers the all-at-once touch listener (scene-graph priority); a listener made before is
    // replaced, so the layer never hears a touch twice.
    void setTouchListener();

    // Touches begun on the layer and not yet ended or cancelled.
    size_t getTouchCount() const { return m_vTouches.size(); }
    const engine::Vec2& getDragDirection() const { return m_vecDragDirection; }
    double getSpeed() const { return m_dSpeed; }
    const engine::Rect& getPanBoundsRect() const { return m_rectBounds; }

    // Frames longer than this (1/55 s) change nothing.
    static constexpr float LONG_FRAME = 0.0181818f;
    // Without a finger the glide stops below this speed; a held finger slows it by dt x 40 x 0.95 a frame.
    static constexpr double MIN_SPEED = 0.004;
    // One move within this many degrees of the last one starts the drag direction over from it.
    static constexpr double SAME_DIRECTION_DEGREES = 30.0;

private:
    using Use = engine::LayerColor; // the node's own, unclamped setters

    void pan(engine::Touch* touch);
    void pinch(const std::vector<engine::Touch*>& moved);
    void forget(const std::vector<engine::Touch*>& touches);

    // fields, in this order
    // the touches down, in the order they began; counted, so none is freed while listed, and each leaves
    // at its end or cancellation
    std::vector<engine::RefPtr<engine::Touch>> m_vTouches;
    engine::Vec2 m_vecDragDirection; // accumulated drag, each move divided by the content size
    engine::Vec2 m_vecLastMove;      // the previous one-finger move
    double m_dSpeed = 0.0;
    engine::Rect m_rectBounds;
    float m_fMaxScale = 2.5f;
    float m_fMinScale = 1.0f;

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> m_ptrTouchListener; // registered while held
};
