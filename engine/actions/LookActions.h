#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

#include <cstdint>

namespace engine {

// Changes the target's opacity to a value (0..255) over the duration.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_uTo = 255;
    uint8_t m_uFrom = 255;
};

// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// Changes the target's colour to a colour over the duration.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_colTo;
    Color3B m_colFrom;
};

// Adds signed amounts to the target's colour components over the duration.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t m_nDeltaR = 0, m_nDeltaG = 0, m_nDeltaB = 0;
    Color3B m_colFrom;
};

} // namespace engine
