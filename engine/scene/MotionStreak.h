#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A fading ribbon that trails its node's positions. Headless: it keeps its settings and counts the
// points it would have added (one each time the node has moved at least the minimum segment).
class MotionStreak : public Node {
public:
    // fade: seconds a point lasts; minSegment: pixels between points; stroke: width in pixels.
    // Autoreleased; the picture is named, not loaded.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& imagePath);

    void setPosition(const Vec2& position) override;
    // Forgets the trail.
    void reset();

    float getFade() const { return m_fFade; }
    float getMinSegment() const { return m_fMinSegment; }
    float getStroke() const { return m_fStroke; }
    void setStroke(float stroke) { m_fStroke = stroke; }
    const std::string& getImagePath() const { return m_strImagePath; }
    size_t getPointCount() const { return m_uPoints; }
    bool isFastMode() const { return m_bFastMode; }
    void setFastMode(bool fastMode) { m_bFastMode = fastMode; }

protected:
    MotionStreak() = default;

private:
    float m_fFade = 0.f;
    float m_fMinSegment = 0.f;
    float m_fStroke = 0.f;
    std::string m_strImagePath;
    size_t m_uPoints = 0;
    Vec2 m_vecLastPoint;
    bool m_bFastMode = false;
};

} // namespace engine
