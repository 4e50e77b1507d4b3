#pragma once

#include "game/bosses/Boss.h"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}
class BattleField;

// The shielded demon-lord boss (type 9): a melee boss whose lightning storm strikes every opposing unit
// on the field at once and kills it outright, unless the unit stands inside one of the two shields the
// boss raises at random places to its left and right while it casts (1000 damage there). Its second
// skill is a blast of 200 on everything within 750 px. The four shield sprites (two shields, two floors)
// are made on the boss's first update, stand on the playfield for the rest of the battle (held weakly)
// and are shown only while the boss is in "skill1".
class Xalthuun : public Boss {
public:
    // The shields' scale and their floors'.
    static constexpr float SHIELD_SCALE = 1.875f;
    static constexpr float SHIELD_BOTTOM_SCALE = 1.675f;
    // A unit whose x lies less than this from a shield's x stands inside it.
    static constexpr float SHIELD_HALF_WIDTH = 50.f;
    // The storm's damage inside a shield and outside.
    static constexpr int32_t STORM_SHIELDED_DAMAGE = 1000;
    static constexpr int32_t STORM_DAMAGE = 99999999;
    // The blast: fixed damage within the skill reach.
    static constexpr int32_t BLAST_DAMAGE = 200;
    static constexpr int32_t SKILL_REACH = 750;
    // Melee reach as a multiple of the skeleton scale.
    static constexpr float MELEE_REACH_FACTOR = 150.f;

    // Made by Boss::createBoss only. Its scale is the demon hunter's (0.48), not its own type's.
    Xalthuun();

    // The base hit; a boss now dead hides its shields.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // The base step; the shields are made on the first call and hidden outside "skill1".
    void onUpdate(float dt) override;
    bool handleAttackState() override;
    void skillAttack() override { skillOfState(); }
    // The storm: a lightning to each opposing unit, each struck for 1000 in a shield, else killed.
    void skill() override;
    // The blast: 200 on everything within 750 px.
    void skill2() override;
    // The hook order: attack, storm, attack, blast.
    int getAttackIndex() override;

    // Makes the four shield sprites on the playfield, placed and hidden.
    void createShield();
    // Shows (at fresh places) or hides the shields; nothing until all four exist.
    void setVisible4Shield(bool show);
    // `unit` stands inside a shield (open bounds); nobody does before the shields exist.
    bool isEnemyInShield(const UnitInterface* unit) const;

    // The hook-mode order (states), read through getAttackIndex.
    std::vector<int32_t> hookCycle;
    // The shields and their floors, children of the playfield.
    engine::WeakRef<engine::Sprite> leftShield;
    engine::WeakRef<engine::Sprite> rightShield;
    engine::WeakRef<engine::Sprite> leftShieldBottom;
    engine::WeakRef<engine::Sprite> rightShieldBottom;
    bool shieldsCreated = false;

private:
    bool allShieldsExist() const;
    // Left 300 to 500 px beyond the doubled half width, right 200 to 500 px, in steps of 100.
    void placeShields();
    void strikeWithLightning(BattleField& field, UnitInterface* unit, size_t count);
};
