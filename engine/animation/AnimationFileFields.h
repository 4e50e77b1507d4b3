#pragma once

#include "engine/base/Geometry.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// Reads the fields of the JSON objects of a stand-in animation file (skeleton or armature), collecting
// one line per problem: an unknown field, a field of the wrong type or out of range. A bad field reads as
// the fallback. Every line starts with the file's kind and name ("skeleton Hero/hero.json: ...").
class AnimationFileFields {
public:
    AnimationFileFields(std::string source, std::vector<std::string>& problems)
        : m_strSource(std::move(source)), m_vProblems(problems) {}

    void problem(const std::string& where, const std::string& what);
    // Every member of `object` not in `known` is a problem.
    void checkKnown(const nlohmann::json& object, std::initializer_list<const char*> known,
                    const std::string& where);

    // The field when present and of its kind (a number at least `minimum`), else the fallback; a missing
    // field is no problem.
    float number(const nlohmann::json& object, const char* key, float fallback, float minimum,
                 const std::string& where);
    int integer(const nlohmann::json& object, const char* key, int fallback, int minimum,
                const std::string& where);
    bool boolean(const nlohmann::json& object, const char* key, bool fallback, const std::string& where);
    std::string text(const nlohmann::json& object, const char* key, const std::string& where);
    // A pair [x, y] of numbers.
    Vec2 pair(const nlohmann::json& object, const char* key, const std::string& where);
    // The field when it is an array; null (a problem when present) otherwise.
    const nlohmann::json* array(const nlohmann::json& object, const char* key, const std::string& where);
    // The "name" of an element of a list (`kind`: "a bone", "an event"...); empty, with a problem, when
    // the element is no object or has no non-empty name: the reader then skips it.
    std::string elementName(const nlohmann::json& element, const char* kind, const std::string& where);

private:
    const nlohmann::json* present(const nlohmann::json& object, const char* key) const;
    void wrongType(const std::string& where, const char* key, const char* expected);

    std::string m_strSource;
    std::vector<std::string>& m_vProblems;
};

} // namespace engine
