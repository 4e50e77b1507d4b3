/*
 * Turns a request for the menus' skill preview into the change animation, and brings in the demon
 * whenever the change is entered.
 */
#include "game/heroes/Vessaran2.h"

#include "game/menu/MainMenuScene.h"

Vessaran2::Vessaran2() {
    stateSerial = {UnitStateAttack, UnitStateAttack, MentorStateSkill3};
    skillReach = {SKILL_ATTACK_RANGE_FILTER_IN, SKILL_ATTACK_RANGE_FILTER_IN, SKILL_ATTACK_RANGE_FILTER_IN};
}

void Vessaran2::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void Vessaran2::setState(int newState, const std::string& animationName, bool loop) {
    // Working copies, because the menus swap both the state and its animation name, and the two
    // must stay a pair when they reach the base.
    int32_t playing = newState;
    std::string name = animationName;
    if (MainMenuScene::s_ptrMainMenuScene.get() && newState != state && newState == MentorStateSkill1) {
        showDemonPreview();
        playing = MentorStateSkill3;
        name = ARMATURE_STATE[MentorStateSkill3];
        makeBattleDemon();
    } else if (newState == MentorStateSkill3 && newState != state) {
        makeBattleDemon();
    }
    Mentor::setState(playing, name, loop);
}

void Vessaran2::makeBattleDemon() {
    bringSecondForm(VessaranDemon2, MentorStateSkill3);
}

void Vessaran2::showDemonPreview() {
    if (Mentor* demon = showSecondFormPreview(VessaranDemon2)) {
        demon->setState(MentorStateSkill3, ARMATURE_STATE[MentorStateSkill3], false);
    }
}
