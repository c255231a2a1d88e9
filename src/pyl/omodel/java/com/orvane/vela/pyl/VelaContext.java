package com.orvane.vela.pyl;

/** Theme operations and message interpretation on a connection (handles as longs). */
public final class VelaContext {
  static {
    System.loadLibrary("pyljni");
  }

  private VelaContext() {}

  public static native VelaThemeInfo jniQueryTheme(long context, long theme, boolean client);

  public static native long jniBuildTheme(long context, long theme, VelaThemeInfo info,
      int options, boolean close, boolean client);

  public static native VelaMessageInfo jniInterpretMsg(long context, int options, int messageType,
      int priority, int persistence, int format, int feedback, int expiry, int codePage,
      int encoding, byte[] messageId, byte[] correlationId, int status, byte[] data, byte[] tag,
      int backoutCount, long timestampSeconds, int timestampMillis, int unused, String formatName,
      String subject, String messageName);

  public static native long jniInsertWorkflow(long context, long theme, String service,
      boolean close, boolean replace);

  public static native long jniCopyTheme(long context, long theme);

  public static native long jniMergeEteInfo(long context, long theme, byte[] ete, boolean close);

  public static native void jniSetBusFlow(long context, String flow, String operation);
}
