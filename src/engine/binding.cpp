#include "engine/binding.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

void ClassInfo::index() {
  opIndex_.clear();
  for (auto& o : ops) {
    o.owner = this;
    opIndex_.emplace_back(o.name, &o);
  }
  std::sort(opIndex_.begin(), opIndex_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

const OpInfo* ClassInfo::op(std::string_view wanted) const {
  auto it = std::lower_bound(opIndex_.begin(), opIndex_.end(), wanted,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  return it != opIndex_.end() && it->first == wanted ? it->second : nullptr;
}

const SlotInfo* ClassInfo::slot(std::string_view wanted) const {
  for (const auto& s : slots) {
    if (s.name == wanted) return &s;
  }
  return nullptr;
}

const FieldInfo* ClassInfo::field(std::string_view wanted) const {
  for (const auto& f : fields) {
    if (f.name == wanted) return &f;
  }
  return nullptr;
}

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

const ClassInfo* Registry::find(std::string_view name) const {
  for (const auto& c : classes_) {
    if (c->name == name) return c.get();
  }
  return nullptr;
}

const ClassInfo& Registry::add(std::unique_ptr<ClassInfo> cls) {
  if (cls->name.empty()) throw std::logic_error("a behaviour class was declared without a name");
  if (find(cls->name)) throw std::logic_error("behaviour class " + cls->name + " declared twice");
  for (std::size_t i = 0; i < cls->ops.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (cls->ops[i].name == cls->ops[j].name) {
        throw std::logic_error(cls->name + " declares operation " + cls->ops[i].name + " twice");
      }
    }
  }
  cls->index();
  classes_.push_back(std::move(cls));
  return *classes_.back();
}

}  // namespace engine
