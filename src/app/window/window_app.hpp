#pragma once

#include <filesystem>

namespace app {

// `orrery [--size WxH] [--fullscreen] [--no-ads] [--script FILE] [--content DIR]
//         [--assets DIR] [--settings FILE]`: the app in a window.
int windowMain(int argc, char** argv, const std::filesystem::path& content,
               const std::filesystem::path& assets);

}  // namespace app
