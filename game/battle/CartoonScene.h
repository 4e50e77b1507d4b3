#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Armature;
class Bone;
class Scene;
class Sprite;
enum class MovementEventType;
} // namespace engine

// The story comic played before fourteen stages: one page armature with its own music and voice clips,
// in a scene of its own. The first tap shows the blinking skip hint and a second tap skips; once the
// page has played through, one tap goes on. Either way the battle's loading screen follows. Main thread
// only.
class CartoonScene : public engine::Layer {
public:
    using Key = std::pair<int32_t, int32_t>; // (chapter, stage)

    // The stages with a comic: (page name, music path without extension); and their voice clips (paths
    // without extension). Filled once, never changed.
    static const std::map<Key, std::pair<std::string, std::string>> map4CartoonRes;
    static const std::map<Key, std::vector<std::string>> map4CartoonSoundRes;
    static constexpr const char* SKIP_HINT = "Cartoon/CartoonSkip.png";
    static constexpr const char* TAP_AREA_FRAME = "xixu.png";

    // A new scene holding the comic of that stage: page built, music playing, voices preloaded, tap area
    // laid. A stage without a comic gives an empty comic that hands over to the loading screen on entry.
    static engine::Scene* createCartoonScene(int32_t chapter, int32_t stage);

    bool init() override;
    void initArmature();
    void setSkipButton();
    // Plays the page of the profile's selected stage, or goes to the battle's loading screen when it has
    // no comic.
    void onEnterTransitionDidFinish() override;
    // The voices unloaded and the page's file removed.
    void onExitTransitionDidStart() override;
    ~CartoonScene() override;

    // The page's voice events: "cartoon3-2" plays "Audio/Cartoon/3/cartoon3-2".
    void frameEvent(const engine::Bone* bone, const std::string& event, int originFrame, int currentFrame);
    // The page's end lays a second tap area and marks the comic finished.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    // A tap on a tap area (touch ended only).
    void continueCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The folder of a voice event: from its first character that is none of the letters of "cartoon"
    // up to the first "-"; empty when there is none.
    static std::string voiceFolder(const std::string& event);

    engine::Armature* armature = nullptr; // the page; owned by the node tree
    std::string armatureFile;             // "Cartoon/" + page name + ".ExportJson"
    int32_t chapter = 0;
    int32_t stage = 0;
    int32_t tapCount = 0;
    engine::Sprite* skipHint = nullptr; // owned by the node tree
    bool finished = false;

private:
    CartoonScene() = default;
    bool hasComic() const { return map4CartoonRes.count({chapter, stage}) > 0; }
    void addTapArea();
};
