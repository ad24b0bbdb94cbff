#pragma once

#include <string_view>

namespace engine {

// Whether an application identifier may go into a link: one or more ASCII letters, digits, '.'
// and '_', nothing else, so a link never carries anything a shell or a link parser would read
// as syntax. The store actions check it before building a link, and the desktop again before
// handing a store link to the opener.
inline bool validPackageId(std::string_view id) {
  if (id.empty()) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
