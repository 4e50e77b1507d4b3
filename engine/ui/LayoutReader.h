#pragma once

#include "engine/ui/Widget.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
namespace ui {

// Builds widget trees from layout files: JSON stand-ins in the platform's own format (see
// assets/README.md, "Layouts"). Main thread only.
class LayoutReader {
public:
    // The root widget of the layout file (a name below the resource root), autoreleased. Null when the
    // file is missing, unreadable or no layout: one line naming the path is logged. A bad field is
    // logged (one line each) and takes its default; a widget of unknown type is built as a plain
    // widget; nothing crashes. A file that built without a problem keeps its parsed document: built again
    // with the same text, it is neither parsed nor checked again (its sprite sheets still are).
    static Widget* widgetFromJsonFile(const std::string& path);
    // The same from layout text; `source` names it in the logged lines.
    static Widget* widgetFromJsonText(const std::string& text, const std::string& source);

    // The problems of a layout file, one line each, without logging them; empty for a good file.
    // A layout is good when it parses, has a root widget, and every field is known, of its type and in
    // range, and every type is known.
    static std::vector<std::string> checkFile(const std::string& path);
    static std::vector<std::string> checkText(const std::string& text, const std::string& source);

    // Widgets nested deeper below the root than this are a problem and are skipped with their children
    // (the limit of the JSON parser's own nesting).
    static constexpr size_t MAX_NESTING = 512;
};

} // namespace ui
} // namespace engine
