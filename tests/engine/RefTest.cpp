/*
 * Checks who owns a counted object and when it dies. A new object starts with one count,
 * autorelease leaves that count to the pool, and clearing the pool drops it. Probe reports its
 * destruction through a flag outside itself, which can still be read once the object is gone.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

class Probe : public engine::Ref {
public:
    explicit Probe(bool* destroyed) : m_pDestroyed(destroyed) {}
    ~Probe() override { *m_pDestroyed = true; }

private:
    bool* m_pDestroyed;
};

} // namespace

TEST(Ref, AutoreleasedObjectNobodyRetainedIsFreedWhenThePoolClears) {
    bool destroyed = false;
    auto* kept = new Probe(&destroyed);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(destroyed) << "an object that was never autoreleased stays";
    kept->release();

    bool autoreleased = false;
    (new Probe(&autoreleased))->autorelease();
    EXPECT_FALSE(autoreleased);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(autoreleased);
}

TEST(Ref, RetainedObjectOutlivesThePool) {
    bool destroyed = false;
    // The holder adds a second count. Clearing the pool drops the first, which leaves 1, and
    // reset() drops the last.
    engine::RefPtr<Probe> held(static_cast<Probe*>((new Probe(&destroyed))->autorelease()));
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Ref, WeakReferenceTellsWhenItsObjectIsGone) {
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    engine::WeakRef<Probe> weak(probe);
    engine::WeakRef<Probe> copy = weak;
    EXPECT_EQ(weak.get(), probe);
    probe->release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_TRUE(copy.expired());
}
