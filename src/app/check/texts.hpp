#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The words the app shows, read as a writer wrote them: each line of the reading texts and the
// house cards, and each string a scene or template shows (its text, label, title or caption).
namespace orrery::check {

struct TextLine {
  std::string file;
  std::string place;  // "line N" of a text file; the JSON pointer of a scene's string
  std::string text;
  std::string stem;      // the text file's name without ".md", "" for a scene's string
  bool heading = false;  // a "## " line, a title, or a short label
};

std::vector<TextLine> contentTexts(const std::filesystem::path& content);

// Of the facts tables, content/facts/*.json: a body's name as texts write it and its figures.
struct FactsBody {
  std::string key;   // "saturn"
  std::string name;  // "Saturn", "Moon"; "" where the record's name is no single word
  std::string file;
  std::map<std::string, double> figures;  // the numeric ones
  std::vector<std::string> panels;        // "SCENE/SLOT"
};

std::vector<FactsBody> factsBodies(const std::filesystem::path& content);

}  // namespace orrery::check
