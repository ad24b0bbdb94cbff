#pragma once
// The credits of the asset folder: one record for each shipped file, naming its origin, its
// licence and its copyright as the copyright file of its Debian package gives them, or as the
// project's own work.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "table.hpp"

namespace assets {

struct Quote {
  std::string start;   // the passage's opening words
  int paragraphs = 1;  // Debian's " ." lines end a paragraph
  int lines = 0;       // 0 for as many as the passage has
};

struct Licence {
  std::string package;  // key into the table's packages; empty for our own work
  std::vector<Quote> quote;
  std::string origin;  // our own work only
  std::string licence, copyright, note;
};

struct Credit {
  std::string file, title, origin, licence, copyright;
  std::string package, source, note;  // empty where they do not apply
};

std::map<std::string, Licence> readLicences(const std::filesystem::path& file);

// Runs of whitespace as single spaces, without leading or trailing ones.
std::string collapsed(std::string_view text);

// The passage of a copyright file that opens with `q.start` (at the start of a line, after its
// indent) and runs until a blank line, a field or stanza of its own (an unindented line), the
// next numbered item ("4.6 ...") or list item ("- ..."), or the end of its paragraphs or lines;
// collapsed, without a list item's dash. Empty when no line opens that way.
std::string quoteFrom(std::string_view copyrightText, const Quote& q);

// Reads a copyright file by path.
using ReadText = std::function<std::string(const std::string& path)>;

// One record per planned file (plannedFiles order). Throws std::runtime_error when a credit is
// unknown, a quoted passage is missing from its copyright file, or a transcribed licence or
// copyright does not occur in it.
std::vector<Credit> makeCredits(const Table& table, const std::map<std::string, Licence>& licences,
                                const ReadText& read);

std::string creditsJson(const std::vector<Credit>& credits);
std::string creditsMarkdown(const std::vector<Credit>& credits);

// The files of `present` that no record names, and the records whose file is not present.
struct Mismatch {
  std::vector<std::string> uncredited, missing;
};
Mismatch compare(const std::vector<Credit>& credits, const std::vector<std::string>& present);

}  // namespace assets
