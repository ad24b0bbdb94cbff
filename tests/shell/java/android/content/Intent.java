package android.content;

import java.io.Serializable;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * A stand-in for Android's intent class, as far as sharing uses it, for the tests of the JNI
 * bridge. It keeps the constants' Android values and the overloads a caller must choose among,
 * and logs which ones were called, in order.
 */
public class Intent {
  public static final String ACTION_SEND = "android.intent.action.SEND";
  public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
  public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
  public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
  public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
  public static int notAnObject = 7;

  /** The calls made on intents since the last reset, "; " between them. */
  public static String calls = "";

  private String action;
  private String type;
  private final Map<String, Object> extras = new LinkedHashMap<>();

  private static void log(String call) {
    calls = calls.isEmpty() ? call : calls + "; " + call;
  }

  public Intent() {
    log("Intent()");
  }

  public Intent(String action) {
    log("Intent(String)");
    this.action = action;
  }

  public Intent setAction(String action) {
    log("setAction(String)");
    this.action = action;
    return this;
  }

  public Intent setType(String type) {
    log("setType(String)");
    this.type = type;
    return this;
  }

  public Intent putExtra(String name, String value) {
    log("putExtra(String,String)");
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, CharSequence value) {
    log("putExtra(String,CharSequence)");
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, Serializable value) {
    log("putExtra(String,Serializable)");
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, int value) {
    log("putExtra(String,int)");
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, Intent value) {
    log("putExtra(String,Intent)");
    extras.put(name, value);
    return this;
  }

  public String getAction() {
    return action;
  }

  public int extraCount() {
    return extras.size();
  }

  public static Intent createChooser(Intent target, CharSequence title) {
    log("createChooser(Intent,CharSequence)");
    Intent chooser = new Intent(ACTION_CHOOSER);
    chooser.extras.put(EXTRA_INTENT, target);
    chooser.extras.put(EXTRA_TITLE, title);
    return chooser;
  }

  /** What the intent carries, for the tests to compare. */
  public String describe() {
    StringBuilder s = new StringBuilder("action=" + action + " type=" + type);
    for (Map.Entry<String, Object> e : extras.entrySet()) {
      Object v = e.getValue();
      s.append(' ').append(e.getKey()).append('=');
      s.append(v instanceof Intent ? "{" + ((Intent) v).describe() + "}" : String.valueOf(v));
    }
    return s.toString();
  }

  public static void reset() {
    calls = "";
  }
}
