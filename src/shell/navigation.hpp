#pragma once

#include <string_view>

#include "engine/behaviour.hpp"

namespace orrery {

inline constexpr std::string_view kMainMenuScene = "MainMenuFinal";

enum class Ad { Trigger, None };

// The ad trigger, fired from a behaviour's operation (see ad_manager::trigger).
void adTrigger(const engine::Behaviour& from);

// A navigation step: request the load of `scene`, then (with Ad::Trigger) fire the ad trigger
// while the old scene is still loaded. The load comes first, so a failing trigger never holds
// back the navigation.
void navigate(engine::Behaviour& from, std::string_view scene, Ad ad = Ad::Trigger);

// The return-to-menu rule: navigate to the main menu.
void returnToMenu(engine::Behaviour& from, Ad ad = Ad::Trigger);

// The back-key rule, run in every frame of a topic screen controller: when the back key went
// down in this frame, return to the main menu. Nothing else happens in that step.
void backKeyRule(engine::Behaviour& from, Ad ad = Ad::Trigger);

// Whether the back key went down in this frame.
bool backKeyDown(const engine::Behaviour& from);

}  // namespace orrery
