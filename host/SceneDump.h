#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace host {

// The class the timeline names a scene by: its own class, or, for a plain engine scene, the class of its
// first child (the game's screens are layers placed alone in an engine scene).
std::string sceneClassName(const engine::Scene* scene);

// One line per node of the tree, each node before its children (those by z-order), indented two
// spaces per level:
// class, name="…" (when named), tag=N (when tagged), pos=X,Y (in the parent), visible|hidden,
// text="…" (when the node shows a text), frame="…" (a sprite showing a frame), then a widget's state,
// or a skeleton's main animation or an armature's movement with its time and time scale
// (animation="idle" time=0.25 timeScale=1).
std::vector<std::string> dumpTree(const engine::Node* root);

// Whether the node and all its ancestors are visible.
bool isShown(const engine::Node* node);

// The nodes of the tree with the name, in drawing order (the one drawn last is on top); `shownOnly`
// keeps those that are shown. Pointers are not retained, valid for the current call.
std::vector<engine::Node*> findByName(engine::Node* root, const std::string& name, bool shownOnly);

// The shown node of the name drawn on top (higher global z-order first, then later in the drawing
// walk), or null.
engine::Node* findTopmostShown(engine::Node* root, const std::string& name);

} // namespace host
