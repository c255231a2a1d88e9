package com.orvane.vela.zem;

import java.lang.ref.Reference;

/**
 * A date, time or both (or a partial date of XML Schema) with microseconds and a time zone.
 * Values are stored as given; a field checks them when the date is written into it.
 */
public final class ZemDate extends ZemNativeObject {
  /** Status codes. */
  public static final int NONE = 0;
  public static final int DATE = 1;
  public static final int TIME = 2;
  public static final int DATETIME = 3;
  public static final int GYEAR = 4;
  public static final int GYEARMONTH = 5;
  public static final int GMONTHDAY = 6;
  public static final int GDAY = 7;
  public static final int GMONTH = 8;

  /** Every part 0, status NONE, an unknown time zone. */
  public ZemDate() {
    super(jniZemDate(), ZemDate::jniFinalize);
  }

  /** Takes over an owned handle. */
  ZemDate(long handle) {
    super(handle, ZemDate::jniFinalize);
  }

  public ZemDate copy() { return new ZemDate(jniClone(handle())); }
  public int getYear() { return jniGetYear(handle()); }
  public int getMonth() { return jniGetMonth(handle()); }
  public int getDay() { return jniGetDay(handle()); }
  public int getHours() { return jniGetHours(handle()); }
  public int getMinutes() { return jniGetMinutes(handle()); }
  public int getSeconds() { return jniGetSeconds(handle()); }
  public int getMilliseconds() { return jniGetMilliseconds(handle()); }
  public int getMicroseconds() { return jniGetMicroseconds(handle()); }
  public int getStatus() { return jniGetStatus(handle()); }
  public void setYear(int v) { jniSetYear(handle(), v); }
  public void setMonth(int v) { jniSetMonth(handle(), v); }
  public void setDay(int v) { jniSetDay(handle(), v); }
  public void setHours(int v) { jniSetHours(handle(), v); }
  public void setMinutes(int v) { jniSetMinutes(handle(), v); }
  public void setSeconds(int v) { jniSetSeconds(handle(), v); }
  public void setMilliseconds(int v) { jniSetMilliseconds(handle(), v); }
  public void setMicroseconds(int v) { jniSetMicroseconds(handle(), v); }
  public void setStatus(int status) { jniSetStatus(handle(), status); }
  /** Date and time; status DATETIME. */
  public void set(int year, int month, int day, int hours, int minutes, int seconds, int ms) {
    jniSet(handle(), year, month, day, hours, minutes, seconds, ms);
  }
  /** Date only (time parts 0); status DATE. */
  public void setDate(int year, int month, int day) { jniSetDate(handle(), year, month, day); }
  /** Time only (date parts 0); status TIME. */
  public void setTime(int hours, int minutes, int seconds, int ms) {
    jniSetTime(handle(), hours, minutes, seconds, ms);
  }

  /** The date's own time zone: not a copy, usable while this date is open. */
  public ZemTimeZone getTimeZone() { return new ZemTimeZone(jniGetTimeZone(handle()), this); }

  /** Copies the zone's type, hours and minutes into this date. */
  public void setTimeZone(ZemTimeZone zone) {
    try {
      jniSetTimeZone(handle(), handleOf(zone));
    } finally {
      Reference.reachabilityFence(zone);
    }
  }

  private static native long jniZemDate();
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native int jniGetYear(long handle);
  private native int jniGetMonth(long handle);
  private native int jniGetDay(long handle);
  private native int jniGetHours(long handle);
  private native int jniGetMinutes(long handle);
  private native int jniGetSeconds(long handle);
  private native int jniGetMilliseconds(long handle);
  private native int jniGetMicroseconds(long handle);
  private native int jniGetStatus(long handle);
  private native long jniGetTimeZone(long handle);
  private native void jniSetYear(long handle, int v);
  private native void jniSetMonth(long handle, int v);
  private native void jniSetDay(long handle, int v);
  private native void jniSetHours(long handle, int v);
  private native void jniSetMinutes(long handle, int v);
  private native void jniSetSeconds(long handle, int v);
  private native void jniSetMilliseconds(long handle, int v);
  private native void jniSetMicroseconds(long handle, int v);
  private native void jniSetStatus(long handle, int status);
  private native void jniSet(long handle, int year, int month, int day, int hours, int minutes,
      int seconds, int milliseconds);
  private native void jniSetDate(long handle, int year, int month, int day);
  private native void jniSetTime(long handle, int hours, int minutes, int seconds,
      int milliseconds);
  private native void jniSetTimeZone(long handle, long timeZone);
}
