#include "interface/facts_sizes.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/file_io.hpp"

namespace interface {

void FactsSizes::load(const std::string& factsFolder) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(factsFolder, ec)) {
    if (e.path().extension() != ".json") continue;
    std::string text, error;
    if (!engine::readFile(e.path(), engine::file_cap::kJson, text, error)) continue;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("bodies") || !j["bodies"].is_object())
      continue;
    for (const auto& [key, body] : j["bodies"].items()) {
      if (!body.is_object() || !body.contains("figures") || !body["figures"].is_object()) continue;
      const auto& f = body["figures"];
      double r = 0.0;
      if (f.contains("mean_radius_km") && f["mean_radius_km"].is_number()) {
        r = f["mean_radius_km"].get<double>();
      } else if (f.contains("mean_diameter_km") && f["mean_diameter_km"].is_number()) {
        r = f["mean_diameter_km"].get<double>() / 2.0;
      }
      if (!(r > 0.0)) continue;
      BodySize s;
      s.name =
          body.contains("name") && body["name"].is_string() ? body["name"].get<std::string>() : key;
      s.radiusKm = r;
      s.key = key;
      sizes_[key] = s;
    }
  }
}

const BodySize* FactsSizes::find(const std::string& key) const {
  const auto it = sizes_.find(key);
  return it == sizes_.end() ? nullptr : &it->second;
}

std::vector<BodySize> FactsSizes::comparison(const std::string& key) const {
  const BodySize* body = find(key);
  if (!body) return {};
  const BodySize* earth = find("earth");
  const BodySize* moon = find("moon");
  BodySize e = earth ? *earth : BodySize{"Earth", 6371.0, "earth"};
  BodySize m = moon ? *moon : BodySize{"the Moon", 1737.4, "moon"};
  std::vector<BodySize> out{*body};
  if (key == "earth") {
    out.push_back(m);
  } else if (key == "moon") {
    out.push_back(e);
  } else if (body->radiusKm * 25.0 < e.radiusKm) {
    // Too small to see beside Earth: beside our Moon instead.
    out.push_back(m);
  } else {
    out.push_back(e);
  }
  std::sort(out.begin(), out.end(),
            [](const BodySize& a, const BodySize& b) { return a.radiusKm > b.radiusKm; });
  return out;
}

}  // namespace interface
