#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace engine {

// An off-screen picture that trees are drawn into, e.g. a snapshot of the running scene for a blurred
// background. The headless platform keeps no pixels: the texture has the size and the draws made into
// it are recorded. Its sprite (a child, anchored at the centre of the texture) shows the texture; make
// other sprites from `getSprite()->getTexture()`. Main thread only.
class RenderTexture : public Node {
public:
    // Autoreleased; null for a size below 1 x 1 pixel.
    static RenderTexture* create(int width, int height);
    // A render texture of the visible size with the running scene drawn into it; null when no scene runs.
    static RenderTexture* createWithRunningScene();

    // Between begin and end, `visitInto` draws trees into the texture; begin forgets the former draws.
    void begin();
    void visitInto(Node* node);
    void end();
    bool isDrawing() const { return m_bDrawing; }

    Sprite* getSprite() const { return m_pSprite; }
    Texture2D* getTexture() const { return m_ptrTexture.get(); }
    // The draws made into the texture since the last begin.
    const std::vector<RecordedDraw>& getRecordedDraws() const { return m_renderer.getRecordedDraws(); }

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

private:
    RefPtr<Texture2D> m_ptrTexture;
    Sprite* m_pSprite = nullptr; // a child
    Renderer m_renderer;
    bool m_bDrawing = false;
};

} // namespace engine
