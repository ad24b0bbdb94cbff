#pragma once

// Stills of the content's models, drawn offscreen into a texture: the pictures that the build
// has no image file for.

#include <cstdint>

#include "render/picture_table.hpp"
#include "render/scene_renderer.hpp"
#include "render/textures.hpp"

namespace render {

// Draws the still into a new texture of its size (sRGB values, premultiplied alpha, mipmapped,
// bottom row first as GL draws it), multisampled with up to `samples` samples. Leaves the
// framebuffer binding and viewport changed.
Texture renderStill(SceneRenderer& scene, const Still& still, int samples,
                    std::uint64_t preparation);

// The view a still is seen through, and its bodies' world matrices.
View stillView(const Still& still, SceneRenderer& scene, std::uint64_t preparation,
               std::vector<DrawItem>& items);

}  // namespace render
