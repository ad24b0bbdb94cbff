#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json_file.hpp"

namespace render {

// The content's tables (materials.json, pictures.json): a JSON object naming one record a key.
// Keys starting "//" are comments.
inline bool jsonComment(const std::string& key) {
  return key.rfind("//", 0) == 0;
}

// The whole of a table's file, or false with "FILE: cannot be read".
inline bool readTableFile(const std::filesystem::path& file, std::string& text,
                          std::string& error) {
  return engine::readJsonFile(file, text, error);
}

// Reads every record of a table with `read(name, record, place)`, which throws a message naming
// its place for a faulty one: every fault is named, "FILE: ..." joined by "; ", and the sound
// records are kept.
template <typename Map, typename Read>
bool readJsonTable(std::string_view json, const std::string& file, Map& out, Read read,
                   std::string& error) {
  out.clear();
  nlohmann::json root;
  try {
    root = engine::parseJson(json, file);
  } catch (const engine::JsonFileError&) {
    root = nullptr;
  }
  if (!root.is_object()) {
    error = file + ": not a JSON object";
    return false;
  }
  std::string faults;
  for (const auto& [name, record] : root.items()) {
    if (jsonComment(name)) continue;
    try {
      out[name] = read(name, record, "/" + name);
    } catch (const std::exception& e) {
      if (!faults.empty()) faults += "; ";
      faults += file + ": " + e.what();
    }
  }
  error = faults;
  return faults.empty();
}

}  // namespace render
