#include "render/picture_table.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "render/json_table.hpp"

namespace render {

using Json = nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}
float number(const Json& j, const std::string& where, float lo, float hi) {
  if (!j.is_number()) fail(where, "not a number");
  const float v = j.get<float>();
  if (!(v >= lo && v <= hi)) fail(where, "out of range");
  return v;
}
glm::vec3 vec(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) fail(where, "three numbers");
  return {number(j[0], where, -1e4f, 1e4f), number(j[1], where, -1e4f, 1e4f),
          number(j[2], where, -1e4f, 1e4f)};
}
std::string text(const Json& j, const std::string& where) {
  if (!j.is_string()) fail(where, "not a string");
  return j.get<std::string>();
}

StillBody readBody(const Json& j, const std::string& where) {
  if (!j.is_object()) fail(where, "a body is an object");
  StillBody b;
  for (const auto& [k, v] : j.items()) {
    const std::string at = where + "/" + k;
    if (k == "mesh") {
      b.mesh = text(v, at);
    } else if (k == "material") {
      b.material = text(v, at);
    } else if (k == "position") {
      b.position = vec(v, at);
    } else if (k == "scale") {
      b.scale = number(v, at, 1e-4f, 1e4f);
    } else if (k == "spin") {
      b.spin = number(v, at, -3600.0f, 3600.0f);
    } else if (k == "tilt") {
      b.tilt = number(v, at, -180.0f, 180.0f);
    } else if (!jsonComment(k)) {
      fail(at, "unknown key");
    }
  }
  if (b.material.empty()) fail(where, "a body needs a material");
  return b;
}

Still readStill(const std::string& name, const Json& j, const std::string& where) {
  if (!j.is_object()) fail(where, "a picture is an object");
  Still s;
  s.name = name;
  for (const auto& [k, v] : j.items()) {
    const std::string at = where + "/" + k;
    if (k == "caption") {
      s.caption = text(v, at);
    } else if (k == "size") {
      if (!v.is_array() || v.size() != 2) fail(at, "width and height");
      s.width = static_cast<int>(number(v[0], at, 16.0f, 4096.0f));
      s.height = static_cast<int>(number(v[1], at, 16.0f, 4096.0f));
    } else if (k == "target") {
      s.target = vec(v, at);
    } else if (k == "distance") {
      s.distance = number(v, at, 0.0f, 1e4f);
    } else if (k == "fov") {
      s.fov = number(v, at, 1.0f, 120.0f);
    } else if (k == "yaw") {
      s.yaw = number(v, at, -360.0f, 360.0f);
    } else if (k == "pitch") {
      s.pitch = number(v, at, -89.0f, 89.0f);
    } else if (k == "light") {
      s.light = vec(v, at);
    } else if (k == "background") {
      const std::string b = text(v, at);
      if (b != "space" && b != "none") fail(at, "\"space\" or \"none\"");
      s.space = b == "space";
    } else if (k == "bodies") {
      if (!v.is_array() || v.empty()) fail(at, "a list of bodies");
      for (std::size_t i = 0; i < v.size(); ++i) {
        s.bodies.push_back(readBody(v[i], at + "/" + std::to_string(i)));
      }
    } else if (!jsonComment(k)) {
      fail(at, "unknown key");
    }
  }
  if (s.bodies.empty()) fail(where, "a picture needs at least one body");
  return s;
}

}  // namespace

bool PictureTable::load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  return readTableFile(file, text, error) && loadText(text, file.string(), error);
}

bool PictureTable::loadText(std::string_view json, const std::string& file, std::string& error) {
  return readJsonTable(json, file, stills_, readStill, error);
}

const Still* PictureTable::find(std::string_view name) const {
  const auto it = stills_.find(name);
  return it == stills_.end() ? nullptr : &it->second;
}

std::vector<std::string> PictureTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : stills_) out.push_back(name);
  return out;
}

}  // namespace render
