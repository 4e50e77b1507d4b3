/*
 * Reads typed fields out of JSON objects and gathers problems instead of stopping at the first, so
 * one pass over a file can report them all. Each typed reader looks its field up through present,
 * takes a missing one quietly as the fallback, an empty value or null, and reports a wrong one
 * through wrongType. All messages end in problem, which appends to the caller's list; that list is
 * held by reference and must outlive this object.
 */
#include "engine/animation/AnimationFileFields.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace engine {

namespace {

// Gives the expectation that ends a range message, such as "an integer, at least 1" for a minimum
// of 1.
std::string atLeast(const char* kind, double minimum) {
    char text[64];
    std::snprintf(text, sizeof text, "%s, at least %g", kind, minimum);
    return text;
}

} // namespace

// An empty where drops its part of the line, so source and message are joined by a single colon.
void AnimationFileFields::problem(const std::string& where, const std::string& what) {
    m_vProblems.push_back(m_strSource + ": " + (where.empty() ? std::string() : where + ": ") + what);
}

void AnimationFileFields::checkKnown(const nlohmann::json& object, std::initializer_list<const char*> known,
                                     const std::string& where) {
    // A non-object has no member names to check and passes silently here; elementName reports it
    // for list elements.
    if (!object.is_object()) {
        return;
    }
    for (auto member = object.begin(); member != object.end(); ++member) {
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&](const char* name) { return member.key() == name; });
        if (!isKnown) {
            problem(where, "unknown field \"" + member.key() + "\"");
        }
    }
}

// The pointer refers into the object itself, so it is valid only while that object lives
// unchanged. A member holding JSON null counts as present and so fails the readers' type checks.
const nlohmann::json* AnimationFileFields::present(const nlohmann::json& object, const char* key) const {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto member = object.find(key);
    return member == object.end() ? nullptr : &*member;
}

void AnimationFileFields::wrongType(const std::string& where, const char* key, const char* expected) {
    problem(where, std::string("\"") + key + "\" must be " + expected);
}

float AnimationFileFields::number(const nlohmann::json& object, const char* key, float fallback,
                                  float minimum, const std::string& where) {
    const nlohmann::json* value = present(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // The negated comparison also turns away NaN, which a plain "less than minimum" would let
    // through. Values above 1e9 are refused too, although the message names only the minimum.
    if (!value->is_number() || !(value->get<double>() >= minimum) || value->get<double>() > 1e9) {
        wrongType(where, key, atLeast("a number", minimum).c_str());
        return fallback;
    }
    return value->get<float>();
}

int AnimationFileFields::integer(const nlohmann::json& object, const char* key, int fallback, int minimum,
                                 const std::string& where) {
    const nlohmann::json* value = present(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // The range is compared as double before narrowing, so 3000000000 is reported instead of
    // wrapping into an int. A value written as 3.0 is a floating-point number to the library and
    // is refused.
    if (!value->is_number_integer() || value->get<double>() < minimum || value->get<double>() > INT_MAX) {
        wrongType(where, key, atLeast("an integer", minimum).c_str());
        return fallback;
    }
    return value->get<int>();
}

bool AnimationFileFields::boolean(const nlohmann::json& object, const char* key, bool fallback,
                                  const std::string& where) {
    const nlohmann::json* value = present(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        wrongType(where, key, "true or false");
        return fallback;
    }
    return value->get<bool>();
}

std::string AnimationFileFields::text(const nlohmann::json& object, const char* key,
                                      const std::string& where) {
    const nlohmann::json* value = present(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        wrongType(where, key, "a string");
        return {};
    }
    return value->get<std::string>();
}

Vec2 AnimationFileFields::pair(const nlohmann::json& object, const char* key, const std::string& where) {
    const nlohmann::json* value = present(object, key);
    if (value == nullptr) {
        return {};
    }
    // The size is checked before the elements are indexed; the numbers themselves have no range
    // limit.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
        wrongType(where, key, "a pair of numbers [x, y]");
        return {};
    }
    return Vec2((*value)[0].get<float>(), (*value)[1].get<float>());
}

const nlohmann::json* AnimationFileFields::array(const nlohmann::json& object, const char* key,
                                                 const std::string& where) {
    const nlohmann::json* value = present(object, key);
    // Null covers both a missing field and a wrong type, but only the second adds a problem.
    if (value != nullptr && !value->is_array()) {
        wrongType(where, key, "an array");
        return nullptr;
    }
    return value;
}

std::string AnimationFileFields::elementName(const nlohmann::json& element, const char* kind,
                                             const std::string& where) {
    std::string name = text(element, "name", where);
    // A "name" of the wrong type yields two lines, one from text and one from here.
    if (!element.is_object() || name.empty()) {
        problem(where, std::string(kind) + " is an object with a non-empty \"name\"");
        return {};
    }
    return name;
}

} // namespace engine
