// The playfield's forts: building both with the hero fort's decoration, the enemy fort's debris and the
// warning while the hero fort is hit out of sight.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>
#include <string>

// By chapter 1 .. 6.
const engine::Vec2 BattleField::HERO_FORT_OFFSET[6] = {{5, -40}, {5, 10},  {5, -32},
                                                       {5, -20}, {5, -30}, {0, -32}};
// Added to ENEMY_FORT_POSITION. The x stays the same and the height varies: in chapter 2 the fort
// stands at (3976, 15 + 52) = (3976, 67).
const engine::Vec2 BattleField::ENEMY_FORT_OFFSET[6] = {{0, 20}, {0, 52}, {0, 42}, {0, 50}, {0, 38}, {0, 50}};
// Added to FIRE_BOX_UP_POSITION, not to the fort's place: chapter 5 gives (385 + 100, 270 + 40) =
// (485, 310).
const engine::Vec2 BattleField::FIRE_BOX_UP_OFFSET[6] = {{50, 30}, {35, 38},  {30, 10},
                                                         {30, 30}, {100, 40}, {-8, -6}};
const engine::Vec2 BattleField::FIRE_BOX_DOWN_OFFSET[6] = {{120, -35}, {85, 30}, {20, -15},
                                                           {50, -15},  {105, 0}, {6, 10}};

namespace {

// Also the upper bound of the clamp in chapterIndex(), so every table read through that index
// needs this many rows.
constexpr int32_t CHAPTER_COUNT = 6;
// The debris picture of each chapter 1 .. 6.
const int32_t FORT_PIECE_PICTURE[CHAPTER_COUNT] = {1, 2, 3, 1, 3, 3};

const engine::Vec2 HERO_FORT_POSITION(-20, 64);
const engine::Vec2 ENEMY_FORT_POSITION(3976, 15);
const engine::Vec2 PILLAR_POSITION(110, 290);
const engine::Vec2 FIRE_BOX_DOWN_POSITION(205, 100);
const engine::Vec2 FIRE_BOX_UP_POSITION(385, 270);
constexpr int FORT_Z_ORDER = 1;
// For the pillar and the lower fire box; the forts and the upper fire box stay at FORT_Z_ORDER and
// are drawn behind them.
constexpr int OVER_UNITS_Z_ORDER = 9999;
constexpr int FORT_PIECE_Z_ORDER = 88;

// The hero fort's warning: a pulsing band along the left edge and a hint over the field, on the battle
// scene; its sound at most once in FORT_WARNING_SOUND_LOCK_TIME.
constexpr const char* FORT_WARNING_FRAME = "fort_be_attacted_warning.png";
constexpr const char* FORT_WARNING_HINT_FRAME = "hookbosshint_back.png";
constexpr const wchar_t* FORT_WARNING_TEXT = L"刃尊老家正在受到攻击！";
constexpr float FORT_WARNING_FONT_SIZE = 38.f;
constexpr const char* FORT_WARNING_SOUND = "Audio/BattleField/Battle/home_be_attacked";
constexpr float FORT_WARNING_SOUND_LOCK_TIME = 3.f;
constexpr int FORT_WARNING_Z_ORDER = 9997;
constexpr float FORT_WARNING_Y = 320.f;
constexpr float FORT_WARNING_PULSE_TIME = 0.5f;
constexpr float FORT_WARNING_PULSE_HIGH = 1.1f;
constexpr float FORT_WARNING_PULSE_LOW = 0.9f;
constexpr float FORT_WARNING_HIDDEN_SCALE = 0.5f;
constexpr float FORT_HINT_PULSE_TIME = 0.3f;
constexpr float FORT_HINT_PULSE_HIGH = 1.2f;

// Each half takes the full `time`, so one cycle lasts twice that: the band's 0.5 gives a
// one-second pulse. The action never ends by itself; hideWarningNode() stops it.
engine::Action* pulseForever(float time, float high, float low) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(time, high), engine::ScaleTo::create(time, low)));
}

// Stopping the actions matters as much as hiding: the pulse is endless, and a later showing would
// run a second one on top of it. The node keeps its parent for reuse. Null is accepted because the
// hint may not have been made.
void hideWarningNode(engine::Node* node) {
    if (node) {
        node->setVisible(false);
        node->stopAllActions();
    }
}

// The profile's chapter as an index of the per-chapter tables; a chapter outside 1 .. 6 reads the nearest.
size_t chapterIndex() {
    // Clamped before the subtraction and the cast: chapter 0 gives index 0 and chapter 9 gives 5,
    // where an unclamped 0 would wrap to a huge size_t.
    return static_cast<size_t>(std::clamp(Player::getInstance()->m_nCurChapter, 1, CHAPTER_COUNT) - 1);
}

// One debris piece: its picture, scale, start, throw and roll, each drawn with both bounds included.
struct Range {
    int min;
    int max;
};
// The start and the spreads are in field coordinates. The end x counts from the start x already
// drawn, while endY is a height of its own.
struct FortPieceRow {
    const char* picture;
    Range scale; // percent
    engine::Vec2 start;
    Range startXSpread;
    Range startYSpread;
    float throwTime;     // seconds
    float throwDistance; // added to the start x, pixels
    Range endXSpread;
    float endY;
    Range endYSpread;
    float controlOffset; // both control points, from the start
    Range roll;          // pixels, rolled at FORT_PIECE_ROLL_SPEED
};
const FortPieceRow BIG_PIECE = {"fort_piece1_", {30, 60},  {3900, 420}, {-20, 20}, {-20, 20}, 0.4f,
                                -400,           {-20, 20}, 160,         {-10, 10}, -270,      {255, 500}};
const FortPieceRow SMALL_PIECE = {"fort_piece2_", {40, 70},  {3900, 260}, {-10, 30}, {-20, 20}, 0.3f,
                                  -200,           {-20, 20}, 140,         {-10, 10}, -170,      {250, 450}};
constexpr float FORT_PIECE_THROW_TURN = -360.f;
// Three turns for the whole roll whatever its length, so a piece with a short roll spins faster.
constexpr float FORT_PIECE_ROLL_TURN = -1080.f;
constexpr float FORT_PIECE_ROLL_SPEED = 400.f; // pixels a second
constexpr float FORT_PIECE_FADE_TIME = 0.1f;

float draw(const Range& range) {
    return static_cast<float>(Util::random(range.min, range.max));
}

} // namespace

// Needs both forts: if either cannot be made, it returns before anything is added to the field.
// The scene calls it once its enter transition has finished.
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
    // In chapter 1 this is (-20 + 5, 64 - 40) = (-15, 24).
    heroFort->setPosition(HERO_FORT_POSITION + HERO_FORT_OFFSET[c]);
    addChild(enemyFort.get(), FORT_Z_ORDER);
    enemyFort->setPosition(ENEMY_FORT_POSITION + ENEMY_FORT_OFFSET[c]);

    const std::string chapter = std::to_string(Player::getInstance()->m_nCurChapter);
    // Chapter 3 reads HeroFortPillar3-1.png, HeroFireBox3-1.png for the upper box and
    // HeroFireBox3-2.png for the lower one.
    engine::Sprite* pillar = Util::createFrameSprite("HeroFortPillar" + chapter + "-1.png");
    engine::Sprite* upperFireBox = Util::createFrameSprite("HeroFireBox" + chapter + "-1.png");
    engine::Sprite* lowerFireBox = Util::createFrameSprite("HeroFireBox" + chapter + "-2.png");
    addChild(pillar, OVER_UNITS_Z_ORDER);
    // Takes the fort's own offset so that pillar and fort keep their distance in each chapter; the
    // fire boxes have separate tables.
    pillar->setPosition(PILLAR_POSITION + HERO_FORT_OFFSET[c]);
    addChild(upperFireBox, FORT_Z_ORDER);
    upperFireBox->setPosition(FIRE_BOX_UP_POSITION + FIRE_BOX_UP_OFFSET[c]);
    addChild(lowerFireBox, OVER_UNITS_Z_ORDER);
    lowerFireBox->setPosition(FIRE_BOX_DOWN_POSITION + FIRE_BOX_DOWN_OFFSET[c]);
    // The three sprites are children of the field, not of the fort, so the fort has to be given
    // them to reach them.
    heroFort->setDecoration(pillar, upperFireBox, lowerFireBox);
}

namespace {

// Runs one piece through its whole life: a curved throw, a roll to the left, a short fade and its
// own removal. Without the picture it returns before the first random draw.
void throwFortPiece(engine::Node& field, const FortPieceRow& row) {
    const std::string picture = row.picture + std::to_string(FORT_PIECE_PICTURE[chapterIndex()]) + ".png";
    engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(picture);
    if (!piece) {
        return;
    }
    // One draw after the other, in the table's order, so that a battle replays exactly.
    const float scale = draw(row.scale) / 100.f;
    const float startX = row.start.x + draw(row.startXSpread);
    const float startY = row.start.y + draw(row.startYSpread);
    // Builds on the drawn startX, so both spreads add up: the big piece lands between 3900 - 20 -
    // 400 - 20 = 3460 and 3540.
    const float endX = startX + row.throwDistance + draw(row.endXSpread);
    const float endY = row.endY + draw(row.endYSpread);
    const engine::Vec2 start(startX, startY);
    piece->setScale(scale);
    piece->setPosition(start);
    field.addChild(piece, FORT_PIECE_Z_ORDER);

    engine::BezierConfig thrown;
    thrown.endPosition = engine::Vec2(endX, endY);
    thrown.controlPoint_1 = start + engine::Vec2(row.controlOffset, 0);
    // Both control points lie beside the start at the same height, so the piece leaves level and
    // drops toward the end. BezierTo takes them as positions, hence the added start.
    thrown.controlPoint_2 = thrown.controlPoint_1;
    // Drawn once and shared by the move and the turn below, so both end together: 400 pixels take
    // one second.
    const float roll = draw(row.roll);
    piece->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::BezierTo::create(row.throwTime, thrown),
                              engine::RotateBy::create(row.throwTime, FORT_PIECE_THROW_TURN)),
        engine::Spawn::create(engine::MoveBy::create(roll / FORT_PIECE_ROLL_SPEED, engine::Vec2(-roll, 0)),
                              engine::RotateBy::create(roll / FORT_PIECE_ROLL_SPEED, FORT_PIECE_ROLL_TURN)),
        engine::FadeOut::create(FORT_PIECE_FADE_TIME), engine::RemoveSelf::create(true)));
}

} // namespace

// The big piece goes first; swapping the two calls would hand the random draws to different
// pieces.
void BattleField::showFortPieces() {
    throwFortPiece(*this, BIG_PIECE);
    showFortPiece2();
}

void BattleField::showFortPiece2() {
    throwFortPiece(*this, SMALL_PIECE);
}

// Shows the warning and also takes it down when the attack ends. fortWarningShown keeps repeated
// calls from starting the pulses again.
void BattleField::showMyFortBeAttackedWarnning() {
    // Once the battle is decided, BattleScene::handleBattleEnd() hides both nodes, and nothing
    // here may bring them back.
    if (gameState == GAME_STATE_WIN || gameState == GAME_STATE_LOSE || !heroFort) {
        return;
    }
    // Clearing the flag lets the next attack show the warning again.
    if (!heroFort->isAttacked) {
        if (fortWarning) {
            hideWarningNode(fortWarningHint);
            hideWarningNode(fortWarning);
            fortWarningShown = false;
        }
        return;
    }
    // The field's x falls as the view moves toward the enemy fort, so a value below fortWarningX
    // means the hero fort is out of sight. hideMyFortBeAttackedWarnning() needs a value above it;
    // at exactly fortWarningX neither acts.
    if (fortWarningShown || getPositionX() >= static_cast<float>(fortWarningX)) {
        return;
    }
    // The lock outlasts the warning itself, so scrolling back and forth across the threshold does
    // not repeat the sound at once.
    if (!fortWarningSoundLock && (!fortWarning || !fortWarning->isVisible())) {
        fortWarningSoundLock = true;
        Util::playSound(FORT_WARNING_SOUND);
        runAction(
            engine::Sequence::create(engine::DelayTime::create(FORT_WARNING_SOUND_LOCK_TIME),
                                     engine::CallFunc::create([this] { fortWarningSoundLock = false; })));
    }
    fortWarningShown = true;
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    // Made on first use and then reused. Its parent is the scene, so it stays in place while the
    // field scrolls.
    if (!fortWarning) {
        fortWarning = Util::createFrameSprite(FORT_WARNING_FRAME);
        if (fortWarning) {
            // A sprite is placed by its middle, so half its width puts its left edge at x 0.
            fortWarning->setPosition(fortWarning->getContentSize().width * 0.5f, FORT_WARNING_Y);
            scene->addChild(fortWarning, FORT_WARNING_Z_ORDER);
        }
    }
    if (fortWarning) {
        // The last pulse may have stopped at some other scale, and hiding can leave
        // FORT_WARNING_HIDDEN_SCALE.
        fortWarning->setScale(1.f);
        fortWarning->setVisible(true);
        fortWarning->runAction(
            pulseForever(FORT_WARNING_PULSE_TIME, FORT_WARNING_PULSE_HIGH, FORT_WARNING_PULSE_LOW));
    }
    if (!fortWarningHint) {
        fortWarningHint = Util::createFrameSprite(FORT_WARNING_HINT_FRAME);
        if (fortWarningHint) {
            engine::Label* text = engine::Label::createWithSystemFont(Util::ws2Utf8(FORT_WARNING_TEXT), "",
                                                                      FORT_WARNING_FONT_SIZE);
            const engine::Size& size = fortWarningHint->getContentSize();
            // As a child of the hint, the text pulses, shows and hides with it.
            fortWarningHint->addChild(text);
            text->setPosition(size.width * 0.5f, size.height * 0.5f);
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            scene->addChild(fortWarningHint, FORT_WARNING_Z_ORDER);
            fortWarningHint->setPosition(visible.width * 0.5f, visible.height * 0.75f);
        }
    }
    if (fortWarningHint) {
        fortWarningHint->setScale(1.f);
        fortWarningHint->setVisible(true);
        fortWarningHint->runAction(pulseForever(FORT_HINT_PULSE_TIME, FORT_HINT_PULSE_HIGH, 1.f));
    }
}

// Takes the warning down when the fort scrolls back into sight, even if the attack goes on. With
// the flag cleared, scrolling away again shows it anew.
void BattleField::hideMyFortBeAttackedWarnning() {
    if (!fortWarning || !fortWarningShown || getPositionX() <= static_cast<float>(fortWarningX)) {
        return;
    }
    fortWarningShown = false;
    hideWarningNode(fortWarning);
    fortWarning->setScale(FORT_WARNING_HIDDEN_SCALE);
    hideWarningNode(fortWarningHint);
}
