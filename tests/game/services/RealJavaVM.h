#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace testsupport {

// The JDK's own VM, started in the test's process from the libjvm the build found, with the compiled
// test classes (the stand-in host activity) on its class path. A process can hold one VM: the first
// call starts it, later calls return the same one; it is never destroyed (the process ends with its test).
// Null, with the reason in `whyNot`, when the build found no JDK or the VM does not start.
JavaVM* startRealJavaVM(std::string& whyNot);

// Skips the running test with `whyNot`, or fails it when the environment variable CI is "true": a CI
// machine must have the JDK that scripts/bootstrap installs.
void skipOrFailWithoutJdk(const std::string& whyNot);

// The stand-in activity's recorded calls since the last take, each "method(arguments)" with string
// arguments as length:text (modified UTF-8).
std::vector<std::string> takeActivityCalls(JNIEnv* env);

// Calls a static method of the stand-in activity that takes one string (or null) and returns nothing.
void callActivity(JNIEnv* env, const char* method, const char* argument);

} // namespace testsupport
