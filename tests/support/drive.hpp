#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using Json = nlohmann::ordered_json;

struct DriveResult {
  int status = 0;
  std::vector<Json> lines;  // stdout, one JSON object a line
  std::string err;          // stderr

  // The events of every `events` line, in order. Like printed(), the answer lives as long as
  // the result, so references into it stay good.
  const std::vector<Json>& events() const;
  // The printed lines with this key, e.g. "state".
  const std::vector<Json>& printed(const std::string& key) const;
  // The last printed line with this key (a reference into `lines`, safe to loop over).
  const Json& last(const std::string& key) const;

 private:
  mutable std::map<std::string, std::vector<Json>> byKey_;
  mutable std::optional<std::vector<Json>> events_;
};

struct DriveOptions {
  std::string content = ORRERY_CONTENT_DIR;
  std::string settings;  // empty: the driver's fresh temporary file
  std::string package;
};

// Runs a script through the driver in this process (fast; the same code as the binary).
DriveResult drive(const std::string& script, const DriveOptions& options = {});

// Runs a script through the `orrery drive` binary, as a user would.
DriveResult driveBinary(const std::string& script, const std::vector<std::string>& args = {});
// Runs the script against the app's window: `orrery --script FILE ARGS...`.
DriveResult windowScript(const std::string& script, const std::vector<std::string>& args = {});

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// The events of one kind ("e": kind) in `events`.
std::vector<Json> ofKind(const std::vector<Json>& events, const std::string& kind);

}  // namespace testing_support
