#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene_desc.hpp"

// The reading panels of the shipped scenes, as the scene files make them.
namespace texts_test {

struct ReadingPanel {
  std::string slot;  // the controller's slot
  std::string path;  // the object, "/Canvas/Mars/marsFactsPanel"
};

// The reading-panel slots of a scene: slots of its behaviours whose name says a reading kind
// (InDepth, Fact, Faq, Question, TenThing, 10Thing, Trivia, Misconcept, Overview, WhatNext,
// Ring, Moon, Flyby, Decade, Classification, BasicFacts) and whose object is a panel: it has a
// "Title" and a "Text" child that carry labels (the Text may be in the panel's scroll view,
// "Body"). "Moon" and "Ring" also name models, controls,
// main panels and family panels ("earthMoons"), so there the panel must also start hidden and
// the slot's name end in "Panel" or "Reading".
std::vector<ReadingPanel> readingPanels(const engine::SceneDesc& scene);

// Every name a text of this scene may have: any slot whose object is a Title-and-Text panel,
// and the path of any such panel with "/" turned to "." ("Canvas.Moon.moonReading").
std::set<std::string> panelNames(const engine::SceneDesc& scene);

// The texts under content/texts: scene name → file stems.
std::map<std::string, std::set<std::string>> textFiles(const std::filesystem::path& content);

}  // namespace texts_test
