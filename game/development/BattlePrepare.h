#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
} // namespace engine::ui
class DialogBoxLayer;
class GuideLayer;
class Hero;

// The battle preparation of the stage chosen on the world map. For now: the working copies of the
// profile's assisting heroes and skills (a record is chosen while its dashboard slot is not -1; chosen
// slots are 1 and 2), the skill pictures and the two chosen-skill slots, the header bar with the
// chapter and stage, its dialog host, the begin button and the first tutorial step's panels. Published
// in `s_ptrBattlePrepareLayer` while it exists. Main thread only.
class BattlePrepare : public LayerInterface {
public:
    // The shown battle preparation, null when there is none.
    static BattlePrepare* s_ptrBattlePrepareLayer;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/BattlePrepare/BattlePrepareLayer.ExportJson";
    // The skill pictures ("Image_Skill1" ... ) and the chosen-skill slots ("Image_SelectSkill1", "_2").
    static constexpr int SKILL_IMAGE_COUNT = 8;
    static constexpr int CHOSEN_SLOT_COUNT = 2;

    // The preparation of the profile's chosen chapter and stage (m_nCurChapter, m_nCurStage).
    static BattlePrepare* create();
    ~BattlePrepare() override;
    bool init() override;
    // The base's entry; while the first tutorial step runs its overlay moves on from the map's panel 1
    // to panel 2 (the chosen-skill slot).
    void onEnterTransitionDidFinish() override;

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
    // Touch ended on skill picture i: a chosen skill leaves its slot, another takes the first free chosen
    // slot (slot 2 only once it is unlocked), none when both are taken. While the first tutorial step
    // runs, its overlay moves on from panel 3 to panel 4 (the begin button).
    void skillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Touch ended on chosen-skill slot k: the skill on slot k leaves it. While the first tutorial step
    // runs, its overlay moves on from panel 2 to panel 3 (the skill picture).
    void selectedSkillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The hero the screen shows; the skill showcase plays beside it while the screen is open. Not owned.
    engine::WeakRef<Hero> m_ptrDisplayedHero;
    // working copies of the profile's lists, made when the screen is created
    std::vector<Mentor::BasicInfo> m_vMentorInfos;
    std::vector<Skill> m_vSkills;
    // the screen's dialog host, made in init with this screen as owner; retained for the screen's life
    engine::RefPtr<DialogBoxLayer> m_ptrDialogBoxLayer;
    // widgets, owned by the layout
    engine::ui::Layout* m_ptrBattlePreparePanel = nullptr;
    engine::ui::Button* m_ptrBattlePrepare_BeginBattleButton = nullptr;
    std::array<engine::ui::ImageView*, SKILL_IMAGE_COUNT> m_vSkillImages{};
    std::array<engine::ui::ImageView*, CHOSEN_SLOT_COUNT> m_vSelectedSkillImages{};

private:
    BattlePrepare() = default;
    // The first tutorial step's overlay while that step runs, null otherwise.
    static GuideLayer* firstStepGuide();
    // The working skill on chosen slot `slot` (1-based), null when it is free.
    Skill* skillOnSlot(int slot);

    // the bag-full panel is shown once per preparation
    bool m_bBagTipShown = false;
};
