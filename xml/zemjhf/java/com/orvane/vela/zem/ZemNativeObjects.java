package com.orvane.vela.zem;

/** What zemjhf holds in native memory. */
public final class ZemNativeObjects {
  private ZemNativeObjects() {}

  /** Owned native objects made by the natives and not yet freed. */
  public static long live() {
    ZemNative.load();
    return jniLiveObjects();
  }

  private static native long jniLiveObjects();
}
