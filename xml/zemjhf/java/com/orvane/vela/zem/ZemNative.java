package com.orvane.vela.zem;

import java.lang.ref.Cleaner;

/** Loads zemjhf once and holds the cleaner that frees native objects of dropped Java objects. */
final class ZemNative {
  static final Cleaner CLEANER = Cleaner.create();

  static {
    System.loadLibrary("zemjhf");
  }

  private ZemNative() {}

  /** Makes sure the library is loaded. */
  static void load() {}
}
