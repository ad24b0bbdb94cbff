// The entry points: `orrery drive` (the headless driver), `orrery check` (content check).
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/check.hpp"
#include "app/drive/driver.hpp"
#include "app/monkey/monkey.hpp"
#ifdef ORRERY_WINDOW
#include "app/window/window_app.hpp"
#endif

namespace {

std::filesystem::path defaultContent(const char* argv0) {
  // An installed build keeps its content beside the binary; a build tree uses the source's.
  std::error_code ec;
  const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (!ec) {
    const auto installed = exe.parent_path().parent_path() / "share" / "orrery" / "content";
    if (std::filesystem::is_directory(installed / "scenes")) return installed;
  }
  (void)argv0;
  return ORRERY_CONTENT_DIR;
}

int usage(std::ostream& out, int status) {
  out << "usage: orrery drive [--content DIR] [--settings FILE] [--package ID] [SCRIPT]\n"
         "       orrery check [--content DIR]\n"
         "       orrery monkey [--seed S] [--events N] [--minutes M] [--content DIR]\n";
  return status;
}


}  // namespace

int main(int argc, char** argv) {
#ifdef ORRERY_WINDOW
  // No command, or only options: the app in a window.
  if (argc < 2 || (argv[1][0] == '-' && std::strcmp(argv[1], "--help") != 0 &&
                   std::strcmp(argv[1], "-h") != 0 && std::strcmp(argv[1], "--version") != 0)) {
    return app::windowMain(argc - 1, argv + 1, defaultContent(argv[0]), drive::defaultAssets());
  }
#endif
  if (argc < 2) return usage(std::cerr, 2);
  const std::string command = argv[1];
  if (command == "drive") return drive::driveMain(argc - 2, argv + 2, defaultContent(argv[0]));
  if (command == "monkey") return monkey::monkeyMain(argc - 2, argv + 2, defaultContent(argv[0]));
  if (command == "check") return orrery::checkMain(argc - 2, argv + 2, defaultContent(argv[0]));
  if (command == "--help" || command == "-h" || command == "help") return usage(std::cout, 0);
  std::cerr << "orrery: unknown command \"" << command << "\"\n";
  return usage(std::cerr, 2);
}
