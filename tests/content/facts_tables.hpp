#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The facts tables, content/facts/GROUP.json: per body, its figures and the facts panels
// ("SCENE/SLOT") that draw on them.
namespace texts_test {

struct FactsTables {
  // Panel → the numbers its records hold, as numbersIn() writes them.
  std::map<std::string, std::set<std::string>> numbersOfPanel;
  // Panel → the records ("planets.json: mars") that list it.
  std::map<std::string, std::vector<std::string>> recordsOfPanel;
  // Faults of the tables themselves: a file that does not parse, a record without figures.
  std::vector<std::string> faults;
};

FactsTables loadFactsTables(const std::filesystem::path& content);

// A number of a text as the tables hold it: "1407.6" and "1407.60" are one number.
std::string canonicalNumber(const std::string& number);

}  // namespace texts_test
