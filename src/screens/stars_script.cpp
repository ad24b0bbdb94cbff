#include "screens/stars_script.hpp"

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<StarsScript>();
}

// The back key fires the ad trigger here, unlike this screen's own return to the menu.
void StarsScript::update() {
  backKeyRule(*this);
}

// ---- the screen ----

void StarsScript::SceneChangerButton() {
  returnToMenu(*this, Ad::None);
}

void StarsScript::Cross() {
  engine::hide({&sunOverViewPanel, &sunInDethPanel, &sunFactsPanel, &sun10ThingsPanel});
  engine::show(sceneChangeBtn);
  engine::hide(sunInside);
  engine::show({&sunAllIt, &sunMainPanel, &sunNamed});
  adTrigger(*this);
}

void StarsScript::mainCross() {
  engine::hide({&apearButtonMain, &sunPicView, &sun3DView, &sunMainPanel, &sunPicThreeBack,
                &sunOverViewPanel, &sunInDethPanel, &sunFactsPanel, &sun10ThingsPanel});
  engine::show(sceneChangerPanel);
  adTrigger(*this);
}

// The main screen comes back whole, as it is after a reading panel closes: mainCross may have
// come from one, which had taken the scene-change control and the label away.
void StarsScript::changeBtnStarCros() {
  engine::hide(sceneChangerPanel);
  engine::show({&sunPicView, &sun3DView, &sunMainPanel, &apearButtonMain});
  engine::show({&sceneChangeBtn, &sunNamed});
}

// The main screen comes back whole: mainCross took its view controls and close control away, and
// a reading panel it closed had taken the label.
void StarsScript::mainApearButton() {
  engine::show(sunMainPanel);
  engine::hide(sceneChangerPanel);
  engine::show(sceneChangeBtn);
  engine::show({&sunPicView, &sun3DView, &apearButtonMain, &sunNamed});
}

// ---- the views ----

void StarsScript::SunThreeView() {
  engine::show(sunInside);
  engine::hide({&sunAllIt, &sunMainPanel, &sunOverViewPanel, &sunInDethPanel, &sunFactsPanel,
                &sun10ThingsPanel, &sunNamed, &sunPicView, &sun3DView, &apearButtonMain});
  engine::show(sunPicThreeBack);
  engine::hide(sceneChangeBtn);
}

void StarsScript::SunPics() {
  engine::show({&sunPicPanel, &sunPicThreeBack});
  engine::hide({&sunPicView, &sun3DView, &sunAllIt, &sunOverViewPanel, &sunInDethPanel,
                &sunFactsPanel, &sun10ThingsPanel, &sunNamed, &sunMainPanel, &apearButtonMain,
                &sceneChangeBtn});
}

void StarsScript::SunPicThreBack() {
  engine::show({&sunMainPanel, &sunAllIt, &sun3DView, &sunPicView});
  engine::hide({&sunInside, &sunPicThreeBack, &sunPicPanel});
  engine::show({&apearButtonMain, &sceneChangeBtn, &sunNamed});
  adTrigger(*this);
}

// ---- the reading panels ----

void StarsScript::SunOverView() {
  engine::show(sunOverViewPanel);
  engine::hide({&sun10ThingsPanel, &sunFactsPanel, &sunInDethPanel});
  engine::show(sunAllIt);
  engine::hide({&sceneChangeBtn, &sunNamed});
}

void StarsScript::SunInDepth() {
  engine::show(sunInDethPanel);
  engine::hide({&sun10ThingsPanel, &sunOverViewPanel, &sunFactsPanel});
  engine::show(sunAllIt);
  engine::hide({&sceneChangeBtn, &sunNamed});
}

void StarsScript::SunFacts() {
  engine::show(sunFactsPanel);
  engine::hide({&sunInDethPanel, &sun10ThingsPanel, &sunOverViewPanel});
  engine::show(sunAllIt);
  engine::hide({&sceneChangeBtn, &sunNamed});
  adTrigger(*this);
}

void StarsScript::SunTenThings() {
  engine::show(sun10ThingsPanel);
  engine::hide({&sunInDethPanel, &sunFactsPanel, &sunOverViewPanel});
  engine::show(sunAllIt);
  engine::hide({&sceneChangeBtn, &sunNamed});
}

}  // namespace orrery
