#pragma once

#include "engine/base/RefPtr.h"
#include "game/units/AttackTarget.h"

#include <array>
#include <cstdint>

class BattleField;
namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// One of the playfield's two forts: the player's fort at the left end, the enemy fort at the right end.
// A target with hit points and no behaviour of its own: it shows its damage in three looks, shakes and
// flashes red when hit, keeps a health bar on the playfield and reports the enemy fort's fall as goal 3.
// Its hit points come from the stage record (`vHeroFortHp`, `vEnemyFortHp`). A child of the playfield
// for the whole battle; the hero fort's pillar and fire boxes are the playfield's children, which the
// fort only points at. Times in seconds, positions in pixels. Main thread only.
class Fort : public AttackTarget {
public:
    enum FortType : int32_t {
        HeroFortType = 0,
        EnemyFortType = 1,
    };
    enum FortStateType : int32_t {
        FortIntact = 0,
        FortDamaged = 1,
        FortRuined = 2,
    };

    // A hit of at least this share of the full hit points always shakes the fort.
    static constexpr float FORT_BACK_HP_RATIO = 0.05f;
    // Seconds after the last hit at which the hit timer is reset.
    static constexpr float FORT_ATTACK_RESET_TIME = 1.5f;

    // Autoreleased, initialised; null when the node cannot be made.
    static Fort* create(FortType type);
    // The three looks of the current chapter (look 0 shown), the timer node, the content size of look 0,
    // `initFortHP`, the per-frame update scheduled.
    bool init() override;
    // `maxHp` and `hp` from the stage record of the profile's current chapter and stage (a chapter or
    // stage outside the record reads its nearest one).
    void initFortHP();
    // The hidden health bar, added to `field` at z 10000 (playfield coordinates: it scrolls with it).
    void initFortHPBar(BattleField* field);
    // Refreshes the bar and shows it for 3 s (hidden at once at 0 hit points).
    void setFortHpBar();
    // Switches to look 1 or 2 (the hero fort's pillar and fire boxes follow); look 0 is never restored.
    void setFortState(FortStateType look);
    // One hit: ignored at 0 hit points; 1 hit point while a goal switches, or on the enemy fort while the
    // current goal is not goal 3; then the bar, the looks, the fall (the enemy fort reports goal 3 once),
    // the shake or tint, a hit of the hero (or the steered unit) into the HUD's combo, and for the enemy
    // fort a debris piece. `showEffect` and `effect` are not used.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Advances the hit timer; 2.5 s after a hit the attacked flag clears.
    void update(float dt) override;
    // The fort's world x less half its content width lies within the visible width.
    bool isEnemyFortInScreen() const;
    // The hero fort's decoration, made by the playfield and added to it; the fort follows them weakly.
    void setDecoration(engine::Sprite* pillarSprite, engine::Sprite* upperFireBox,
                       engine::Sprite* lowerFireBox);

    // --- state
    FortType type;
    std::array<engine::Sprite*, 3> looks{}; // children of the fort, by FortStateType
    engine::Sprite* currentLook = nullptr;  // the look that shakes and tints
    engine::Sprite* timerNode = nullptr;    // child of the fort; runs the hit timer's reset
    engine::WeakRef<engine::Sprite> pillar;
    engine::WeakRef<engine::Sprite> fireBox1;  // the upper fire box, behind the units
    engine::WeakRef<engine::Sprite> fireBox2;  // the lower fire box, over the units
    engine::WeakRef<engine::Sprite> hpBarBack; // child of the playfield
    engine::ui::LoadingBar* hpBar = nullptr;   // child of hpBarBack
    float hitTimer = 0.f;                      // seconds since the last shake or reset
    bool halfLookApplied = false;
    bool sixthLookApplied = false;
    bool isAttacked = false; // set by a hit, cleared 2.5 s later; the hero fort's warning reads it

protected:
    explicit Fort(FortType fortType) : type(fortType) {}

private:
    int applyHit(int damage);
    void applyLooks();
    void restartResetTimer();
    void shakeOrTint(int damage);
    void setDecorationLook(FortStateType look);
};
