#include "facts_tables.hpp"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "panel_text.hpp"

namespace texts_test {
namespace {

using Json = nlohmann::json;

// Every number a figure holds: a JSON number as it is, a string by the numbers written in it
// ("13 March 1781", "6.417 × 10^23"), an array or object by its members.
void collect(const Json& value, std::set<std::string>& numbers) {
  if (value.is_number()) {
    std::ostringstream s;
    s.precision(17);
    s << value.get<double>();
    numbers.insert(canonicalNumber(s.str()));
  } else if (value.is_string()) {
    for (const std::string& n : numbersIn(value.get<std::string>())) {
      numbers.insert(canonicalNumber(n));
    }
  } else if (value.is_array() || value.is_object()) {
    for (const auto& member : value) collect(member, numbers);
  }
}

}  // namespace

std::string canonicalNumber(const std::string& number) {
  if (number.find('^') != std::string::npos) return number;
  double value = 0.0;
  const char* begin = number.data();
  const char* end = number.data() + number.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return number;
  // Shortest text that reads back as the same value.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

FactsTables loadFactsTables(const std::filesystem::path& content) {
  FactsTables tables;
  const std::filesystem::path dir = content / "facts";
  if (!std::filesystem::is_directory(dir)) return tables;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string file = entry.path().filename().string();
    std::ifstream in(entry.path());
    const Json table = Json::parse(in, nullptr, false);
    if (table.is_discarded()) {
      tables.faults.push_back(file + ": not valid JSON");
      continue;
    }
    if (!table.contains("bodies") || !table["bodies"].is_object()) {
      tables.faults.push_back(file + ": no \"bodies\" object");
      continue;
    }
    for (const auto& [key, body] : table["bodies"].items()) {
      const std::string record = file + ": " + key;
      if (!body.contains("figures") || !body["figures"].is_object()) {
        tables.faults.push_back(record + ": no \"figures\" object");
        continue;
      }
      if (!body.contains("panels") || !body["panels"].is_array()) {
        tables.faults.push_back(record + ": no \"panels\" list");
        continue;
      }
      std::set<std::string> numbers;
      collect(body["figures"], numbers);
      for (const auto& panel : body["panels"]) {
        if (!panel.is_string()) {
          tables.faults.push_back(record + ": a panel that is not a string");
          continue;
        }
        tables.numbersOfPanel[panel].insert(numbers.begin(), numbers.end());
        tables.recordsOfPanel[panel].push_back(record);
      }
    }
  }
  return tables;
}

}  // namespace texts_test
