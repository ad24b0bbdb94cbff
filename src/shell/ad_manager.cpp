#include "shell/ad_manager.hpp"

#include "engine/service.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<ad_manager>();

engine::AdPrimaryClient& primary(engine::World& w) {
  return engine::require(w.platform().adPrimary, "primary ad network client");
}
engine::AdSecondaryClient& secondary(engine::World& w) {
  return engine::require(w.platform().adSecondary, "secondary ad network client");
}

// The fallback of the trigger: ask for a fresh primary interstitial, show the primary's if it
// is ready, else the secondary's. Availability is asked for "Default" and shown for
// "Home Screen", as the secondary network's locations are set up.
void showInterstitial(engine::World& w) {
  auto& p = primary(w);
  p.loadInterstitial();
  if (p.isInterstitialReady()) {
    p.showInterstitial();
    return;
  }
  auto& s = secondary(w);
  if (s.hasInterstitial("Default")) s.showInterstitial("Home Screen");
}
}  // namespace

void ad_manager::start() {
  Instance.set(*this);
  auto& p = primary(world());
  p.initialize(banner_id, Instant_id);
  p.loadInterstitial();
}

void ad_manager::trigger(engine::World& world) {
  if (!Instance.isSet()) throw engine::Fault("the ad trigger fired before any ad_manager started");
  showInterstitial(world);
}

void ad_manager::ShowInstantiate() {
  showInterstitial(world());
}

void ad_manager::Showbanner() {
  primary(world()).showBanner(320, 50, "bottom-center", 5, "defaultBanner");
}

void ad_manager::ShowVideo() {
  auto& p = primary(world());
  if (p.isInterstitialReady()) p.showInterstitial();
}

}  // namespace orrery
