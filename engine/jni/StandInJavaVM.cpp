/*
 * Runs the JNI calls of native code against an in-memory VM that records static calls instead of
 * executing Java. The constructor fills two function tables whose reserved0 slot leads back to the
 * owning object, and StandInJni supplies the working entries. A caller gets an env from GetEnv or
 * AttachCurrentThread, then a class, then a method id, and static calls take their results by
 * method name. References, method ids, buffers, the pending exception and the recorded calls are
 * shared by all threads under m_mutex. Simulated Java errors become a pending exception; misuse
 * stops the process.
 */
#include "engine/jni/StandInJavaVM.h"

#include "engine/base/Log.h"
#include "engine/jni/JniFunctionNames.h"
#include "engine/jni/JniText.h"
#include "engine/json/JSONNode.h"

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <utility>

namespace engine {

// The address of an Object is the JNI reference handed to native code, so an entry must stay where
// it was allocated. Code here builds it as Object{kind, bytes}, which depends on the order of the
// fields.
struct StandInJavaVM::Object {
    enum class Kind : uint8_t { Class, String, ByteArray, Throwable };
    Kind kind;
    std::string bytes; // class name, modified UTF-8 text, array contents or throwable class
    bool deleted = false;
};

// The address of a Method is the jmethodID. callStatic reads the parameter types from it because
// neither varargs nor a jvalue array says how many arguments there are or of what type.
struct StandInJavaVM::Method {
    std::string className;
    std::string name;
    std::string signature;
    bool isStatic;
    std::vector<char> argumentTypes; // first character of each parameter type ('L' for arrays too)
    char returnType;
};

namespace {

using Object = StandInJavaVM::Object;
using Method = StandInJavaVM::Method;
using Value = StandInJavaVM::Value;

// For misuse of the interface and for functions not implemented. Errors that Java could raise,
// such as an absent class, go into m_strPendingException instead, so that the native code's own
// handling of them can run.
[[noreturn]] void fail(const std::string& message) {
    log("StandInJavaVM: %s", message.c_str());
    std::abort();
}

enum class Table : uint8_t { Env, Vm };

[[noreturn]] void failUnimplemented(Table table, size_t slot) {
    if (table == Table::Env) {
        fail(std::string("JNI function ") + JNI_ENV_FUNCTION_NAMES[slot] +
             " is not implemented; add it to the stand-in VM if the bridge needs it");
    }
    fail(std::string("JavaVM function ") + JNI_VM_FUNCTION_NAMES[slot] +
         " is not implemented by the stand-in VM");
}

// For a slot of type `Slot`, a function of exactly that type (a call through a pointer of another type
// is undefined) that stops the process naming the slot.
template <typename Slot> struct UnimplementedSlot;
template <typename Result, typename... Args> struct UnimplementedSlot<Result(JNICALL*)(Args...)> {
    template <Table T, size_t Index> static Result JNICALL call(Args...) { failUnimplemented(T, Index); }
};
// A function type with C varargs does not match the specialisation above, so entries such as
// CallStaticVoidMethod need this one. The V and A forms have fixed parameters and use the other.
template <typename Result, typename... Args> struct UnimplementedSlot<Result(JNICALL*)(Args..., ...)> {
    template <Table T, size_t Index> static Result JNICALL call(Args..., ...) { failUnimplemented(T, Index); }
};

// Written as constexpr for use in static_assert. The loop stops at the first difference or at the
// end of a, and the last comparison settles the result: for ab and abc it compares the terminator
// with c and gives false.
constexpr bool sameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr size_t ENV_SLOTS = sizeof(JNINativeInterface_) / sizeof(void*);
constexpr size_t VM_SLOTS = sizeof(JNIInvokeInterface_) / sizeof(void*);
static_assert(std::size(JNI_ENV_FUNCTION_NAMES) == ENV_SLOTS, "every slot of the JNIEnv table is listed");
static_assert(std::size(JNI_VM_FUNCTION_NAMES) == VM_SLOTS, "every slot of the JavaVM table is listed");

// Reads the arguments of a call, from C varargs or from a jvalue array.
class ArgumentReader {
public:
    // Keeps a pointer, not a copy, so reads advance the caller's va_list even though callStatic
    // and newString take the reader by value. The list must outlive the reader.
    explicit ArgumentReader(va_list* args) : m_pArgs(args) {}
    explicit ArgumentReader(const jvalue* values) : m_pValues(values) {}

    // A jvalue is a union, so the member that was written must be the one read; for a Z argument,
    // i would include bytes the caller may never have set. The index moves on one element for each
    // argument, whatever its size.
    jlong integer(char type) {
        if (m_pValues) {
            const jvalue& value = m_pValues[m_uIndex++];
            switch (type) {
            case 'Z':
                return value.z;
            case 'B':
                return value.b;
            case 'C':
                return value.c;
            case 'S':
                return value.s;
            case 'J':
                return value.j;
            default:
                return value.i;
            }
        }
        // Z, B, C and S are promoted to int when passed through varargs. A long is read as such
        // because va_arg with the wrong type is undefined and could misplace the arguments after
        // it.
        return type == 'J' ? va_arg(*m_pArgs, jlong) : va_arg(*m_pArgs, int);
    }
    double real(char type) {
        if (m_pValues) {
            const jvalue& value = m_pValues[m_uIndex++];
            return type == 'F' ? value.f : value.d;
        }
        return va_arg(*m_pArgs, double); // floats arrive promoted
    }
    jobject object() {
        if (m_pValues) {
            return m_pValues[m_uIndex++].l;
        }
        return va_arg(*m_pArgs, jobject);
    }

private:
    va_list* m_pArgs = nullptr;
    const jvalue* m_pValues = nullptr;
    size_t m_uIndex = 0;
};

} // namespace

// The JNI functions of the tables.
struct StandInJni {
    static StandInJavaVM& vm(JNIEnv* env) { return StandInJavaVM::from(env); }

    static jint getVersion(JNIEnv*) { return JNI_VERSION_10; }

    // A non-null name that setMissing did not list is taken as an existing class, so a misspelt
    // name is not noticed here. Each successful call makes a new local reference, even for the
    // same class.
    static jclass findClass(JNIEnv* env, const char* name) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        if (name == nullptr || self.m_sMissing.count(name) > 0) {
            self.m_strPendingException = "java/lang/NoClassDefFoundError";
            return nullptr;
        }
        return static_cast<jclass>(
            self.newLocal(std::make_unique<Object>(Object{Object::Kind::Class, name})));
    }

    // Serves both kinds of lookup. A bad signature or a method listed by setMissing gives null and
    // a pending NoSuchMethodError; a reference to anything but a class stops the process.
    static jmethodID lookUpMethod(JNIEnv* env, jclass clazz, const char* name, const char* signature,
                                  bool isStatic, const char* function) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        Object& owner = self.resolve(clazz, function);
        if (owner.kind != Object::Kind::Class) {
            fail(std::string(function) + " was given a reference that is not a class");
        }
        Method method{owner.bytes, name ? name : "", signature ? signature : "", isStatic, {}, 'V'};
        const bool valid =
            jni::parseMethodSignature(method.signature, method.argumentTypes, method.returnType);
        if (!valid || self.m_sMissing.count(owner.bytes + "." + method.name) > 0) {
            self.m_strPendingException = "java/lang/NoSuchMethodError";
            return nullptr;
        }
        if (!isStatic && (owner.bytes != "java/lang/String" || method.name != "<init>")) {
            fail("GetMethodID is implemented for the constructors of java/lang/String only, not " +
                 owner.bytes + "." + method.name);
        }
        // The signature separates overloads and the suffix separates static from instance: the
        // static go(I)V of a/B has the key a/B.go(I)VS.
        const std::string key = owner.bytes + "." + method.name + method.signature + (isStatic ? "S" : "I");
        // Looking up the same method again gives the same id. The unique_ptr keeps the Method at a
        // fixed address when the map grows, so ids stay valid until the VM is destroyed.
        std::unique_ptr<Method>& slot = self.m_mMethods[key];
        if (!slot) {
            slot = std::make_unique<Method>(std::move(method));
        }
        return reinterpret_cast<jmethodID>(slot.get());
    }

    static jmethodID getStaticMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
        return lookUpMethod(env, clazz, name, signature, true, "GetStaticMethodID");
    }

    static jmethodID getMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
        return lookUpMethod(env, clazz, name, signature, false, "GetMethodID");
    }

    static Value readValue(StandInJavaVM& self, char type, ArgumentReader& reader) {
        Value value;
        switch (type) {
        case 'Z':
            value.type = Value::Type::Boolean;
            value.integer = reader.integer(type) != 0;
            break;
        case 'J':
            value.type = Value::Type::Long;
            value.integer = reader.integer(type);
            break;
        case 'F':
        case 'D':
            value.type = Value::Type::Double;
            value.real = reader.real(type);
            break;
        case 'L': {
            const jobject reference = reader.object();
            if (reference == nullptr) {
                value.type = Value::Type::Null;
                break;
            }
            const Object& object = self.resolve(reference, "a static call");
            value.type = object.kind == Object::Kind::String      ? Value::Type::String
                         : object.kind == Object::Kind::ByteArray ? Value::Type::Bytes
                                                                  : Value::Type::Object;
            // Copied, so the recorded call keeps the contents after the native code deletes the
            // reference or changes the array. For a class or throwable it is the class name.
            value.bytes = object.bytes;
            break;
        }
        default: // B, C, S, I
            value.type = Value::Type::Int;
            value.integer = reader.integer(type);
        }
        return value;
    }

    // Records a static call and gives its result: an int for 'I' and 'Z', a new local String for 'L'.
    static jlong callStatic(JNIEnv* env, jclass clazz, jmethodID methodID, ArgumentReader reader,
                            const char* returnKinds, const char* function, jobject* objectResult = nullptr) {
        // The order is fixed: check the class and id, read the arguments, record the call, set any
        // exception, choose the result, and only then call the observer. A throwing method is
        // therefore still recorded and still gives its configured result.
        StandInJavaVM& self = vm(env);
        std::unique_lock<std::recursive_mutex> lock(self.m_mutex);
        const Object& owner = self.resolve(clazz, function);
        const Method* method = reinterpret_cast<const Method*>(methodID);
        // A null id is what a failed GetStaticMethodID returns, so using it unchecked ends here.
        // clazz need only be a live class reference; the class name recorded is that of the id.
        if (method == nullptr || !method->isStatic || owner.kind != Object::Kind::Class) {
            fail(std::string(function) + " needs a class and a static method id");
        }
        // returnKinds holds the type letter the entry point accepts. CallStaticIntMethod passes I,
        // so an id whose signature ends in Z stops the process instead of having its boolean read
        // as an int.
        if (std::strchr(returnKinds, method->returnType) == nullptr) {
            fail(std::string(function) + " called " + method->name + method->signature +
                 ", which returns another type");
        }
        StandInJavaVM::Call call{method->className, method->name, method->signature, {}};
        for (const char type : method->argumentTypes) {
            call.arguments.push_back(readValue(self, type, reader));
        }
        // Stored as a copy because call is still needed for the observer after the lock is
        // released, when another thread may change or clear m_vCalls.
        self.m_vCalls.push_back(call);
        if (self.m_sThrowingMethods.count(method->name) > 0) {
            self.m_strPendingException = "java/lang/RuntimeException";
        }
        jlong result = 0;
        // Results are looked up by method name alone, so methods of the same name in different
        // classes share one. Without a configured result an int is 0, a boolean false and an
        // object null.
        if (method->returnType == 'I' || method->returnType == 'Z') {
            const auto found = self.m_mIntResults.find(method->name);
            result = found == self.m_mIntResults.end() ? 0 : found->second;
        }
        if (objectResult != nullptr) {
            const auto found = self.m_mStringResults.find(method->name);
            *objectResult =
                found == self.m_mStringResults.end()
                    ? nullptr
                    : self.newLocal(std::make_unique<Object>(Object{Object::Kind::String, found->second}));
        }
        // The observer is copied under the lock and run without it on the calling thread. Another
        // thread can then use the VM or replace the observer while it runs, and the copy stays
        // alive until it returns.
        const std::function<void(const StandInJavaVM::Call&)> observer = self.m_callObserver;
        lock.unlock();
        if (observer) {
            observer(call);
        }
        return result;
    }

    static void callStaticVoidMethodV(JNIEnv* env, jclass clazz, jmethodID method, va_list args) {
        // Where va_list is an array type, the parameter has decayed to a pointer and its address
        // would not be the va_list* that ArgumentReader takes. The local copy has the proper type
        // and needs its own va_end.
        va_list copy;
        va_copy(copy, args);
        callStatic(env, clazz, method, ArgumentReader(&copy), "V", "CallStaticVoidMethod");
        va_end(copy);
    }
    static void callStaticVoidMethod(JNIEnv* env, jclass clazz, jmethodID method, ...) {
        va_list args;
        va_start(args, method);
        callStatic(env, clazz, method, ArgumentReader(&args), "V", "CallStaticVoidMethod");
        va_end(args);
    }
    static void callStaticVoidMethodA(JNIEnv* env, jclass clazz, jmethodID method, const jvalue* args) {
        callStatic(env, clazz, method, ArgumentReader(args), "V", "CallStaticVoidMethodA");
    }

    static jint callStaticIntMethodV(JNIEnv* env, jclass clazz, jmethodID method, va_list args) {
        va_list copy;
        va_copy(copy, args);
        const jlong result =
            callStatic(env, clazz, method, ArgumentReader(&copy), "I", "CallStaticIntMethod");
        va_end(copy);
        return static_cast<jint>(result);
    }
    static jint callStaticIntMethod(JNIEnv* env, jclass clazz, jmethodID method, ...) {
        va_list args;
        va_start(args, method);
        const jlong result =
            callStatic(env, clazz, method, ArgumentReader(&args), "I", "CallStaticIntMethod");
        va_end(args);
        return static_cast<jint>(result);
    }
    static jint callStaticIntMethodA(JNIEnv* env, jclass clazz, jmethodID method, const jvalue* args) {
        return static_cast<jint>(
            callStatic(env, clazz, method, ArgumentReader(args), "I", "CallStaticIntMethodA"));
    }

    static jboolean callStaticBooleanMethodV(JNIEnv* env, jclass clazz, jmethodID method, va_list args) {
        va_list copy;
        va_copy(copy, args);
        const jlong result =
            callStatic(env, clazz, method, ArgumentReader(&copy), "Z", "CallStaticBooleanMethod");
        va_end(copy);
        // setIntResult supplies booleans too. Comparing instead of casting matters because
        // jboolean has eight bits: a configured 256 would be cut to 0, but gives JNI_TRUE here.
        return result != 0 ? JNI_TRUE : JNI_FALSE;
    }
    static jboolean callStaticBooleanMethod(JNIEnv* env, jclass clazz, jmethodID method, ...) {
        va_list args;
        va_start(args, method);
        const jlong result =
            callStatic(env, clazz, method, ArgumentReader(&args), "Z", "CallStaticBooleanMethod");
        va_end(args);
        return result != 0 ? JNI_TRUE : JNI_FALSE;
    }
    static jboolean callStaticBooleanMethodA(JNIEnv* env, jclass clazz, jmethodID method,
                                             const jvalue* args) {
        return callStatic(env, clazz, method, ArgumentReader(args), "Z", "CallStaticBooleanMethodA") != 0;
    }

    static jobject callStaticObjectMethodV(JNIEnv* env, jclass clazz, jmethodID method, va_list args) {
        va_list copy;
        va_copy(copy, args);
        // Stays null when no string is configured for the method. Otherwise it becomes a new local
        // reference on each call, which counts as live until the native code deletes it.
        jobject result = nullptr;
        callStatic(env, clazz, method, ArgumentReader(&copy), "L", "CallStaticObjectMethod", &result);
        va_end(copy);
        return result;
    }
    static jobject callStaticObjectMethod(JNIEnv* env, jclass clazz, jmethodID method, ...) {
        va_list args;
        va_start(args, method);
        jobject result = nullptr;
        callStatic(env, clazz, method, ArgumentReader(&args), "L", "CallStaticObjectMethod", &result);
        va_end(args);
        return result;
    }
    static jobject callStaticObjectMethodA(JNIEnv* env, jclass clazz, jmethodID method, const jvalue* args) {
        jobject result = nullptr;
        callStatic(env, clazz, method, ArgumentReader(args), "L", "CallStaticObjectMethodA", &result);
        return result;
    }

    // new String(), new String(byte[]) and new String(byte[], String charset) with UTF-8.
    static jobject newString(JNIEnv* env, jclass clazz, jmethodID methodID, ArgumentReader reader) {
        // Serves the three NewObject forms. GetMethodID does not check which String constructor is
        // asked for, so the supported ones are picked out here by comparing the signature text.
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        const Method* method = reinterpret_cast<const Method*>(methodID);
        self.resolve(clazz, "NewObject");
        if (method == nullptr || method->isStatic || method->className != "java/lang/String") {
            fail("NewObject is implemented for java/lang/String only");
        }
        std::string text;
        if (method->signature == "([B)V" || method->signature == "([BLjava/lang/String;)V") {
            const Value bytes = readValue(self, 'L', reader);
            if (bytes.type != Value::Type::Bytes) {
                fail("new String(byte[]...) was given no byte array");
            }
            if (method->argumentTypes.size() == 2) {
                const Value charset = readValue(self, 'L', reader);
                if (charset.type != Value::Type::String || (strcasecmp(charset.bytes.c_str(), "utf-8") != 0 &&
                                                            strcasecmp(charset.bytes.c_str(), "utf8") != 0)) {
                    fail("new String(byte[], charset) is implemented for the charset utf-8 only");
                }
            }
            // The array holds standard UTF-8, while the bytes of a String object are modified
            // UTF-8. The conversion keeps GetStringUTFChars and the length functions consistent: a
            // zero byte becomes C0 80 and does not end the C string early.
            text = jni::toModifiedUtf8(bytes.bytes);
        } else if (method->signature != "()V") {
            fail("the String constructor " + method->signature + " is not implemented");
        }
        return self.newLocal(std::make_unique<Object>(Object{Object::Kind::String, text}));
    }
    static jobject newObject(JNIEnv* env, jclass clazz, jmethodID method, ...) {
        va_list args;
        va_start(args, method);
        const jobject result = newString(env, clazz, method, ArgumentReader(&args));
        va_end(args);
        return result;
    }
    static jobject newObjectV(JNIEnv* env, jclass clazz, jmethodID method, va_list args) {
        va_list copy;
        va_copy(copy, args);
        const jobject result = newString(env, clazz, method, ArgumentReader(&copy));
        va_end(copy);
        return result;
    }
    static jobject newObjectA(JNIEnv* env, jclass clazz, jmethodID method, const jvalue* args) {
        return newString(env, clazz, method, ArgumentReader(args));
    }

    // Takes no lock itself: callers hold m_mutex already and must keep it while they use the
    // returned reference, since DeleteLocalRef on another thread clears the bytes.
    static Object& stringOf(JNIEnv* env, jstring string, const char* function) {
        Object& object = vm(env).resolve(string, function);
        if (object.kind != Object::Kind::String) {
            fail(std::string(function) + " was given a reference that is not a string");
        }
        return object;
    }

    static jstring newStringUTF(JNIEnv* env, const char* bytes) {
        if (bytes == nullptr) {
            return nullptr;
        }
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        return static_cast<jstring>(
            self.newLocal(std::make_unique<Object>(Object{Object::Kind::String, bytes})));
    }
    static const char* getStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        const std::string& text = stringOf(env, string, "GetStringUTFChars").bytes;
        // The copy, terminator included, does not depend on the string object. Recording it in
        // m_sBuffers lets the release functions recognise it and the destructor free it if it was
        // never released.
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        self.m_sBuffers.insert(copy);
        if (isCopy != nullptr) {
            *isCopy = JNI_TRUE;
        }
        return copy;
    }
    static void releaseStringUTFChars(JNIEnv* env, jstring string, const char* chars) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        // Called only for its checks: the reference must still be a live string, so the characters
        // have to be released before DeleteLocalRef.
        stringOf(env, string, "ReleaseStringUTFChars");
        releaseBuffer(self, const_cast<char*>(chars), "ReleaseStringUTFChars");
    }
    static jsize getStringUTFLength(JNIEnv* env, jstring string) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        // Counts bytes, where GetStringLength counts UTF-16 units. A character stored as two
        // surrogates of three bytes gives 6 here and 2 there.
        return static_cast<jsize>(stringOf(env, string, "GetStringUTFLength").bytes.size());
    }
    static jsize getStringLength(JNIEnv* env, jstring string) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        return jni::utf16Length(stringOf(env, string, "GetStringLength").bytes);
    }

    // Erasing the set entry first is the ownership test: only a pointer found there is deleted,
    // and a second release finds nothing and stops the process. It expects m_mutex to be held.
    static void releaseBuffer(StandInJavaVM& self, char* buffer, const char* function) {
        if (self.m_sBuffers.erase(buffer) == 0) {
            fail(std::string(function) +
                 " was given a buffer this VM did not hand out, or one released before");
        }
        delete[] buffer;
    }

    static Object& arrayOf(JNIEnv* env, jarray array, const char* function) {
        Object& object = vm(env).resolve(array, function);
        if (object.kind != Object::Kind::ByteArray) {
            fail(std::string(function) + " was given a reference that is not a byte array");
        }
        return object;
    }
    static jbyteArray newByteArray(JNIEnv* env, jsize length) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        if (length < 0) {
            fail("NewByteArray with a negative length");
        }
        // Java arrays start zeroed, hence the fill with NUL characters. std::string serves as a
        // byte container here, so embedded zeros count towards the length.
        return static_cast<jbyteArray>(self.newLocal(std::make_unique<Object>(
            Object{Object::Kind::ByteArray, std::string(static_cast<size_t>(length), '\0')})));
    }
    static jsize getArrayLength(JNIEnv* env, jarray array) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        return static_cast<jsize>(arrayOf(env, array, "GetArrayLength").bytes.size());
    }
    static void checkRegion(const Object& array, jsize start, jsize length, const char* function) {
        // The sum is formed in size_t because two large jsize values could overflow. The negative
        // tests come first, as a negative value would turn into a huge one. In an array of 4,
        // start 2 with length 2 passes and start 3 with length 2 fails, since 5 exceeds 4.
        if (start < 0 || length < 0 ||
            static_cast<size_t>(start) + static_cast<size_t>(length) > array.bytes.size()) {
            fail(std::string(function) + " outside the array");
        }
    }
    static void setByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize length,
                                   const jbyte* bytes) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        Object& object = arrayOf(env, array, "SetByteArrayRegion");
        checkRegion(object, start, length, "SetByteArrayRegion");
        std::memcpy(object.bytes.data() + start, bytes, static_cast<size_t>(length));
    }
    static void getByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize length, jbyte* bytes) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        Object& object = arrayOf(env, array, "GetByteArrayRegion");
        checkRegion(object, start, length, "GetByteArrayRegion");
        std::memcpy(bytes, object.bytes.data() + start, static_cast<size_t>(length));
    }
    static jbyte* getByteArrayElements(JNIEnv* env, jbyteArray array, jboolean* isCopy) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        const std::string& bytes = arrayOf(env, array, "GetByteArrayElements").bytes;
        // Native code changes a copy, so the array sees the changes only when
        // ReleaseByteArrayElements writes them back.
        char* copy = new char[bytes.size() + 1];
        std::memcpy(copy, bytes.data(), bytes.size());
        self.m_sBuffers.insert(copy);
        if (isCopy != nullptr) {
            *isCopy = JNI_TRUE;
        }
        return reinterpret_cast<jbyte*>(copy);
    }
    static void releaseByteArrayElements(JNIEnv* env, jbyteArray array, jbyte* elements, jint mode) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        Object& object = arrayOf(env, array, "ReleaseByteArrayElements");
        char* buffer = reinterpret_cast<char*>(elements);
        // Checked before the copy below reads from the buffer; releaseBuffer would notice a wrong
        // pointer only afterwards, and not at all with JNI_COMMIT.
        if (self.m_sBuffers.count(buffer) == 0) {
            fail("ReleaseByteArrayElements was given a buffer this VM did not hand out, or one released "
                 "before");
        }
        // Mode 0 writes the buffer back and frees it, JNI_COMMIT writes it back and leaves it
        // usable, and JNI_ABORT frees it without writing. After JNI_COMMIT one more release is
        // needed.
        if (mode != JNI_ABORT) {
            std::memcpy(object.bytes.data(), buffer, object.bytes.size());
        }
        if (mode != JNI_COMMIT) {
            releaseBuffer(self, buffer, "ReleaseByteArrayElements");
        }
    }

    static void deleteLocalRef(JNIEnv* env, jobject reference) {
        if (reference == nullptr) {
            return;
        }
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        Object& object = self.resolve(reference, "DeleteLocalRef");
        // The entry stays in m_mObjects with its contents dropped. Its address is then not given
        // to a new object, so an outdated reference is reported by resolve instead of silently
        // naming something else.
        object.deleted = true;
        object.bytes.clear();
        object.bytes.shrink_to_fit();
    }

    // Lookups and calls do not test for a pending exception: they still run, and the exception
    // stays until ExceptionClear or until a later error replaces it.
    static jboolean exceptionCheck(JNIEnv* env) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        return vm(env).m_strPendingException.empty() ? JNI_FALSE : JNI_TRUE;
    }
    static jthrowable exceptionOccurred(JNIEnv* env) {
        StandInJavaVM& self = vm(env);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        if (self.m_strPendingException.empty()) {
            return nullptr;
        }
        // The throwable is itself a new local reference and counts as live until deleted. The
        // exception stays pending.
        return static_cast<jthrowable>(self.newLocal(
            std::make_unique<Object>(Object{Object::Kind::Throwable, self.m_strPendingException})));
    }
    static void exceptionClear(JNIEnv* env) {
        std::lock_guard<std::recursive_mutex> lock(vm(env).m_mutex);
        vm(env).m_strPendingException.clear();
    }

    // invocation interface
    static bool supportedVersion(jint version) {
        switch (version) {
        case JNI_VERSION_1_1:
        case JNI_VERSION_1_2:
        case JNI_VERSION_1_4:
        case JNI_VERSION_1_6:
        case JNI_VERSION_1_8:
        case JNI_VERSION_9:
        case JNI_VERSION_10:
            return true;
        default:
            return false;
        }
    }
    static jint getEnv(JavaVM* javaVM, void** env, jint version) {
        StandInJavaVM& self = StandInJavaVM::from(javaVM);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        *env = nullptr;
        // Tested before the thread, so an unsupported version gives JNI_EVERSION even on a
        // detached thread. Both failures leave the caller's env null.
        if (!supportedVersion(version)) {
            return JNI_EVERSION;
        }
        if (self.m_sAttachedThreads.count(std::this_thread::get_id()) == 0) {
            return JNI_EDETACHED;
        }
        *env = &self.m_env;
        return JNI_OK;
    }
    static jint attachCurrentThread(JavaVM* javaVM, void** env, void*) {
        StandInJavaVM& self = StandInJavaVM::from(javaVM);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        // Applies to threads already attached as well; they can still get the env through GetEnv.
        if (self.m_bAttachFails) {
            *env = nullptr;
            return JNI_ERR;
        }
        // A set, so attaching twice is harmless and one detach undoes it. All threads receive the
        // same env, so local references are not tied to a thread and detaching does not free them.
        self.m_sAttachedThreads.insert(std::this_thread::get_id());
        *env = &self.m_env;
        return JNI_OK;
    }
    static jint detachCurrentThread(JavaVM* javaVM) {
        StandInJavaVM& self = StandInJavaVM::from(javaVM);
        std::lock_guard<std::recursive_mutex> lock(self.m_mutex);
        self.m_sAttachedThreads.erase(std::this_thread::get_id());
        return JNI_OK;
    }
};

// The tables and the env and VM structures hold pointers into this object, so it must stay at its
// address while native code uses them.
StandInJavaVM::StandInJavaVM() {
    // Every slot first stops the process naming itself; the functions implemented replace theirs below.
#define ENGINE_FILL_SLOT(table, kind, Interface, names, Name)                                                \
    static_assert(sameText(names[offsetof(Interface, Name) / sizeof(void*)], #Name),                         \
                  "listed in slot order");                                                                   \
    table.Name =                                                                                             \
        &UnimplementedSlot<decltype(table.Name)>::call<kind, offsetof(Interface, Name) / sizeof(void*)>;
#define ENGINE_FILL_ENV_SLOT(Name)                                                                           \
    ENGINE_FILL_SLOT(m_envTable, Table::Env, JNINativeInterface_, JNI_ENV_FUNCTION_NAMES, Name)
#define ENGINE_FILL_VM_SLOT(Name)                                                                            \
    ENGINE_FILL_SLOT(m_vmTable, Table::Vm, JNIInvokeInterface_, JNI_VM_FUNCTION_NAMES, Name)
    // The lists expand to one assignment for each named function. The assert compares the position
    // of the member in the JNI structure with the position of its name, so a list in the wrong
    // order fails to compile instead of reporting the wrong function.
    ENGINE_JNI_ENV_FUNCTIONS(ENGINE_FILL_ENV_SLOT)
    ENGINE_JNI_VM_FUNCTIONS(ENGINE_FILL_VM_SLOT)
#undef ENGINE_FILL_VM_SLOT
#undef ENGINE_FILL_ENV_SLOT
#undef ENGINE_FILL_SLOT

    m_envTable.reserved0 = this;
    m_envTable.GetVersion = &StandInJni::getVersion;
    m_envTable.FindClass = &StandInJni::findClass;
    m_envTable.GetStaticMethodID = &StandInJni::getStaticMethodID;
    m_envTable.GetMethodID = &StandInJni::getMethodID;
    m_envTable.CallStaticVoidMethod = &StandInJni::callStaticVoidMethod;
    m_envTable.CallStaticVoidMethodV = &StandInJni::callStaticVoidMethodV;
    m_envTable.CallStaticVoidMethodA = &StandInJni::callStaticVoidMethodA;
    m_envTable.CallStaticIntMethod = &StandInJni::callStaticIntMethod;
    m_envTable.CallStaticIntMethodV = &StandInJni::callStaticIntMethodV;
    m_envTable.CallStaticIntMethodA = &StandInJni::callStaticIntMethodA;
    m_envTable.CallStaticBooleanMethod = &StandInJni::callStaticBooleanMethod;
    m_envTable.CallStaticBooleanMethodV = &StandInJni::callStaticBooleanMethodV;
    m_envTable.CallStaticBooleanMethodA = &StandInJni::callStaticBooleanMethodA;
    m_envTable.CallStaticObjectMethod = &StandInJni::callStaticObjectMethod;
    m_envTable.CallStaticObjectMethodV = &StandInJni::callStaticObjectMethodV;
    m_envTable.CallStaticObjectMethodA = &StandInJni::callStaticObjectMethodA;
    m_envTable.NewObject = &StandInJni::newObject;
    m_envTable.NewObjectV = &StandInJni::newObjectV;
    m_envTable.NewObjectA = &StandInJni::newObjectA;
    m_envTable.NewStringUTF = &StandInJni::newStringUTF;
    m_envTable.GetStringUTFChars = &StandInJni::getStringUTFChars;
    m_envTable.ReleaseStringUTFChars = &StandInJni::releaseStringUTFChars;
    m_envTable.GetStringUTFLength = &StandInJni::getStringUTFLength;
    m_envTable.GetStringLength = &StandInJni::getStringLength;
    m_envTable.NewByteArray = &StandInJni::newByteArray;
    m_envTable.GetArrayLength = &StandInJni::getArrayLength;
    m_envTable.SetByteArrayRegion = &StandInJni::setByteArrayRegion;
    m_envTable.GetByteArrayRegion = &StandInJni::getByteArrayRegion;
    m_envTable.GetByteArrayElements = &StandInJni::getByteArrayElements;
    m_envTable.ReleaseByteArrayElements = &StandInJni::releaseByteArrayElements;
    m_envTable.DeleteLocalRef = &StandInJni::deleteLocalRef;
    m_envTable.ExceptionCheck = &StandInJni::exceptionCheck;
    m_envTable.ExceptionOccurred = &StandInJni::exceptionOccurred;
    m_envTable.ExceptionClear = &StandInJni::exceptionClear;

    m_vmTable.reserved0 = this;
    m_vmTable.GetEnv = &StandInJni::getEnv;
    m_vmTable.AttachCurrentThread = &StandInJni::attachCurrentThread;
    m_vmTable.AttachCurrentThreadAsDaemon = &StandInJni::attachCurrentThread;
    m_vmTable.DetachCurrentThread = &StandInJni::detachCurrentThread;

    m_env.functions = &m_envTable;
    m_vm.functions = &m_vmTable;
}

// Frees the buffers native code never released, as the set holds plain pointers; objects and
// methods are owned by unique_ptr. References, ids and buffers are all invalid afterwards.
StandInJavaVM::~StandInJavaVM() {
    for (char* buffer : m_sBuffers) {
        delete[] buffer;
    }
}

// Works only for an env whose table this class filled; in another VM's table the slot does not
// lead to a StandInJavaVM.
StandInJavaVM& StandInJavaVM::from(JNIEnv* env) {
    return *static_cast<StandInJavaVM*>(env->functions->reserved0);
}

StandInJavaVM& StandInJavaVM::from(JavaVM* vm) {
    return *static_cast<StandInJavaVM*>(vm->functions->reserved0);
}

jobject StandInJavaVM::newLocal(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    m_mObjects.emplace(raw, std::move(object));
    return reinterpret_cast<jobject>(raw);
}

// Looks the address up without reading through it, so a stray pointer is reported instead of
// followed. Callers hold m_mutex for the lookup and for as long as they use the result.
StandInJavaVM::Object& StandInJavaVM::resolve(jobject reference, const char* function) {
    const auto found = m_mObjects.find(reinterpret_cast<const Object*>(reference));
    if (found == m_mObjects.end()) {
        fail(std::string(function) +
             (reference ? " was given a reference this VM never made" : " was given null"));
    }
    if (found->second->deleted) {
        fail(std::string(function) + " was given a local reference that was already deleted");
    }
    return *found->second;
}

std::vector<StandInJavaVM::Call> StandInJavaVM::getCalls() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_vCalls;
}

void StandInJavaVM::clearCalls() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_vCalls.clear();
}

// An empty function turns observing off. A call that has already copied the earlier observer still
// runs it.
void StandInJavaVM::setCallObserver(std::function<void(const Call&)> observer) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_callObserver = std::move(observer);
}

// Goes through deleted objects too, because their entries are not removed. Classes and throwables
// count as well as strings and arrays.
size_t StandInJavaVM::getLiveLocalReferenceCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    size_t live = 0;
    for (const auto& entry : m_mObjects) {
        live += entry.second->deleted ? 0 : 1;
    }
    return live;
}

size_t StandInJavaVM::getUnreleasedBufferCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_sBuffers.size();
}

bool StandInJavaVM::isThreadAttached(std::thread::id thread) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_sAttachedThreads.count(thread) > 0;
}

bool StandInJavaVM::hasPendingException() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return !m_strPendingException.empty();
}

// The key must match those built by the lookups: a/B for FindClass, a/B.go for a method, with
// slashes as in JNI names. A method entry covers all its overloads. References and method ids
// obtained earlier keep working.
void StandInJavaVM::setMissing(const std::string& className, const std::string& methodName) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sMissing.insert(methodName.empty() ? className : className + "." + methodName);
}

// The text becomes the bytes of the returned string without conversion, so it is expected in
// modified UTF-8. Setting the same name again replaces it.
void StandInJavaVM::setStringResult(const std::string& methodName, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mStringResults[methodName] = text;
}

void StandInJavaVM::setIntResult(const std::string& methodName, int32_t value) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mIntResults[methodName] = value;
}

// The exception becomes pending on each call of a method with this name, in whatever class, not
// just on the first.
void StandInJavaVM::setThrowingMethod(const std::string& methodName) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sThrowingMethods.insert(methodName);
}

void StandInJavaVM::setAttachFails(bool fails) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bAttachFails = fails;
}

// Gives a short text form: a call of go with the int 3, true and null reads go 3 true null. A byte
// array shows only its size, and a Java char appears as its number, so A reads 65.
std::string StandInJavaVM::Call::describe() const {
    std::string text = methodName;
    for (const Value& argument : arguments) {
        text += ' ';
        switch (argument.type) {
        case Value::Type::Int:
        case Value::Type::Long:
            text += std::to_string(argument.integer);
            break;
        case Value::Type::Boolean:
            text += argument.integer ? "true" : "false";
            break;
        case Value::Type::Double:
            text += JSONNode("", argument.real).asString();
            break;
        case Value::Type::String:
            JSONNode::appendQuoted(text, argument.bytes);
            break;
        case Value::Type::Bytes:
            text += "bytes[" + std::to_string(argument.bytes.size()) + "]";
            break;
        case Value::Type::Null:
            text += "null";
            break;
        case Value::Type::Object:
            text += "object";
            break;
        }
    }
    return text;
}

} // namespace engine
