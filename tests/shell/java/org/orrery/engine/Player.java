package org.orrery.engine;

import android.app.Activity;

/** A stand-in for the engine's Android player: the activity the app runs in. */
public class Player {
  public static Activity currentActivity = new Activity();
  public final String name = "player";

  public static void detach() {
    currentActivity = null;
  }

  public static void attach() {
    currentActivity = new Activity();
  }
}
