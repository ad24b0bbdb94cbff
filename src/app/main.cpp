// The entry points: `orrery drive` (the headless driver), `orrery check` (content check).
#include <cstring>
#include <iostream>
#include <string>

#include "app/check.hpp"
#include "app/drive/driver.hpp"
#include "app/monkey/monkey.hpp"
#include "app/paths.hpp"
#ifdef ORRERY_WINDOW
#include "app/window/window_app.hpp"
#endif

namespace {

void usage(std::ostream& out) {
  out << "usage: orrery [--size WxH] [--fullscreen] [--no-ads] [--script FILE] [--content DIR]\n"
         "              [--assets DIR] [--settings FILE]\n"
         "       orrery drive [--content DIR] [--settings FILE] [--package ID] [SCRIPT]\n"
         "       orrery check [--content DIR] [--assets DIR]\n"
         "       orrery monkey [--seed S] [--events N] [--minutes M] [--content DIR]\n"
         "       orrery --help | --version\n";
}

int help() {
  usage(std::cout);
  std::cout
      << "\n"
         "Explore the solar system. Without a command, opens the app in a window.\n"
         "\n"
         "Commands:\n"
         "  drive            run the app without a window from a script of commands (standard\n"
         "                   input when no SCRIPT is given), printing what happens as JSON lines\n"
         "  check            load every scene of the content and report each fault\n"
         "  monkey           play random reader input over every scene, headless, and report\n"
         "                   every fault; a seed (--seed) replays a run exactly\n"
         "\n"
         "Options:\n"
         "  --size WxH       the window's size in pixels, e.g. 1280x720\n"
         "  --fullscreen     open full screen\n"
         "  --no-ads         show no interstitials between screens\n"
         "  --script FILE    run the drive commands of FILE in the window\n"
         "  --content DIR    the content folder (default: "
      << orrery::contentDir().string()
      << ")\n"
         "  --settings FILE  the settings file (default: $XDG_CONFIG_HOME/orrery/settings.json;\n"
         "                   for drive, a fresh temporary file)\n"
         "  --package ID     the application identifier the platform reports (drive)\n"
         "  --help           print this help and exit\n"
         "  --version        print the version and exit\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef ORRERY_WINDOW
  // No command, or only options: the app in a window.
  if (argc < 2 || (argv[1][0] == '-' && std::strcmp(argv[1], "--help") != 0 &&
                   std::strcmp(argv[1], "-h") != 0 && std::strcmp(argv[1], "--version") != 0)) {
    return app::windowMain(argc - 1, argv + 1, orrery::contentDir(), orrery::assetDir());
  }
#endif
  if (argc < 2) {
    usage(std::cerr);
    return 2;
  }
  const std::string command = argv[1];
  if (command == "drive") return drive::driveMain(argc - 2, argv + 2, orrery::contentDir());
  if (command == "monkey") return monkey::monkeyMain(argc - 2, argv + 2, orrery::contentDir());
  if (command == "check") return orrery::checkMain(argc - 2, argv + 2, orrery::contentDir());
  if (command == "--help" || command == "-h" || command == "help") return help();
  if (command == "--version") {
    std::cout << "orrery " << ORRERY_VERSION << "\n";
    return 0;
  }
  std::cerr << "orrery: unknown command \"" << command << "\"\n";
  usage(std::cerr);
  return 2;
}
