package com.orvane.vela.pyl.raw;

/** The messaging function API through parameter arrays: ints, objects and handles. */
public final class PylNativeConnection {
  static {
    System.loadLibrary("pyljni");
  }

  private PylNativeConnection() {}

  /** Runs operation ip[0]: 0 done, 1 the messaging call failed (error slots), 2 not handled. */
  public static native int nativeOper(int[] ip, Object[] op, long[] lp);

  public static native int nativeEncoding();
}
