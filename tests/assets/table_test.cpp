// The asset tool's table is read as the content's other JSON files are: a fault is one line
// naming the file and where in it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "table.hpp"

namespace {

struct BadTable {
  const char* kind;
  std::string text;
  const char* message;  // the whole message
};

TEST(AssetTable, AFaultyTableIsOneLineNamingTheFileAndThePlace) {
  const BadTable cases[] = {
      {"syntax", "{\"maps\": [\n  {\"name\": \"a\",}\n]}",
       "assets.json: parse error at line 2, column 16: syntax error while parsing object key - "
       "unexpected '}'; expected string literal"},
      {"number beyond any double", R"({"maps": [{"name": "a", "scale": 1e999}]})",
       "assets.json: /maps/0/scale: the number 1e999 is out of range"},
      {"nesting without end",
       R"({"maps": [{"name": "a", "x": )" + std::string(300, '[') + std::string(300, ']') + "}]}",
       "assets.json: /maps/0/x/0/0/0/\xe2\x80\xa6"
       "246 more\xe2\x80\xa6/0/0/0/0: lists and objects are "
       "nested more than 256 deep"},
      {"a record without its name", R"({"maps": [{"title": "A"}]})",
       "assets.json: /maps/0/name: missing"},
  };
  for (const BadTable& c : cases) {
    try {
      assets::parseTable(c.text, "assets.json");
      ADD_FAILURE() << c.kind << ": read without a fault";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.kind;
    }
  }
}

}  // namespace
