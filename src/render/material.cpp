#include "render/material.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "render/json_table.hpp"

namespace render {

using Json = nlohmann::json;

glm::vec3 srgbToLinear(glm::vec3 c) {
  const auto f = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return {f(c.r), f(c.g), f(c.b)};
}

bool parseHexColor(std::string_view text, glm::vec3& linear) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6) return false;
  unsigned value = 0;
  for (const char c : text) {
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
  }
  linear = srgbToLinear(glm::vec3(static_cast<float>((value >> 16) & 0xFF),
                                  static_cast<float>((value >> 8) & 0xFF),
                                  static_cast<float>(value & 0xFF)) /
                        255.0f);
  return true;
}

namespace {

// Reads one record; throws std::runtime_error naming the place within it.
struct Reader {
  const Json& record;
  std::string where;

  [[noreturn]] void fail(const std::string& key, const std::string& what) const {
    throw std::runtime_error(where + "/" + key + ": " + what);
  }

  glm::vec3 color(const Json& j, const std::string& key) const {
    glm::vec3 c;
    if (!j.is_string() || !parseHexColor(j.get<std::string>(), c)) {
      fail(key, "a colour is \"#RRGGBB\"");
    }
    return c;
  }
  float number(const Json& j, const std::string& key, float lo, float hi) const {
    if (!j.is_number()) fail(key, "not a number");
    const float v = j.get<float>();
    if (!(v >= lo && v <= hi)) {
      fail(key, "out of range " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return v;
  }
  std::string text(const Json& j, const std::string& key) const {
    if (!j.is_string()) fail(key, "not a string");
    return j.get<std::string>();
  }
  const Json& object(const Json& j, const std::string& key) const {
    if (!j.is_object()) fail(key, "not an object");
    return j;
  }
};

Material readMaterial(const std::string& name, const Json& j, const std::string& where) {
  Reader r{j, where};
  if (!j.is_object()) throw std::runtime_error(where + ": a material is an object");
  Material m;
  m.name = name;
  for (const auto& [key, value] : j.items()) {
    if (jsonComment(key) || key == "note") continue;
    if (key == "color") {
      m.color = r.color(value, key);
    } else if (key == "palette") {
      if (!value.is_array()) r.fail(key, "a list of colours");
      for (const Json& c : value) m.palette.push_back(r.color(c, key));
    } else if (key == "style") {
      m.style = r.text(value, key);
    } else if (key == "map") {
      m.map = r.text(value, key);
    } else if (key == "night") {
      m.night = r.text(value, key);
    } else if (key == "clouds") {
      m.clouds = r.text(value, key);
    } else if (key == "normal") {
      m.normal = r.text(value, key);
    } else if (key == "specular") {
      m.specular = r.number(value, key, 0.0f, 4.0f);
    } else if (key == "emissive") {
      m.emissive = r.number(value, key, 0.0f, 16.0f);
    } else if (key == "limbDarkening") {
      m.limbDarkening = r.number(value, key, 0.0f, 1.0f);
    } else if (key == "glow") {
      for (const auto& [k, v] : r.object(value, key).items()) {
        if (k == "color") {
          m.glowColor = r.color(v, key + "/" + k);
        } else if (k == "size") {
          m.glowSize = r.number(v, key + "/" + k, 0.0f, 50.0f);
        } else if (k == "intensity") {
          m.glowIntensity = r.number(v, key + "/" + k, 0.0f, 16.0f);
        } else if (!jsonComment(k)) {
          r.fail(key + "/" + k, "unknown key");
        }
      }
    } else if (key == "ring") {
      for (const auto& [k, v] : r.object(value, key).items()) {
        if (k == "inner") {
          m.ringInner = r.number(v, key + "/" + k, 0.0f, 100.0f);
        } else if (k == "outer") {
          m.ringOuter = r.number(v, key + "/" + k, 0.0f, 100.0f);
        } else if (k == "map") {
          m.ringMap = r.text(v, key + "/" + k);
        } else if (k == "style") {
          m.ringStyle = r.text(v, key + "/" + k);
        } else if (k == "color") {
          m.ringColor = r.color(v, key + "/" + k);
        } else if (!jsonComment(k)) {
          r.fail(key + "/" + k, "unknown key");
        }
      }
      if (!(m.ringOuter > m.ringInner)) r.fail(key, "the outer radius must exceed the inner");
    } else if (key == "atmosphere") {
      for (const auto& [k, v] : r.object(value, key).items()) {
        if (k == "color") {
          m.atmosphereColor = r.color(v, key + "/" + k);
        } else if (k == "thickness") {
          m.atmosphere = r.number(v, key + "/" + k, 0.0f, 4.0f);
        } else if (!jsonComment(k)) {
          r.fail(key + "/" + k, "unknown key");
        }
      }
    } else if (key == "layers") {
      if (!value.is_array() || value.empty()) r.fail(key, "a list of layers");
      float last = 0.0f;
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = key + "/" + std::to_string(i);
        Layer layer;
        for (const auto& [k, v] : r.object(value[i], at).items()) {
          if (k == "name") {
            layer.name = r.text(v, at + "/" + k);
          } else if (k == "radius") {
            layer.radius = r.number(v, at + "/" + k, 0.0f, 1.0f);
          } else if (k == "color") {
            layer.color = r.color(v, at + "/" + k);
          } else if (!jsonComment(k) && k != "km" && k != "note") {
            r.fail(at + "/" + k, "unknown key");
          }
        }
        if (!(layer.radius > last)) r.fail(at, "layers go outwards");
        last = layer.radius;
        m.layers.push_back(layer);
      }
    } else if (key == "hollow") {
      m.hollow = r.number(value, key, 0.0f, 1.0f);
    } else if (key == "particles") {
      for (const auto& [k, v] : r.object(value, key).items()) {
        const std::string at = key + "/" + k;
        if (k == "count") {
          m.particles = static_cast<int>(r.number(v, at, 1.0f, 20000.0f));
        } else if (k == "inner") {
          m.particleInner = r.number(v, at, 0.0f, 100.0f);
        } else if (k == "outer") {
          m.particleOuter = r.number(v, at, 0.0f, 100.0f);
        } else if (k == "flatten") {
          m.particleFlatten = r.number(v, at, 0.0f, 1.0f);
        } else if (k == "size") {
          m.particleSize = r.number(v, at, 0.0f, 1.0f);
        } else if (k == "brightness") {
          m.particleBrightness = r.number(v, at, 0.0f, 16.0f);
        } else if (k == "surface") {
          if (!v.is_boolean()) r.fail(at, "true or false");
          m.particleSurface = v.get<bool>();
        } else if (!jsonComment(k)) {
          r.fail(at, "unknown key");
        }
      }
    } else if (key == "shape") {
      for (const auto& [k, v] : r.object(value, key).items()) {
        const std::string at = key + "/" + k;
        if (k == "lumpiness") {
          m.lumpiness = r.number(v, at, 0.0f, 1.0f);
        } else if (k == "stretch") {
          if (!v.is_array() || v.size() != 3) r.fail(at, "three numbers");
          m.stretch = {r.number(v[0], at, 0.05f, 10.0f), r.number(v[1], at, 0.05f, 10.0f),
                       r.number(v[2], at, 0.05f, 10.0f)};
        } else if (k == "lobes") {
          m.lobes = r.number(v, at, 0.0f, 1.0f);
        } else if (k == "craters") {
          m.craters = static_cast<int>(r.number(v, at, 0.0f, 200.0f));
        } else if (!jsonComment(k)) {
          r.fail(at, "unknown key");
        }
      }
    } else if (key == "tail") {
      for (const auto& [k, v] : r.object(value, key).items()) {
        if (k == "length") {
          m.tailLength = r.number(v, key + "/" + k, 0.0f, 100.0f);
        } else if (!jsonComment(k)) {
          r.fail(key + "/" + k, "unknown key");
        }
      }
    } else {
      r.fail(key, "unknown key");
    }
  }
  return m;
}

}  // namespace

bool MaterialTable::load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  return readTableFile(file, text, error) && loadText(text, file.string(), error);
}

bool MaterialTable::loadText(std::string_view json, const std::string& file, std::string& error) {
  return readJsonTable(json, file, materials_, readMaterial, error);
}

const Material* MaterialTable::find(std::string_view name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : &it->second;
}

std::vector<std::string> MaterialTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, m] : materials_) out.push_back(name);
  return out;
}

}  // namespace render
