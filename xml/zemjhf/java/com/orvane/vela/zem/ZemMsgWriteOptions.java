package com.orvane.vela.zem;

/** Options of writing a message: the option word and an encoding. */
public final class ZemMsgWriteOptions extends ZemNativeObject {
  public static final int NO_MARGINS = 2;

  public ZemMsgWriteOptions(int options) {
    super(jniZemMsgWriteOptions(options), ZemMsgWriteOptions::jniFinalize);
  }

  private ZemMsgWriteOptions(long handle) {
    super(handle, ZemMsgWriteOptions::jniFinalize);
  }

  public ZemMsgWriteOptions copy() { return new ZemMsgWriteOptions(jniClone(handle())); }
  public int getOptions() { return jniGetOptions(handle()); }
  public void setOptions(int options) { jniSetOptions(handle(), options); }
  /** The code page to write in (cut at 64 bytes) and its byte order. */
  public void setEncoding(String codePage, int byteOrder) {
    jniSetEncoding(handle(), codePage, byteOrder);
  }

  private static native long jniZemMsgWriteOptions(int options);
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native int jniGetOptions(long handle);
  private native void jniSetOptions(long handle, int options);
  private native void jniSetEncoding(long handle, String codePage, int byteOrder);
}
