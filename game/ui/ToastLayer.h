#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"

#include <string>

// A short message on a nine-slice background for two seconds: it fades in (0.5 s), stays (1 s), fades
// out (0.5 s) and removes itself. One toast at a time: a request while one shows is dropped. The
// children sit at the layer's origin, so the toast is centred on the position it is given. Main thread.
class ToastLayer : public engine::Layer {
public:
    static constexpr float FONT_SIZE = 30.f;
    static constexpr const char* BACKGROUND_FRAME = "toast_layer_bg.png";
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static constexpr float HOLD_SECONDS = 1.f;
    static constexpr float FADE_OUT_SECONDS = 0.5f;

    // Shows the text at the position (the parent's coordinates) as a child of `parent` at `zOrder`;
    // nothing when a toast is showing.
    static void showToastLayer(engine::Node* parent, int zOrder, const engine::Vec2& position,
                               std::wstring text);
    // Autoreleased; null when a toast is showing.
    static ToastLayer* create(const std::wstring& text);

    bool init() override;
    // Leaving the scene for any reason ends the toast.
    void onExit() override;

    engine::Label* getContentLabel() const { return m_ptrContentLabel; }
    // Null when the background frame is not in the sprite-frame cache (logged by the cache).
    engine::Scale9Sprite* getBackground() const { return m_ptrBackground; }

    // True from a toast's creation until it removes itself or leaves the scene.
    static bool s_isShowingToastLayer;

private:
    ToastLayer() = default;
    void createContentLabel();
    void showAction();
    void endToast();

    std::wstring m_content;
    engine::Label* m_ptrContentLabel = nullptr;      // child at z-order 1
    engine::Scale9Sprite* m_ptrBackground = nullptr; // child at z-order 0
};
