#include "engine/jni/JniHelper.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<JavaVM*> g_pJavaVM{nullptr};
}

JavaVM* JniHelper::getJavaVM() {
    return g_pJavaVM.load();
}

void JniHelper::setJavaVM(JavaVM* vm) {
    g_pJavaVM.store(vm);
}

} // namespace engine
