#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/drive/driver.hpp"
#include "app/monkey/monkey.hpp"
#include "app/monkey/random.hpp"

namespace monkey {

// The reader: one random event at a time, played through the driver's own commands, so that
// what the monkey does is a script anyone can replay with `orrery drive`.
class Player {
 public:
  Player(const Options& options, Report& report);

  // The app starts as a launch starts it: on the main menu. Every fourth launch goes on from
  // there to the scene of the content visited least so far, so that a scene no control leads
  // to is played too.
  void launch();
  // One reader event and what it brought about.
  void step();
  // The driver lines of the last event, for a fault's report.
  const std::vector<std::string>& lastLines() const { return lines_; }

 private:
  void run(const std::string& line, int frames);
  void click();
  void back();
  void drag();
  void pinch();
  void wait();
  void scroll();
  void turn();
  // Where a finger may land on the models: over a shown collision shape when one is on
  // screen and free of the interface, or else some free spot.
  bool freeSpot(glm::vec2& at, bool preferModels);
  void collect(const std::string& scene);

  // A settings folder in memory: the monkey toggles the music often, and each write flushes
  // the file to its disk, which costs milliseconds there and nothing in memory.
  struct SettingsDir {
    SettingsDir();
    ~SettingsDir();
    std::filesystem::path path;
  };

  Report& report_;
  std::ostream* script_;
  Random random_;
  SettingsDir settings_;
  std::ostream quiet_;
  drive::Driver driver_;
  std::vector<std::string> lines_;
  std::vector<std::string> sceneNames_;
  std::uint64_t launchedAt_ = 0;  // the event of the last launch
  bool quitAsked_ = false;
};

// Numbers as the script prints them: one decimal, the same text for the same float anywhere.
std::string decimal(float v);

}  // namespace monkey
