#pragma once

#include "game/bosses/Boss.h"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}

// The warlock boss (type 5): a ranged boss whose link binds it to the hero and hurts the hero every
// second, the harder the closer the hero stands, until the hero gets more than 800 px away; its other
// skill raises an infernal 500 px to its left. Its own per-frame step drives the hold: the beam and the
// glowing hand (on the playfield, held weakly) live only while it holds the link. Without a hero (a
// stage where the player steers an assisting hero) nothing is in link range.
class Morzekh : public Boss {
public:
    // Seconds between two link hits.
    static constexpr float LINK_CAUSE_DAMAGE_TIME = 1.f;
    // Reach of every attack and skill; the hold lasts while the hero is this close.
    static constexpr int32_t REACH = 400;
    static constexpr float LINK_RANGE = 800.f;

    // One step of the link's damage factor: the hero at `fromDistance` px or farther (the last row
    // that holds decides).
    struct LinkDamageRow {
        float fromDistance;
        float factor;
    };
    static const std::vector<LinkDamageRow> LINK_DAMAGE_FACTORS;

    // Made by Boss::createBoss only.
    Morzekh();

    // The beam and hand go with the warlock.
    void onExit() override;
    // The base hit; a warlock at 0 hit points or less drops its link.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Run, hold and idle; the beam and hand vanish in every frame outside the hold.
    void onUpdate(float dt) override;
    // The attack order at 400 px; a link aimed at a fort becomes a normal attack.
    bool handleAttackState() override;
    // Its ball, without the blind check.
    void attack(float multiplier) override;
    void skillAttack() override { skillOfState(); }
    // Its hits show hit effect 2.
    BeAttackedEffectType getAttackerEffect() override { return 2; }
    // The link: the beam and hand when the hero is in range; otherwise the link comes again next time.
    void skill() override;
    // The summon.
    void skill2() override { summonInfernal(); }

    // The hero's right edge is within 800 px of the warlock; false without a hero.
    bool isHeroInLinkRange() const;
    // One link hit on the hero at `distance` px: the attack times the distance's factor.
    void handleMorzeckLinkDamage(float distance);
    // The hold's frame: the beam follows the hero, a hit each second, the break beyond 800 px.
    void handleMorzeckSkill1Hold(float dt);
    void removeLinkAndHandEffect();
    // An infernal rising 500 px to the left, entering the enemy list (after any walk).
    void summonInfernal();

    engine::WeakRef<engine::Sprite> linkEffect; // the beam, on the playfield
    engine::WeakRef<engine::Sprite> handEffect; // the glowing hand, on the playfield
    float linkTimer = 0.f;                      // seconds since the last link hit

private:
    // The battle's hero, or null (none on a controlled-unit stage, or gone).
    UnitInterface* linkedHero() const;
    // warlock x - (hero x + hero half width).
    static float linkDistance(const UnitInterface& warlock, const UnitInterface& hero);
    void showLink();
    void breakLink();
};
