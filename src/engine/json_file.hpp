#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// The one reader of the content's JSON files (scenes, templates, the materials' and pictures'
// tables, the asset tool's table): a read with a size cap, a parse that knows where it stands,
// and faults as one line "FILE: PLACE: WHAT".
namespace engine {

// A fault of a JSON file, already "FILE: PLACE: WHAT" on one line.
class JsonFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lists and objects inside each other deeper than this are refused as they are read: the loader's
// walks over a document (template substitution, copies) go by recursion, and the deepest
// shipped scene is a few dozen levels deep.
inline constexpr std::size_t kMaxJsonNesting = 256;
// The largest JSON file read; the shipped scenes are tens of kilobytes, the tables a few hundred.
inline constexpr std::size_t kMaxJsonFileBytes = 16 << 20;

// The JSON pointer segment of an object key ("~" and "/" escaped).
std::string pointerPart(std::string_view key);

// Parses the JSON text of `file`. Throws JsonFileError "FILE: WHAT": for a syntax error WHAT
// names the line and column; for a number beyond the range of a double, or nesting deeper than
// kMaxJsonNesting, "FILE: PLACE: WHAT" with the JSON pointer of the value; a text longer than
// kMaxJsonFileBytes is refused unread.
nlohmann::json parseJson(std::string_view text, const std::string& file);

// The text of a regular file of at most kMaxJsonFileBytes; "" for a file that cannot be read.
std::string readJsonFile(const std::filesystem::path& file);
// The same, false with "FILE: WHAT" where it cannot be read: missing, a pipe, a folder, a device
// or too large (see engine/file_io.hpp).
bool readJsonFile(const std::filesystem::path& file, std::string& text, std::string& error);

// A JSON pointer short enough for a one-line message: a long place keeps its first and last
// levels and says how many lie between ("/a/b/…40 more…/y/z").
std::string shortPlace(std::string_view place);

// The message with every control character written out (\n, \u001b...), so that a name or key
// taken from a file cannot break a one-line report.
std::string oneLine(std::string_view message);

}  // namespace engine
