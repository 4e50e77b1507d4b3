/*
 * Animates a node's position, scale, rotation and skew. Each action records the node's state in
 * `startWithTarget` and derives its change there if it depends on that state; `update` then
 * applies the change in proportion to progress, so starting must come first. Moves, jumps and
 * curves place the node through `placeStacked`, which lets several of them add up on one target.
 * Scale, rotation and skew are instead written as start plus change, replacing what others set
 * meanwhile. The variants with an absolute goal turn it into a difference from the start.
 */
#include "engine/actions/TransformActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {

// The difference end - start folded into (-180, 180], so the turn goes the short way.
float shortestTurn(float start, float end) {
    // `fmod` leaves the difference strictly between -360 and 360, so one correction is enough.
    // From 350 to 10 the difference is -340, which becomes a turn of 20; a half turn either way
    // comes out as +180.
    float delta = std::fmod(end - start, 360.f);
    if (delta > 180.f) {
        delta -= 360.f;
    } else if (delta <= -180.f) {
        delta += 360.f;
    }
    return delta;
}

// Moves `start` by what others moved the target since `previous`, places the target at start + offset
// and remembers that as `previous`.
void placeStacked(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    // If this action last put the target at (10, 0) from a start of (0, 0) and another then moved
    // it to (10, 5), the start becomes (0, 5), and an offset of (12, 0) now gives (12, 5). Without
    // this step the other's movement would be overwritten.
    start += target->getPosition() - previous;
    previous = start + offset;
    target->setPosition(previous);
}

float bezierAt(float a, float b, float c, float d, float t) {
    // Cubic Bezier in one coordinate: t = 0 gives `a` and t = 1 gives `d`, while `b` and `c` only
    // pull the curve towards them.
    const float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

} // namespace

// MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->m_vecDelta = delta;
    return autoreleased(action);
}

MoveBy* MoveBy::clone() const {
    return create(m_fDuration, m_vecDelta);
}

MoveBy* MoveBy::reverse() const {
    return create(m_fDuration, -m_vecDelta);
}

// Start and previous begin equal to the current position, so the first update finds no outside
// movement to add. The target must not be null here, though `update` accepts a missing one.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_vecStart = m_vecPrevious = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_pTarget) {
        placeStacked(m_pTarget, m_vecStart, m_vecPrevious, m_vecDelta * t);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_vecEnd = position;
    return autoreleased(action);
}

MoveTo* MoveTo::clone() const {
    return create(m_fDuration, m_vecEnd);
}

// The base start has to run first, since the distance is measured from the start it records.
// Because `update` still stacks, movement by others during the action shifts the final position
// away from the stored goal by the same amount.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_vecDelta = m_vecEnd - m_vecStart;
}

// ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->m_fEndX = scaleX;
    action->m_fEndY = scaleY;
    return autoreleased(action);
}

ScaleTo* ScaleTo::clone() const {
    return create(m_fDuration, m_fEndX, m_fEndY);
}

// Both axes run from the scale found now to the stored goal, so a restart on a changed node takes
// a new difference.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fStartX = target->getScaleX();
    m_fStartY = target->getScaleY();
    m_fDeltaX = m_fEndX - m_fStartX;
    m_fDeltaY = m_fEndY - m_fStartY;
}

void ScaleTo::update(float t) {
    if (m_pTarget) {
        m_pTarget->setScale(m_fStartX + m_fDeltaX * t, m_fStartY + m_fDeltaY * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->m_fEndX = scaleX;
    action->m_fEndY = scaleY;
    return autoreleased(action);
}

ScaleBy* ScaleBy::clone() const {
    return create(m_fDuration, m_fEndX, m_fEndY);
}

// The inverse of a factor undoes it: scaling by 2 is reversed by scaling by 0.5.
ScaleBy* ScaleBy::reverse() const {
    return create(m_fDuration, 1.f / m_fEndX, 1.f / m_fEndY);
}

// Here the end fields hold factors, not final scales, so the differences the base start computed
// are replaced. A start of 2 with a factor of 3 gives a change of 4 and ends at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_fDeltaX = m_fStartX * m_fEndX - m_fStartX;
    m_fDeltaY = m_fStartY * m_fEndY - m_fStartY;
}

// RotateBy / RotateTo

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_vecDelta = Vec3(0.f, 0.f, deltaAngle);
    return autoreleased(action);
}

// Marks the action as 3D even when only z is non-zero; the flag decides which setter `update`
// calls.
RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_vecDelta = deltaAngle3D;
    action->m_bIs3D = true;
    return autoreleased(action);
}

// Picks the overload by the flag, because going through the Vec3 one would turn a plain rotation
// into a 3D one.
RotateBy* RotateBy::clone() const {
    return m_bIs3D ? create(m_fDuration, m_vecDelta) : create(m_fDuration, m_vecDelta.z);
}

RotateBy* RotateBy::reverse() const {
    return m_bIs3D ? create(m_fDuration, m_vecDelta * -1.f) : create(m_fDuration, -m_vecDelta.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_vecStart = target->getRotation3D();
}

// Without the 3D flag only the z angle is used.
void RotateBy::update(float t) {
    if (!m_pTarget) {
        return;
    }
    if (m_bIs3D) {
        m_pTarget->setRotation3D(m_vecStart + m_vecDelta * t);
    } else {
        m_pTarget->setRotation(m_vecStart.z + m_vecDelta.z * t);
    }
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_vecEnd = Vec3(0.f, 0.f, angle);
    return autoreleased(action);
}

RotateTo* RotateTo::create(float duration, const Vec3& angle3D) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_vecEnd = angle3D;
    action->m_bIs3D = true;
    return autoreleased(action);
}

RotateTo* RotateTo::clone() const {
    return m_bIs3D ? create(m_fDuration, m_vecEnd) : create(m_fDuration, m_vecEnd.z);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_vecStart = target->getRotation3D();
    // The end angle may differ from the requested one by whole turns: from 350 to 10 the node
    // finishes at 370, having turned 20. The x and y turns matter only in the 3D case.
    m_vecDelta = Vec3(shortestTurn(m_vecStart.x, m_vecEnd.x), shortestTurn(m_vecStart.y, m_vecEnd.y),
                      shortestTurn(m_vecStart.z, m_vecEnd.z));
}

void RotateTo::update(float t) {
    if (!m_pTarget) {
        return;
    }
    if (m_bIs3D) {
        m_pTarget->setRotation3D(m_vecStart + m_vecDelta * t);
    } else {
        m_pTarget->setRotation(m_vecStart.z + m_vecDelta.z * t);
    }
}

// SkewTo / SkewBy

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* action = new SkewTo();
    action->initWithDuration(duration);
    action->m_fEndX = skewX;
    action->m_fEndY = skewY;
    return autoreleased(action);
}

SkewTo* SkewTo::clone() const {
    return create(m_fDuration, m_fEndX, m_fEndY);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fStartX = target->getSkewX();
    m_fStartY = target->getSkewY();
    m_fDeltaX = m_fEndX - m_fStartX;
    m_fDeltaY = m_fEndY - m_fStartY;
}

void SkewTo::update(float t) {
    if (m_pTarget) {
        m_pTarget->setSkewX(m_fStartX + m_fDeltaX * t);
        m_pTarget->setSkewY(m_fStartY + m_fDeltaY * t);
    }
}

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    auto* action = new SkewBy();
    action->initWithDuration(duration);
    action->m_fEndX = deltaSkewX;
    action->m_fEndY = deltaSkewY;
    return autoreleased(action);
}

SkewBy* SkewBy::clone() const {
    return create(m_fDuration, m_fEndX, m_fEndY);
}

SkewBy* SkewBy::reverse() const {
    return create(m_fDuration, -m_fEndX, -m_fEndY);
}

// The end fields hold amounts to add, so the base's end-minus-start differences are replaced. With
// a start of 10 and an amount of 30, the base computes 20; storing 30 instead makes the skew end
// at 40.
void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    m_fDeltaX = m_fEndX;
    m_fDeltaY = m_fEndY;
}

// JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->m_vecDelta = delta;
    action->m_fHeight = height;
    // At least one jump, since a count of 0 would keep `hop` at 0 and the path flat.
    action->m_nJumps = jumps > 0 ? jumps : 1;
    return autoreleased(action);
}

JumpBy* JumpBy::clone() const {
    return create(m_fDuration, m_vecDelta, m_fHeight, m_nJumps);
}

// Only the travel is negated; the height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const {
    return create(m_fDuration, -m_vecDelta, m_fHeight, m_nJumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_vecStart = m_vecPrevious = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_pTarget) {
        return;
    }
    // Progress within the current jump, from 0 up to 1. With 2 jumps, t = 0.25 gives 0.5, the top
    // of the first, and t = 0.5 gives 0, the landing between them. From t = 1 on there is no lift,
    // so the action ends exactly at its travel distance.
    const float hop = t >= 1.f ? 0.f : std::fmod(t * m_nJumps, 1.f);
    // A parabola that is 0 at both ends of a jump; the factor 4 makes its peak, at `hop` = 0.5,
    // equal to the height.
    const float lift = m_fHeight * 4.f * hop * (1.f - hop);
    placeStacked(m_pTarget, m_vecStart, m_vecPrevious, Vec2(m_vecDelta.x * t, m_vecDelta.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration);
    action->m_vecEnd = position;
    action->m_fHeight = height;
    action->m_nJumps = jumps > 0 ? jumps : 1;
    return autoreleased(action);
}

JumpTo* JumpTo::clone() const {
    return create(m_fDuration, m_vecEnd, m_fHeight, m_nJumps);
}

// Overwrites the travel at each start, once the base has recorded where the jump begins;
// `m_vecEnd` keeps the absolute goal for `clone` and later starts.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_vecDelta = m_vecEnd - m_vecStart;
}

// BezierBy / BezierTo

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration);
    action->m_config = config;
    return autoreleased(action);
}

BezierBy* BezierBy::clone() const {
    return create(m_fDuration, m_config);
}

// Follows the same curve backwards, with points relative to the old end and the control points
// swapped. With control points (20, 50) and (80, 50) and an end of (100, 0), the reverse has (-20,
// 50), (-80, 50) and (-100, 0).
BezierBy* BezierBy::reverse() const {
    BezierConfig back;
    back.endPosition = -m_config.endPosition;
    back.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
    back.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
    return create(m_fDuration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_vecStart = m_vecPrevious = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_pTarget) {
        return;
    }
    const BezierConfig& c = m_config;
    // The curve begins at 0 because the points are offsets from the start, which `placeStacked`
    // adds.
    const float x = bezierAt(0.f, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    const float y = bezierAt(0.f, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    placeStacked(m_pTarget, m_vecStart, m_vecPrevious, Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration);
    action->m_toConfig = config;
    return autoreleased(action);
}

BezierTo* BezierTo::clone() const {
    return create(m_fDuration, m_toConfig);
}

// Converts the absolute points to offsets after the base start has set `m_vecStart`. `m_toConfig`
// stays untouched, so clones and restarts work from the original points and not from offsets of an
// earlier run.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_config.endPosition = m_toConfig.endPosition - m_vecStart;
    m_config.controlPoint_1 = m_toConfig.controlPoint_1 - m_vecStart;
    m_config.controlPoint_2 = m_toConfig.controlPoint_2 - m_vecStart;
}

} // namespace engine
