#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

using Json = nlohmann::ordered_json;

// The events of a headless run, oldest first, as the driver prints them.
class EventLog {
 public:
  void add(Json event) { events_.push_back(std::move(event)); }
  // Hands over the events so far and forgets them.
  std::vector<Json> take() { return std::exchange(events_, {}); }

 private:
  std::vector<Json> events_;
};

}  // namespace platform
