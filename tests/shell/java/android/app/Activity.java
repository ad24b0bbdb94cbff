package android.app;

import android.content.Intent;

/** A stand-in for an Android activity: it keeps the intents it is asked to start. */
public class Activity {
  /** The last intent started, described; null until one is. */
  public static String started;

  private static boolean refuse;

  public void startActivity(Intent intent) {
    if (refuse) throw new IllegalStateException("this activity refuses to start anything");
    started = intent.describe();
  }

  public static void refuseStarts() {
    refuse = true;
  }

  public static void reset() {
    started = null;
    refuse = false;
  }
}
