#include "app/drive/commands.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace drive {

const std::string& Args::word(std::size_t i, const char* what) const {
  if (i >= words.size()) throw DriveError(words[0] + " needs " + what);
  return words[i];
}

namespace {

// A number as std::from_chars reads one: an optional minus, digits with an optional point, an
// optional exponent; nothing before or after it. False when the word is not one.
bool readFloat(const std::string& w, float& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
  return ec == std::errc() && end == w.data() + w.size();
#else
  // Emscripten's libc++ reads no floating-point numbers with from_chars: the same grammar is
  // checked here, then strtof (the web build runs in the "C" locale) reads it.
  std::size_t k = 0, digits = 0;
  if (k < w.size() && w[k] == '-') ++k;
  while (k < w.size() && std::isdigit(static_cast<unsigned char>(w[k]))) ++k, ++digits;
  if (k < w.size() && w[k] == '.') {
    ++k;
    while (k < w.size() && std::isdigit(static_cast<unsigned char>(w[k]))) ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < w.size() && (w[k] == 'e' || w[k] == 'E')) {
    ++k;
    if (k < w.size() && (w[k] == '+' || w[k] == '-')) ++k;
    std::size_t exponent = 0;
    while (k < w.size() && std::isdigit(static_cast<unsigned char>(w[k]))) ++k, ++exponent;
    if (exponent == 0) return false;
  }
  if (k != w.size()) return false;
  errno = 0;
  value = std::strtof(w.c_str(), nullptr);
  return errno == 0;
#endif
}

}  // namespace

float Args::number(std::size_t i, const char* what) const {
  const std::string& w = word(i, what);
  float value = 0.0f;
  if (!readFloat(w, value) || !std::isfinite(value)) {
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

int Args::frames(std::size_t i, const char* what) const {
  const int value = count(i, what);
  if (value > kMostFrames) {
    throw DriveError(words[0] + ": " + what + " is from 0 to " + std::to_string(kMostFrames) +
                     " frames (an hour at 60 a second), not " + words[i]);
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
