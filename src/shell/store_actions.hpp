#pragma once

#include <string>
#include <string_view>

#include "engine/package_id.hpp"
#include "engine/world.hpp"

namespace orrery {

// Rating and sharing the app, the same from the main menu and from the settings panel. Both
// end their links with the package identifier the platform reports at run time.

using engine::validPackageId;

// "market://details?id=ID", and the store's web page for ID. Both fault on an identifier that
// validPackageId refuses.
std::string rateLink(std::string_view packageId);
std::string storeWebLink(std::string_view packageId);

// Opens the app's page in the store.
void rateApp(engine::World& world);
// Raises the share chooser with a send intent that carries the store web link, through the
// bridge to Android's classes.
void shareApp(engine::World& world);

}  // namespace orrery
