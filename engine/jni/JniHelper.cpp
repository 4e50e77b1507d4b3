/*
 * Keeps the installed VM in one atomic pointer and falls back to the start-up entry's VM while it
 * is null.
 */
#include "engine/jni/JniHelper.h"

#include "engine/app/StartUp.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<JavaVM*> g_pJavaVM{nullptr};
}

JavaVM* JniHelper::getJavaVM() {
    JavaVM* installed = g_pJavaVM.load();
    return installed != nullptr ? installed : static_cast<JavaVM*>(StartUp::getJavaVM());
}

void JniHelper::setJavaVM(JavaVM* vm) {
    g_pJavaVM.store(vm);
}

} // namespace engine
