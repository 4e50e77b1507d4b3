#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Player.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <string>

namespace engine::ui {
class ImageView;
}

// The tutorial's overlay: one of the tutorial's layouts, made of numbered step panels (panel n is the
// widget tree "Step" n "Panel") with a background, a bouncing arrow, a pulsing circle and the guide
// character whose eyes blink. The overlay loads, places and animates its panels and answers taps on a
// few named backgrounds; which panel shows when is decided by the screens that own the step, through
// `s_ptrGuideLayer`. A step outside the tutorial's 0..14 gives an empty overlay. Main thread only.
class GuideLayer : public LayerInterface {
public:
    // The most panels a layout has.
    static constexpr int PANEL_COUNT_MAX = 12;
    // The most tap targets a layout binds.
    static constexpr int TAP_TARGET_COUNT_MAX = 14;
    // The pictures (sprite frames) a revealed panel shows.
    static constexpr const char* ARROW_PICTURE = "GuideLayer_Arrow.png";
    static constexpr const char* CIRCLE_PICTURE = "GuideLayer_Circle.png";
    static constexpr const char* SQUARE_CIRCLE_PICTURE = "GuideLayer_SquareCircle.png";
    static constexpr const char* GUIDE_PICTURE = "GuideLayer_MMBG.png";
    // The layout kinds, and none for a step without a layout.
    static constexpr int NO_LAYOUT = -1;
    static constexpr int FIRST_ENTER_LAYOUT = 0;
    static constexpr int BATTLE_PREPARE_LAYOUT = 1;
    static constexpr int NEW_CHARACTER_LAYOUT = 2;
    static constexpr int BATTLE1_LAYOUT = 3;
    static constexpr int BATTLE2_LAYOUT = 4;
    static constexpr int EQUIPMENT_LAYOUT = 5;
    // The first step: the world map, then battle preparation.
    static constexpr Player::GuideStep FIRST_ENTER_STEP = 0;
    // The one step that is finished without a report.
    static constexpr Player::GuideStep UNREPORTED_STEP = 14;

    // The live tutorial layer; reads null when no tutorial runs.
    static engine::WeakRef<GuideLayer> s_ptrGuideLayer;

    // A bare layer without a layout (autoreleased; null when the layer cannot be made).
    static GuideLayer* create();
    // The overlay of tutorial `step`, initialised (autoreleased; null when the layer cannot be made).
    // The caller adds it: the battle scene and the equipment screen at z 9999 named "GuideLayer", the
    // menus at z 999 without a name.
    static GuideLayer* createGuideLayer(Player::GuideStep step);
    // The first overlay among `parent`'s children, null when it has none: a screen carries at most one.
    static GuideLayer* overlayOf(const engine::Node* parent);
    // The base's init; on success this overlay becomes `s_ptrGuideLayer` and its layout is built.
    bool init() override;
    // `s_ptrGuideLayer` forgets this overlay, then the base's step.
    void onExitTransitionDidStart() override;

    // The flash-kill lesson is due: tutorial step 1 is finished, step 6 is not, and the profile's
    // reached stage is chapter 1 stage 2.
    static bool isFlashKillLessonDue();
    // Tutorial step `step` is finished in the profile (bit `step` of the mask).
    static bool isStepFinished(Player::GuideStep step);
    // Finishes tutorial step `step`, for every screen that ends one: its bit is set, the profile saved
    // and, for every step but UNREPORTED_STEP, the step reported to the Java activity.
    static void finishStep(Player::GuideStep step);
    // The layout kind of `step` (0 for step 0; 1 for 4, 5, 8, 13; 2 for 2, 10, 11; 3 for 1, 7, 12;
    // 4 for 6; 5 for 3, 9, 14), NO_LAYOUT otherwise.
    static int layoutKindOf(Player::GuideStep step);
    // The circle's scale of panel index `index` in layout `kind` (1 where the table has none).
    static float circleScale(int kind, int index);

    // Reveals panel `panel` (1-based): its arrow, circle and guide-character pictures load ARROW_PICTURE,
    // `circlePicture` and GUIDE_PICTURE, then the panel becomes visible. A picture or panel the layout
    // lacks is skipped; a number outside 1..PANEL_COUNT_MAX does nothing.
    void revealPanel(int panel, const std::string& circlePicture = CIRCLE_PICTURE);
    // Moves panel `panel`'s mask ("GuideMask" n "_Left", "_Right", "_Bottom", "_Top") so that its hole lies
    // over `target` wherever the code has placed it, with the circle on it and the arrow above: for the
    // panels whose target no layout can place. A mask that waits hidden for its target shows. Nothing for a
    // null target or a panel without a background.
    void openMaskOver(int panel, const engine::ui::Widget* target);
    // Hides or shows panel `panel` (1-based) as it stands; a panel the layout lacks is skipped.
    void hidePanel(int panel);
    void showPanel(int panel);
    // Panel `panel` (1-based) exists and is visible.
    bool isPanelVisible(int panel) const;

    // The tap handlers of the battle's layouts (touch ended only). Kind 3, either target: panels 1 and 7
    // hide, the game resumes. Kind 4: "GuideLayer_BG1" to "GuideLayer_BG3" each move on to the next
    // panel and pause again, "GuideLayer_BG4" hides its panel, "GuideLayer_BG10" finishes step 6.
    void Battle1BGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Battle2BGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The menus' tap handlers (touch ended only). Kinds 1 and 2: "GuideBGPanel_2", "_4", "_5" and "_6"
    // finish steps 11, 4, 5 and 10 and remove the overlay; "_7" and "_8" move on to the next panel.
    // Kind 5: "GuideBGPanel_2" moves on from panel 2 to panel 3.
    void BGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void FirstEnterEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The step played and its layout kind; panels in use are first <= index < end.
    Player::GuideStep step = 0;
    int layoutKind = NO_LAYOUT;
    int firstPanelIndex = 0;
    int endPanelIndex = 0;
    // Panel n's widgets at index n - 1, bound from the layout ("Step" n "Panel", "GuideLayer_Arrow" n,
    // "GuideLayer_Circle" n, "GuideLayer_MMBG" n, "GuideBGPanel_" n); null where it has none. Owned by
    // the layer's tree.
    std::array<engine::ui::Widget*, PANEL_COUNT_MAX> stepPanels{};
    std::array<engine::ui::ImageView*, PANEL_COUNT_MAX> arrows{};
    std::array<engine::ui::ImageView*, PANEL_COUNT_MAX> circles{};
    std::array<engine::ui::ImageView*, PANEL_COUNT_MAX> guidePictures{};
    std::array<engine::ui::Widget*, PANEL_COUNT_MAX> backgrounds{};
    // The layout's tap targets, in the order of its table; null past them.
    std::array<engine::ui::Widget*, TAP_TARGET_COUNT_MAX> tapTargets{};

protected:
    GuideLayer() = default;

private:
    bool initWidgets();
    void init3Panels();
    void initFirstEnterEquipPanel();
    void initBattle1Panel();
    void initBattle2Panel();
    // Centres every panel in use on a screen wider than the layout; then the layout kind's panels
    // move to the screen edges.
    void centrePanels();
    void shiftPanels(int kind);
    // The circles pulse, the arrows bounce, the guide character blinks.
    void startPanelAnimations();
    void setCircleAction();
    void setArrowAction();
    void setMMEyesAction();
    // The index of `sender` among the tap targets, -1 when it is none of them.
    int tapTargetIndex(const engine::Ref* sender) const;

    bool m_bWithLayout = false;
};
