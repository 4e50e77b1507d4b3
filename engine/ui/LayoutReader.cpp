/*
 * Builds a tree of widgets from a JSON layout and collects a message for each problem, going on
 * with defaults where it can. A Builder loads the sprite sheets, then walks down from the root:
 * the type picks a row of kinds(), the row makes the widget, applyCommon and the row's apply
 * function set its fields, and addChildren recurses. A file that built without a problem is kept
 * with its document and the answers to its field reads, which the next build of the same text
 * replays. The kept layouts and the shared text buffer have no lock: one thread at a time.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {
namespace ui {

namespace {

using Json = nlohmann::json;

// A picture field: a frame name, or {"frame": NAME} / {"file": PATH}.
struct PictureField {
    const std::string* name; // in the document being built
    TextureResType type = TextureResType::PLIST;
};

// The answers of a build's field reads, in the order they were asked: whether each found its field,
// and what each found read as (a value of the reader's type, at most 16 bytes, copied as bytes). A
// document built without a problem is built again by the same reads in the same order (the readers
// ask by what they were answered), so these answer them without a search or a conversion.
class Answers {
public:
    // A new word starts at reads 0, 64, 128 and so on; read 70 gets bit 6 of word 1. Only a found
    // field takes a slot in m_vValues: for found, absent, found the word is 101 in binary (5) and
    // two values are kept.
    template <typename T> void add(const std::optional<T>& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Answer), "an answer's bytes");
        if (m_uAsked % 64 == 0) {
            m_vFound.push_back(0);
        }
        if (value) {
            m_vFound.back() |= uint64_t{1} << (m_uAsked % 64);
            Answer& answer = m_vValues.emplace_back();
            std::memcpy(answer.bytes, &*value, sizeof(T));
        }
        ++m_uAsked;
    }

    // Reads the answers from the first, in order.
    class Cursor {
    public:
        explicit Cursor(const Answers& answers) : m_answers(answers) {}
        bool atEnd() const { return m_uAsked == m_answers.m_uAsked; }
        // T has to be the type that the matching add() was given, since the bytes carry no type,
        // and atEnd() must be false. The two counters run apart: an absent field moves only
        // m_uAsked, a found one m_uFound as well.
        template <typename T> std::optional<T> next() {
            const size_t asked = m_uAsked++;
            if (((m_answers.m_vFound[asked / 64] >> (asked % 64)) & 1u) == 0) {
                return std::nullopt;
            }
            T value;
            std::memcpy(&value, m_answers.m_vValues[m_uFound++].bytes, sizeof(T));
            return value;
        }

    private:
        const Answers& m_answers;
        size_t m_uAsked = 0;
        size_t m_uFound = 0;
    };

private:
    struct Answer {
        alignas(8) unsigned char bytes[16];
    };
    std::vector<uint64_t> m_vFound; // bit i % 64 of word i / 64: the i-th read found its field
    std::vector<Answer> m_vValues;
    size_t m_uAsked = 0;
};

class Builder;
using ApplyKind = void (*)(Builder&, const Json&, Widget*);

// One widget type of the format: its name, how to make one, and its own fields.
struct KindRow {
    std::string_view type; // compared length first
    Widget* (*create)();
    // The names beyond COMMON_FIELDS, used only to report unknown ones. A field that apply reads
    // but this list lacks is still applied, yet it is reported, and the report stops the file from
    // being kept for replay.
    std::vector<const char*> fields;
    // May cast the widget statically to its own type, so it must stay paired with the right
    // create.
    ApplyKind apply;
};

const std::vector<const char*> COMMON_FIELDS = {
    "type",           "name",         "tag",     "position", "anchor",  "size",
    "scale",          "rotation",     "visible", "opacity",  "color",   "zOrder",
    "cascadeOpacity", "touchEnabled", "enabled", "bright",   "children"};

// Carries the state of one build: the current widget's place and listed fields, the problems so
// far, and the recording or replay of reads. The readers report a bad field through bad() and
// answer as if it were absent, so the apply functions need no error handling of their own.
// recordAnswers() or replayAnswers() has to be called before build(), because the first reads
// happen at its start.
class Builder {
public:
    Builder(std::string source, bool logProblems) : m_source(std::move(source)), m_bLog(logProblems) {}

    // Null when the text is no JSON (a problem noted).
    std::shared_ptr<const Json> parse(const std::string& text);
    // `checked`: the document built once before without a problem, so its fields need no checking
    // (unknown fields, the widgets' descriptions for the messages) and only the sprite sheets' presence,
    // which depends on the files, is looked at again.
    Widget* build(const Json& document, bool checked);
    bool hasProblems() const { return !m_problems.empty(); }
    std::vector<std::string> takeProblems() { return std::move(m_problems); }

    // Keeps the answers of this build's field reads in `answers`, which must outlive the build.
    void recordAnswers(Answers& answers) { m_pRecording = &answers; }
    // Answers this build's reads from those of an earlier build of the same document without a
    // problem, which asked the same ones in the same order.
    void replayAnswers(const Answers& answers) { m_replay.emplace(answers); }

    // field readers: absent fields give the fallback silently, bad ones a problem and the fallback
    const Json* field(const Json& object, std::string_view key) {
        // Absence is turned into an empty optional, so that the recording spends one bit on it and
        // no value.
        return answered<const Json*>([&] {
                   const Json* value = lookUp(object, key);
                   return value ? std::optional<const Json*>(value) : std::nullopt;
               })
            .value_or(nullptr);
    }
    // Neither records nor replays, so it suits look-ups that only some builds make. The widget
    // being built is answered from its list; another object, such as the document itself, is
    // searched directly.
    const Json* lookUp(const Json& object, std::string_view key) const {
        if (&object == m_pListedObject) {
            if ((m_uListedMarks & fieldMark(key)) == 0) {
                return nullptr;
            }
            for (const auto& [name, value] : m_listedFields) {
                if (name == key) {
                    return value;
                }
            }
            return nullptr;
        }
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }
    bool readBool(const Json& object, std::string_view key, bool fallback) {
        return answered<bool>([&] { return lookBool(object, key); }).value_or(fallback);
    }
    std::optional<float> readNumber(const Json& object, std::string_view key) {
        return answered<float>([&] { return lookNumber(object, key); });
    }
    std::optional<int> readInt(const Json& object, std::string_view key, int min, int max) {
        return answered<int>([&] { return lookInt(object, key, min, max); });
    }
    // The text in the document (valid while it is built), or null.
    const std::string* readString(const Json& object, std::string_view key) {
        return answered<const std::string*>([&] { return lookString(object, key); }).value_or(nullptr);
    }
    std::string readString(const Json& object, std::string_view key, const char* fallback) {
        const std::string* text = readString(object, key);
        return text ? *text : fallback;
    }
    std::optional<PictureField> readPicture(const Json& object, std::string_view key) {
        return answered<PictureField>([&] { return lookPicture(object, key); });
    }
    std::optional<Vec2> readPair(const Json& object, std::string_view key) {
        return answered<Vec2>([&] { return lookPair(object, key); });
    }
    std::optional<Rect> readRect(const Json& object, std::string_view key) {
        return answered<Rect>([&] { return lookRect(object, key); });
    }
    std::optional<Color4B> readColor(const Json& object, std::string_view key, bool alphaAllowed) {
        return answered<Color4B>([&] { return lookColor(object, key, alphaAllowed); });
    }
    std::optional<int> readChoice(const Json& object, std::string_view key,
                                  const std::vector<const char*>& choices);

    // Names the current widget from m_where. A caller that rejects a value after reading it, as
    // applyLoadingBar does with a percent out of range, uses this as well.
    void bad(std::string_view key, const std::string& what) {
        problem("widget " + m_where + ": field '" + std::string(key) + "' " + what + "; using the default");
    }

private:
    // A read answered from the replayed answers, else looked up in the document (and recorded).
    template <typename T, typename Look> std::optional<T> answered(const Look& look) {
        // A replay does not look at the key: a read added, dropped or moved on one path would get
        // the answer of another field. Conditions around a read may therefore depend only on the
        // document and earlier answers. Reads past the last recorded answer go to the document.
        if (m_replay && !m_replay->atEnd()) {
            return m_replay->next<T>();
        }
        std::optional<T> value = look();
        if (m_pRecording) {
            m_pRecording->add(value);
        }
        return value;
    }
    // The readers' look-ups in the document.
    std::optional<bool> lookBool(const Json& object, std::string_view key);
    std::optional<float> lookNumber(const Json& object, std::string_view key);
    std::optional<int> lookInt(const Json& object, std::string_view key, int min, int max);
    std::optional<const std::string*> lookString(const Json& object, std::string_view key);
    std::optional<PictureField> lookPicture(const Json& object, std::string_view key);
    std::optional<Vec2> lookPair(const Json& object, std::string_view key);
    std::optional<Rect> lookRect(const Json& object, std::string_view key);
    std::optional<Color4B> lookColor(const Json& object, std::string_view key, bool alphaAllowed);

    // The message is kept even when it is not logged: the check functions return the list, and
    // hasProblems() decides by it whether a file is kept for replay.
    void problem(const std::string& text) {
        const std::string line = "layout " + m_source + ": " + text;
        if (m_bLog) {
            log("%s", line.c_str());
        }
        m_problems.push_back(line);
    }
    void loadSheets(const Json& document);
    void listFields(const Json& object);
    // `depth`: the widget's nesting below the root (0 for the root).
    Widget* buildWidget(const Json& object, const std::string& where, size_t depth);
    void applyCommon(const Json& object, Widget* widget, const KindRow* kind);
    void addChildren(const Json& object, Widget* widget, const std::string& where, size_t depth);

    std::string m_source;
    bool m_bLog;
    bool m_bChecked = false;
    // Place and name of the widget being built, such as root/0/2 'ok' for the third child of the
    // root's first child. It stays empty in a checked build.
    std::string m_where;
    std::vector<std::string> m_problems;
    // The fields of the widget being built, listed once: a widget reads some forty names, most of them
    // absent, and a look-up in the short list (lengths compared first) is cheaper than one in the object.
    // A name's mark is a bit chosen by its length and first letter; a name whose mark is not among the
    // listed fields' marks is absent without a comparison.
    static uint64_t fieldMark(std::string_view name) {
        // For "name" this is 4 * 7 + 110 = 138, and 138 & 63 = 10, so bit 10. "text" and "type"
        // share bit 16, which is why a matching mark still needs the comparison in lookUp.
        const unsigned first = name.empty() ? 0u : static_cast<unsigned char>(name.front());
        return uint64_t{1} << ((name.size() * 7 + first) & 63);
    }
    const Json* m_pListedObject = nullptr;
    // Views of the keys and pointers to the values in the document, which has to stay alive and
    // unchanged meanwhile.
    std::vector<std::pair<std::string_view, const Json*>> m_listedFields;
    uint64_t m_uListedMarks = 0;
    Answers* m_pRecording = nullptr;
    std::optional<Answers::Cursor> m_replay;
};

// An absent field and a bad one both end as an empty optional; only the bad one leaves a message.
// The other look-ups follow the same pattern.
std::optional<bool> Builder::lookBool(const Json& object, std::string_view key) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        bad(key, "must be true or false");
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<float> Builder::lookNumber(const Json& object, std::string_view key) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        bad(key, "must be a number");
        return std::nullopt;
    }
    return value->get<float>();
}

std::optional<int> Builder::lookInt(const Json& object, std::string_view key, int min, int max) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        bad(key, "must be an integer");
        return std::nullopt;
    }
    // Goes through double, which holds each int exactly: 3.0 passes as 3, while 3.5 or a value out
    // of range is refused before the cast could overflow.
    const double number = value->get<double>();
    if (number != std::floor(number) || number < min || number > max) {
        bad(key, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<const std::string*> Builder::lookString(const Json& object, std::string_view key) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        bad(key, "must be a string");
        return std::nullopt;
    }
    return &value->get_ref<const std::string&>();
}

std::optional<PictureField> Builder::lookPicture(const Json& object, std::string_view key) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return PictureField{&value->get_ref<const std::string&>(), TextureResType::PLIST};
    }
    // Exactly one member is allowed, so an object with both frame and file, or with an extra key,
    // is refused rather than half read.
    if (value->is_object() && value->size() == 1) {
        const auto entry = value->begin();
        const bool isFrame = entry.key() == "frame";
        if ((isFrame || entry.key() == "file") && entry->is_string()) {
            return PictureField{&entry->get_ref<const std::string&>(),
                                isFrame ? TextureResType::PLIST : TextureResType::LOCAL};
        }
    }
    bad(key, "must be a frame name or {\"frame\": NAME} or {\"file\": PATH}");
    return std::nullopt;
}

std::optional<Vec2> Builder::lookPair(const Json& object, std::string_view key) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    // The size is tested before the elements, because operator[] on a const array does not check
    // its index.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
        bad(key, "must be an array of two numbers");
        return std::nullopt;
    }
    return Vec2((*value)[0].get<float>(), (*value)[1].get<float>());
}

std::optional<Rect> Builder::lookRect(const Json& object, std::string_view key) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    const bool fourNumbers =
        value->is_array() && value->size() == 4 &&
        std::all_of(value->begin(), value->end(), [](const Json& n) { return n.is_number(); });
    if (!fourNumbers) {
        bad(key, "must be an array of four numbers [x, y, width, height]");
        return std::nullopt;
    }
    return Rect((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
                (*value)[3].get<float>());
}

std::optional<Color4B> Builder::lookColor(const Json& object, std::string_view key, bool alphaAllowed) {
    const Json* value = lookUp(object, key);
    if (!value) {
        return std::nullopt;
    }
    const bool sized = value->is_array() && (value->size() == 3 || (alphaAllowed && value->size() == 4));
    const bool bytes = sized && std::all_of(value->begin(), value->end(), [](const Json& n) {
                           // The parser stores 255 as unsigned, -1 as signed and 255.0 as floating
                           // point, so the type test alone refuses negative numbers and fractions,
                           // and the cast to a byte below loses nothing.
                           return n.is_number_unsigned() && n.get<uint64_t>() <= 255;
                       });
    if (!bytes) {
        bad(key, alphaAllowed ? "must be [r, g, b] or [r, g, b, a] of integers 0..255"
                              : "must be [r, g, b] of integers 0..255");
        return std::nullopt;
    }
    const auto component = [&](size_t i) { return static_cast<uint8_t>((*value)[i].get<uint64_t>()); };
    return Color4B(component(0), component(1), component(2), value->size() == 4 ? component(3) : 255);
}

// Gives the index of the text in choices: "right" in {"left", "center", "right"} gives 2, which
// the callers use as an enum value or a table index. Only the text is a recorded read; the
// comparison runs again on a replay.
std::optional<int> Builder::readChoice(const Json& object, std::string_view key,
                                       const std::vector<const char*>& choices) {
    const std::string* text = readString(object, key);
    if (!text) {
        return std::nullopt;
    }
    for (size_t i = 0; i < choices.size(); ++i) {
        if (*text == choices[i]) {
            return static_cast<int>(i);
        }
    }
    std::string list;
    for (const char* choice : choices) {
        list += (list.empty() ? "" : ", ") + std::string("\"") + choice + "\"";
    }
    bad(key, "must be one of " + list);
    return std::nullopt;
}

// the kinds' own fields

Color3B rgb(const Color4B& c) {
    return {c.r, c.g, c.b};
}

void applyLayoutFields(Builder& in, const Json& object, Layout* layout) {
    // A colour also switches the background to SOLID; when it is absent or bad, type and colour
    // stay as they were.
    if (auto color = in.readColor(object, "backgroundColor", false)) {
        layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(rgb(*color));
    }
    if (auto opacity = in.readInt(object, "backgroundOpacity", 0, 255)) {
        layout->setBackGroundColorOpacity(static_cast<uint8_t>(*opacity));
    }
    layout->setBackGroundImageScale9Enabled(in.readBool(object, "backgroundScale9", false));
    if (auto insets = in.readRect(object, "capInsets")) {
        layout->setBackGroundImageCapInsets(*insets);
    }
    if (auto picture = in.readPicture(object, "backgroundImage")) {
        layout->setBackGroundImage(*picture->name, picture->type);
    }
    // The fallback is the panel's present setting, so a widget created with clipping on keeps it
    // when the field is absent.
    layout->setClippingEnabled(in.readBool(object, "clipping", layout->isClippingEnabled()));
}

void applyLayout(Builder& in, const Json& object, Widget* widget) {
    applyLayoutFields(in, object, static_cast<Layout*>(widget));
}

void applyScrollView(Builder& in, const Json& object, Widget* widget) {
    auto* view = static_cast<ScrollView*>(widget);
    applyLayoutFields(in, object, view);
    // The index is cast straight to the enum, so the list must stay in the order of the enum's
    // values.
    if (auto direction = in.readChoice(object, "direction", {"none", "vertical", "horizontal", "both"})) {
        view->setDirection(static_cast<ScrollView::Direction>(*direction));
    }
    if (auto inner = in.readPair(object, "innerSize")) {
        view->setInnerContainerSize({inner->x, inner->y});
    }
    view->setBounceEnabled(in.readBool(object, "bounce", false));
    view->setInertiaScrollEnabled(in.readBool(object, "inertia", true));
}

// Fields read into an optional leave the button's own default when absent. The two flags are set
// in each case, to false unless the document says otherwise.
void applyButton(Builder& in, const Json& object, Widget* widget) {
    auto* button = static_cast<Button*>(widget);
    button->setScale9Enabled(in.readBool(object, "scale9", false));
    if (auto insets = in.readRect(object, "capInsets")) {
        button->setCapInsets(*insets);
    }
    if (auto picture = in.readPicture(object, "normal")) {
        button->loadTextureNormal(*picture->name, picture->type);
    }
    if (auto picture = in.readPicture(object, "pressed")) {
        button->loadTexturePressed(*picture->name, picture->type);
    }
    if (auto picture = in.readPicture(object, "disabled")) {
        button->loadTextureDisabled(*picture->name, picture->type);
    }
    if (auto title = in.readString(object, "title")) {
        button->setTitleText(*title);
    }
    if (auto size = in.readNumber(object, "titleFontSize")) {
        button->setTitleFontSize(*size);
    }
    if (auto font = in.readString(object, "titleFontName")) {
        button->setTitleFontName(*font);
    }
    if (auto color = in.readColor(object, "titleColor", false)) {
        button->setTitleColor(rgb(*color));
    }
    button->setPressedActionEnabled(in.readBool(object, "pressedZoom", false));
    if (auto zoom = in.readNumber(object, "zoomScale")) {
        button->setZoomScale(*zoom);
    }
}

void applyImageView(Builder& in, const Json& object, Widget* widget) {
    auto* image = static_cast<ImageView*>(widget);
    // Comes before the picture: ImageView::loadTexture leaves the content size alone once scale-9
    // is on.
    image->setScale9Enabled(in.readBool(object, "scale9", false));
    if (auto insets = in.readRect(object, "capInsets")) {
        image->setCapInsets(*insets);
    }
    if (auto picture = in.readPicture(object, "image")) {
        image->loadTexture(*picture->name, picture->type);
    }
}

void applyText(Builder& in, const Json& object, Widget* widget) {
    auto* text = static_cast<Text*>(widget);
    if (auto font = in.readString(object, "fontName")) {
        text->setFontName(*font);
    }
    if (auto size = in.readNumber(object, "fontSize")) {
        text->setFontSize(*size);
    }
    if (auto color = in.readColor(object, "textColor", true)) {
        text->setTextColor(*color);
    }
    // Indexed by the positions in the choice lists below, so each table and its list must keep the
    // same order. Unlike a cast, this does not depend on the numbers behind the enum.
    static const TextHAlignment H_ALIGNMENTS[] = {TextHAlignment::LEFT, TextHAlignment::CENTER,
                                                  TextHAlignment::RIGHT};
    static const TextVAlignment V_ALIGNMENTS[] = {TextVAlignment::TOP, TextVAlignment::CENTER,
                                                  TextVAlignment::BOTTOM};
    if (auto align = in.readChoice(object, "hAlign", {"left", "center", "right"})) {
        text->setTextHorizontalAlignment(H_ALIGNMENTS[*align]);
    }
    if (auto align = in.readChoice(object, "vAlign", {"top", "center", "bottom"})) {
        text->setTextVerticalAlignment(V_ALIGNMENTS[*align]);
    }
    if (auto value = in.readString(object, "text")) {
        text->setString(*value);
    }
}

// Missing parts become empty texts, zero sizes and the start character "0", and setProperty is
// called in any case.
void applyTextAtlas(Builder& in, const Json& object, Widget* widget) {
    auto* atlas = static_cast<TextAtlas*>(widget);
    const std::string charMap = in.readString(object, "charMap", "");
    const int itemWidth = in.readInt(object, "itemWidth", 0, 4096).value_or(0);
    const int itemHeight = in.readInt(object, "itemHeight", 0, 4096).value_or(0);
    std::string startChar = in.readString(object, "startChar", "0");
    // Counts bytes, so a character that takes several in UTF-8 is refused, as is an empty text.
    if (startChar.size() != 1) {
        in.bad("startChar", "must be one character");
        startChar = "0";
    }
    if (auto offset = in.readNumber(object, "charOffset")) {
        atlas->setCharacterOffset(*offset);
    }
    // Just one read stands among the arguments: C++ leaves their order of evaluation open, and a
    // replay needs a fixed order of reads.
    atlas->setProperty(in.readString(object, "text", ""), charMap, itemWidth, itemHeight, startChar);
}

void applyTextBMFont(Builder& in, const Json& object, Widget* widget) {
    auto* label = static_cast<TextBMFont*>(widget);
    if (auto fnt = in.readString(object, "fntFile")) {
        label->setFntFile(*fnt);
    }
    if (auto text = in.readString(object, "text")) {
        label->setString(*text);
    }
}

void applyLoadingBar(Builder& in, const Json& object, Widget* widget) {
    auto* bar = static_cast<LoadingBar*>(widget);
    bar->setScale9Enabled(in.readBool(object, "scale9", false));
    if (auto insets = in.readRect(object, "capInsets")) {
        bar->setCapInsets(*insets);
    }
    if (auto picture = in.readPicture(object, "image")) {
        bar->loadTexture(*picture->name, picture->type);
    }
    if (auto direction = in.readChoice(object, "direction", {"left", "right"})) {
        bar->setDirection(static_cast<LoadingBar::Direction>(*direction));
    }
    if (auto percent = in.readNumber(object, "percent")) {
        // readNumber checks only the type, so the range is checked here: 0 and 100 pass, while
        // 100.5 is reported and leaves the bar's percent untouched.
        if (*percent < 0.f || *percent > 100.f) {
            in.bad("percent", "must be from 0 to 100");
        } else {
            bar->setPercent(*percent);
        }
    }
}

void applyCheckBox(Builder& in, const Json& object, Widget* widget) {
    auto* box = static_cast<CheckBox*>(widget);
    if (auto picture = in.readPicture(object, "background")) {
        box->loadTextureBackGround(*picture->name, picture->type);
    }
    if (auto picture = in.readPicture(object, "backgroundSelected")) {
        box->loadTextureBackGroundSelected(*picture->name, picture->type);
    }
    if (auto picture = in.readPicture(object, "cross")) {
        box->loadTextureFrontCross(*picture->name, picture->type);
    }
    if (auto picture = in.readPicture(object, "backgroundDisabled")) {
        box->loadTextureBackGroundDisabled(*picture->name, picture->type);
    }
    if (auto picture = in.readPicture(object, "crossDisabled")) {
        box->loadTextureFrontCrossDisabled(*picture->name, picture->type);
    }
    // setSelected does not call the selection listener, so loading a selected box notifies nobody.
    box->setSelected(in.readBool(object, "selected", false));
}

void applyTextField(Builder& in, const Json& object, Widget* widget) {
    auto* field = static_cast<TextField*>(widget);
    if (auto placeholder = in.readString(object, "placeholder")) {
        field->setPlaceHolder(*placeholder);
    }
    if (auto font = in.readString(object, "fontName")) {
        field->setFontName(*font);
    }
    if (auto size = in.readNumber(object, "fontSize")) {
        field->setFontSize(*size);
    }
    if (auto color = in.readColor(object, "textColor", true)) {
        field->setTextColor(*color);
    }
    if (auto length = in.readInt(object, "maxLength", 0, 100000)) {
        // A maxLength of 0 turns the limit off; an absent field leaves both settings alone.
        field->setMaxLengthEnabled(*length > 0);
        field->setMaxLength(*length);
    }
    field->setPasswordEnabled(in.readBool(object, "password", false));
    if (auto text = in.readString(object, "text")) {
        field->setString(*text);
    }
}

// Fills the Widget row, so that applyCommon can call apply without testing for null.
void applyNothing(Builder&, const Json&, Widget*) {}

// Gives each create() the same signature, since a pointer to a function returning Button* does not
// convert to one returning Widget*. applyCommon also compares these addresses to recognise a Text.
template <typename T> Widget* make() {
    return T::create();
}

const std::vector<const char*> LAYOUT_FIELDS = {"backgroundColor",  "backgroundOpacity", "backgroundImage",
                                                "backgroundScale9", "capInsets",         "clipping"};

std::vector<const char*> withLayoutFields(std::vector<const char*> own) {
    own.insert(own.end(), LAYOUT_FIELDS.begin(), LAYOUT_FIELDS.end());
    return own;
}

// The table is made on the first call and lives until the program ends, so the pointers from
// findKind stay valid. That call has to come after LAYOUT_FIELDS is constructed, because rows copy
// it. A new type needs a row with its create, its field names and its apply function.
const std::vector<KindRow>& kinds() {
    static const std::vector<KindRow> rows = {
        {"Widget", &make<Widget>, {}, &applyNothing},
        {"Layout", &make<Layout>, LAYOUT_FIELDS, &applyLayout},
        {"ScrollView", &make<ScrollView>, withLayoutFields({"direction", "innerSize", "bounce", "inertia"}),
         &applyScrollView},
        {"Button",
         &make<Button>,
         {"normal", "pressed", "disabled", "title", "titleFontSize", "titleFontName", "titleColor",
          "pressedZoom", "zoomScale", "scale9", "capInsets"},
         &applyButton},
        {"ImageView", &make<ImageView>, {"image", "scale9", "capInsets"}, &applyImageView},
        {"Text", &make<Text>, {"text", "fontName", "fontSize", "textColor", "hAlign", "vAlign"}, &applyText},
        {"TextAtlas",
         &make<TextAtlas>,
         {"text", "charMap", "itemWidth", "itemHeight", "startChar", "charOffset"},
         &applyTextAtlas},
        {"TextBMFont", &make<TextBMFont>, {"text", "fntFile"}, &applyTextBMFont},
        {"LoadingBar",
         &make<LoadingBar>,
         {"image", "percent", "direction", "scale9", "capInsets"},
         &applyLoadingBar},
        {"CheckBox",
         &make<CheckBox>,
         {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled", "selected"},
         &applyCheckBox},
        {"TextField",
         &make<TextField>,
         {"text", "placeholder", "fontName", "fontSize", "textColor", "maxLength", "password"},
         &applyTextField},
    };
    return rows;
}

const KindRow* findKind(const std::string& type) {
    for (const KindRow& row : kinds()) {
        if (type == row.type) {
            return &row;
        }
    }
    return nullptr;
}

// Without a kind only the common fields count, so a widget of unknown type gets a message for each
// of its other fields as well.
bool isKnownField(const KindRow* kind, const std::string& key) {
    const auto named = [&](const char* name) { return key == name; };
    return std::any_of(COMMON_FIELDS.begin(), COMMON_FIELDS.end(), named) ||
           (kind && std::any_of(kind->fields.begin(), kind->fields.end(), named));
}

// building

std::shared_ptr<const Json> Builder::parse(const std::string& text) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next.
    auto document = std::make_shared<Json>(Json::parse(text, nullptr, false));
    if (document->is_discarded()) {
        problem("not valid JSON (truncated or malformed); no widgets built");
        return nullptr;
    }
    return document;
}

// Gives null only when the document or its root is no object; other problems at the top level are
// noted and the build goes on.
Widget* Builder::build(const Json& document, bool checked) {
    m_bChecked = checked;
    // Has to come first, because key() in the loop below works only on the entries of an object.
    if (!document.is_object()) {
        problem("not a layout: the file must hold a JSON object with a \"root\" widget");
        return nullptr;
    }
    for (auto entry = document.begin(); entry != document.end(); ++entry) {
        if (entry.key() != "root" && entry.key() != "version" && entry.key() != "spriteSheets") {
            problem("unknown top-level field '" + entry.key() + "' ignored");
        }
    }
    // A missing version is accepted. Another value is reported and the widgets are still built,
    // but the file is not kept for replay.
    if (const Json* version = field(document, "version"); version && *version != 1) {
        problem("field 'version' must be 1");
    }
    // Comes before the widgets, so that the frames of the sheets are loaded when a picture names
    // one.
    loadSheets(document);
    const Json* root = field(document, "root");
    if (!root || !root->is_object()) {
        problem("not a layout: the \"root\" widget object is missing");
        return nullptr;
    }
    return buildWidget(*root, "root", 0);
}

// Skips a bad or missing entry with a message and loads the rest. Only the field itself is a
// recorded read; the entries and their files are looked at in each build, so a sheet that has gone
// missing is reported on a replay too.
void Builder::loadSheets(const Json& document) {
    const Json* sheets = field(document, "spriteSheets");
    if (!sheets) {
        return;
    }
    if (!sheets->is_array()) {
        problem("field 'spriteSheets' must be an array of sheet paths");
        return;
    }
    for (const Json& sheet : *sheets) {
        if (!sheet.is_string()) {
            problem("field 'spriteSheets' must hold sheet paths (strings)");
            continue;
        }
        const std::string path = sheet.get<std::string>();
        if (!FileUtils::getInstance()->isFileExist(path)) {
            problem("sprite sheet '" + path + "' not found");
            continue;
        }
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    }
}

// The list serves one widget at a time, and listing a child replaces that of its parent. A
// widget's own fields, "children" included, are therefore read before its first child is built; a
// later read would still be right, but searched in the object.
void Builder::listFields(const Json& object) {
    m_listedFields.clear();
    m_uListedMarks = 0;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        m_listedFields.emplace_back(entry.key(), &*entry);
        m_uListedMarks |= fieldMark(entry.key());
    }
    m_pListedObject = &object;
}

// Makes a widget for any object: a missing, bad or unknown type falls back to a plain Widget,
// whose common fields and children are still used. The caller has to make sure that the value is
// an object.
Widget* Builder::buildWidget(const Json& object, const std::string& where, size_t depth) {
    if (!m_replay) {
        listFields(object);
    }
    const Json* typeField = field(object, "type");
    const bool typed = typeField && typeField->is_string();
    const KindRow* kind = typed ? findKind(typeField->get_ref<const std::string&>()) : nullptr;
    // A checked build skips this block, so nothing in it may use the recording readers: the
    // replayed answers would be off by the reads made here. That is why the name is fetched with
    // lookUp, and read again in applyCommon.
    if (!m_bChecked) {
        m_where = where;
        if (!typed) {
            problem("widget " + where + ": field 'type' missing or not a string; built as a plain Widget");
        }
        if (const Json* name = lookUp(object, "name"); name && name->is_string()) {
            m_where = where + " '" + name->get<std::string>() + "'";
        }
        if (!kind && typed && !typeField->get_ref<const std::string&>().empty()) {
            problem("widget " + m_where + ": unknown type '" + typeField->get<std::string>() +
                    "'; built as a plain Widget");
        }
        for (auto entry = object.begin(); entry != object.end(); ++entry) {
            if (!isKnownField(kind, entry.key())) {
                problem("widget " + m_where + ": unknown field '" + entry.key() + "' ignored");
            }
        }
    }
    Widget* widget = kind ? kind->create() : Widget::create();
    applyCommon(object, widget, kind);
    addChildren(object, widget, where, depth);
    return widget;
}

// Flags such as visible and enabled are set in each case, from a fallback when absent; the other
// fields leave the widget untouched when absent or bad.
void Builder::applyCommon(const Json& object, Widget* widget, const KindRow* kind) {
    if (auto name = readString(object, "name")) {
        widget->setName(*name);
    }
    if (auto tag = readInt(object, "tag", INT32_MIN, INT32_MAX)) {
        widget->setTag(*tag);
    }
    // A size of its own is set before the kind's pictures and texts, which then keep it.
    if (auto size = readPair(object, "size")) {
        if (size->x < 0.f || size->y < 0.f) {
            bad("size", "must not be negative");
        } else if (kind && kind->create == &make<Text>) {
            // A Text takes the size as its text area, and its adapting flag is left alone here.
            static_cast<Text*>(widget)->setTextAreaSize({size->x, size->y});
        } else {
            // Ends the adapting before the pictures load: an ImageView of size [200, 80] keeps it
            // when a 64x64 image is loaded below.
            widget->ignoreContentAdaptWithSize(false);
            widget->setContentSize({size->x, size->y});
        }
    }
    if (kind) {
        kind->apply(*this, object, widget);
    }
    if (auto anchor = readPair(object, "anchor")) {
        widget->setAnchorPoint(*anchor);
    }
    if (auto position = readPair(object, "position")) {
        widget->setPosition(*position);
    }
    // The number is tried first, because readPair would report a plain number as bad. 2 gives
    // setScale(2), and [2, 1] gives setScale(2, 1).
    if (const Json* scale = field(object, "scale")) {
        if (scale->is_number()) {
            widget->setScale(scale->get<float>());
        } else if (auto pair = readPair(object, "scale")) {
            widget->setScale(pair->x, pair->y);
        }
    }
    if (auto rotation = readNumber(object, "rotation")) {
        widget->setRotation(*rotation);
    }
    widget->setVisible(readBool(object, "visible", true));
    if (auto opacity = readInt(object, "opacity", 0, 255)) {
        widget->setOpacity(static_cast<uint8_t>(*opacity));
    }
    if (auto color = readColor(object, "color", false)) {
        widget->setColor(rgb(*color));
    }
    widget->setCascadeOpacityEnabled(readBool(object, "cascadeOpacity", false));
    // The fallback is what create() chose, so a CheckBox, whose init turns touch on, stays
    // touchable without the field.
    widget->setTouchEnabled(readBool(object, "touchEnabled", widget->isTouchEnabled()));
    widget->setEnabled(readBool(object, "enabled", true));
    widget->setBright(readBool(object, "bright", true));
    if (auto z = readInt(object, "zOrder", INT32_MIN, INT32_MAX)) {
        widget->setLocalZOrder(*z);
    }
}

// m_where still names this widget until the first child is built, so the messages before the loop
// can rely on it. Inside the loop childWhere takes its place.
void Builder::addChildren(const Json& object, Widget* widget, const std::string& where, size_t depth) {
    const Json* children = field(object, "children");
    if (!children) {
        return;
    }
    if (!children->is_array()) {
        bad("children", "must be an array of widget objects");
        return;
    }
    // The root has depth 0, so widgets at depth MAX_NESTING are built and their children are not,
    // which bounds the recursion. An empty list is no problem at any depth.
    if (depth + 1 > LayoutReader::MAX_NESTING && !children->empty()) {
        problem("widget " + m_where + ": children nested deeper than " +
                std::to_string(LayoutReader::MAX_NESTING) + " levels; skipped");
        return;
    }
    for (size_t i = 0; i < children->size(); ++i) {
        const std::string childWhere = m_bChecked ? std::string() : where + "/" + std::to_string(i);
        const Json& child = (*children)[i];
        if (!child.is_object()) {
            problem("widget " + childWhere + ": not an object; skipped");
            continue;
        }
        Widget* built = buildWidget(child, childWhere, depth + 1);
        // The child has its z-order from its own fields by now, so it is handed on as it stands.
        widget->addChild(built, built->getLocalZOrder());
    }
}

// Neither uses nor fills the kept layouts, so each call parses and checks anew. problems may be
// null; otherwise its content is replaced, even when the result is null.
Widget* buildFromText(const std::string& text, const std::string& source, bool logProblems,
                      std::vector<std::string>* problems) {
    Builder builder(source, logProblems);
    const std::shared_ptr<const Json> document = builder.parse(text);
    Widget* root = document ? builder.build(*document, false) : nullptr;
    if (problems) {
        *problems = builder.takeProblems();
    }
    return root;
}

// The layout files read so far that built without a problem: their text and its parsed document, so that
// building one again (a screen opened anew) skips the parse and the checks. The text read each time is
// compared with the kept one: a file that changed is read as new.
struct CheckedLayout {
    std::string text;
    // The pointers in answers lead into this document, so the two must be kept and replaced
    // together.
    std::shared_ptr<const Json> document;
    Answers answers; // of its build, into `document`
};

std::map<std::string, CheckedLayout>& checkedLayouts() {
    static std::map<std::string, CheckedLayout> layouts;
    return layouts;
}

// Text equal to the kept one is built by replay; other text goes through a full build that records
// its answers.
Widget* buildFromFileText(const std::string& text, const std::string& path) {
    auto& layouts = checkedLayouts();
    const auto kept = layouts.find(path);
    if (kept != layouts.end() && kept->second.text == text) {
        Builder builder(path, true);
        builder.replayAnswers(kept->second.answers);
        return builder.build(*kept->second.document, true);
    }
    Builder builder(path, true);
    std::shared_ptr<const Json> document = builder.parse(text);
    Answers answers;
    builder.recordAnswers(answers);
    Widget* root = document ? builder.build(*document, false) : nullptr;
    // Only a build without a problem is kept, so the messages for a file with problems come again
    // each time it is opened. A missing sprite sheet counts as a problem here too.
    if (root && !builder.hasProblems()) {
        // Moving the shared pointer does not move the document itself, so the pointers recorded in
        // answers stay good.
        layouts[path] = CheckedLayout{text, std::move(document), std::move(answers)};
    } else if (kept != layouts.end()) {
        layouts.erase(kept);
    }
    return root;
}

// On false, failure holds the message and text is not to be used. Nothing is logged here, because
// checkFile returns the message instead.
bool readLayoutFile(const std::string& path, std::string& text, std::string& failure) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        failure = "layout " + path + ": file not found";
        return false;
    }
    if (!files->getStringFromFile(path, text) || text.empty()) {
        failure = "layout " + path + ": file empty or unreadable";
        return false;
    }
    return true;
}

} // namespace

Widget* LayoutReader::widgetFromJsonFile(const std::string& path) {
    // One string for every layout read: its room, as large as the largest layout, is not made anew
    // for each screen opened (the text is compared with the kept one, and copied only when new).
    static std::string text;
    std::string failure;
    if (!readLayoutFile(path, text, failure)) {
        log("%s", failure.c_str());
        return nullptr;
    }
    return buildFromFileText(text, path);
}

// The result is not kept for replay; source serves only to name the text in messages.
Widget* LayoutReader::widgetFromJsonText(const std::string& text, const std::string& source) {
    return buildFromText(text, source, true, nullptr);
}

// A file that cannot be read gives a list with that one message; an empty list means that no
// problem was found.
std::vector<std::string> LayoutReader::checkFile(const std::string& path) {
    std::string text;
    std::string failure;
    if (!readLayoutFile(path, text, failure)) {
        return {failure};
    }
    return checkText(text, path);
}

std::vector<std::string> LayoutReader::checkText(const std::string& text, const std::string& source) {
    std::vector<std::string> problems;
    // The checks happen during the build, so the widgets are really made and the sprite sheets
    // really loaded; only the messages are passed on.
    buildFromText(text, source, false, &problems);
    return problems;
}

} // namespace ui
} // namespace engine
