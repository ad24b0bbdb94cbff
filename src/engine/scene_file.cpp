#include "engine/scene_file.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>

#include "engine/binding.hpp"
#include "engine/content_path.hpp"
#include "engine/file_io.hpp"
#include "engine/json_file.hpp"

namespace engine {

using json = nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;
constexpr int kMaxObjectDepth = 64;
// The largest shipped scene has about four hundred objects.
constexpr std::size_t kMaxObjects = 20'000;
// What templates may make of one scene, in values and text bytes copied: a chain of templates
// each using the next ten times grows tenfold at every link of a small file. The largest shipped
// scene makes about seventy thousand.
constexpr std::size_t kMaxExpansion = 4'000'000;
// The longest text a template's "${...}" may make.
constexpr std::size_t kMaxTemplateText = 1 << 20;

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

const char* typeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a true/false value";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Values and text bytes in a document, the measure of what copying it costs.
std::size_t sizeOf(const json& j) {
  if (j.is_string()) return 1 + j.get_ref<const std::string&>().size();
  std::size_t n = 1;
  if (j.is_array() || j.is_object()) {
    for (const auto& v : j) n += sizeOf(v);
  }
  return n;
}

// Levels of lists and objects: 0 for a plain value.
std::size_t depthOf(const json& j) {
  std::size_t deepest = 0;
  if (j.is_array() || j.is_object()) {
    for (const auto& v : j) deepest = std::max(deepest, 1 + depthOf(v));
    if (j.empty()) deepest = 1;
  }
  return deepest;
}

class Parser {
 public:
  Parser(const std::string& file, const json& root, const TemplateFiles& shared,
         const std::filesystem::path& texts, const std::filesystem::path& assets)
      : file_(file), shared_(shared), texts_(texts), assets_(assets) {
    if (!root.is_object())
      fail("", "a scene file holds one object, not " + std::string(typeName(root)));
    for (const auto& [key, _] : root.items()) {
      if (key != "objects" && key != "templates" && key != "//") {
        fail("/" + pointerPart(key),
             "unknown key " + inQuotes(key) + " (a scene has \"objects\" and \"templates\")");
      }
    }
    if (root.contains("templates")) {
      const json& t = root["templates"];
      if (!t.is_object()) fail("/templates", "templates are an object of named trees");
      local_ = &t;
    }
    if (!root.contains("objects")) fail("", "the scene has no \"objects\" list");
    objects_ = &root["objects"];
    if (!objects_->is_array()) fail("/objects", "\"objects\" must be a list");
  }

  std::shared_ptr<SceneDesc> run(const std::string& sceneName) {
    scene_ = std::make_shared<SceneDesc>();
    scene_->name = sceneName;
    for (std::size_t i = 0; i < objects_->size(); ++i) {
      object((*objects_)[i], "/objects/" + std::to_string(i), std::nullopt, 0);
    }
    resolve();
    return scene_;
  }

 private:
  struct PendingSlot {
    std::size_t object, behaviour;
    const SlotInfo* slot;
    std::string path, place;
  };
  struct PendingTarget {
    std::size_t object;  // the object whose part calls
    bool animation;      // an animation event (may call non-public operations)
    std::size_t index;   // which target / event of that part
    std::string spec, place;
  };

  [[noreturn]] void fail(const std::string& place, const std::string& what) const {
    throw SceneFileError(oneLine(
        file_ + ": " + (place.empty() ? std::string("/") : shortPlace(place)) + ": " + what));
  }

  // A shared template is read once per scene, however often it is used.
  const json* findTemplate(const std::string& name) {
    if (local_ && local_->contains(name)) return &(*local_)[name];
    if (const auto read = sharedRead_.find(name); read != sharedRead_.end()) return &read->second;
    const auto it = shared_.find(name);
    if (it == shared_.end()) return nullptr;
    if (!it->second.error.empty()) throw JsonFileError(it->second.error);
    return &sharedRead_.emplace(name, parseJson(it->second.text, it->second.file)).first->second;
  }

  // Counts what a template makes against the scene's allowance.
  void charge(const json& made, const std::string& place) {
    expansion_ += sizeOf(made);
    if (expansion_ > kMaxExpansion) {
      fail(place, "templates make more than " + std::to_string(kMaxExpansion) +
                      " values and text bytes in this scene (a template that uses itself?)");
    }
  }

  // Replaces ${param} in every string of a template's body; `depth` is how deep `j` stands in
  // the body.
  void substitute(json& j, const json& params, const std::string& place, std::size_t depth) {
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      std::size_t at = 0;
      while ((at = s.find("${", at)) != std::string::npos) {
        const auto end = s.find('}', at);
        if (end == std::string::npos) break;
        const std::string key = s.substr(at + 2, end - at - 2);
        if (!params.contains(key)) {
          fail(place, "the template needs a value for " + inQuotes(key) + " in \"with\"");
        }
        const json& v = params[key];
        if (s.size() == end - at + 1 && !v.is_string()) {
          // A whole-string parameter keeps its own type (numbers, lists).
          if (depth + depthOf(v) > kMaxJsonNesting)
            fail(place, "the value of " + inQuotes(key) + " nests the template too deeply");
          charge(v, place);
          j = v;
          return;
        }
        const std::string text = v.is_string()
                                     ? v.get<std::string>()
                                     : v.dump(-1, ' ', false, json::error_handler_t::replace);
        if (s.size() - (end - at + 1) + text.size() > kMaxTemplateText) {
          fail(place, "the value of " + inQuotes(key) + " makes a text longer than " +
                          std::to_string(kMaxTemplateText) + " bytes");
        }
        expansion_ += text.size();
        s.replace(at, end - at + 1, text);
        at += text.size();
      }
      j = s;
    } else if (j.is_array() || j.is_object()) {
      for (auto& v : j) substitute(v, params, place, depth + 1);
    }
  }

  // "ta → tb → ta": the templates of a chain, the first few where it is long.
  static std::string chainOf(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 6;
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i == kShown - 1 && names.size() > kShown) {
        out += " \u2192 \u2026 \u2192 " + names.back();
        break;
      }
      out += (i ? " \u2192 " : "") + names[i];
    }
    return out;
  }

  // A description met again while it is being expanded would expand without end: its template
  // uses itself, through the templates named from there on.
  [[noreturn]] void failCycle(const std::string& place, std::vector<std::string> names) const {
    fail(place, "template " + inQuotes(names.front()) + " uses itself: " + chainOf(names));
  }

  // Expands "use" into a plain object description; `trail` holds the descriptions this one was
  // made from, by templates whose bodies are a "use" in turn.
  json expand(const json& j, const std::string& place, int depth, const std::string& outer,
              std::vector<std::pair<std::string, json>>& trail) {
    if (!j.is_object())
      fail(place, "an object is described by an object, not " + std::string(typeName(j)));
    if (!j.contains("use")) return j;
    const json& use = j["use"];
    if (!use.is_string()) fail(place + "/use", "\"use\" names a template");
    const std::string name = use.get<std::string>();
    used_.push_back(name);
    for (std::size_t i = 0; i < trail.size(); ++i) {
      if (trail[i].second != j) continue;
      std::vector<std::string> names;
      for (std::size_t k = i; k < trail.size(); ++k) names.push_back(trail[k].first);
      names.push_back(name);
      failCycle(outer, names);
    }
    if (depth >= kMaxTemplateDepth) {
      std::vector<std::string> names;
      for (const auto& t : trail) names.push_back(t.first);
      names.push_back(name);
      fail(outer, "templates use each other more than " + std::to_string(kMaxTemplateDepth) +
                      " deep: " + chainOf(names));
    }
    const json* body = findTemplate(name);
    if (!body) fail(place + "/use", "no template named " + inQuotes(name));
    static const json kNoParams = json::object();
    const json* params = &kNoParams;
    if (j.contains("with")) {
      if (!j["with"].is_object()) fail(place + "/with", "\"with\" is an object of values");
      params = &j["with"];
    }
    const std::string inner = place + " (template " + inQuotes(name) + ")";
    charge(*body, inner);
    json merged = *body;
    substitute(merged, *params, inner, 0);
    trail.emplace_back(name, j);
    merged = expand(merged, inner, depth + 1, outer, trail);
    trail.pop_back();
    for (const auto& [key, value] : j.items()) {
      if (key == "use" || key == "with") continue;
      charge(value, place + "/" + pointerPart(key));
      if ((key == "children" || key == "behaviours") && merged.contains(key) && value.is_array() &&
          merged[key].is_array()) {
        for (const auto& v : value) merged[key].push_back(v);
      } else if (key == "ui" && merged.contains(key) && value.is_object() &&
                 merged[key].is_object()) {
        // An interface placement is refined key by key, so an instance can move a templated
        // control without restating its look.
        merged[key].merge_patch(value);
      } else {
        merged[key] = value;
      }
    }
    return merged;
  }

  float number(const json& j, const std::string& place) const {
    if (!j.is_number()) fail(place, "expected a number, found " + std::string(typeName(j)));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      fail(place, "the number " + j.dump() + " is out of range");
    return static_cast<float>(v);
  }
  Vec3 point(const json& j, const std::string& place) const {
    if (!j.is_array() || j.size() != 3) fail(place, "expected a list of three numbers");
    return Vec3(number(j[0], place + "/0"), number(j[1], place + "/1"), number(j[2], place + "/2"));
  }
  std::string text(const json& j, const std::string& place) const {
    if (!j.is_string()) fail(place, "expected a text, found " + std::string(typeName(j)));
    return j.get<std::string>();
  }
  bool flag(const json& j, const std::string& place) const {
    if (!j.is_boolean()) fail(place, "expected true or false, found " + std::string(typeName(j)));
    return j.get<bool>();
  }
  void keys(const json& j, const std::string& place,
            std::initializer_list<const char*> allowed) const {
    if (!j.is_object()) fail(place, "expected an object, found " + std::string(typeName(j)));
    for (const auto& [key, _] : j.items()) {
      bool ok = key == "//";
      for (const char* a : allowed) ok = ok || key == a;
      if (!ok) fail(place + "/" + pointerPart(key), "unknown key " + inQuotes(key));
    }
  }

  // An object while its parts are read: each part's reader fills in what it describes.
  struct Making {
    SceneDesc::ObjectDesc d;
    std::string place;
    std::size_t index = 0;  // where the object will stand in the scene
    int depth = 0;
    bool markupText = false;  // its text is a file's, in markup
  };
  struct Part {
    const char* key;
    void (Parser::*read)(const json& value, const std::string& place, Making& m);
  };
  // An object's parts, in the order they are read (a part may use what one before it read);
  // the keys an object may have are exactly these. "name" is read before them and the
  // children after the object is made.
  static std::span<const Part> parts() {
    static constexpr Part kParts[] = {
        {"active", &Parser::activePart},
        {"position", &Parser::positionPart},
        {"rotation", &Parser::rotationPart},
        {"scale", &Parser::scalePart},
        {"text", &Parser::textPart},
        {"label", &Parser::labelPart},
        {"textFile", &Parser::textFilePart},
        {"ui", &Parser::uiPart},
        {"button", &Parser::buttonPart},
        {"image", &Parser::imagePart},
        {"animator", &Parser::animatorPart},
        {"camera", &Parser::cameraPart},
        {"collider", &Parser::colliderPart},
        {"audio", &Parser::audioPart},
        {"model", &Parser::modelPart},
        {"light", &Parser::lightPart},
        {"behaviours", &Parser::behavioursPart},
    };
    return kParts;
  }

  static bool isObjectKey(std::string_view key) {
    if (key == "//" || key == "name" || key == "children") return true;
    for (const Part& p : parts()) {
      if (key == p.key) return true;
    }
    return false;
  }
  static std::string objectKeys() {
    std::string out = "name";
    for (const Part& p : parts()) out += std::string(", ") + p.key;
    return out + ", children";
  }

  void object(const json& raw, const std::string& rawPlace, std::optional<std::size_t> parent,
              int depth) {
    // Only templated objects are copied; a plain one is read where it stands.
    json expanded;
    std::vector<std::pair<std::string, json>> trail;
    const bool templated = raw.is_object() && raw.contains("use");
    if (templated) {
      // The same description met again among the objects it made makes them without end.
      for (std::size_t i = 0; i < made_.size(); ++i) {
        if (*made_[i].second != raw) continue;
        std::vector<std::string> names;
        for (std::size_t k = i; k < made_.size(); ++k)
          names.insert(names.end(), made_[k].first.begin(), made_[k].first.end());
        names.push_back(names.front());
        failCycle(rawPlace, names);
      }
      used_.clear();
      expanded = expand(raw, rawPlace, 0, rawPlace, trail);
    } else if (!raw.is_object()) {
      expand(raw, rawPlace, 0, rawPlace, trail);
    }
    const json& j = templated ? expanded : raw;
    Making m;
    m.place = templated ? rawPlace + " (template " + inQuotes(raw["use"].get<std::string>()) + ")"
                        : rawPlace;
    m.depth = depth;
    const std::string& place = m.place;
    for (const auto& [key, _] : j.items()) {
      if (!isObjectKey(key)) {
        fail(place + "/" + pointerPart(key),
             "unknown key " + inQuotes(key) + "; an object has " + objectKeys());
      }
    }
    if (depth > kMaxObjectDepth)
      fail(place, "objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    if (scene_->objects.size() >= kMaxObjects)
      fail(place, "the scene holds more than " + std::to_string(kMaxObjects) + " objects");
    SceneDesc::ObjectDesc& d = m.d;
    if (!j.contains("name")) fail(place, "the object has no \"name\"");
    d.name = text(j["name"], place + "/name");
    if (d.name.empty() || d.name.find('/') != std::string::npos) {
      fail(place + "/name", "an object's name is not empty and holds no '/'");
    }
    d.parent = parent;
    const std::string path = (parent ? paths_[*parent] : std::string()) + "/" + d.name;
    if (pathIndex_.count(path)) fail(place + "/name", "a second object at path " + inQuotes(path));
    m.index = scene_->objects.size();
    for (const Part& p : parts()) {
      if (const auto it = j.find(p.key); it != j.end())
        (this->*p.read)(*it, place + "/" + p.key, m);
    }
    const std::size_t index = m.index;
    scene_->objects.push_back(std::move(m.d));
    paths_.push_back(path);
    pathIndex_[path] = index;
    if (j.contains("children")) {
      const json& cs = j["children"];
      if (!cs.is_array()) fail(place + "/children", "\"children\" must be a list");
      if (templated) made_.emplace_back(std::move(used_), &raw);
      for (std::size_t i = 0; i < cs.size(); ++i) {
        object(cs[i], place + "/children/" + std::to_string(i), index, depth + 1);
      }
      if (templated) made_.pop_back();
    }
  }

  void activePart(const json& j, const std::string& place, Making& m) {
    m.d.active = flag(j, place);
  }
  void positionPart(const json& j, const std::string& place, Making& m) {
    m.d.transform.position = point(j, place);
  }
  void rotationPart(const json& r, const std::string& place, Making& m) {
    if (!r.is_array() || r.size() != 4) fail(place, "a rotation is a quaternion [x, y, z, w]");
    const glm::dquat q(number(r[3], place + "/3"), number(r[0], place + "/0"),
                       number(r[1], place + "/1"), number(r[2], place + "/2"));
    // In doubles: the length of a quaternion of large floats would overflow a float.
    const double length = glm::length(q);
    if (length < 1e-6) fail(place, "a rotation quaternion cannot be zero");
    m.d.transform.rotation = Quat(q / length);
  }
  void scalePart(const json& s, const std::string& place, Making& m) {
    m.d.transform.scale = s.is_number() ? Vec3(number(s, place)) : point(s, place);
  }
  // {"file": "SCENE/NAME.md"}: a text of the content's texts folder, in markup;
  // {"asset": "NAME.md"}: one the build makes (the credits).
  void textPart(const json& t, const std::string& place, Making& m) {
    if (t.is_object()) {
      keys(t, place, {"file", "asset"});
      if (t.contains("file") == t.contains("asset"))
        fail(place,
             "a text from a file is {\"file\": \"SCENE/NAME.md\"} or {\"asset\": \"NAME.md\"}");
      const std::string body = t.contains("file") ? textFile(t["file"], place + "/file")
                                                  : assetText(t["asset"], place + "/asset");
      m.d.label = Label{body, Vec3(0.0f)};
      m.markupText = true;
    } else {
      m.d.label = Label{text(t, place), Vec3(0.0f)};
    }
  }
  void labelPart(const json& l, const std::string& place, Making& m) {
    keys(l, place, {"text", "position"});
    m.d.label = Label{};
    if (l.contains("text")) m.d.label->text = text(l["text"], place + "/text");
    if (l.contains("position")) m.d.label->position = point(l["position"], place + "/position");
  }
  void textFilePart(const json& j, const std::string& place, Making& m) {
    if (m.d.label) fail(place, "an object has a \"text\" or a \"textFile\", not both");
    m.d.label = Label{textFile(j, place), Vec3(0.0f)};
    m.markupText = true;
  }
  void uiPart(const json& j, const std::string& place, Making& m) {
    m.d.widget = widget(j, place);
    if (m.markupText) m.d.widget->markup = true;
  }
  void buttonPart(const json& b, const std::string& place, Making& m) {
    if (!b.is_array())
      fail(place, "a button is a list of operations it calls, such as \"MainMenu.Cross\"");
    m.d.button.emplace();
    for (std::size_t i = 0; i < b.size(); ++i) {
      const std::string at = place + "/" + std::to_string(i);
      targets_.push_back({m.index, false, i, text(b[i], at), at});
      m.d.button->emplace_back();
    }
  }
  void imagePart(const json& j, const std::string& place, Making& m) {
    m.d.image = Image{text(j, place)};
  }
  void animatorPart(const json& j, const std::string& place, Making& m) {
    animator(j, place, m.index, m.d);
  }
  void cameraPart(const json& c, const std::string& cp, Making& m) {
    keys(c, cp, {"main", "orthographic", "size", "fov", "near", "far"});
    Camera cam;
    if (c.contains("main")) cam.main = flag(c["main"], cp + "/main");
    if (c.contains("orthographic"))
      cam.orthographic = flag(c["orthographic"], cp + "/orthographic");
    if (c.contains("size")) cam.size = number(c["size"], cp + "/size");
    if (c.contains("fov")) cam.fov = number(c["fov"], cp + "/fov");
    if (c.contains("near")) cam.nearClip = number(c["near"], cp + "/near");
    if (c.contains("far")) cam.farClip = number(c["far"], cp + "/far");
    m.d.camera = cam;
  }
  void colliderPart(const json& c, const std::string& cp, Making& m) {
    keys(c, cp, {"sphere", "box", "center"});
    Collider col;
    if (c.contains("sphere") == c.contains("box"))
      fail(cp, "a collider is either a \"sphere\" (radius) or a \"box\" (edges)");
    if (c.contains("sphere")) col.radius = number(c["sphere"], cp + "/sphere");
    if (c.contains("box")) {
      col.shape = Collider::Shape::Box;
      col.size = point(c["box"], cp + "/box");
    }
    if (c.contains("center")) col.center = point(c["center"], cp + "/center");
    m.d.collider = col;
  }
  void audioPart(const json& a, const std::string& ap, Making& m) {
    keys(a, ap, {"track", "playOnLoad", "loop"});
    AudioSource src;
    if (a.contains("track")) src.track = text(a["track"], ap + "/track");
    if (a.contains("playOnLoad")) src.playOnLoad = flag(a["playOnLoad"], ap + "/playOnLoad");
    if (a.contains("loop")) src.loop = flag(a["loop"], ap + "/loop");
    m.d.audio = src;
  }
  void modelPart(const json& j, const std::string& mp, Making& m) {
    keys(j, mp, {"mesh", "material"});
    Model model;
    if (j.contains("mesh")) model.mesh = text(j["mesh"], mp + "/mesh");
    if (j.contains("material")) model.material = text(j["material"], mp + "/material");
    m.d.model = model;
  }
  void lightPart(const json& l, const std::string& lp, Making& m) {
    keys(l, lp, {"kind", "color", "intensity"});
    Light light;
    if (l.contains("kind")) {
      const std::string k = text(l["kind"], lp + "/kind");
      if (k == "point")
        light.kind = Light::Kind::Point;
      else if (k != "directional")
        fail(lp + "/kind", "a light is \"directional\" or \"point\"");
    }
    if (l.contains("color")) light.color = point(l["color"], lp + "/color");
    if (l.contains("intensity")) light.intensity = number(l["intensity"], lp + "/intensity");
    m.d.light = light;
  }
  void behavioursPart(const json& bs, const std::string& place, Making& m) {
    if (!bs.is_array()) fail(place, "\"behaviours\" must be a list");
    for (std::size_t i = 0; i < bs.size(); ++i)
      m.d.behaviours.push_back(behaviour(bs[i], place + "/" + std::to_string(i), m.index, i));
  }

  // A text of the content's texts folder, by a relative path that stays inside it.
  std::string textFile(const json& j, const std::string& place) const {
    const std::string rel = text(j, place);
    if (!staysInside(rel))
      fail(place, "a text file is a path inside the texts folder, such as \"Scene/panel.md\"");
    if (texts_.empty()) fail(place, "texts are not available here");
    const auto p = texts_ / rel;
    std::error_code ec;
    if (!std::filesystem::exists(p, ec))
      fail(place, "no text file " + inQuotes(rel) + " in " + texts_.string());
    std::string read, error;
    if (!readFile(p, file_cap::kText, read, error)) fail(place, error);
    return read;
  }

  // A text the build makes among its assets. The assets are not the content: where they are
  // missing (a content check without a build) the scene still loads, with a note in its place.
  std::string assetText(const json& j, const std::string& place) const {
    const std::string rel = text(j, place);
    if (!staysInside(rel))
      fail(place, "an asset text is a path inside the assets folder, such as \"credits.md\"");
    const auto p = assets_ / rel;
    std::error_code ec;
    if (assets_.empty() || !std::filesystem::exists(p, ec))
      return "The credits are made when the app is built.";
    std::string read, error;
    if (!readFile(p, file_cap::kText, read, error)) fail(place, error);
    return read;
  }

  glm::vec2 pair(const json& j, const std::string& place) const {
    if (j.is_number()) {
      const float v = number(j, place);
      return glm::vec2(v);
    }
    if (!j.is_array() || j.size() != 2) fail(place, "expected two numbers [x, y]");
    return glm::vec2(number(j[0], place + "/0"), number(j[1], place + "/1"));
  }

  // Anchors by name: a point of the parent ("top-left", "center", ...) or a side it stretches
  // along ("top-fill", "left-fill", "fill", ...).
  void anchor(const json& j, const std::string& place, Placement& p) const {
    if (j.is_array()) {
      if (j.size() != 4) fail(place, "anchors are [minX, minY, maxX, maxY] or a name");
      p.anchorMin = glm::vec2(number(j[0], place + "/0"), number(j[1], place + "/1"));
      p.anchorMax = glm::vec2(number(j[2], place + "/2"), number(j[3], place + "/3"));
      p.pivot = (p.anchorMin + p.anchorMax) * 0.5f;
      return;
    }
    static const std::pair<const char*, glm::vec4> names[] = {
        {"top-left", {0, 1, 0, 1}},           {"top", {0.5f, 1, 0.5f, 1}},
        {"top-right", {1, 1, 1, 1}},          {"left", {0, 0.5f, 0, 0.5f}},
        {"center", {0.5f, 0.5f, 0.5f, 0.5f}}, {"right", {1, 0.5f, 1, 0.5f}},
        {"bottom-left", {0, 0, 0, 0}},        {"bottom", {0.5f, 0, 0.5f, 0}},
        {"bottom-right", {1, 0, 1, 0}},       {"fill", {0, 0, 1, 1}},
        {"top-fill", {0, 1, 1, 1}},           {"bottom-fill", {0, 0, 1, 0}},
        {"left-fill", {0, 0, 0, 1}},          {"right-fill", {1, 0, 1, 1}},
        {"middle-fill", {0, 0.5f, 1, 0.5f}},  {"center-fill", {0.5f, 0, 0.5f, 1}},
    };
    const std::string name = text(j, place);
    for (const auto& [n, v] : names) {
      if (name == n) {
        p.anchorMin = glm::vec2(v.x, v.y);
        p.anchorMax = glm::vec2(v.z, v.w);
        p.pivot = glm::vec2(v.x == v.z ? v.x : 0.5f, v.y == v.w ? v.y : 0.5f);
        return;
      }
    }
    fail(place, "unknown anchor " + inQuotes(name));
  }

  void placement(const json& u, const std::string& place, Placement& p) const {
    if (u.contains("anchor")) anchor(u["anchor"], place + "/anchor", p);
    if (u.contains("pivot")) p.pivot = pair(u["pivot"], place + "/pivot");
    if (u.contains("size")) p.size = pair(u["size"], place + "/size");
    if (u.contains("offset")) p.offset = pair(u["offset"], place + "/offset");
    if (u.contains("stack")) {
      const std::string s = text(u["stack"], place + "/stack");
      if (s == "vertical")
        p.stack = Placement::Stack::Vertical;
      else if (s == "horizontal")
        p.stack = Placement::Stack::Horizontal;
      else if (s == "grid")
        p.stack = Placement::Stack::Grid;
      else if (s == "none")
        p.stack = Placement::Stack::None;
      else
        fail(place + "/stack", "a stack is \"vertical\", \"horizontal\", \"grid\" or \"none\"");
    }
    if (u.contains("columns")) {
      const float c = number(u["columns"], place + "/columns");
      if (c < 1.0f || c > 12.0f || c != std::floor(c))
        fail(place + "/columns", "columns are a whole number from 1 to 12");
      p.columns = static_cast<int>(c);
    }
    if (u.contains("spacing")) p.spacing = number(u["spacing"], place + "/spacing");
    if (u.contains("padding")) {
      const json& pad = u["padding"];
      const std::string pp = place + "/padding";
      if (pad.is_number()) {
        p.padding = glm::vec4(number(pad, pp));
      } else if (pad.is_array() && pad.size() == 2) {
        const float x = number(pad[0], pp + "/0"), y = number(pad[1], pp + "/1");
        p.padding = glm::vec4(x, y, x, y);
      } else if (pad.is_array() && pad.size() == 4) {
        p.padding = glm::vec4(number(pad[0], pp + "/0"), number(pad[1], pp + "/1"),
                              number(pad[2], pp + "/2"), number(pad[3], pp + "/3"));
      } else {
        fail(pp, "padding is a number, [x, y] or [left, top, right, bottom]");
      }
    }
    if (u.contains("fit")) p.fit = flag(u["fit"], place + "/fit");
    if (u.contains("scroll")) p.scroll = flag(u["scroll"], place + "/scroll");
    if (u.contains("maxHeight")) p.maxHeight = number(u["maxHeight"], place + "/maxHeight");
    if (u.contains("maxWidth")) p.maxWidth = number(u["maxWidth"], place + "/maxWidth");
    if (u.contains("free")) p.free = flag(u["free"], place + "/free");
  }

  Widget::Align alignment(const json& j, const std::string& place) const {
    const std::string a = text(j, place);
    if (a == "left") return Widget::Align::Left;
    if (a == "center") return Widget::Align::Center;
    if (a == "right") return Widget::Align::Right;
    fail(place, "text aligns \"left\", \"center\" or \"right\"");
  }

  // A shape's own alignment of the text, where its keys give one.
  void shapeAlign(const json& j, const std::string& place, Placement& p) const {
    if (j.contains("align")) p.align = static_cast<int>(alignment(j["align"], place + "/align"));
  }

  Widget widget(const json& u, const std::string& place) const {
    keys(u, place, {"anchor",   "pivot", "size",   "offset",    "stack",    "columns", "spacing",
                    "padding",  "fit",   "scroll", "maxHeight", "maxWidth", "free",    "style",
                    "textSize", "align", "markup", "blocks",    "portrait", "compact"});
    Widget w;
    placement(u, place, w.landscape);
    if (u.contains("portrait")) {
      const json& pt = u["portrait"];
      const std::string pp = place + "/portrait";
      keys(pt, pp,
           {"anchor", "pivot", "size", "offset", "stack", "columns", "spacing", "padding", "fit",
            "scroll", "maxHeight", "maxWidth", "free", "align"});
      w.portrait = w.landscape;
      placement(pt, pp, *w.portrait);
      shapeAlign(pt, pp, *w.portrait);
    }
    if (u.contains("compact")) {
      const json& c = u["compact"];
      const std::string cp = place + "/compact";
      keys(c, cp,
           {"anchor", "pivot", "size", "offset", "stack", "columns", "spacing", "padding", "fit",
            "scroll", "maxHeight", "maxWidth", "free", "align", "landscape", "portrait"});
      // A phone held either way: the compact keys over that shape's placement, then those of
      // the compact "landscape" or "portrait" keys.
      auto turned = [&](const char* way, Placement& p) {
        placement(c, cp, p);
        shapeAlign(c, cp, p);
        if (!c.contains(way)) return;
        const std::string wp = cp + "/" + way;
        keys(c[way], wp,
             {"anchor", "pivot", "size", "offset", "stack", "columns", "spacing", "padding", "fit",
              "scroll", "maxHeight", "maxWidth", "free", "align"});
        placement(c[way], wp, p);
        shapeAlign(c[way], wp, p);
      };
      w.compact = w.landscape;
      turned("landscape", *w.compact);
      w.compactPortrait = w.portrait ? *w.portrait : w.landscape;
      turned("portrait", *w.compactPortrait);
    }
    if (u.contains("style")) {
      const std::string name = text(u["style"], place + "/style");
      const std::optional<Style> style = styleNamed(name);
      // No style is long: a long name is shown by its start, so that the line stays short.
      constexpr std::size_t kShown = 16;
      if (!style) {
        fail(place + "/style",
             "no style " + inQuotes(name.size() > kShown ? name.substr(0, kShown) + "..." : name) +
                 "; styles are " + styleNames());
      }
      w.style = *style;
    }
    if (u.contains("textSize")) {
      w.textSize = number(u["textSize"], place + "/textSize");
      if (!(w.textSize > 0.0f && w.textSize <= 400.0f))
        fail(place + "/textSize", "a text size is above 0 and at most 400");
    }
    if (u.contains("align")) w.align = alignment(u["align"], place + "/align");
    if (u.contains("markup")) w.markup = flag(u["markup"], place + "/markup");
    if (u.contains("blocks")) w.blocks = flag(u["blocks"], place + "/blocks");
    return w;
  }

  void animator(const json& a, const std::string& ap, std::size_t index, SceneDesc::ObjectDesc& d) {
    SceneDesc::AnimatorDesc desc;
    if (a.is_boolean()) {
      desc.animator.enabled = a.get<bool>();
      d.animator = desc;
      return;
    }
    keys(a, ap, {"enabled", "clip", "length", "loop", "events"});
    if (a.contains("enabled")) desc.animator.enabled = flag(a["enabled"], ap + "/enabled");
    if (a.contains("clip")) desc.animator.clip = text(a["clip"], ap + "/clip");
    if (a.contains("length")) desc.animator.length = number(a["length"], ap + "/length");
    if (a.contains("loop")) desc.animator.loop = flag(a["loop"], ap + "/loop");
    if (a.contains("events")) {
      const json& es = a["events"];
      if (!es.is_array()) fail(ap + "/events", "\"events\" must be a list");
      for (std::size_t i = 0; i < es.size(); ++i) {
        const std::string ep = ap + "/events/" + std::to_string(i);
        keys(es[i], ep, {"time", "call"});
        if (!es[i].contains("time") || !es[i].contains("call"))
          fail(ep, "an animation event has a \"time\" and a \"call\"");
        desc.events.emplace_back(number(es[i]["time"], ep + "/time"), SceneDesc::TargetDesc{});
        targets_.push_back({index, true, i, text(es[i]["call"], ep + "/call"), ep + "/call"});
      }
    }
    d.animator = desc;
  }

  SceneDesc::BehaviourDesc behaviour(const json& b, const std::string& bp, std::size_t object,
                                     std::size_t ordinal) {
    keys(b, bp, {"class", "slots", "fields"});
    if (!b.contains("class")) fail(bp, "the behaviour has no \"class\"");
    const std::string name = text(b["class"], bp + "/class");
    const ClassInfo* cls = Registry::instance().find(name);
    if (!cls) fail(bp + "/class", "unknown class " + inQuotes(name));
    SceneDesc::BehaviourDesc d;
    d.cls = cls;
    if (b.contains("slots")) {
      const json& ss = b["slots"];
      if (!ss.is_object()) fail(bp + "/slots", "\"slots\" is an object of slot names and paths");
      for (const auto& [key, value] : ss.items()) {
        const std::string sp = bp + "/slots/" + pointerPart(key);
        const SlotInfo* slot = cls->slot(key);
        if (!slot) fail(sp, name + " has no slot " + inQuotes(key));
        if (value.is_null()) continue;
        if (slot->kind == SlotKind::Picture) {
          d.slots.emplace_back(slot, text(value, sp));
        } else {
          pendingSlots_.push_back({object, ordinal, slot, text(value, sp), sp});
        }
      }
    }
    if (b.contains("fields")) {
      const json& fs = b["fields"];
      if (!fs.is_object())
        fail(bp + "/fields", "\"fields\" is an object of field names and values");
      for (const auto& [key, value] : fs.items()) {
        const std::string fp = bp + "/fields/" + pointerPart(key);
        const FieldInfo* field = cls->field(key);
        if (!field) fail(fp, name + " has no field " + inQuotes(key) + " that the content can set");
        switch (field->type) {
          case FieldType::Number:
            d.fields.emplace_back(field, number(value, fp));
            break;
          case FieldType::Point:
            d.fields.emplace_back(field, point(value, fp));
            break;
          case FieldType::Text:
            d.fields.emplace_back(field, text(value, fp));
            break;
        }
      }
    }
    return d;
  }

  std::optional<std::size_t> lookup(const std::string& path, std::size_t from) const {
    if (path == ".") return from;
    const std::string full = path.front() == '/' ? path : paths_[from] + "/" + path;
    const auto it = pathIndex_.find(full);
    if (it == pathIndex_.end()) return std::nullopt;
    return it->second;
  }

  void resolve() {
    for (const auto& p : pendingSlots_) {
      if (p.path.empty()) fail(p.place, "a slot names an object by path, or is null");
      const auto target = lookup(p.path, p.object);
      if (!target) fail(p.place, "no object at path " + inQuotes(p.path));
      const auto& t = scene_->objects[*target];
      const char* missing = nullptr;
      switch (p.slot->kind) {
        case SlotKind::Label:
          if (!t.label) missing = "a text label";
          break;
        case SlotKind::Button:
          if (!t.button) missing = "a button";
          break;
        case SlotKind::Animator:
          if (!t.animator) missing = "an animation controller";
          break;
        case SlotKind::Behaviour: {
          const ClassInfo* want = p.slot->target();
          bool found = false;
          for (const auto& b : t.behaviours) found = found || b.cls == want;
          if (!found)
            fail(p.place,
                 inQuotes(p.path) + " carries no " + (want ? want->name : "?") + " behaviour");
          break;
        }
        default:
          break;
      }
      if (missing)
        fail(p.place, inQuotes(p.path) + " has no " + missing + ", which the slot needs");
      scene_->objects[p.object].behaviours[p.behaviour].slots.emplace_back(p.slot, *target);
    }
    for (const auto& t : targets_) {
      SceneDesc::TargetDesc target = findTarget(t);
      auto& o = scene_->objects[t.object];
      if (t.animation)
        o.animator->events[t.index].second = target;
      else
        (*o.button)[t.index] = target;
    }
  }

  // "CLASS.OP" calls the first behaviour of CLASS in the scene; "PATH:CLASS.OP" the one on the
  // object at PATH (absolute, or relative to the calling object).
  SceneDesc::TargetDesc findTarget(const PendingTarget& t) const {
    std::string spec = t.spec;
    std::optional<std::size_t> on;
    if (const auto colon = spec.rfind(':'); colon != std::string::npos) {
      const std::string path = spec.substr(0, colon);
      on = path.empty() ? std::nullopt : lookup(path, t.object);
      if (!on) fail(t.place, "no object at path " + inQuotes(path));
      spec = spec.substr(colon + 1);
    }
    const auto dot = spec.find('.');
    if (dot == std::string::npos)
      fail(t.place, "an operation is written CLASS.OP, not " + inQuotes(spec));
    const std::string className = spec.substr(0, dot), opName = spec.substr(dot + 1);
    const ClassInfo* cls = Registry::instance().find(className);
    if (!cls) fail(t.place, "unknown class " + inQuotes(className));
    const OpInfo* op = cls->op(opName);
    if (!op) fail(t.place, className + " has no operation " + inQuotes(opName));
    if (!op->isPublic && !t.animation) {
      fail(t.place, className + "." + opName + " is not public: only animations may call it");
    }
    for (std::size_t i = on ? *on : 0; i < scene_->objects.size(); ++i) {
      const auto& bs = scene_->objects[i].behaviours;
      for (std::size_t k = 0; k < bs.size(); ++k) {
        if (bs[k].cls == cls) return SceneDesc::TargetDesc{i, k, op};
      }
      if (on) break;
    }
    if (on) fail(t.place, inQuotes(paths_[*on]) + " carries no " + className + " behaviour");
    fail(t.place, "no " + className + " behaviour in the scene for " + inQuotes(t.spec));
  }

  const std::string& file_;
  const TemplateFiles& shared_;
  std::map<std::string, json, std::less<>> sharedRead_;
  std::size_t expansion_ = 0;
  // The templated descriptions of the objects being made, outermost first, with the templates
  // each was made by.
  std::vector<std::pair<std::vector<std::string>, const json*>> made_;
  std::vector<std::string> used_;  // the templates of the description being expanded
  const json* local_ = nullptr;
  const json* objects_ = nullptr;
  std::shared_ptr<SceneDesc> scene_;
  std::filesystem::path texts_;
  std::filesystem::path assets_;
  std::vector<std::string> paths_;
  std::unordered_map<std::string, std::size_t> pathIndex_;
  std::vector<PendingSlot> pendingSlots_;
  std::vector<PendingTarget> targets_;
};

}  // namespace

std::shared_ptr<SceneDesc> parseScene(std::string_view text, const std::string& file,
                                      const std::string& sceneName, const TemplateFiles& templates,
                                      const std::filesystem::path& texts,
                                      const std::filesystem::path& assets) {
  try {
    const json root = parseJson(text, file);
    return Parser(file, root, templates, texts, assets).run(sceneName);
  } catch (const SceneFileError&) {
    throw;
  } catch (const JsonFileError& e) {
    throw SceneFileError(e.what());
  } catch (const std::bad_alloc&) {
    throw SceneFileError(oneLine(file + ": /: the scene is too large to load"));
  } catch (const std::exception& e) {
    // A fault the checks above did not foresee still ends as the loader's one-line message.
    throw SceneFileError(oneLine(file + ": /: " + e.what()));
  }
}

bool validSceneName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

SceneLibrary::SceneLibrary(std::filesystem::path contentDir, std::filesystem::path assetDir)
    : dir_(std::move(contentDir)), assets_(std::move(assetDir)) {}

const TemplateFiles& SceneLibrary::templates() {
  if (!templates_) {
    templates_.emplace();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_ / "templates", ec), end; !ec && it != end;
         it.increment(ec)) {
      const auto& p = it->path();
      if (p.extension() != ".json") continue;
      TemplateFile t{p.string(), {}, {}};
      readJsonFile(p, t.text, t.error);
      (*templates_)[p.stem().string()] = std::move(t);
    }
  }
  return *templates_;
}

bool SceneLibrary::has(std::string_view name) const {
  // Whatever stands at the name is the scene's: one that is no file (a pipe, a folder) is
  // refused by the read with a line saying so, not taken for a missing scene.
  std::error_code ec;
  return validSceneName(name) && std::filesystem::exists(std::filesystem::symlink_status(
                                     dir_ / "scenes" / (std::string(name) + ".json"), ec));
}

std::vector<std::string> SceneLibrary::sceneNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_ / "scenes", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<const SceneDesc> SceneLibrary::load(std::string_view name) {
  if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (!has(name)) throw SceneFileError("no scene named " + inQuotes(name) + " in " + dir_.string());
  const auto file = dir_ / "scenes" / (std::string(name) + ".json");
  std::string text, error;
  if (!readJsonFile(file, text, error)) throw SceneFileError(error);
  std::shared_ptr<const SceneDesc> scene =
      parseScene(text, file.string(), std::string(name), templates(), dir_ / "texts", assets_);
  cache_.emplace(std::string(name), scene);
  return scene;
}

std::shared_ptr<const SceneDesc> SceneLibrary::scene(std::string_view name, std::string& error) {
  try {
    return load(name);
  } catch (const std::exception& e) {
    // load() reports its faults as SceneFileError; anything else (memory) is refused alike, for
    // a load requested mid-run must fail without ending the run.
    error = e.what();
    return nullptr;
  }
}

}  // namespace engine
