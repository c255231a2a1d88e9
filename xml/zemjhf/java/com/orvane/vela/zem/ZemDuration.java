package com.orvane.vela.zem;

/**
 * An XML Schema duration: seven unsigned amounts (their 32 bits pass through Java ints unchanged)
 * and a sign. Values are stored as given; a field checks them when the duration is written.
 */
public final class ZemDuration extends ZemNativeObject {
  /** All amounts 0, not negative. */
  public ZemDuration() {
    super(jniZemDuration(), ZemDuration::jniFinalize);
  }

  ZemDuration(long handle) {
    super(handle, ZemDuration::jniFinalize);
  }

  public ZemDuration copy() { return new ZemDuration(jniClone(handle())); }
  public int getYears() { return jniGetYears(handle()); }
  public int getMonths() { return jniGetMonths(handle()); }
  public int getDays() { return jniGetDays(handle()); }
  public int getHours() { return jniGetHours(handle()); }
  public int getMinutes() { return jniGetMinutes(handle()); }
  public int getSeconds() { return jniGetSeconds(handle()); }
  public int getMilliseconds() { return jniGetMilliseconds(handle()); }
  public int getMicroseconds() { return jniGetMicroseconds(handle()); }
  public boolean isNegative() { return jniIsNegative(handle()); }
  public void setYears(int v) { jniSetYears(handle(), v); }
  public void setMonths(int v) { jniSetMonths(handle(), v); }
  public void setDays(int v) { jniSetDays(handle(), v); }
  public void setHours(int v) { jniSetHours(handle(), v); }
  public void setMinutes(int v) { jniSetMinutes(handle(), v); }
  public void setSeconds(int v) { jniSetSeconds(handle(), v); }
  public void setMilliseconds(int v) { jniSetMilliseconds(handle(), v); }
  public void setMicroseconds(int v) { jniSetMicroseconds(handle(), v); }
  public void setNegative(boolean negative) { jniSetNegative(handle(), negative); }

  private static native long jniZemDuration();
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native int jniGetYears(long handle);
  private native int jniGetMonths(long handle);
  private native int jniGetDays(long handle);
  private native int jniGetHours(long handle);
  private native int jniGetMinutes(long handle);
  private native int jniGetSeconds(long handle);
  private native int jniGetMilliseconds(long handle);
  private native int jniGetMicroseconds(long handle);
  private native boolean jniIsNegative(long handle);
  private native void jniSetYears(long handle, int v);
  private native void jniSetMonths(long handle, int v);
  private native void jniSetDays(long handle, int v);
  private native void jniSetHours(long handle, int v);
  private native void jniSetMinutes(long handle, int v);
  private native void jniSetSeconds(long handle, int v);
  private native void jniSetMilliseconds(long handle, int v);
  private native void jniSetMicroseconds(long handle, int v);
  private native void jniSetNegative(long handle, boolean negative);
}
