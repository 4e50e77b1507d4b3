#include "game/ui/LayerInterface.h"

#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "game/ui/TitleLayer.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace {

float halfExtraWidth() {
    return (engine::Director::getInstance()->getVisibleSize().width - LayerInterface::DESIGN_WIDTH) * 0.5f;
}

// The first widget of that name in the widget trees among the node's children.
engine::ui::Widget* findWidgetBelow(engine::Node* node, const std::string& name) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(child)) {
            if (engine::ui::Widget* found = engine::ui::Widget::seekWidgetByName(widget, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The rows' names, each with the first widget of that name found so far: an open-addressing table of
// twice the names' count or more (a power of two), filled once, probed by each widget's name.
class FirstOfNames {
public:
    explicit FirstOfNames(const LayerInterface::WidgetBindingTable& rows) {
        size_t slots = 4;
        while (slots < 2 * rows.size()) {
            slots *= 2;
        }
        m_vSlots.resize(slots);
        for (const LayerInterface::WidgetBinding& row : rows) {
            Slot& slot = slotOf(row.getName());
            if (!slot.used) {
                slot.used = true;
                slot.name = row.getName();
                ++m_uMissing;
            }
        }
    }

    size_t missing() const { return m_uMissing; }
    // Keeps the widget for its name when a row has the name and no widget was kept for it yet.
    void offer(engine::ui::Widget* widget) {
        Slot& slot = slotOf(widget->getName());
        if (slot.used && !slot.widget) {
            slot.widget = widget;
            --m_uMissing;
        }
    }
    engine::ui::Widget* widgetOf(std::string_view name) { return slotOf(name).widget; }

private:
    struct Slot {
        bool used = false;
        std::string_view name;
        engine::ui::Widget* widget = nullptr;
    };
    // The name's slot, or the free slot where it would go.
    Slot& slotOf(std::string_view name) {
        const size_t mask = m_vSlots.size() - 1;
        for (size_t at = std::hash<std::string_view>()(name) & mask;; at = (at + 1) & mask) {
            Slot& slot = m_vSlots[at];
            if (!slot.used || slot.name == name) {
                return slot;
            }
        }
    }

    std::vector<Slot> m_vSlots;
    size_t m_uMissing = 0; // names without a widget yet
};

// Offers each widget of the tree, depth first and the root included, as Widget::seekWidgetByName
// finds them (widget children only), until every name has its widget.
void findFirstOfNames(engine::ui::Widget* widget, FirstOfNames& names) {
    names.offer(widget);
    for (engine::Node* child : widget->getChildren()) {
        if (names.missing() == 0) {
            return;
        }
        if (auto* below = dynamic_cast<engine::ui::Widget*>(child)) {
            findFirstOfNames(below, names);
        }
    }
}

// The whole visible area, whatever the screen's width: a shade narrower than the screen would let the
// touches beside the layout through to the screen below.
void coverVisibleArea(engine::ui::Widget* panel) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 anchor = panel->getAnchorPoint();
    panel->setContentSize(visible);
    panel->setPosition(director->getVisibleOrigin() +
                       engine::Vec2(visible.width * anchor.x, visible.height * anchor.y));
}

void loadFrameInto(engine::Node* titleLayer, const char* imageName, const std::string& picture) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(findWidgetBelow(titleLayer, imageName))) {
        image->loadTexture(picture, engine::ui::TextureResType::PLIST);
    }
}

} // namespace

LayerInterface::~LayerInterface() {
    // Leaving a screen is the moment its pictures stop being needed; nothing else releases them.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool LayerInterface::init() {
    return engine::Layer::init();
}

bool LayerInterface::initLayout(engine::ui::Widget* layout, const WidgetBindingTable& rows) {
    // One walk of the tree for the whole table: a screen's layout has hundreds of widgets.
    FirstOfNames firstOfNames(rows);
    if (layout && firstOfNames.missing() > 0) {
        findFirstOfNames(layout, firstOfNames);
    }
    for (const WidgetBinding& row : rows) {
        engine::ui::Widget* found = row.store(firstOfNames.widgetOf(row.getName()));
        if (found && row.getCallback()) {
            found->addTouchEventListener(row.getCallback());
        }
    }
    if (!layout) {
        return false;
    }
    if (m_ptrShade) {
        m_ptrShade->setTag(SHADE_TAG);
        if (m_ptrShade == layout) {
            coverVisibleArea(m_ptrShade);
        }
    }
    addChild(layout);
    return true;
}

void LayerInterface::layerOffsetAdjustment(engine::Node* widget, const std::string& titlePicture,
                                           const std::string& slotPicture) {
    if (!widget) {
        return;
    }
    widget->setPosition(halfExtraWidth(), 0.f);
    TitleLayer* title = m_ptrTitleLayer.get();
    if (!title) {
        return;
    }
    widget->addChild(title);
    title->setPositionY(DESIGN_HEIGHT - title->getContentSize().height);
    loadFrameInto(title, "Title_Name", titlePicture);
    loadFrameInto(title, "Title_CoinSlot", slotPicture);
    loadFrameInto(title, "Title_DiamondSlot", slotPicture);
}

void LayerInterface::configWidgetsPositionX(EdgeNodes nodes) {
    // Whole pixels, unlike the layout's own offset: the two differ by half a point on odd widths.
    const float shift = static_cast<float>(static_cast<int32_t>(halfExtraWidth()));
    for (const auto& [node, toLeft] : nodes) {
        if (node) {
            node->setPositionX(toLeft ? node->getPositionX() - shift : node->getPositionX() + shift);
        }
    }
}

void LayerInterface::resetWidgetPositionAccording2LeftRight(engine::Node* widget, engine::Node* reference,
                                                            bool toRight, int gap) {
    if (!widget || !reference) {
        return;
    }
    const float width = reference->getContentSize().width;
    const float x = toRight ? reference->getPositionX() + width : reference->getPositionX() - width;
    widget->setPositionX(x + static_cast<float>(gap));
}

void LayerInterface::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (!m_ptrShade) {
        return;
    }
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        engine::Node* shade = node->getChildByTag(SHADE_TAG);
        if (!shade) {
            break;
        }
        shade->setOpacity(0);
    }
}

void LayerInterface::onExitTransitionDidStart() {
    if (m_ptrShade) {
        for (engine::Node* node = getParent(); node; node = node->getParent()) {
            engine::Node* shade = node->getChildByTag(SHADE_TAG);
            if (!shade) {
                break;
            }
            if (shade->getOpacity() == 0) {
                shade->setOpacity(SHADE_OPACITY);
            }
        }
    }
    engine::Layer::onExitTransitionDidStart();
}
