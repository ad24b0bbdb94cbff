#include "shell/store_actions.hpp"

#include "engine/java_bridge.hpp"
#include "engine/service.hpp"

#ifndef ORRERY_STORE_WEB_HOST
#define ORRERY_STORE_WEB_HOST "play.google.com"
#endif

namespace orrery {

namespace {

const std::string& checked(const std::string& id) {
  if (!validPackageId(id)) {
    throw engine::Fault("the package identifier \"" + id +
                        "\" may hold only letters, digits, '.' and '_'");
  }
  return id;
}

engine::Application& application(engine::World& w) {
  return engine::require(w.platform().app, "application services");
}

}  // namespace

std::string rateLink(std::string_view packageId) {
  return "market://details?id=" + checked(std::string(packageId));
}

// A fixed prefix and the identifier, unencoded: the identifier's characters need no encoding.
std::string storeWebLink(std::string_view packageId) {
  return std::string("https://") + ORRERY_STORE_WEB_HOST +
         "/store/apps/details?id=" + checked(std::string(packageId));
}

void rateApp(engine::World& world) {
  engine::Application& app = application(world);
  app.openUrl(rateLink(app.packageId()));
}

void shareApp(engine::World& world) {
  engine::Application& app = application(world);
  engine::JavaBridge& java = engine::require(world.platform().java, "bridge to Android's classes");
  const std::string link = storeWebLink(app.packageId());

  const engine::JavaRef intentClass = java.findClass("android.content.Intent");
  const engine::JavaRef intent = java.newObject(intentClass, {});
  java.call(intent, "setAction", {java.getStatic(intentClass, "ACTION_SEND")});
  java.call(intent, "setType", {std::string("text/plain")});
  java.call(intent, "putExtra",
            {java.getStatic(intentClass, "EXTRA_SUBJECT"), std::string("Share App")});
  java.call(intent, "putExtra", {java.getStatic(intentClass, "EXTRA_TEXT"), link});
  const engine::JavaRef player = java.findClass(engine::kAndroidPlayerClass);
  const engine::JavaRef activity =
      engine::javaObject(java.getStatic(player, "currentActivity"), "the current activity");
  const engine::JavaValue chooser =
      java.callStatic(intentClass, "createChooser", {intent, std::string("Share Via")});
  java.call(activity, "startActivity", {chooser});
}

}  // namespace orrery
