#include "credits.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assets {

namespace {

using nlohmann::json;

std::string trimmedStart(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  return std::string(line.substr(i));
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

const std::regex& itemNumber() {
  static const std::regex r(R"(^\d+(\.\d+)+[a-z]?\s+)");
  return r;
}

}  // namespace

std::string collapsed(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !out.empty();
    } else {
      if (space) out += ' ';
      out += c;
      space = false;
    }
  }
  return out;
}

std::string quoteFrom(std::string_view copyrightText, const Quote& q) {
  const auto lines = linesOf(copyrightText);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string first = trimmedStart(lines[i]);
    if (first.rfind(q.start, 0) != 0) continue;
    std::string text = first;
    int paragraphs = 1, taken = 1;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      if (q.lines > 0 && taken >= q.lines) break;
      const std::string& raw = lines[j];
      const std::string t = trimmedStart(raw);
      if (t.empty() || !std::isspace(static_cast<unsigned char>(raw[0]))) break;
      if (t == ".") {
        if (++paragraphs > q.paragraphs) break;
        continue;
      }
      if (std::regex_search(t, itemNumber()) || t.rfind("- ", 0) == 0) break;
      text += ' ' + t;
      ++taken;
    }
    if (text.rfind("- ", 0) == 0) text.erase(0, 2);
    return collapsed(text);
  }
  return {};
}

std::map<std::string, Licence> readLicences(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot read");
  json j;
  try {
    j = json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  std::map<std::string, Licence> out;
  for (const auto& item : j.items()) {
    // Named, not bound: a lambda may not capture a structured binding (clang before 16).
    const std::string& key = item.key();
    const json& v = item.value();
    if (key.starts_with('_')) continue;
    const auto text = [&](const char* field) {
      if (!v.contains(field)) return std::string();
      if (!v[field].is_string()) {
        throw std::runtime_error(file.string() + ": /" + key + "/" + field + ": not a string");
      }
      return v[field].get<std::string>();
    };
    Licence l{text("package"),   {},          text("origin"), text("licence"),
              text("copyright"), text("note")};
    const json quotes = v.value("quote", json::array());
    for (const auto& q : quotes) {
      l.quote.push_back({q.value("start", ""), q.value("paragraphs", 1), q.value("lines", 0)});
    }
    if (l.licence.empty() || l.copyright.empty()) {
      throw std::runtime_error(file.string() + ": /" + key + ": needs a licence and a copyright");
    }
    out[key] = l;
  }
  return out;
}

std::vector<Credit> makeCredits(const Table& table, const std::map<std::string, Licence>& licences,
                                const ReadText& read) {
  std::map<std::string, std::string> texts;  // copyright files, read once each
  const auto textOf = [&](const std::string& path) -> const std::string& {
    auto it = texts.find(path);
    if (it == texts.end()) it = texts.emplace(path, read(path)).first;
    return it->second;
  };
  // The credit of one key, checked against its copyright file.
  const auto creditOf = [&](const std::string& key, const std::string& title) {
    const auto it = licences.find(key);
    if (it == licences.end()) throw std::runtime_error("no credit \"" + key + "\" for " + title);
    const Licence& l = it->second;
    Credit c{"", title, l.origin, l.licence, l.copyright, "", "", l.note};
    if (l.package.empty()) return c;
    const auto p = table.packages.find(l.package);
    if (p == table.packages.end()) {
      throw std::runtime_error("credit \"" + key + "\": unknown package " + l.package);
    }
    const std::string& text = textOf(p->second.copyright);
    const std::string flat = collapsed(text);
    for (const auto* field : {&l.licence, &l.copyright}) {
      if (flat.find(collapsed(*field)) == std::string::npos) {
        throw std::runtime_error(p->second.copyright + ": credit \"" + key + "\": \"" + *field +
                                 "\" does not occur");
      }
    }
    std::string origin = p->second.origin + ", as its copyright file gives it:";
    for (std::size_t i = 0; i < l.quote.size(); ++i) {
      const Quote& q = l.quote[i];
      const std::string passage = quoteFrom(text, q);
      if (passage.empty()) {
        throw std::runtime_error(p->second.copyright + ": credit \"" + key +
                                 "\": no passage opens with \"" + q.start + "\"");
      }
      origin += (i == 0 ? " " : " … ") + passage;
    }
    c.origin = origin;
    c.package = p->second.debian;
    return c;
  };
  std::vector<Credit> out;
  for (const auto& m : table.maps) {
    Credit c = creditOf(m.credit, m.title);
    c.file = mapFile(m);
    if (!m.package.empty()) c.source = table.packages.at(m.package).dir + "/" + m.source;
    if (!m.note.empty()) c.note = c.note.empty() ? m.note : m.note + " " + c.note;
    out.push_back(c);
    if (m.normal > 0) {
      Credit n = c;
      n.file = normalFile(m);
      n.title = m.title + ", relief (normal map)";
      n.note = isGenerated(m)
                   ? "Computed from the heights the map was drawn from."
                   : "Computed by Orrery's asset tool from the brightness of " + c.file + ".";
      if (!c.note.empty()) n.note += " " + c.note;
      out.push_back(n);
    }
  }
  for (const auto& t : table.music) {
    Credit c = creditOf(t.credit, t.title);
    c.file = t.file;
    out.push_back(c);
  }
  return out;
}

std::string creditsJson(const std::vector<Credit>& credits) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& c : credits) {
    nlohmann::ordered_json r = {{"file", c.file},
                                {"title", c.title},
                                {"origin", c.origin},
                                {"licence", c.licence},
                                {"copyright", c.copyright}};
    if (!c.package.empty()) r["package"] = c.package;
    if (!c.source.empty()) r["source"] = c.source;
    if (!c.note.empty()) r["note"] = c.note;
    list.push_back(r);
  }
  return list.dump(2) + "\n";
}

std::string creditsMarkdown(const std::vector<Credit>& credits) {
  std::ostringstream md;
  md << "# Where the maps and music come from\n\n"
     << "The maps and music that ship with Orrery, where each comes from and under which terms.\n"
     << "Maps from Debian's packages are credited as those packages' copyright files give them;\n"
     << "the rest is Orrery's own work, made when Orrery is built.\n";
  for (const auto& c : credits) {
    md << "\n## " << c.title << "\n\n"
       << "- File: " << c.file << "\n"
       << "- Origin: " << c.origin << "\n"
       << "- Licence: " << c.licence << "\n"
       << "- Copyright: " << c.copyright << "\n";
    if (!c.source.empty()) md << "- Made from: " << c.source << " (" << c.package << ")\n";
    if (!c.note.empty()) md << "- Note: " << c.note << "\n";
  }
  return md.str();
}

Mismatch compare(const std::vector<Credit>& credits, const std::vector<std::string>& present) {
  std::set<std::string> named, have(present.begin(), present.end());
  for (const auto& c : credits) named.insert(c.file);
  Mismatch m;
  for (const auto& f : have) {
    if (!named.contains(f)) m.uncredited.push_back(f);
  }
  for (const auto& f : named) {
    if (!have.contains(f)) m.missing.push_back(f);
  }
  return m;
}

}  // namespace assets
