#pragma once

#include "engine/binding.hpp"

namespace orrery {

// A panel of the content's own that no screen controller knows of (the credits of the settings
// panel): `Open` shows it, `Close` hides it.
class PanelSwitch : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> panel;

  void Open();
  void Close();

  static void declare(engine::Declaration<PanelSwitch>& d) {
    d.name("PanelSwitch")
        .slot<&PanelSwitch::panel>("panel")
        .op<&PanelSwitch::Open>("Open")
        .op<&PanelSwitch::Close>("Close");
  }
};

}  // namespace orrery
