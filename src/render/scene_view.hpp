#pragma once

// What the queue of preparations and the frame composer both work out of an extract: the view
// of its camera, how large a model stands on the screen, and the depth cleared under the
// interface's opaque parts.

#include <vector>

#include <glm/mat4x4.hpp>

#include "render/scene_extract.hpp"
#include "render/scene_renderer.hpp"
#include "render/ui_batch.hpp"

namespace render {

// The view of an extract's camera at `width` x `height` pixels.
View viewOf(const ExtractCamera& camera, int width, int height);
// A model's body radius on the screen through `view`; 0 behind the camera.
float pixelsOf(const glm::mat4& model, const View& view);
// Under each rectangle the depth is made the nearest there is.
void clearDepthUnder(const std::vector<Scissor>& rects);

}  // namespace render
