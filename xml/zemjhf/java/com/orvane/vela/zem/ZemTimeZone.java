package com.orvane.vela.zem;

/**
 * A time-zone offset: its type and unsigned hours and minutes. A zone taken from a date
 * ({@link ZemDate#getTimeZone()}) is that date's own: changes through it change the date, and it
 * is usable only while the date is open.
 */
public final class ZemTimeZone extends ZemNativeObject {
  public static final int UNKNOWN = 0;
  public static final int UTC = 1;
  public static final int POSITIVE = 2;
  public static final int NEGATIVE = 3;

  /** Values are stored as given; a date checks them when it is written into a field. */
  public ZemTimeZone(int type, int hours, int minutes) {
    super(jniZemTimeZone(type, hours, minutes), ZemTimeZone::jniFinalize);
  }

  private ZemTimeZone(long handle) {
    super(handle, ZemTimeZone::jniFinalize);
  }

  /** The zone inside the date, borrowed. */
  ZemTimeZone(long handle, ZemDate date) {
    super(handle, date);
  }

  /** An owned, independent copy (also of a borrowed zone). */
  public ZemTimeZone copy() { return new ZemTimeZone(jniClone(handle())); }
  public int getType() { return jniGetType(handle()); }
  public int getHours() { return jniGetHours(handle()); }
  public int getMinutes() { return jniGetMinutes(handle()); }
  public void setType(int type) { jniSetType(handle(), type); }
  public void setHours(int hours) { jniSetHours(handle(), hours); }
  public void setMinutes(int minutes) { jniSetMinutes(handle(), minutes); }


  private static native long jniZemTimeZone(int type, int hours, int minutes);
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native int jniGetType(long handle);
  private native int jniGetHours(long handle);
  private native int jniGetMinutes(long handle);
  private native void jniSetType(long handle, int type);
  private native void jniSetHours(long handle, int hours);
  private native void jniSetMinutes(long handle, int minutes);
}
