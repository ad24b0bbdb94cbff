#include "shell/panel_switch.hpp"

#include "engine/slot.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<PanelSwitch>();
}

void PanelSwitch::Open() {
  engine::show(panel);
}

void PanelSwitch::Close() {
  engine::hide(panel);
}

}  // namespace orrery
