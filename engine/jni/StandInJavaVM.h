#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// A recording stand-in for a Java VM, for the host and the tests. Its JavaVM and JNIEnv function
// tables implement what a bridge to static Java methods needs and record every static call; every
// other JNI function aborts the process with a message naming it (a bridge that needs more must say
// so loudly, not get a made-up answer).
//
// Implemented: GetEnv, AttachCurrentThread(AsDaemon), DetachCurrentThread; GetVersion, FindClass,
// GetStaticMethodID, GetMethodID (java/lang/String constructors), CallStatic{Void,Int,Boolean,Object}
// Method with their V and A forms, NewObject(V/A) of java/lang/String from bytes and a charset,
// NewStringUTF, GetStringUTFChars, ReleaseStringUTFChars, GetStringUTFLength, GetStringLength,
// NewByteArray, GetArrayLength, Get/SetByteArrayRegion, Get/ReleaseByteArrayElements, DeleteLocalRef,
// ExceptionCheck, ExceptionOccurred, ExceptionClear.
//
// Every class and static method exists unless a test marks it missing; a failed look-up returns null
// and leaves an exception pending, as a VM does. A static call returns 0, false or the text set for
// the method (null when none). Strings are held as modified UTF-8 bytes, exactly as given.
//
// Thread-safe; the threads that are attached are tracked per thread.
class StandInJavaVM {
public:
    // One argument of a recorded call.
    struct Value {
        enum class Type : uint8_t { Int, Long, Boolean, Double, String, Bytes, Null, Object };
        Type type = Type::Null;
        int64_t integer = 0; // Int, Long, Boolean (0 or 1)
        double real = 0.0;   // Double (float arguments too)
        std::string bytes;   // String (modified UTF-8) and Bytes
    };

    struct Call {
        std::string className; // "com/example/Activity"
        std::string methodName;
        std::string signature; // "(Ljava/lang/String;I)V"
        std::vector<Value> arguments;

        // "METHOD ARG ...": strings as quoted JSON text, numbers in decimal, byte arrays as
        // bytes[N], null as null. The host prints it after "java ".
        std::string describe() const;
    };

    StandInJavaVM();
    ~StandInJavaVM();
    StandInJavaVM(const StandInJavaVM&) = delete;
    StandInJavaVM& operator=(const StandInJavaVM&) = delete;

    // Valid for the life of this object.
    JavaVM* getJavaVM() { return &m_vm; }
    // The environment every attached thread gets (one for all threads).
    JNIEnv* getEnv() { return &m_env; }

    // inspection
    std::vector<Call> getCalls() const;
    void clearCalls();
    // Called (on the calling thread) with each static call as it is made; the host prints it.
    void setCallObserver(std::function<void(const Call&)> observer);
    // Local references made and not yet deleted.
    size_t getLiveLocalReferenceCount() const;
    // String characters and array elements handed out and not yet released.
    size_t getUnreleasedBufferCount() const;
    bool isThreadAttached(std::thread::id thread = std::this_thread::get_id()) const;
    bool hasPendingException() const;

    // simulation
    // An empty method name marks the whole class missing.
    void setMissing(const std::string& className, const std::string& methodName = {});
    void setStringResult(const std::string& methodName, const std::string& text);
    void setIntResult(const std::string& methodName, int32_t value);
    // A call of this method leaves an exception pending.
    void setThrowingMethod(const std::string& methodName);
    // Attaching fails (JNI_ERR) while set.
    void setAttachFails(bool fails);

    // Internal: the JNI functions of the tables reach their VM through these.
    struct Object;
    struct Method;
    static StandInJavaVM& from(JNIEnv* env);
    static StandInJavaVM& from(JavaVM* vm);

private:
    friend struct StandInJni;

    jobject newLocal(std::unique_ptr<Object> object);
    Object& resolve(jobject reference, const char* function);

    JNINativeInterface_ m_envTable{}; // reserved slots null, as a VM leaves them
    JNIInvokeInterface_ m_vmTable{};
    JNIEnv m_env;
    JavaVM m_vm;

    mutable std::recursive_mutex m_mutex;
    // Every object made; deleted ones stay, emptied, so that a use after deletion is caught.
    std::map<const Object*, std::unique_ptr<Object>> m_mObjects;
    std::set<char*> m_sBuffers; // string and array copies handed out and not yet released
    std::map<std::string, std::unique_ptr<Method>> m_mMethods;
    std::vector<Call> m_vCalls;
    std::function<void(const Call&)> m_callObserver;
    std::set<std::thread::id> m_sAttachedThreads;
    std::set<std::string> m_sMissing; // "class" or "class.method"
    std::map<std::string, std::string> m_mStringResults;
    std::map<std::string, int32_t> m_mIntResults;
    std::set<std::string> m_sThrowingMethods;
    std::string m_strPendingException; // class of the pending exception; empty when none
    bool m_bAttachFails = false;
};

} // namespace engine
