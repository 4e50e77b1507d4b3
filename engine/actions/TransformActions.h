#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Position actions (move, jump, Bézier) stack: each step first carries over any move other actions or
// the game made since its last step, so two moves at once add up.

// Moves the target by a vector over the duration (pixels).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_vecDelta;
    Vec2 m_vecStart;
    Vec2 m_vecPrevious; // where the last step put the target
};

// Moves the target to a position over the duration.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 m_vecEnd;
};

// Scales the target to the factors over the duration.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_fEndX = 1.f, m_fEndY = 1.f;
    float m_fStartX = 1.f, m_fStartY = 1.f;
    float m_fDeltaX = 0.f, m_fDeltaY = 0.f;
};

// Multiplies the target's scale by the factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Turns the target by degrees (clockwise in the plane; a Vec3 turns about the x, y and z axes).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 m_vecDelta;
    Vec3 m_vecStart;
    bool m_bIs3D = false;
};

// Turns the target to an angle the short way round (each axis for a Vec3).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, const Vec3& angle3D);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 m_vecEnd;
    Vec3 m_vecStart;
    Vec3 m_vecDelta;
    bool m_bIs3D = false;
};

// Skews the target to angles (degrees) over the duration.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_fEndX = 0.f, m_fEndY = 0.f;
    float m_fStartX = 0.f, m_fStartY = 0.f;
    float m_fDeltaX = 0.f, m_fDeltaY = 0.f;
};

// Adds the angles (degrees) to the target's skew over the duration.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Moves the target by a vector in `jumps` parabolic hops of the height (pixels).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_vecStart;
    Vec2 m_vecPrevious;
    Vec2 m_vecDelta;
    float m_fHeight = 0.f;
    int m_nJumps = 1;
};

// Jumps the target to a position in its parent; it has no reverse (null).
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 m_vecEnd;
};

// A cubic Bézier path: from the start through two control points to the end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves the target along a cubic Bézier whose points are relative to its start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig m_config;
    Vec2 m_vecStart;
    Vec2 m_vecPrevious;
};

// Moves the target along a cubic Bézier given in its parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    BezierConfig m_toConfig;
};

} // namespace engine
