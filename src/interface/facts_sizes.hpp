#pragma once

#include <map>
#include <string>
#include <vector>

namespace interface {

// The sizes of the bodies, read from the content's facts tables (content/facts/*.json), for the
// pictures that show a body beside Earth at their true relative sizes.
struct BodySize {
  std::string name;
  double radiusKm = 0.0;
  std::string key;  // the record's, which also names its thumbnail ("thumb-" + key)
};

class FactsSizes {
 public:
  // Reads every table of the folder; tables or records without a mean radius are skipped.
  void load(const std::string& factsFolder);
  const BodySize* find(const std::string& key) const;

  // What to draw for a body: itself and the body it is measured against (Earth, or the Moon for
  // a body too small to see beside Earth, or the Sun's own scale for the Sun), largest first.
  std::vector<BodySize> comparison(const std::string& key) const;

 private:
  std::map<std::string, BodySize, std::less<>> sizes_;
};

}  // namespace interface
