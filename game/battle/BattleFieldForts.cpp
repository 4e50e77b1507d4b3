// The playfield's forts: building both with the hero fort's decoration, and the enemy fort's debris.
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>
#include <string>

// By chapter 1 .. 6.
const engine::Vec2 BattleField::HERO_FORT_OFFSET[6] = {{5, -40}, {5, 10},  {5, -32},
                                                       {5, -20}, {5, -30}, {0, -32}};
const engine::Vec2 BattleField::ENEMY_FORT_OFFSET[6] = {{0, 20}, {0, 52}, {0, 42}, {0, 50}, {0, 38}, {0, 50}};
const engine::Vec2 BattleField::FIRE_BOX_UP_OFFSET[6] = {{50, 30}, {35, 38},  {30, 10},
                                                         {30, 30}, {100, 40}, {-8, -6}};
const engine::Vec2 BattleField::FIRE_BOX_DOWN_OFFSET[6] = {{120, -35}, {85, 30}, {20, -15},
                                                           {50, -15},  {105, 0}, {6, 10}};

namespace {

constexpr int32_t CHAPTER_COUNT = 6;
// The debris picture of each chapter 1 .. 6.
const int32_t FORT_PIECE_PICTURE[CHAPTER_COUNT] = {1, 2, 3, 1, 3, 3};

const engine::Vec2 HERO_FORT_POSITION(-20, 64);
const engine::Vec2 ENEMY_FORT_POSITION(3976, 15);
const engine::Vec2 PILLAR_POSITION(110, 290);
const engine::Vec2 FIRE_BOX_DOWN_POSITION(205, 100);
const engine::Vec2 FIRE_BOX_UP_POSITION(385, 270);
constexpr int FORT_Z_ORDER = 1;
constexpr int OVER_UNITS_Z_ORDER = 9999;
constexpr int FORT_PIECE_Z_ORDER = 88;

// The profile's chapter as an index of the per-chapter tables; a chapter outside 1 .. 6 reads the nearest.
size_t chapterIndex() {
    return static_cast<size_t>(std::clamp(Player::getInstance()->m_nCurChapter, 1, CHAPTER_COUNT) - 1);
}

float randomUnit(int min, int max) {
    return static_cast<float>(Util::random(min, max));
}

} // namespace

void BattleField::createFort() {
    const size_t c = chapterIndex();
    heroFort = Fort::create(Fort::HeroFortType);
    enemyFort = Fort::create(Fort::EnemyFortType);
    if (!heroFort || !enemyFort) {
        return;
    }
    heroFort->initFortHPBar(this);
    enemyFort->initFortHPBar(this);
    addChild(heroFort.get(), FORT_Z_ORDER);
    heroFort->setPosition(HERO_FORT_POSITION + HERO_FORT_OFFSET[c]);
    addChild(enemyFort.get(), FORT_Z_ORDER);
    enemyFort->setPosition(ENEMY_FORT_POSITION + ENEMY_FORT_OFFSET[c]);

    const std::string chapter = std::to_string(Player::getInstance()->m_nCurChapter);
    engine::Sprite* pillar = Util::createFrameSprite("HeroFortPillar" + chapter + "-1.png");
    engine::Sprite* upperFireBox = Util::createFrameSprite("HeroFireBox" + chapter + "-1.png");
    engine::Sprite* lowerFireBox = Util::createFrameSprite("HeroFireBox" + chapter + "-2.png");
    addChild(pillar, OVER_UNITS_Z_ORDER);
    pillar->setPosition(PILLAR_POSITION + HERO_FORT_OFFSET[c]);
    addChild(upperFireBox, FORT_Z_ORDER);
    upperFireBox->setPosition(FIRE_BOX_UP_POSITION + FIRE_BOX_UP_OFFSET[c]);
    addChild(lowerFireBox, OVER_UNITS_Z_ORDER);
    lowerFireBox->setPosition(FIRE_BOX_DOWN_POSITION + FIRE_BOX_DOWN_OFFSET[c]);
    heroFort->setDecoration(pillar, upperFireBox, lowerFireBox);
}

void BattleField::showFortPieces() {
    const std::string picture = "fort_piece1_" + std::to_string(FORT_PIECE_PICTURE[chapterIndex()]) + ".png";
    engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(picture);
    if (!piece) {
        return;
    }
    // One draw after the other, in the table's order, so that a battle replays exactly.
    const float scale = randomUnit(30, 60) / 100.f;
    const float startX = 3900 + randomUnit(-20, 20);
    const float startY = 420 + randomUnit(-20, 20);
    const float endX = startX - 400 + randomUnit(-20, 20);
    const float endY = 160 + randomUnit(-10, 10);
    const engine::Vec2 start(startX, startY);
    piece->setScale(scale);
    piece->setPosition(start);
    addChild(piece, FORT_PIECE_Z_ORDER);

    engine::BezierConfig thrown;
    thrown.endPosition = engine::Vec2(endX, endY);
    thrown.controlPoint_1 = start + engine::Vec2(-270, 0);
    thrown.controlPoint_2 = thrown.controlPoint_1;
    const float roll = randomUnit(255, 500);
    piece->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::BezierTo::create(0.4f, thrown), engine::RotateBy::create(0.4f, -360.f)),
        engine::Spawn::create(engine::MoveBy::create(roll / 400.f, engine::Vec2(-roll, 0)),
                              engine::RotateBy::create(roll / 400.f, -1080.f)),
        engine::FadeOut::create(0.1f), engine::RemoveSelf::create(true)));
}
