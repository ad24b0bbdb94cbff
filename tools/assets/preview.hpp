#pragma once
// A contact sheet of lit globes, to judge maps by eye while working on them: each map wrapped
// on a sphere, lit from the upper left, with its normal map where it has one.

#include <filesystem>
#include <string>
#include <vector>

#include "image.hpp"

namespace assets {

Image previewSheet(const std::filesystem::path& assetDir, const std::vector<std::string>& names,
                   int globe);

}  // namespace assets
