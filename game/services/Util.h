#pragma once

#include "game/services/RandomGenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Node;
class Ref;
class Sprite;
namespace ui {
class ImageView;
class LoadingBar;
class TextAtlas;
class Widget;
} // namespace ui
} // namespace engine

// Shared helpers every part of the game calls. Main thread only. Apart from the random generator they
// keep no state.
namespace Util {

// sound effects (names are resource paths without the ".ogg" suffix)
// Plays name + ".ogg" once or looping and returns the audio engine's id; -1 and nothing played when the
// profile's sound switch is off or the name is empty.
int playSound(std::string name, bool loop = false);
// Stops the effect `audioId` that playSound returned; nothing for -1.
void stopSound(int audioId);
void preloadEffect(const std::string& name);
void unloadEffect(const std::string& name);
// Preloads / unloads each name, in list order.
void loadSound(const std::vector<std::string>& names);
void unLoadSound(const std::vector<std::string>& names);

// numbers and tags
// A uniform integer in min .. max, both included (min <= max). The game's one generator is seeded on
// the first call from 4 bytes of the platform's random device and never reseeded.
inline int random(int min, int max);
// Puts the elements of [first, last) in an order drawn by `draw` (draw(i): a uniform integer in 0 .. i),
// each order equally likely: Fisher-Yates written out, so that every toolchain draws the same order.
template <typename RandomIt, typename Draw> void shuffle(RandomIt first, RandomIt last, Draw draw) {
    for (int i = static_cast<int>(last - first) - 1; i > 0; --i) {
        std::iter_swap(first + i, first + draw(i));
    }
}
// The same with the game's generator.
template <typename RandomIt> void shuffle(RandomIt first, RandomIt last) {
    Util::shuffle(first, last, [](int i) { return random(0, i); });
}
// The sum of the name's bytes taken as signed 8-bit values ("abc" gives 294).
int getActionTag(const std::string& name);
std::string TtoS(int value);
std::string TtoS(const char* value);
std::wstring TtoWS(int value);
// The save key of a key constant of Player::JSON_TAG: "_" and its position there, found by identity
// (the first position holding that very constant); "_-1" for any other pointer, even one to an equal
// text. The texts live as long as the program.
const std::string& TAG(const char* name);

// user interface (nodes and widgets)
// The double-tap guard: turns the widget's touch off at once and back on 0.05 s later (an action on
// the widget; removed earlier, it stays off). Nothing for null or an object that is no widget.
void handleButtonCallBack(engine::Ref* sender);
// Covers a button's or a picture widget's picture with a grey copy of it (a button's normal picture): a ShaderSprite with an
// EffectGreyScale (no effect when the shader cannot be loaded), child "GreyEffect" at z-order 1, anchor
// (0, 0). A non-empty pictureName (a sprite-frame name) adds that picture over the copy at opacity 50.
// Removing the child named "GreyEffect" takes the cover off. Nothing for a widget that is neither, or
// whose picture is not loaded.
void createGreyEffectOnWidget(engine::ui::Widget* widget, const std::string& pictureName);
// The name of that grey cover.
constexpr const char* GREY_EFFECT_NAME = "GreyEffect";
// Takes every grey cover off the widget (a cover added twice leaves two). Nothing for null.
void removeGreyEffect(engine::Node* widget);
// The screens' small widget steps, each doing nothing for a null widget: a number label shows `value`;
// the nodes are shown or hidden; a picture shows the cached sprite frame `frameName`.
void setNumber(engine::ui::TextAtlas* label, int value);
void setShown(std::initializer_list<engine::Node*> nodes, bool visible);
void loadFrame(engine::ui::ImageView* picture, const std::string& frameName);
// A touchable widget over the whole visible area, the child of `parent` at `zOrder`, that swallows every
// touch while it stands. Owned by `parent`; returned so the caller can take it away. Null for no parent.
engine::ui::Widget* addTouchBlocker(engine::Node* parent, int zOrder);
// Experience within a level: the two labels show `gained` and `needed`, the bar gained × 100 / needed in
// whole percent (0 when nothing is needed).
void showLevelProgress(engine::ui::TextAtlas* gainedLabel, engine::ui::TextAtlas* neededLabel,
                       engine::ui::LoadingBar* bar, int gained, int needed);
// The frame animation of the cached sprite frames prefix + 1 .. count + ".png" (missing frames are
// skipped), `delay` seconds per frame, played once, or forever when `loop`. Autoreleased.
engine::FiniteTimeAction* CreateAnimationAction(int count, const std::string& prefix, float delay, bool loop);
// The sprite of the cached sprite frame `frameName`; an empty sprite when the frame is missing (the frame
// cache logs it). Autoreleased; null only when no sprite can be made.
engine::Sprite* createFrameSprite(const std::string& frameName);
// Below a visible width of 960 switches the view to a 960 x 640 design, all of it visible (show-all).
void setIpadResolution();

// text
// Appends the parts of `text` between `separator`s to `pieces`, as reading lines with that line end
// does: empty parts between separators are kept, a last empty part is not; the list is not cleared.
void SeperateString(const std::string& text, char separator, std::vector<std::string>& pieces);
// Replaces every occurrence of `pattern`, left to right, never searching inserted text again. An empty
// pattern changes nothing.
void StringReplace(std::string& text, const std::string& pattern, const std::string& replacement);
// UTF-8 of a wide text of code points; a unit that is no Unicode scalar value becomes U+FFFD.
std::string ws2Utf8(const std::wstring& wide);

// time
// Seconds since 1970-01-01 00:00 UTC of `calendar` read as UTC; out-of-range fields are normalised and
// written back (with weekday and day of year), as the C library's conversion does. Does not touch the
// process's time zone, so it is safe beside other threads. Returns -1, leaving `calendar` alone, for a
// date the C library cannot represent.
int timegm(std::tm& calendar);
// Blocks the calling thread for `milliseconds` (through the platform clock, which tests can fix).
void mySleep(long milliseconds);
// Milliseconds of the wall clock (seconds since 1970 x 1000 + microseconds / 1000), wrapped to 32 bits.
int getTickCount();

// Base64 (RFC 4648, standard alphabet, "=" padding)
std::string base64EncodeFunc(const unsigned char* bytes, size_t length);
std::string base64EncodeFunc(const std::vector<unsigned char>& bytes);
// The decoded bytes; empty for text that is not valid Base64.
std::vector<unsigned char> base64DecodeFunc(const char* text, size_t length);
std::string base64DecodeFunc2(const char* text, size_t length);

// The draw's state, read by the inline random(): the generator once seeded (null before the first draw)
// and whether scripted draws wait (tests, RandomScript.h).
namespace detail {
extern RandomGenerator* g_pGenerator;
extern bool g_bScriptedDrawsLeft;
// The draw that seeds the generator first or takes the next scripted draw.
int randomSeedingOrScripted(int min, int max);
} // namespace detail

// Inline: the battle draws for every unit every frame, mostly with constant bounds.
inline int random(int min, int max) {
    RandomGenerator* generator = detail::g_pGenerator;
    if (generator == nullptr || (min < max && detail::g_bScriptedDrawsLeft)) {
        return detail::randomSeedingOrScripted(min, max);
    }
    return drawUniformInt(min, max, *generator);
}

} // namespace Util
