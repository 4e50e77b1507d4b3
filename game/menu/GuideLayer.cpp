/*
 * Turns a tutorial step number into a working overlay and then serves calls by panel number. A
 * step selects a layout kind, the kind selects a row with a layout file, a panel count, tap
 * targets and a handler, and `init` binds the named widgets into the member arrays, places the
 * panels and starts their animations. After that, the panel methods and the tap handlers share
 * those arrays, where panel n sits at index n - 1 and a null entry means the layout lacks that
 * widget. Battle taps pause and resume the director, while a menu tap may finish the step and
 * remove the overlay.
 */
#include "game/menu/GuideLayer.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/services/Util.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

// Weak, so it does not keep an overlay alive: `init` sets it and `onExitTransitionDidStart` clears
// it.
engine::WeakRef<GuideLayer> GuideLayer::s_ptrGuideLayer;

namespace {

constexpr Player::GuideStep FIRST_BATTLE_STEP = 1;
constexpr Player::GuideStep FLASH_KILL_STEP = 6;
constexpr const char* LAYOUT_FOLDER = "UI/MainMenu/GuideLayer/";

using Handler = void (GuideLayer::*)(engine::Ref*, engine::ui::Widget::TouchEventType);
// Where a layout shifts a panel on a wide screen, besides centring it.
struct PanelShift {
    int panel; // 1-based
    bool left;
};
// One layout kind: its file, its panel count, its tap targets with their handler, its extra shifts.
struct LayoutKindRow {
    int kind;
    const char* file;
    int panels;
    // The order matters: a name's place here is its index in `GuideLayer::tapTargets`, and for
    // BATTLE2_LAYOUT also the row of WALKTHROUGH_TAPS that its tap uses.
    std::vector<const char*> tapTargets;
    // Null when the kind has no tap targets; `initWidgets` then binds none.
    Handler handler;
    std::vector<PanelShift> shifts;
};

const LayoutKindRow LAYOUT_KINDS[] = {
    {GuideLayer::FIRST_ENTER_LAYOUT, "Guide4FirstEnterGame.ExportJson", 4, {}, nullptr, {}},
    {GuideLayer::BATTLE_PREPARE_LAYOUT,
     "Guide4BattlePrepare.ExportJson",
     5,
     {"GuideBGPanel_4", "GuideBGPanel_5"},
     &GuideLayer::BGCallback,
     {}},
    {GuideLayer::NEW_CHARACTER_LAYOUT,
     "Guide4NewCharacter.ExportJson",
     10,
     {"GuideBGPanel_2", "GuideBGPanel_6", "GuideBGPanel_7", "GuideBGPanel_8"},
     &GuideLayer::BGCallback,
     {}},
    {GuideLayer::BATTLE1_LAYOUT,
     "Guide4Battle1.ExportJson",
     7,
     {"GuideLayer_BG1", "GuideLayer_BG7"},
     &GuideLayer::Battle1BGCallback,
     {{2, true}, {3, true}, {4, false}, {5, false}}},
    {GuideLayer::BATTLE2_LAYOUT,
     "Guide4Battle2.ExportJson",
     10,
     {"GuideLayer_BG1", "GuideLayer_BG2", "GuideLayer_BG3", "GuideLayer_BG4", "GuideLayer_BG10"},
     &GuideLayer::Battle2BGCallback,
     {{3, true}, {5, false}, {6, false}, {7, false}, {8, false}, {9, false}}},
    {GuideLayer::EQUIPMENT_LAYOUT,
     "Guide4EquipmentLayer.ExportJson",
     6,
     {"GuideBGPanel_2"},
     &GuideLayer::FirstEnterEquipBGCallback,
     {}},
};

// The steps of each layout kind.
struct StepKindRow {
    Player::GuideStep step;
    int kind;
};
// Each step from 0 to 14 stands here once. A step without a row gets NO_LAYOUT, and with it an
// overlay without panels.
const StepKindRow STEP_KINDS[] = {
    {0, GuideLayer::FIRST_ENTER_LAYOUT},     {4, GuideLayer::BATTLE_PREPARE_LAYOUT},
    {5, GuideLayer::BATTLE_PREPARE_LAYOUT},  {8, GuideLayer::BATTLE_PREPARE_LAYOUT},
    {13, GuideLayer::BATTLE_PREPARE_LAYOUT}, {2, GuideLayer::NEW_CHARACTER_LAYOUT},
    {10, GuideLayer::NEW_CHARACTER_LAYOUT},  {11, GuideLayer::NEW_CHARACTER_LAYOUT},
    {1, GuideLayer::BATTLE1_LAYOUT},         {7, GuideLayer::BATTLE1_LAYOUT},
    {12, GuideLayer::BATTLE1_LAYOUT},        {6, GuideLayer::BATTLE2_LAYOUT},
    {3, GuideLayer::EQUIPMENT_LAYOUT},       {9, GuideLayer::EQUIPMENT_LAYOUT},
    {14, GuideLayer::EQUIPMENT_LAYOUT},
};

// The circle's scale by layout kind and panel index 0..9; the kinds not listed keep 1.
struct CircleScaleRow {
    int kind;
    // Indexed by panel number minus 1: in BATTLE1_LAYOUT panel 4 takes 1.2 and panel 5 takes 1.8.
    std::array<float, 10> scales;
};
const CircleScaleRow CIRCLE_SCALES[] = {
    {GuideLayer::BATTLE1_LAYOUT, {1.0f, 1.0f, 1.0f, 1.2f, 1.8f, 1.2f, 1.0f, 1.0f, 1.0f, 1.5f}},
    {GuideLayer::BATTLE2_LAYOUT, {1.0f, 1.0f, 1.0f, 1.0f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f}},
};

// The walk-through's taps (kind 4), in the order of its tap targets: the panel hidden, the panel
// revealed next (0 none) with its circle, and whether the step ends there.
struct WalkthroughTapRow {
    int hide;
    int reveal;
    const char* circle;
    bool finish;
};
// A row is picked by the tapped widget's index in the BATTLE2_LAYOUT targets, so both lists must
// keep the same order. "GuideLayer_BG10" is the fifth target, index 4, and so gets the last row:
// panel 10 hides and the step ends. `circle` is not read when `reveal` is 0.
const WalkthroughTapRow WALKTHROUGH_TAPS[] = {
    {1, 2, GuideLayer::CIRCLE_PICTURE, false}, {2, 3, GuideLayer::SQUARE_CIRCLE_PICTURE, false},
    {3, 4, GuideLayer::CIRCLE_PICTURE, false}, {4, 0, GuideLayer::CIRCLE_PICTURE, false},
    {10, 0, GuideLayer::CIRCLE_PICTURE, true},
};

// The menus' background taps (kinds 1 and 2): the step a tap finishes (the overlay goes), or else the
// panel hidden and the panel shown next.
struct BackgroundTapRow {
    // Compared with the tapped widget's node name.
    const char* target;
    Player::GuideStep finishes; // -1 none
    int hide;
    int show;
};
// One table can serve both kinds because their target names do not overlap: kind 1 binds 4 and 5,
// kind 2 binds 2, 6, 7 and 8. `hide` and `show` are read only in rows whose `finishes` is -1.
const BackgroundTapRow BACKGROUND_TAPS[] = {
    {"GuideBGPanel_2", 11, 0, 0}, {"GuideBGPanel_6", 10, 0, 0}, {"GuideBGPanel_7", -1, 7, 8},
    {"GuideBGPanel_8", -1, 8, 9}, {"GuideBGPanel_4", 4, 0, 0},  {"GuideBGPanel_5", 5, 0, 0},
};

// The equipment screen's panels sit a further 3/16 of the wide screen's margin to the right.
constexpr float EQUIPMENT_PANEL_SHIFT = 3 * 0.0625f;

// Circle pulse, arrow bounce and blink: a beat of the first two, the blink's wait, frame and place.
constexpr float BEAT = 0.15f;
constexpr float ARROW_STEP = 10.f;
constexpr float BLINK_WAIT = 3.f;
constexpr float BLINK_FRAME_TIME = 0.1f;
constexpr int BLINK_FRAME_COUNT = 2;
const engine::Vec2 EYES_POSITION(120, 116);

// A panel's mask: four pieces around the hole, reaching far past the layout (3960 x 2640 about its
// centre) so that they cover any screen. The hole is this much wider than its target on each side; the
// arrow rests this far above the target's centre.
const char* const MASK_PIECES[] = {"_Left", "_Right", "_Bottom", "_Top"};
// The middle of these bounds is (480, 320), the centre of a 960 x 640 layout, and they are
// measured in the background panel's own coordinates.
constexpr float MASK_LEFT = -1500.f;
constexpr float MASK_RIGHT = 2460.f;
constexpr float MASK_BOTTOM = -1000.f;
constexpr float MASK_TOP = 1640.f;
constexpr float HOLE_MARGIN = 4.f;
constexpr float ARROW_ABOVE = 75.f;

// The arrow bounces forever above the place it rests at now.
void bounceArrow(engine::ui::ImageView* arrow) {
    // The rest position is read once and every jump is computed from it. An arrow that is already
    // bouncing must be stopped and placed first, or a raised position would be taken as its rest.
    const engine::Vec2 rest = arrow->getPosition();
    const auto at = [rest](float raise) { return engine::Place::create(rest + engine::Vec2(0, raise)); };
    // Heights of 10, 20, 10 and 0 above the rest, each held for 0.15 s, so a bounce takes 0.6 s.
    // `Place` jumps at once, and the delays make each height visible.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        at(ARROW_STEP), engine::DelayTime::create(BEAT), at(2 * ARROW_STEP), engine::DelayTime::create(BEAT),
        at(ARROW_STEP), engine::DelayTime::create(BEAT), at(0), engine::DelayTime::create(BEAT))));
}

// `widget`'s own rectangle in `space`'s coordinates.
engine::Rect rectIn(const engine::ui::Widget& widget, const engine::Node& space) {
    // Goes through world coordinates, so the two nodes may sit in different branches of the tree.
    // The result holds for the moment of the call: if either node moves later, it must be computed
    // again.
    const engine::Size size = widget.getContentSize();
    const engine::Vec2 low = space.convertToNodeSpace(widget.convertToWorldSpace(engine::Vec2(0, 0)));
    const engine::Vec2 high =
        space.convertToNodeSpace(widget.convertToWorldSpace(engine::Vec2(size.width, size.height)));
    // Sorting the corners keeps the width and height from going negative when a parent mirrors the
    // widget with a negative scale.
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

// Null for a kind without a row, NO_LAYOUT included; `initWidgets` relies on this to stop early.
const LayoutKindRow* layoutRowOf(int kind) {
    for (const LayoutKindRow& row : LAYOUT_KINDS) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

bool isPanelNumber(int panel) {
    return panel >= 1 && panel <= GuideLayer::PANEL_COUNT_MAX;
}

// Sets an absolute scale, so repeating the step does not add up. The lambda holds a plain pointer
// and does not own the node; `setCircleAction` runs it on that same node.
engine::CallFunc* scaleStep(engine::Node* node, float scale) {
    return engine::CallFunc::create([node, scale] { node->setScale(scale); });
}

} // namespace

// `m_bWithLayout` stays false here, so `init` skips the layout, yet the layer still becomes
// `s_ptrGuideLayer`.
GuideLayer* GuideLayer::create() {
    return engine::initAndAutorelease(new GuideLayer());
}

GuideLayer* GuideLayer::createGuideLayer(Player::GuideStep step) {
    auto* layer = new GuideLayer();
    // Both fields must be set before `initAndAutorelease`, because `init` reads them to decide
    // whether to build a layout and which one.
    layer->step = step;
    layer->m_bWithLayout = true;
    return engine::initAndAutorelease(layer);
}

bool GuideLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrGuideLayer = this;
    if (m_bWithLayout) {
        // The result is not passed on: when no layout is built, `init` still succeeds, the panel
        // range stays empty and the panel methods find only null entries or hidden effects to
        // skip.
        initWidgets();
    }
    return true;
}

void GuideLayer::onExitTransitionDidStart() {
    // A newer overlay may have taken the pointer already; the older one must not clear it while
    // leaving.
    if (s_ptrGuideLayer.get() == this) {
        s_ptrGuideLayer.reset();
    }
    LayerInterface::onExitTransitionDidStart();
}

// Searches by type, not by node name, because the menus add their overlay without one. Only direct
// children are looked at.
GuideLayer* GuideLayer::overlayOf(const engine::Node* parent) {
    if (!parent) {
        return nullptr;
    }
    for (engine::Node* child : parent->getChildren()) {
        if (auto* overlay = dynamic_cast<GuideLayer*>(child)) {
            return overlay;
        }
    }
    return nullptr;
}

bool GuideLayer::isStepFinished(Player::GuideStep step) {
    // The range test comes before the shift, since shifting a 32-bit value by a negative count or
    // by 32 or more is undefined. With steps 0 and 1 finished the mask is 3: step 1 tests 3 & 2
    // and is finished, step 2 tests 3 & 4 and is not.
    return step >= 0 && step < 32 && (Player::getInstance()->m_nGuideStep2 & (1u << step)) != 0;
}

void GuideLayer::finishStep(Player::GuideStep step) {
    if (step < 0 || step >= 32) {
        return;
    }
    Player* player = Player::getInstance();
    // Step 6 sets the bit worth 64. Finishing a step again leaves the mask as it is but still
    // saves and reports. The save comes before the report.
    player->m_nGuideStep2 |= 1u << step;
    player->save2Flash();
    if (step != UNREPORTED_STEP) {
        player->logGuidStep(step);
    }
}

bool GuideLayer::isFlashKillLessonDue() {
    const Player* player = Player::getInstance();
    return isStepFinished(FIRST_BATTLE_STEP) && !isStepFinished(FLASH_KILL_STEP) && player->m_nChapter == 1 &&
           player->m_nStage == 2;
}

int GuideLayer::layoutKindOf(Player::GuideStep step) {
    for (const StepKindRow& row : STEP_KINDS) {
        if (row.step == step) {
            return row.kind;
        }
    }
    return NO_LAYOUT;
}

float GuideLayer::circleScale(int kind, int index) {
    for (const CircleScaleRow& row : CIRCLE_SCALES) {
        // The table holds ten scales while a layout may have up to PANEL_COUNT_MAX panels, so
        // indexes 10 and 11 fall through to 1.
        if (row.kind == kind && index >= 0 && static_cast<size_t>(index) < row.scales.size()) {
            return row.scales[static_cast<size_t>(index)];
        }
    }
    return 1.f;
}

// --- building

bool GuideLayer::initWidgets() {
    // For example, step 6 gives kind 4, whose row names "Guide4Battle2.ExportJson" with ten panels
    // and five tap targets.
    const LayoutKindRow* row = layoutRowOf(layoutKindOf(step));
    if (!row) {
        return false;
    }
    engine::ui::Widget* layout =
        engine::ui::LayoutReader::widgetFromJsonFile(std::string(LAYOUT_FOLDER) + row->file);
    WidgetBindingTable rows;
    // Each row carries the address of a member slot for `initLayout` to fill. Both size tests are
    // needed: the list may be shorter than the array, and must not run past it.
    for (size_t i = 0; row->handler && i < row->tapTargets.size() && i < tapTargets.size(); ++i) {
        rows.emplace_back(&tapTargets[i], row->tapTargets[i], touchHandler(row->handler));
    }
    for (int index = 0; index < row->panels && index < PANEL_COUNT_MAX; ++index) {
        // Widget names count from 1, array slots from 0: "Step3Panel" goes to `stepPanels[2]`.
        const std::string n = std::to_string(index + 1);
        const size_t at = static_cast<size_t>(index);
        rows.emplace_back(&stepPanels[at], "Step" + n + "Panel", m_emptyTouchCallback);
        rows.emplace_back(&arrows[at], "GuideLayer_Arrow" + n, m_emptyTouchCallback);
        rows.emplace_back(&guidePictures[at], "GuideLayer_MMBG" + n, m_emptyTouchCallback);
        rows.emplace_back(&circles[at], "GuideLayer_Circle" + n, m_emptyTouchCallback);
        rows.emplace_back(&backgrounds[at], "GuideBGPanel_" + n, m_emptyTouchCallback);
    }
    if (!initLayout(layout, rows)) {
        return false;
    }
    // Set only once the layout is bound. Until then the range is 0 to 0, and the loops over panels
    // do nothing.
    firstPanelIndex = 0;
    endPanelIndex = std::min(row->panels, PANEL_COUNT_MAX);
    // Must be set before the branches below, because `setCircleAction` looks up its scales by
    // `layoutKind`.
    layoutKind = row->kind;
    switch (layoutKind) {
    case BATTLE1_LAYOUT:
        initBattle1Panel();
        break;
    case BATTLE2_LAYOUT:
        initBattle2Panel();
        break;
    case EQUIPMENT_LAYOUT:
        initFirstEnterEquipPanel();
        break;
    default:
        init3Panels();
        break;
    }
    return true;
}

void GuideLayer::centrePanels() {
    // The first step's map panel points at a stage button, which does not move with the screen's width.
    const int first = step == FIRST_ENTER_STEP ? firstPanelIndex + 1 : firstPanelIndex;
    for (int index = first; index < endPanelIndex; ++index) {
        if (engine::ui::Widget* panel = stepPanels[static_cast<size_t>(index)]) {
            layerOffsetAdjustment(panel, "", "");
        }
    }
}

void GuideLayer::init3Panels() {
    centrePanels();
    startPanelAnimations();
}

void GuideLayer::initFirstEnterEquipPanel() {
    centrePanels();
    // Half of the width beyond 960. On a screen 1136 wide the margin is 88 and each panel moves 88
    // * 3/16 = 16.5 further right, on top of the centring; at 960 it moves by nothing.
    const float margin = (engine::Director::getInstance()->getVisibleSize().width - 960.f) / 2.f;
    for (int index = firstPanelIndex; index < endPanelIndex; ++index) {
        if (engine::ui::Widget* panel = stepPanels[static_cast<size_t>(index)]) {
            panel->setPositionX(panel->getPositionX() + margin * EQUIPMENT_PANEL_SHIFT);
        }
    }
    startPanelAnimations();
}

void GuideLayer::initBattle1Panel() {
    centrePanels();
    shiftPanels(BATTLE1_LAYOUT);
    startPanelAnimations();
}

void GuideLayer::initBattle2Panel() {
    centrePanels();
    shiftPanels(BATTLE2_LAYOUT);
    startPanelAnimations();
}

void GuideLayer::shiftPanels(int kind) {
    EdgeNodes shifted;
    // `kind` must have a row in LAYOUT_KINDS, as the result is used without a null test; both
    // callers pass a constant that has one. The panel numbers in the row must be at least 1.
    for (const PanelShift& shift : layoutRowOf(kind)->shifts) {
        shifted.emplace_back(stepPanels[static_cast<size_t>(shift.panel - 1)], shift.left);
    }
    configWidgetsPositionX(shifted);
}

void GuideLayer::startPanelAnimations() {
    setCircleAction();
    setArrowAction();
    setMMEyesAction();
}

void GuideLayer::setCircleAction() {
    for (int index = firstPanelIndex; index < endPanelIndex; ++index) {
        engine::ui::ImageView* circle = circles[static_cast<size_t>(index)];
        if (!circle) {
            continue;
        }
        const float s = circleScale(layoutKind, index);
        // Each scale is computed from `s`, not from the current scale, so the pulse does not
        // drift. With `s` 1.2 the circle goes through 1.2, 1.26, 1.32 and 1.26, 0.15 s each.
        circle->runAction(engine::RepeatForever::create(engine::Sequence::create(
            scaleStep(circle, s), engine::DelayTime::create(BEAT), scaleStep(circle, s * 1.05f),
            engine::DelayTime::create(BEAT), scaleStep(circle, s * 1.1f), engine::DelayTime::create(BEAT),
            scaleStep(circle, s * 1.05f), engine::DelayTime::create(BEAT))));
    }
}

void GuideLayer::setArrowAction() {
    for (int index = firstPanelIndex; index < endPanelIndex; ++index) {
        engine::ui::ImageView* arrow = arrows[static_cast<size_t>(index)];
        if (!arrow) {
            continue;
        }
        bounceArrow(arrow);
    }
}

void GuideLayer::setMMEyesAction() {
    for (int index = firstPanelIndex; index < endPanelIndex; ++index) {
        engine::ui::ImageView* picture = guidePictures[static_cast<size_t>(index)];
        engine::Sprite* eyes = picture ? engine::Sprite::create() : nullptr;
        if (!eyes) {
            continue;
        }
        // As a child of the guide picture, the eyes follow it when the panel moves or hides, and
        // EYES_POSITION is in the picture's coordinates.
        picture->addChild(eyes);
        eyes->setPosition(EYES_POSITION);
        // The sprite starts without a frame, so nothing shows during the first wait. Later rounds
        // depend on the final `Hide`, which removes the last blink frame until the next `Show`.
        eyes->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(BLINK_WAIT), engine::Show::create(),
            Util::CreateAnimationAction(BLINK_FRAME_COUNT, "GuideLayer_ZY", BLINK_FRAME_TIME, false),
            engine::Hide::create())));
    }
}

// --- panels

void GuideLayer::revealPanel(int panel, const std::string& circlePicture) {
    if (!isPanelNumber(panel)) {
        return;
    }
    const size_t index = static_cast<size_t>(panel - 1);
    const std::pair<engine::ui::ImageView*, const std::string> pictures[] = {
        {arrows[index], ARROW_PICTURE},
        {circles[index], circlePicture},
        {guidePictures[index], GUIDE_PICTURE},
    };
    for (const auto& [picture, frame] : pictures) {
        if (picture) {
            // PLIST makes the name a sprite frame from a loaded sheet instead of a file path, so
            // the sheet must be loaded before a panel is revealed.
            picture->loadTexture(frame, engine::ui::TextureResType::PLIST);
        }
    }
    if (stepPanels[index]) {
        stepPanels[index]->setVisible(true);
    }
}

void GuideLayer::openMaskOver(int panel, const engine::ui::Widget* target) {
    if (!isPanelNumber(panel) || !target) {
        return;
    }
    const size_t index = static_cast<size_t>(panel - 1);
    engine::ui::Widget* background = backgrounds[index];
    if (!background) {
        return;
    }
    // Measured in the background's coordinates, since the mask pieces are its children. The target
    // must already be in its final place, because the hole does not follow it afterwards.
    const engine::Rect around = rectIn(*target, *background);
    const float left = around.getMinX() - HOLE_MARGIN, right = around.getMaxX() + HOLE_MARGIN;
    const float bottom = around.getMinY() - HOLE_MARGIN, top = around.getMaxY() + HOLE_MARGIN;
    // The side pieces take the full height, and the lower and upper ones fill only the hole's
    // width, so none overlap. A target at (400, 200) of 160 x 80 gives a hole from 396 to 564 and
    // from 196 to 284: the left piece is 1896 wide, the right one starts at 564 and is also 1896
    // wide, the lower one is 1196 high and the upper one 1356.
    const engine::Rect pieces[] = {
        {MASK_LEFT, MASK_BOTTOM, left - MASK_LEFT, MASK_TOP - MASK_BOTTOM},
        {right, MASK_BOTTOM, MASK_RIGHT - right, MASK_TOP - MASK_BOTTOM},
        {left, MASK_BOTTOM, right - left, bottom - MASK_BOTTOM},
        {left, top, right - left, MASK_TOP - top},
    };
    // `pieces` and MASK_PIECES must keep the same order: left, right, bottom, top. A piece the
    // layout lacks is skipped.
    for (size_t each = 0; each < std::size(MASK_PIECES); ++each) {
        const std::string name = "GuideMask" + std::to_string(panel) + MASK_PIECES[each];
        if (auto* piece = dynamic_cast<engine::ui::Widget*>(background->getChildByName(name))) {
            // The rectangle's lower left corner becomes the position, which fits a piece anchored
            // at that corner.
            piece->setPosition(pieces[each].origin);
            piece->setContentSize(pieces[each].size);
            piece->setVisible(true);
        }
    }
    engine::Node* stepPanel = stepPanels[index];
    // Measured a second time because the circle and arrow are placed in the step panel's
    // coordinates, which may differ from the background's. Without a step panel the zero rectangle
    // is not used: both branches below test for it.
    const engine::Rect aim = stepPanel ? rectIn(*target, *stepPanel) : engine::Rect::ZERO;
    const engine::Vec2 centre(aim.getMidX(), aim.getMidY());
    if (engine::ui::ImageView* circle = circles[index]; circle && stepPanel) {
        circle->setPosition(centre);
    }
    if (engine::ui::ImageView* arrow = arrows[index]; arrow && stepPanel) {
        // The old bounce must stop before the move, or its next jump would put the arrow back
        // above the former target. `bounceArrow` then takes the new position as rest: with the
        // centre at height 240 the arrow rests at 315 and peaks at 335.
        arrow->stopAllActions();
        arrow->setPosition(centre + engine::Vec2(0, ARROW_ABOVE));
        bounceArrow(arrow);
    }
}

void GuideLayer::hidePanel(int panel) {
    if (isPanelNumber(panel) && stepPanels[static_cast<size_t>(panel - 1)]) {
        stepPanels[static_cast<size_t>(panel - 1)]->setVisible(false);
    }
}

void GuideLayer::showPanel(int panel) {
    if (isPanelNumber(panel) && stepPanels[static_cast<size_t>(panel - 1)]) {
        stepPanels[static_cast<size_t>(panel - 1)]->setVisible(true);
    }
}

bool GuideLayer::isPanelVisible(int panel) const {
    return isPanelNumber(panel) && stepPanels[static_cast<size_t>(panel - 1)] &&
           stepPanels[static_cast<size_t>(panel - 1)]->isVisible();
}

// --- taps

int GuideLayer::tapTargetIndex(const engine::Ref* sender) const {
    // The null test matters: unused slots are null, so a null sender would otherwise match the
    // first of them.
    for (size_t i = 0; sender && i < tapTargets.size(); ++i) {
        if (tapTargets[i] == sender) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GuideLayer::Battle1BGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || tapTargetIndex(sender) < 0) {
        return;
    }
    for (int panel : {1, 7}) {
        if (isPanelVisible(panel)) {
            hidePanel(panel);
        }
    }
    // Outside the loop, so an accepted tap resumes the game even when neither panel was visible.
    engine::Director::getInstance()->resume();
}

void GuideLayer::Battle2BGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    const int target = tapTargetIndex(sender);
    if (type != engine::ui::Widget::TouchEventType::ENDED || target < 0 ||
        static_cast<size_t>(target) >= std::size(WALKTHROUGH_TAPS)) {
        return;
    }
    const WalkthroughTapRow& tap = WALKTHROUGH_TAPS[target];
    engine::Director* director = engine::Director::getInstance();
    // Resumes first and pauses again only when another panel follows. A tap on target 0 hides
    // panel 1, reveals panel 2 and leaves the game paused; one on target 3 hides panel 4, reveals
    // nothing and leaves it running.
    director->resume();
    hidePanel(tap.hide);
    if (tap.reveal > 0) {
        revealPanel(tap.reveal, tap.circle);
        director->pause();
    }
    if (tap.finish) {
        finishStep(FLASH_KILL_STEP);
    }
}

void GuideLayer::BGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    const int target = tapTargetIndex(sender);
    if (type != engine::ui::Widget::TouchEventType::ENDED || target < 0) {
        return;
    }
    // The name decides, not the index, because two layout kinds share this handler: index 0 is
    // "GuideBGPanel_4" in kind 1 but "GuideBGPanel_2" in kind 2.
    const std::string& name = tapTargets[static_cast<size_t>(target)]->getName();
    const auto tap = std::find_if(std::begin(BACKGROUND_TAPS), std::end(BACKGROUND_TAPS),
                                  [&name](const BackgroundTapRow& row) { return name == row.target; });
    if (tap == std::end(BACKGROUND_TAPS)) {
        return;
    }
    // Such a tap only turns the page: on "GuideBGPanel_7" panel 7 hides and panel 8 shows, while
    // the step stays open and the overlay stays in place.
    if (tap->finishes < 0) {
        hidePanel(tap->hide);
        showPanel(tap->show);
        return;
    }
    // Only the tapped background is kept alive by the touch: the overlay must outlive its own removal.
    const engine::RefPtr<GuideLayer> keepAlive(this);
    finishStep(tap->finishes);
    removeFromParent();
}

void GuideLayer::FirstEnterEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || tapTargetIndex(sender) < 0) {
        return;
    }
    // Does not finish the step or remove the overlay; both are left to the code that owns the
    // step.
    hidePanel(2);
    showPanel(3);
}
