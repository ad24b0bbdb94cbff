#include "screens/sun_clicked.hpp"

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<SunClicked>();
}

// The load comes first and takes effect at the end of the frame, so the settings after it act
// on the screen being left: they are discarded with it, and stay only when "stars" cannot be
// loaded. The tap fires no ad trigger.
void SunClicked::pointerDown() {
  navigate(*this, "stars", Ad::None);
  engine::show(starscript->sunInDethPanel);
  engine::hide(starscript->sunAllIt);
  engine::show(starscript->sunInside);
}

}  // namespace orrery
