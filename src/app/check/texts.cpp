// Reads the texts of the content line by line, so that a fault is named at its file and line.
#include "app/check/texts.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/json_file.hpp"

namespace orrery::check {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext, bool deep) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file(ec) && e.path().extension() == ext) files.push_back(e.path());
  };
  if (deep) {
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) add(e);
  } else {
    for (const auto& e : fs::directory_iterator(dir, ec)) add(e);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void markupLines(const fs::path& file, std::vector<TextLine>& out) {
  std::istringstream in(readText(file));
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const bool heading = line.rfind("## ", 0) == 0;
    out.push_back({file.string(), "line " + std::to_string(n), heading ? line.substr(3) : line,
                   file.stem().string(), heading});
  }
}

void sceneStrings(const std::string& file, const nlohmann::json& node, const std::string& pointer,
                  std::vector<TextLine>& out) {
  if (node.is_object()) {
    // A sizes widget's text names the body it draws, a key rather than words.
    const auto ui = node.find("ui");
    const bool sizes = ui != node.end() && ui->is_object() && ui->value("style", "") == "sizes";
    for (const auto& [key, value] : node.items()) {
      if (sizes && key == "text") continue;
      const std::string at = pointer + "/" + engine::pointerPart(key);
      if (value.is_string() &&
          (key == "text" || key == "label" || key == "title" || key == "caption")) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.find("${") != std::string::npos) continue;  // a template's parameter
        // A title, or a label short enough to be one (a control, a name).
        const bool heading =
            key == "title" || (key != "caption" && std::count(s.begin(), s.end(), ' ') < 5);
        out.push_back({file, at, s, "", heading});
      } else {
        sceneStrings(file, value, at, out);
      }
    }
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i)
      sceneStrings(file, node[i], pointer + "/" + std::to_string(i), out);
  }
}

}  // namespace

std::vector<TextLine> contentTexts(const fs::path& content) {
  std::vector<TextLine> out;
  for (const auto& f : filesIn(content / "texts", ".md", true)) markupLines(f, out);
  for (const auto& f : filesIn(content / "cards", ".md", false)) markupLines(f, out);
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& f : filesIn(content / folder, ".json", false)) {
      try {
        sceneStrings(f.string(), engine::parseJson(engine::readJsonFile(f), f.string()), "", out);
      } catch (const std::exception&) {
        // A file that does not parse is reported by the scene loader.
      }
    }
  }
  return out;
}

std::vector<FactsBody> factsBodies(const fs::path& content) {
  std::vector<FactsBody> bodies;
  for (const auto& f : filesIn(content / "facts", ".json", false)) {
    nlohmann::json doc;
    try {
      doc = engine::parseJson(engine::readJsonFile(f), f.string());
    } catch (const std::exception&) {
      continue;  // the facts tables' own test reads them whole
    }
    if (!doc.is_object() || !doc.contains("bodies") || !doc["bodies"].is_object()) continue;
    for (const auto& [key, record] : doc["bodies"].items()) {
      if (!record.is_object()) continue;
      FactsBody b;
      b.key = key;
      b.file = f.string();
      std::string name = record.value("name", std::string());
      if (name.rfind("The ", 0) == 0) name = name.substr(4);
      // A body's own name, not a kind of body ("Asteroids", "Comets").
      const bool kind = name.size() > 3 && (name.compare(name.size() - 4, 4, "oids") == 0 ||
                                            name.compare(name.size() - 3, 3, "ets") == 0);
      const bool oneWord = !name.empty() && name.find(' ') == std::string::npos && name[0] >= 'A' &&
                           name[0] <= 'Z' && !kind;
      if (oneWord) b.name = name;
      if (record.contains("figures") && record["figures"].is_object()) {
        for (const auto& [figure, value] : record["figures"].items()) {
          if (value.is_number()) b.figures[figure] = value.get<double>();
        }
      }
      if (record.contains("panels") && record["panels"].is_array()) {
        for (const auto& p : record["panels"]) {
          if (p.is_string()) b.panels.push_back(p.get<std::string>());
        }
      }
      bodies.push_back(std::move(b));
    }
  }
  return bodies;
}

}  // namespace orrery::check
