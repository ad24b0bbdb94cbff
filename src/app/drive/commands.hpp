#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace drive {

class Driver;

// A script line that cannot be carried out: a malformed command or a name that does not exist.
// The driver stops with exit status 2 and names the line.
class DriveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words of one script line; words[0] is the command.
// An hour of frames at 60 a second: what `wait` allows at the default frame time.
inline constexpr int kMostFrames = 216000;

struct Args {
  std::vector<std::string> words;

  std::size_t size() const { return words.size(); }
  const std::string& word(std::size_t i, const char* what) const;
  bool has(std::size_t i) const { return i < words.size(); }
  float number(std::size_t i, const char* what) const;
  int count(std::size_t i, const char* what) const;  // a whole number >= 0
  // A count of frames: at most kMostFrames, as `wait` is at most an hour.
  int frames(std::size_t i, const char* what) const;
  // A word that is valid UTF-8, for what is kept beyond the line (a setting's name).
  const std::string& text(std::size_t i, const char* what) const;
  // Faults unless the line has between min and max words after the command.
  void expect(std::size_t min, std::size_t max) const;
};

using Handler = void (*)(Driver&, const Args&);

struct Command {
  const char* name;
  const char* usage;
  Handler run;
};

// Commands register themselves from the file that implements them, so adding one is a local
// change: a handler and a line in that file's table.
class Commands {
 public:
  static const Command* find(const std::string& name);
  static std::vector<Command>& all();
};

struct RegisterCommands {
  RegisterCommands(std::initializer_list<Command> commands);
};

}  // namespace drive
