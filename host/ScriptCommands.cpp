/*
 * Defines what each script command does: the table at the end joins a command's name to its value
 * kinds, usage text, optional check and handler. Handlers drive the run through the ScriptRunner
 * (touches, frames, expectations) or call the engine and the game directly, and what they print
 * goes to the timeline. They index a line's values without testing, because the parser has already
 * matched these to the table. One that cannot do its work reports a failed expectation and
 * returns.
 */
#include "host/ScriptCommands.h"

#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextField.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "host/HostServices.h"
#include "host/SceneDump.h"
#include "host/ScriptRunner.h"
#include "host/TextParsing.h"
#include "host/Timeline.h"

#include <algorithm>
#include <chrono>

namespace host {

namespace {

using Arg = ScriptArgument;

// Asked afresh by each handler, since a frame may replace the scene. It may be null, which the
// lookups of SceneDump accept as an empty tree.
engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// `first` is the index of X, with Y right after it: a drag reads its start at 0, its end at 2 and
// its seconds at 4.
engine::Vec2 pointAt(const ScriptLine& line, size_t first) {
    return engine::Vec2(float(line.values[first].number), float(line.values[first + 1].number));
}

// The middle of the node's content, in world coordinates.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // Half the size is a point in the node's own space, (50, 20) for a node of 100x40; the
    // conversion brings in the placing of the node and its ancestors.
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

void runWait(ScriptRunner& runner, const ScriptLine& line) {
    runner.runFrames(runner.framesFor(line.values[0].number));
}

void runFrames(ScriptRunner& runner, const ScriptLine& line) {
    runner.runFrames(int(line.values[0].number));
}

void runTap(ScriptRunner& runner, const ScriptLine& line) {
    engine::Node* node = findTopmostShown(runningScene(), line.values[0].text);
    if (node == nullptr) {
        runner.expect(line, false, "no shown node of that name");
        return;
    }
    // Taken before the touch and used for both halves: the touch may change the tree, and the
    // found pointer does not keep its node alive. No frame runs in between, so a script has to
    // wait afterwards for anything that needs frames.
    const engine::Vec2 centre = centreOf(node);
    runner.touchBegan(centre);
    runner.touchEnded(centre);
}

void runTouch(ScriptRunner& runner, const ScriptLine& line) {
    const engine::Vec2 point = pointAt(line, 0);
    runner.touchBegan(point);
    runner.touchEnded(point);
}

void runHold(ScriptRunner& runner, const ScriptLine& line) {
    const engine::Vec2 point = pointAt(line, 0);
    runner.touchBegan(point);
    // The frames run while the finger is down; this is all that sets a hold apart from a touch.
    runner.runFrames(runner.framesFor(line.values[2].number));
    runner.touchEnded(point);
}

// The finger moves in equal steps, one a frame, and lifts at the end point.
void runDrag(ScriptRunner& runner, const ScriptLine& line) {
    const engine::Vec2 from = pointAt(line, 0);
    const engine::Vec2 to = pointAt(line, 2);
    const int frames = runner.framesFor(line.values[4].number);
    runner.touchBegan(from);
    // Counts from 1 so that the last move lands exactly on the end point: from X 0 to 100 in 4
    // frames, the moves go to 25, 50, 75 and 100. Each move comes before its frame, so that frame
    // already sees it.
    for (int frame = 1; frame <= frames; ++frame) {
        runner.touchMoved(from + (to - from) * (float(frame) / float(frames)));
        runner.runFrames(1);
    }
    // Without frames the loop makes no move; this one still carries the finger to the end before
    // it lifts.
    if (frames == 0) {
        runner.touchMoved(to);
    }
    runner.touchEnded(to);
}

// Runs while the script is read, so a wrong key stops the script before its first line is carried
// out. It also lets runKey() ignore the word.
std::string checkKey(const ScriptLine& line) {
    return line.values[0].text == "back" ? std::string()
                                         : "unknown key " + quoted(line.values[0].text) + " (keys: back)";
}

void runKey(ScriptRunner& runner, const ScriptLine&) {
    runner.pressBackKey();
}

void runRendererRecreated(ScriptRunner&, const ScriptLine&) {
    engine::Renderer::raiseRendererRecreated();
}

void runDump(ScriptRunner&, const ScriptLine&) {
    // With no running scene the tree is empty and nothing is printed.
    for (const std::string& line : dumpTree(runningScene())) {
        Timeline::event("dump", line);
    }
}

void runExpectScene(ScriptRunner& runner, const ScriptLine& line) {
    const engine::Scene* scene = runningScene();
    const std::string name = sceneClassName(scene);
    const std::string& wanted = line.values[0].text;
    // Either name will do: for a plain "Scene" whose first child is a MapLayer, both `expect-scene
    // MapLayer` and `expect-scene Scene` pass. With no scene the name is "none", which a script
    // can expect too.
    const bool passed = name == wanted || (scene != nullptr && scene->getDescription() == wanted);
    runner.expect(line, passed, "the running scene is " + name);
}

void runExpectNode(ScriptRunner& runner, const ScriptLine& line) {
    const std::string& name = line.values[0].text;
    if (findTopmostShown(runningScene(), name) != nullptr) {
        runner.expect(line, true, "");
        return;
    }
    // The second search includes hidden nodes, only to tell in the message whether the node is
    // hidden or absent.
    const bool hidden = !findByName(runningScene(), name, false).empty();
    runner.expect(line, false, hidden ? "the node is hidden" : "no node of that name");
}

void runExpectText(ScriptRunner& runner, const ScriptLine& line) {
    const std::string& name = line.values[0].text;
    const engine::Node* node = findTopmostShown(runningScene(), name);
    // A hidden node's text can be checked as well, but a shown one goes first. Among several
    // hidden ones the last in drawing order is taken.
    if (node == nullptr) {
        const std::vector<engine::Node*> all = findByName(runningScene(), name, false);
        node = all.empty() ? nullptr : all.back();
    }
    if (node == nullptr) {
        runner.expect(line, false, "no node of that name");
        return;
    }
    const std::string text = node->getDescriptionText();
    // The whole text must match exactly, including case and spaces.
    runner.expect(line, text == line.values[1].text, "the text is \"" + text + "\"");
}

// Types into the text field that holds the keyboard, as the phone's keyboard does.
void runType(ScriptRunner& runner, const ScriptLine& line) {
    engine::ui::TextField* field = engine::ui::TextField::getAttachedField();
    if (field == nullptr) {
        runner.expect(line, false, "no text field holds the keyboard");
        return;
    }
    field->insertText(line.values[0].text);
}

// The network's answers at a known frame: waits (real time, at most S seconds) until every HTTP request
// sent has been answered, runs one frame to deliver the answers, and again while their completions send
// more. A request still unanswered at the end fails the line.
void runHttpWait(ScriptRunner& runner, const ScriptLine& line) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(line.values[0].number);
    while (client->getPendingCount() > 0) {
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        // Frames take real time too and may run past the deadline; the wait is then 0, never
        // negative.
        if (!client->waitForAnswers(std::max(0.0, left.count()))) {
            runner.expect(line, false,
                          std::to_string(client->getPendingCount()) + " HTTP requests unanswered");
            return;
        }
        runner.runFrames(1);
    }
}

// A few lines on what the run did for the player, to read at a glance.
void runSummary(ScriptRunner& runner, const ScriptLine&) {
    for (const std::string& line : runner.summary().lines()) {
        Timeline::event("summary", line);
    }
}

// The calls the phone's side makes into the library, made as the phone makes them: the share report of the
// platform's share dialog and the activity's two native methods.
void runShare(ScriptRunner&, const ScriptLine& line) {
    // The script chooses only the status. As a COUNT it cannot be negative.
    shareCallback(0, int(line.values[0].number), "");
}

std::string checkMusic(const ScriptLine& line) {
    const std::string& value = line.values[0].text;
    // Refusing other words here is what lets runMusic() treat everything but "on" as off.
    return value == "on" || value == "off" ? std::string() : quoted(value) + " is neither on nor off";
}

void runMusic(ScriptRunner&, const ScriptLine& line) {
    // The environment is null with --no-java, and the class argument is null in both native calls.
    Java_com_pemberlock_qorv_tuvel_AppActivity_setMusic(static_cast<JNIEnv*>(hostJavaEnv()), nullptr,
                                                        line.values[0].text == "on" ? JNI_TRUE : JNI_FALSE);
}

void runLowMemory(ScriptRunner&, const ScriptLine&) {
    Java_com_pemberlock_qorv_tuvel_AppActivity_setLowDeviceMemory(static_cast<JNIEnv*>(hostJavaEnv()),
                                                                  nullptr);
}

// The stored profile text, then whether its digest matches.
void runProfile(ScriptRunner&, const ScriptLine&) {
    std::string text;
    const bool matches = Player::readStoredProfile(text);
    // An empty text is printed as "(none)", so the event always has something to show.
    Timeline::event("profile", text.empty() ? "(none)" : text);
    Timeline::event("profile", matches ? "digest ok" : "digest mismatch");
}

// Each row follows the field order of ScriptCommand. The value kinds also fix what a handler finds
// at each index of `values`, so change the two together. Names must differ, as the search takes
// the first match.
const std::vector<ScriptCommand> COMMANDS = {
    {"wait", {Arg::SECONDS}, "wait S", nullptr, runWait},
    {"frames", {Arg::COUNT}, "frames N", nullptr, runFrames},
    {"tap", {Arg::WORD}, "tap NAME", nullptr, runTap},
    {"touch", {Arg::COORDINATE, Arg::COORDINATE}, "touch X Y", nullptr, runTouch},
    {"hold", {Arg::COORDINATE, Arg::COORDINATE, Arg::SECONDS}, "hold X Y S", nullptr, runHold},
    {"type", {Arg::TEXT}, "type TEXT", nullptr, runType},
    {"drag",
     {Arg::COORDINATE, Arg::COORDINATE, Arg::COORDINATE, Arg::COORDINATE, Arg::SECONDS},
     "drag X1 Y1 X2 Y2 S",
     nullptr,
     runDrag},
    {"key", {Arg::WORD}, "key back", checkKey, runKey},
    {"dump", {}, "dump", nullptr, runDump},
    {"renderer-recreated", {}, "renderer-recreated", nullptr, runRendererRecreated},
    {"expect-scene", {Arg::WORD}, "expect-scene CLASS", nullptr, runExpectScene},
    {"expect-node", {Arg::WORD}, "expect-node NAME", nullptr, runExpectNode},
    {"expect-text", {Arg::WORD, Arg::TEXT}, "expect-text NAME TEXT", nullptr, runExpectText},
    {"profile", {}, "profile", nullptr, runProfile},
    {"http-wait", {Arg::SECONDS}, "http-wait S", nullptr, runHttpWait},
    {"summary", {}, "summary", nullptr, runSummary},
    {"share", {Arg::COUNT}, "share STATUS", nullptr, runShare},
    {"music", {Arg::WORD}, "music on|off", checkMusic, runMusic},
    {"low-memory", {}, "low-memory", nullptr, runLowMemory},
};

} // namespace

// Parsed lines keep pointers into this table, which lasts as long as the process. Call it only
// once main has begun: the table is filled during static initialisation, whose order between
// source files is not fixed.
const std::vector<ScriptCommand>& scriptCommandTable() {
    return COMMANDS;
}

} // namespace host
