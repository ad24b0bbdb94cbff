#include "engine/json_file.hpp"

#include "engine/file_io.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace engine {

using json = nlohmann::json;

namespace {

// A number that overflows a double (1e999) is refused by the parser itself (out_of_range 406),
// not by a syntax rule.
constexpr int kNumberOverflow = 406;
constexpr std::size_t kMaxTokenShown = 40;

std::string syntaxMessage(const json::exception& e) {
  std::string what = e.what();
  const auto close = what.find("] ");
  if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
    what = what.substr(close + 2);
  }
  return what;
}

// Builds the document as nlohmann's own reader would (a repeated key keeps its last value),
// knowing at each value the JSON pointer of its place, so that a value the parser refuses is
// named by where it stands.
class Builder {
 public:
  explicit Builder(const std::string& file) : file_(file) {}

  bool null() { return value(nullptr); }
  bool boolean(bool b) { return value(b); }
  bool number_integer(json::number_integer_t n) { return value(n); }
  bool number_unsigned(json::number_unsigned_t n) { return value(n); }
  bool number_float(json::number_float_t n, const json::string_t&) { return value(n); }
  bool string(json::string_t& s) { return value(std::move(s)); }
  bool binary(json::binary_t& b) { return value(json::binary(std::move(b))); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool key(json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string& token, const json::exception& e) {
    if (e.id == kNumberOverflow) {
      std::string shown = token.substr(0, kMaxTokenShown);
      if (shown.size() < token.size()) shown += "...";
      error_ = file_ + ": " + shortPlace(here()) + ": the number " + shown + " is out of range";
    } else {
      error_ = file_ + ": " + syntaxMessage(e);
    }
    return false;
  }

  json take() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  struct Open {
    json* container;
    std::string place;  // its JSON pointer
  };

  // The JSON pointer of the value about to be read.
  std::string here() const {
    if (stack_.empty()) return "/";
    const Open& top = stack_.back();
    const std::string part =
        top.container->is_object() ? pointerPart(key_) : std::to_string(top.container->size());
    return top.place + "/" + part;
  }

  json* put(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& c = *stack_.back().container;
    if (c.is_object()) {
      json& slot = c[key_];
      slot = std::move(v);
      return &slot;
    }
    c.push_back(std::move(v));
    return &c.back();
  }

  bool value(json v) {
    put(std::move(v));
    return true;
  }

  bool open(json container) {
    std::string place = here();
    if (stack_.size() >= kMaxJsonNesting) {
      error_ = file_ + ": " + shortPlace(place) + ": lists and objects are nested more than " +
               std::to_string(kMaxJsonNesting) + " deep";
      return false;
    }
    json* c = put(std::move(container));
    stack_.push_back(Open{c, stack_.empty() ? std::string() : std::move(place)});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  const std::string& file_;
  json root_;
  std::vector<Open> stack_;
  std::string key_;
  std::string error_;
};

}  // namespace

std::string pointerPart(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

json parseJson(std::string_view text, const std::string& file) {
  if (text.size() > kMaxJsonFileBytes) {
    throw JsonFileError(oneLine(file + ": /: the file is larger than " +
                                std::to_string(kMaxJsonFileBytes >> 20) + " MiB"));
  }
  Builder builder(file);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) {
    throw JsonFileError(oneLine(builder.error()));
  }
  return builder.take();
}

std::string readJsonFile(const std::filesystem::path& file) {
  std::string text, error;
  if (!readJsonFile(file, text, error)) return {};
  return text;
}

bool readJsonFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  if (!readFile(file, kMaxJsonFileBytes, text, error)) {
    // Too large is said at the document's root, as a parse would say it.
    const std::string large = file.string() + ": " + tooLarge(kMaxJsonFileBytes);
    if (error == large) error = file.string() + ": /: " + tooLarge(kMaxJsonFileBytes);
    error = oneLine(error);
    return false;
  }
  return true;
}

std::string shortPlace(std::string_view place) {
  // At most so many characters and levels at each end.
  constexpr std::size_t kHead = 60, kTail = 45, kHeadLevels = 6, kTailLevels = 4;
  std::vector<std::size_t> slashes;
  for (std::size_t i = 0; i < place.size(); ++i) {
    if (place[i] == '/') slashes.push_back(i);
  }
  if (place.size() <= kHead + kTail && slashes.size() <= kHeadLevels + kTailLevels + 2)
    return std::string(place);
  // Whole levels from each end, as many as fit; at least one from each.
  std::size_t head = 1;
  while (head < kHeadLevels && head + 1 < slashes.size() && slashes[head + 1] <= kHead) ++head;
  std::size_t tail = slashes.size() - 1;
  while (slashes.size() - tail < kTailLevels && tail > head + 1 &&
         place.size() - slashes[tail - 1] <= kTail)
    --tail;
  if (tail <= head) return std::string(place);
  return std::string(place.substr(0, slashes[head])) + "/\u2026" + std::to_string(tail - head) +
         " more\u2026" + std::string(place.substr(slashes[tail]));
}

std::string oneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
