#include "host/SceneDump.h"

#include "engine/animation/Armature.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

#include <cstdio>
#include <functional>

namespace host {

namespace {

using Visitor = std::function<void(engine::Node*, int)>;

// Visits each node before its children, the children by z-order (the order a node keeps them in).
void walkAsTree(engine::Node* node, int depth, const Visitor& visit) {
    visit(node, depth);
    for (engine::Node* child : node->getChildren()) {
        walkAsTree(child, depth + 1, visit);
    }
}

std::string formatNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string describeColor(const engine::Color3B& color) {
    return " color=" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
           std::to_string(color.b);
}

std::string describe(const engine::Node* node) {
    std::string line = node->getDescription();
    if (!node->getName().empty()) {
        line += engine::Node::describeField("name", node->getName());
    }
    if (node->getTag() != engine::Node::INVALID_TAG) {
        line += " tag=" + std::to_string(node->getTag());
    }
    line += " pos=" + formatNumber(node->getPosition().x) + "," + formatNumber(node->getPosition().y);
    line += node->isVisible() ? " visible" : " hidden";
    const std::string text = node->getDescriptionText();
    if (!text.empty()) {
        line += engine::Node::describeField("text", text);
    }
    // A tinted text: a warning, a count-down running out.
    if (dynamic_cast<const engine::Label*>(node) && node->getColor() != engine::Color3B::WHITE) {
        line += describeColor(node->getColor());
    }
    // A coloured layer shows its colour, opacity and size: a darkening cover, a flash of the screen.
    if (dynamic_cast<const engine::LayerColor*>(node)) {
        line += describeColor(node->getColor()) +
                engine::Node::describeField("opacity", static_cast<float>(node->getOpacity())) +
                " size=" + formatNumber(node->getContentSize().width) + "x" +
                formatNumber(node->getContentSize().height);
    }
    // A gauge shows how full it is: the fury gauge, a cool-down's sweep.
    if (const auto* progress = dynamic_cast<const engine::ProgressTimer*>(node)) {
        line += engine::Node::describeField("percent", progress->getPercentage());
    }
    // A sprite shows its frame: a fort's look, an effect's picture, a shot, a warning sign.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        const std::string frame = sprite->getSpriteFrameName();
        if (!frame.empty()) {
            line += engine::Node::describeField("frame", frame);
        }
        // A stretched or mirrored picture: a boss's warning sign stands for its reach and faces its way.
        if (sprite->getScaleX() != 1.f) {
            line += engine::Node::describeField("scaleX", sprite->getScaleX());
        }
        // A beam's thickness (y only where it differs from x) and its fading: the warlock's link.
        if (sprite->getScaleY() != sprite->getScaleX()) {
            line += engine::Node::describeField("scaleY", sprite->getScaleY());
        }
        if (sprite->getOpacity() != 255) {
            line += engine::Node::describeField("opacity", static_cast<float>(sprite->getOpacity()));
        }
        if (sprite->getRotationSkewY() != 0.f) {
            line += engine::Node::describeField("skewY", sprite->getRotationSkewY());
        }
    }
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node)) {
        // A turned widget: the lucky wheel's disk where it stopped.
        if (widget->getRotation() != 0.f) {
            line += engine::Node::describeField("rotation", widget->getRotation());
        }
        line += widget->getWidgetDescription();
    }
    if (const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(node)) {
        line += skeleton->describeAnimation();
        // A skin other than the data's own: a suit, the shade's dark look.
        if (skeleton->getSkin() != "default") {
            line += engine::Node::describeField("skin", skeleton->getSkin());
        }
    }
    if (const auto* armature = dynamic_cast<const engine::Armature*>(node)) {
        line += armature->describeAnimation();
    }
    // A particle system shows its file: the map's region effects and its reached-stage marker.
    if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(node)) {
        line += engine::Node::describeField("file", particles->getFile());
    }
    return line;
}

} // namespace

std::string sceneClassName(const engine::Scene* scene) {
    if (scene == nullptr) {
        return "none";
    }
    const std::string own = scene->getDescription();
    if (own == "Scene" && !scene->getChildren().empty()) {
        return scene->getChildren().front()->getDescription();
    }
    return own;
}

std::vector<std::string> dumpTree(const engine::Node* root) {
    std::vector<std::string> lines;
    if (root == nullptr) {
        return lines;
    }
    // The walk does not change the tree; it takes a mutable node only to share the visitor type.
    walkAsTree(const_cast<engine::Node*>(root), 0, [&lines](engine::Node* node, int depth) {
        lines.push_back(std::string(size_t(depth) * 2, ' ') + describe(node));
    });
    return lines;
}

bool isShown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

std::vector<engine::Node*> findByName(engine::Node* root, const std::string& name, bool shownOnly) {
    std::vector<engine::Node*> found;
    if (root == nullptr) {
        return found;
    }
    engine::visitInDrawingOrder(root, [&](engine::Node* node) {
        if (node->getName() == name && (!shownOnly || isShown(node))) {
            found.push_back(node);
        }
    });
    return found;
}

engine::Node* findTopmostShown(engine::Node* root, const std::string& name) {
    engine::Node* topmost = nullptr;
    for (engine::Node* node : findByName(root, name, true)) {
        if (topmost == nullptr || node->getGlobalZOrder() >= topmost->getGlobalZOrder()) {
            topmost = node;
        }
    }
    return topmost;
}

} // namespace host
