#include "app/drive/commands.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace drive {

const std::string& Args::word(std::size_t i, const char* what) const {
  if (i >= words.size()) throw DriveError(words[0] + " needs " + what);
  return words[i];
}

float Args::number(std::size_t i, const char* what) const {
  const std::string& w = word(i, what);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
  if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value)) {
    throw DriveError(words[0] + ": " + what + " must be a number, not \"" + w + "\"");
  }
  return value;
}

int Args::count(std::size_t i, const char* what) const {
  const std::string& w = word(i, what);
  int value = 0;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
  if (ec != std::errc() || end != w.data() + w.size() || value < 0) {
    throw DriveError(words[0] + ": " + what + " must be a whole number, not \"" + w + "\"");
  }
  return value;
}

const std::string& Args::text(std::size_t i, const char* what) const {
  const std::string& w = word(i, what);
  try {
    (void)nlohmann::json(w).dump();  // the check that writing it to a JSON file makes
  } catch (const nlohmann::json::type_error&) {
    throw DriveError(words[0] + ": " + what + " must be UTF-8 text");
  }
  return w;
}

void Args::expect(std::size_t min, std::size_t max) const {
  const std::size_t n = words.size() - 1;
  if (n < min || n > max) {
    const Command* c = Commands::find(words[0]);
    throw DriveError("usage: " + std::string(c ? c->usage : words[0].c_str()));
  }
}

std::vector<Command>& Commands::all() {
  static std::vector<Command> commands;
  return commands;
}

const Command* Commands::find(const std::string& name) {
  for (const auto& c : all()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

RegisterCommands::RegisterCommands(std::initializer_list<Command> commands) {
  for (const auto& c : commands) Commands::all().push_back(c);
}

}  // namespace drive
