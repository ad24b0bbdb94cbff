#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Lists and objects inside each other deeper than this are refused as they are read: the loader's
// walks over a document (template substitution, copies) go by recursion, and the deepest
// shipped scene is a few dozen levels deep.
inline constexpr std::size_t kMaxJsonNesting = 256;
// The largest scene or template file read; the shipped scenes are tens of kilobytes.
inline constexpr std::size_t kMaxJsonFileBytes = 16 << 20;

// The JSON pointer segment of an object key ("~" and "/" escaped).
std::string pointerPart(std::string_view key);

// Reads the JSON text of a scene or template file. Throws SceneFileError "FILE: WHAT": for a
// syntax error WHAT names the line and column; for a number beyond the range of a double, or
// nesting deeper than kMaxJsonNesting, "FILE: PLACE: WHAT" with the JSON pointer of the value;
// a text longer than kMaxJsonFileBytes is refused unread.
nlohmann::json readSceneJson(std::string_view text, const std::string& file);

// A JSON pointer short enough for a one-line message: a long place keeps its first and last
// levels and says how many lie between ("/a/b/…40 more…/y/z").
std::string shortPlace(std::string_view place);

// The message with every control character written out (\n, \u001b...), so that a name or key
// taken from a file cannot break a one-line report.
std::string oneLine(std::string_view message);

}  // namespace engine
