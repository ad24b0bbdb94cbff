#pragma once
// Makes the files of one map of the table: the map itself and, where asked, its normal map.

#include <filesystem>

#include "table.hpp"

namespace assets {

inline constexpr int kJpegQuality = 88;

void makeMap(const Table& table, const MapEntry& map, const std::filesystem::path& assetDir);

// Every map, `jobs` at a time. Throws the first failure, after the others have finished.
void makeMaps(const Table& table, const std::filesystem::path& assetDir, int jobs);

}  // namespace assets
