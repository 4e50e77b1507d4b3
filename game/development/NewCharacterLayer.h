#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Layout;
}
class DialogBoxLayer;
class NewTalent;

// The hero screen. For now: its shade, its header bar, its talent page and the dialog host it keeps
// for its messages (the talent page and the header bar's back button use it too). Published in
// `s_ptrNewCharacterLayer` while it exists. Main thread only.
class NewCharacterLayer : public LayerInterface {
public:
    // The shown hero screen, null when there is none.
    static NewCharacterLayer* s_ptrNewCharacterLayer;

    static NewCharacterLayer* create();
    ~NewCharacterLayer() override;
    bool init() override;

    // The header bar's money labels and the hero's statistics, after something changed them.
    void refreshHeroInformation();

    // the screen's dialog host, made in init with this screen as owner; retained for the screen's life
    engine::RefPtr<DialogBoxLayer> m_ptrDialogBoxLayer;
    // the talent page, a child of this screen; null once it is gone
    engine::WeakRef<NewTalent> m_ptrNewTalent;
    // the full-screen background, the screen's shade; owned by the layout
    engine::ui::Layout* m_ptrCharacter_BackGroundPanel = nullptr;

private:
    NewCharacterLayer() = default;
};
