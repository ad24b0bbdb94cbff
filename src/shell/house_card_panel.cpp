#include "shell/house_card_panel.hpp"

#include "engine/platform.hpp"
#include "engine/slot.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<HouseCardPanel>();

void showIf(const engine::SlotBase& slot, bool shown) {
  engine::Object& o = slot.require();
  if (o.active() != shown) o.setActive(shown);
}
}  // namespace

void HouseCardPanel::start() {
  // The back key is the card's while it shows, as it was when the card stood over the scene:
  // it closes the card once the close control shows, and never leaves the screen behind it.
  if (engine::Object* c = card.object(); c && c->widget) c->widget->backCloses = true;
}

void HouseCardPanel::follow() {
  engine::InterstitialView* view = world().platform().interstitial;
  const auto shown = view ? view->shown() : std::nullopt;
  if (!shown) {
    showIf(screen, false);
    shownPicture_.clear();
    return;
  }
  if ((*title).text != shown->title) (*title).text = shown->title;
  if ((*text).text != shown->text) (*text).text = shown->text;
  if (shownPicture_ != shown->picture) {
    engine::setPicture(picture, shown->picture);
    shownPicture_ = shown->picture;
  }
  showIf(close, shown->closable);
  showIf(screen, true);
}

void HouseCardPanel::Accept() {
  engine::InterstitialView* view = world().platform().interstitial;
  if (!view) return;
  const std::string scene = view->accept();
  showIf(screen, false);
  if (!scene.empty()) world().loadScene(scene);
}

void HouseCardPanel::Close() {
  engine::InterstitialView* view = world().platform().interstitial;
  // Not before the close control shows: a key or a stray call must not skip the wait.
  const auto shown = view ? view->shown() : std::nullopt;
  if (!shown || !shown->closable) return;
  view->close();
  showIf(screen, false);
}

}  // namespace orrery
