#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Layout;
}
class NewCharacterLayer;

// The hero sheet's assisting-hero roster page, the content of its Mentor tab. For now an empty page:
// the sheet makes it with itself as owner and hides its three skill detail panels on any touch (none
// yet). Main thread only.
class MentorLayer : public LayerInterface {
public:
    // The page for `owner`, autoreleased, or null when its init fails.
    static MentorLayer* createMentorLayer(NewCharacterLayer* owner);
    bool init() override;

    NewCharacterLayer* getOwner() const { return owner.get(); }

    // the three skill detail panels, owned by the page's layout; null until the page has one
    engine::ui::Layout* m_ptrCharacter_SkillProperty1BackGround = nullptr;
    engine::ui::Layout* m_ptrCharacter_SkillProperty2BackGround = nullptr;
    engine::ui::Layout* m_ptrCharacter_SkillProperty3BackGround = nullptr;

private:
    MentorLayer() = default;

    engine::WeakRef<NewCharacterLayer> owner;
};
