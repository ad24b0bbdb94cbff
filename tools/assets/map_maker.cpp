#include "map_maker.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <thread>

#include "clouds.hpp"
#include "normals.hpp"
#include "rings.hpp"
#include "surfaces.hpp"

namespace assets {

namespace {

// Luminance makes a height only roughly: albedo is not relief. A light blur keeps the
// JPEG-like speckle of the sources out of the normals.
Image normalsFromColour(const Image& colour, double strength) {
  const Image small = resized(colour, fitWithin(colour.size(), kNormalLimit));
  return normalMap(blurred(luminance(small), 1), strength);
}

// Heights of a generated map are in radians of the body's radius; `strength` exaggerates
// the true slopes. Normals come at the map's own size.
Image normalsFromHeight(const Field& height, double strength) {
  return normalMap(height, strength * height.width / (2.0 * std::numbers::pi));
}

}  // namespace

void makeMap(const Table& table, const MapEntry& map, const std::filesystem::path& assetDir) {
  const std::filesystem::path out = assetDir / mapFile(map);
  const auto source = [&](const std::string& name) {
    return std::filesystem::path(table.packages.at(map.package).dir) / name;
  };
  switch (map.make) {
    case Make::Colour: {
      const Image src = loadImage(source(map.source), 3);
      const Image colour = resized(src, fitWithin(src.size(), kMapLimit));
      writeJpeg(colour, out, kJpegQuality);
      if (map.normal > 0)
        writePng(normalsFromColour(colour, map.normal), assetDir / normalFile(map));
      return;
    }
    case Make::Clouds:
      writePng(
          cloudsFrom(loadImage(source(map.source), 3), loadImage(source(map.clear), 3), map.size),
          out);
      return;
    case Make::RingStrip:
      writePng(ringStrip(loadImage(source(map.source), 4), 4), out);
      return;
    case Make::Surface: {
      if (!canGenerateSurface(map.name)) {
        throw std::runtime_error("maps/" + map.name + ": no recipe draws this surface");
      }
      const Generated g = generateSurface(map.name, map.size);
      writeJpeg(g.colour, out, kJpegQuality);
      if (map.normal > 0)
        writePng(normalsFromHeight(g.height, map.normal), assetDir / normalFile(map));
      return;
    }
    case Make::UranusRings:
      writePng(uranusRings(map.size.width), out);
      return;
    case Make::KuiperBelt:
      writePng(kuiperBelt(map.size, map.faintness, seedOf(map.name)), out);
      return;
    case Make::OortCloud:
      writePng(oortCloud(map.size, seedOf(map.name)), out);
      return;
  }
}

void makeMaps(const Table& table, const std::filesystem::path& assetDir, int jobs) {
  std::filesystem::create_directories(assetDir / "maps");
  // The slow ones first, so that the last job to finish is a short one.
  std::vector<const MapEntry*> order;
  for (const auto& m : table.maps) order.push_back(&m);
  std::stable_sort(order.begin(), order.end(), [](const MapEntry* a, const MapEntry* b) {
    return isGenerated(*a) > isGenerated(*b);
  });
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&] {
    for (std::size_t i; (i = next++) < order.size();) {
      try {
        makeMap(table, *order[i], assetDir);
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 1; j < std::max(1, jobs); ++j) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace assets
