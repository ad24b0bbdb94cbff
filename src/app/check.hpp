#pragma once

#include <filesystem>

namespace orrery {

// `orrery check [--content DIR]`: loads every scene of the content as the app would and reports
// each fault. Exit status 0 when all are sound, 2 otherwise.
int checkMain(int argc, char** argv, const std::filesystem::path& defaultContent);

}  // namespace orrery
