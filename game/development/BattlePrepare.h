#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"
#include "game/ui/LayerInterface.h"

#include <vector>

namespace engine::ui {
class Button;
class Layout;
} // namespace engine::ui
class DialogBoxLayer;
class Hero;

// The battle preparation of the stage chosen on the world map. For now: the working copies of the
// profile's assisting heroes and skills (a record is chosen while its dashboard slot is not -1; chosen
// slots are 1 and 2), the header bar with the chapter and stage, its dialog host, and the begin
// button. Published in `s_ptrBattlePrepareLayer` while it exists. Main thread only.
class BattlePrepare : public LayerInterface {
public:
    // The shown battle preparation, null when there is none.
    static BattlePrepare* s_ptrBattlePrepareLayer;

    // The preparation of the profile's chosen chapter and stage (m_nCurChapter, m_nCurStage).
    static BattlePrepare* create();
    ~BattlePrepare() override;
    bool init() override;

    // With event 2: the first time, when the supply bag is not unlocked and 20 or more bag slots are
    // in use, shows the bag-full panel of the dialog host and stops; otherwise writes the choices back
    // (`writeChoicesBack`), stops taking touches on the begin button, reports the level start to the
    // Java activity and replaces the running scene with the stage's story comic when it has one, else with
    // the battle's loading screen.
    void battleBeginButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A single chosen record of a list moves to slot 1; then, when the working lists differ from the
    // profile's (assisting heroes on kind and slot, skills on type and slot), the profile gets copies of
    // both lists and is saved. Returns whether it saved.
    bool writeChoicesBack();

    // The hero the screen shows; the skill showcase plays beside it while the screen is open. Not owned.
    engine::WeakRef<Hero> m_ptrDisplayedHero;
    // working copies of the profile's lists, made when the screen is created
    std::vector<Mentor::BasicInfo> m_vMentorInfos;
    std::vector<Skill> m_vSkills;
    // the screen's dialog host, made in init with this screen as owner; retained for the screen's life
    engine::RefPtr<DialogBoxLayer> m_ptrDialogBoxLayer;
    // widgets, owned by the layout
    engine::ui::Layout* m_ptrBattlePrepare_BGPanel = nullptr;
    engine::ui::Button* m_ptrBattlePrepare_BeginBattleButton = nullptr;

private:
    BattlePrepare() = default;

    // the bag-full panel is shown once per preparation
    bool m_bBagTipShown = false;
};
