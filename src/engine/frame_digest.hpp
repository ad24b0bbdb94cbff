#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

class World;

// One number for what a frame shows: a host that draws only when the picture changes compares
// it with the digest of the frame it drew last. Values are folded in as bytes (FNV-1a), so two
// frames that show the same give the same digest, and a change of any value folded in almost
// surely changes it.
class Digest {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
  }
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  void add(T value) { bytes(&value, sizeof value); }
  // An object by its address (what it is, not what it holds).
  void add(const void* object) { add(reinterpret_cast<std::uintptr_t>(object)); }
  // The length first, so that "ab" + "c" and "a" + "bc" differ.
  void add(std::string_view text) {
    add(text.size());
    bytes(text.data(), text.size());
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Folds in what the world gives a frame to draw: the screen, and for every shown object in
// scene order its transform, label, picture, camera, model, light, laid-out widget, running
// animation and playing sound.
void addShown(Digest& digest, const World& world);

}  // namespace engine
