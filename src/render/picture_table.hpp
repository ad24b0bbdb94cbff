#pragma once

// What each picture of the content is when the build has no image file for it: a still the
// renderer draws from the content's own models, described in content/pictures.json.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace render {

struct StillBody {
  std::string mesh = "sphere";
  std::string material;
  glm::vec3 position{0.0f};
  float scale = 1.0f;
  float spin = 0.0f;  // degrees about the body's own axis; 0 shows longitude 0
  float tilt = 0.0f;  // degrees the north pole leans towards the viewer
};

struct Still {
  std::string name;
  std::string caption;
  int width = 512, height = 512;
  // The camera stands on a sphere round `target`, looking at it: yaw turns it to the right,
  // pitch raises it; 0 and 0 look along +z, as the scenes' cameras do.
  glm::vec3 target{0.0f};
  float distance = 0.0f;  // 0: as far as frames every body
  float fov = 30.0f;
  float yaw = 0.0f, pitch = 0.0f;
  glm::vec3 light{-0.6f, 0.35f, -0.7f};  // towards the light, in the world
  bool space = true;                     // the deep-space backdrop, or transparent
  std::vector<StillBody> bodies;
};

class PictureTable {
 public:
  bool load(const std::filesystem::path& file, std::string& error);
  bool loadText(std::string_view json, const std::string& file, std::string& error);
  const Still* find(std::string_view name) const;
  std::size_t size() const { return stills_.size(); }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Still, std::less<>> stills_;
};

}  // namespace render
