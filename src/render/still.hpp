#pragma once

// Stills of the content's models, drawn offscreen into a texture: the pictures that the build
// has no image file for.

#include <cstdint>

#include "render/picture_table.hpp"
#include "render/scene_renderer.hpp"
#include "render/textures.hpp"

namespace render {

// Where a still may be drawn without a buffer of its own: the window's framebuffer and its
// size (0: nowhere), whose pixels the next frame clears.
struct StillTarget {
  GLuint framebuffer = 0;
  int width = 0, height = 0;
};

// Draws the still into a new texture of its size (sRGB values, premultiplied alpha, mipmapped,
// bottom row first as GL draws it): in the target, a tile at a time, when it draws with one
// sample and is opaque; otherwise offscreen with up to `samples` samples. `levels`, when given,
// receives its pixels and mipmaps. Leaves the framebuffer binding and viewport changed.
Texture renderStill(SceneRenderer& scene, const Still& still, int samples,
                    std::uint64_t preparation, const StillTarget& target,
                    std::vector<Image>* levels = nullptr);

// The view a still is seen through, and its bodies' world matrices.
View stillView(const Still& still, SceneRenderer& scene, std::uint64_t preparation,
               std::vector<DrawItem>& items);

}  // namespace render
