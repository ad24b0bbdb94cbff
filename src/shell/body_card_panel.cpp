#include "shell/body_card_panel.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "engine/slot.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool spotRegistered = engine::registerClass<BodySpot>();
const bool cardRegistered = engine::registerClass<BodyCardPanel>();

// A spot is never smaller than a finger, however small or far its body.
constexpr float kLeastSide = 48.0f;

void showIf(engine::Object& o, bool shown) {
  if (o.active() != shown) o.setActive(shown);
}

// Where the camera sees the body, and how wide it looks, in pixels: its globe's radius is half
// its largest scale, as the meshes and their collision spheres are a unit across.
struct Seen {
  glm::vec2 centre{0.0f};
  float radius = 0.0f;
  bool inFront = false;
};

Seen seenFrom(const engine::Object& camera, const engine::Object& body, glm::vec2 screen) {
  const engine::Vec3 scale = glm::abs(engine::worldScale(body));
  const float r = 0.5f * std::max({scale.x, scale.y, scale.z});
  const engine::Vec3 at = engine::worldPosition(body);
  const engine::Vec3 up = engine::worldRotation(camera) * engine::Vec3(0.0f, 1.0f, 0.0f);
  const engine::Vec3 c = engine::worldToScreen(camera, at, screen);
  const engine::Vec3 edge = engine::worldToScreen(camera, at + up * r, screen);
  Seen s;
  s.centre = glm::vec2(c.x, c.y);
  s.radius = glm::distance(glm::vec2(edge.x, edge.y), s.centre);
  s.inFront = c.z > 0.0f && std::isfinite(s.radius);
  return s;
}
// A spot's place on the screen, worked out in each frame.
struct Place {
  engine::Object* spot;
  glm::vec2 centre;
  float half;  // pixels
};
// The frame's list; it keeps its room from frame to frame.
thread_local std::vector<Place> scratchPlaces;
}  // namespace

void BodySpot::Open() {
  (*card).show(*this);
}

void BodyCardPanel::start() {
  // The card and its reading keep the back key while they show, and a tap beside the card
  // closes it, as a reader expects of a small card over the models.
  for (const engine::SlotBase* s :
       {static_cast<const engine::SlotBase*>(&card), static_cast<const engine::SlotBase*>(&more)}) {
    if (engine::Object* c = s->object(); c && c->widget) c->widget->backCloses = true;
  }
  if (engine::Object* c = card.object(); c && c->widget) c->widget->outsideCloses = true;
}

void BodyCardPanel::show(BodySpot& spot) {
  (*title).text = spot.title;
  (*circles).text = spot.circles;
  engine::Object& sizesObject = sizes.require();
  (*sizes).text = spot.record;
  showIf(sizesObject, !spot.record.empty());
  const engine::Object* reading = spot.reading.object();
  showIf(readMore.require(), reading && reading->label && !reading->label->text.empty());
  (*text).text = spot.text;
  shown_ = spot.ref<engine::Behaviour>(&spot);
  const engine::Object* body = spot.body.object();
  withBody_ = body && body->shown();
  showIf(more.require(), false);
  showIf(screen.require(), true);
}

BodySpot* BodyCardPanel::shownSpot() const {
  const engine::Object* s = screen.object();
  if (!s || !s->shown()) return nullptr;
  return static_cast<BodySpot*>(shown_.get());
}

void BodyCardPanel::Close() {
  showIf(more.require(), false);
  showIf(screen.require(), false);
  shown_.reset();
}

void BodyCardPanel::ReadMore() {
  const BodySpot* spot = shownSpot();
  const engine::Object* reading = spot ? spot->reading.object() : nullptr;
  if (!reading || !reading->label || reading->label->text.empty()) return;
  (*moreTitle).text = spot->title;
  (*moreText).text = reading->label->text;
  showIf(more.require(), true);
}

void BodyCardPanel::CloseMore() {
  showIf(more.require(), false);
}

void BodyCardPanel::follow() {
  // A card whose body has gone (its model view closed under it) goes with it.
  if (const BodySpot* shownOne = shownSpot(); shownOne && withBody_) {
    const engine::Object* body = shownOne->body.object();
    if (!body || !body->shown()) Close();
  }
  engine::Object* parent = spots.object();
  const engine::Object* camera = world().mainCamera();
  if (!parent || !camera || !camera->camera) return;
  const glm::vec2 pixels = world().screenSize();
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
  const float scale = parent->widget && parent->widget->laidOut && parent->widget->scale > 0.0f
                          ? parent->widget->scale
                          : std::min(pixels.x, pixels.y) / 720.0f;
  // Where each shown spot goes, then how wide: as wide as its body looks, but no wider than
  // keeps it clear of its neighbours', so that every spot can be pressed at its centre.
  std::vector<Place>& places = scratchPlaces;
  places.clear();
  for (const auto& child : parent->children()) {
    engine::Object& o = *child;
    const BodySpot* spot = o.behaviour<BodySpot>();
    const engine::Object* body = spot ? spot->body.object() : nullptr;
    if (!spot || !o.widget || !body || !body->shown()) {
      showIf(o, false);
      continue;
    }
    o.widget->overModels = true;
    const Seen seen = seenFrom(*camera, *body, pixels);
    const bool onScreen = seen.inFront && seen.centre.x >= 0.0f && seen.centre.y >= 0.0f &&
                          seen.centre.x <= pixels.x && seen.centre.y <= pixels.y;
    showIf(o, onScreen);
    if (onScreen)
      places.push_back({&o, seen.centre, std::max(0.5f * kLeastSide * scale, seen.radius)});
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const glm::vec2 d = glm::abs(places[i].centre - places[j].centre);
      const float apart = std::max(d.x, d.y);
      if (places[i].half + places[j].half <= apart) continue;
      places[i].half = std::min(places[i].half, 0.5f * apart);
      places[j].half = std::min(places[j].half, 0.5f * apart);
    }
  }
  for (const Place& at : places) {
    // Pinned at the body's centre on the whole screen.
    engine::Placement& p = at.spot->widget->landscape;
    p.anchorMin = p.anchorMax = at.centre / pixels;
    p.pivot = glm::vec2(0.5f);
    p.offset = glm::vec2(0.0f);
    p.size = glm::vec2(2.0f * at.half / scale);
    // Its body is where the camera sees it, on every screen shape alike.
    at.spot->widget->portrait.reset();
    at.spot->widget->compact.reset();
    at.spot->widget->compactPortrait.reset();
  }
}

}  // namespace orrery
