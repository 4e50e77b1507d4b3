#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine::jni {

// Splits a method signature such as "(Ljava/lang/String;[BI)V" into the first character of each
// parameter type ('L' for objects and arrays) and that of the return type; false when it is not one.
bool parseMethodSignature(const std::string& signature, std::vector<char>& argumentTypes, char& returnType);

// The modified UTF-8 form Java keeps text in: U+0000 as C0 80 and supplementary characters as two
// encoded surrogates. Decoding UTF-8 bytes into a Java string gives this form.
std::string toModifiedUtf8(const std::string& utf8);

// The number of UTF-16 units of modified UTF-8 text.
jsize utf16Length(const std::string& text);

} // namespace engine::jni
