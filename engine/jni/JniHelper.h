#pragma once

#include <jni.h>

namespace engine {

// The process's Java VM. On a phone the start-up entry stores the VM the library was loaded into; on
// the desktop there is none unless the host or a test installs one (the recording stand-in VM, or a
// real JDK VM). Without a VM every Java bridge call does nothing.
class JniHelper {
public:
    // The VM installed with `setJavaVM`, else the one the start-up entry was given (StartUp::launch), or
    // null when there is none. Any thread.
    static JavaVM* getJavaVM();
    // Installs `vm`, which then takes the place of the start-up entry's (null removes it). The caller keeps
    // the VM alive while it is installed. Any thread.
    static void setJavaVM(JavaVM* vm);
};

} // namespace engine
