package com.orvane.vela.zem;

/** Options of converting a message: the option word and a default namespace URI. */
public final class ZemMsgConvertOptions extends ZemNativeObject {
  public static final int TO_XML = 1;
  public static final int TO_FORMAT = 2;
  public static final int BY_MAP = 4;
  public static final int MAP_REQUIRED = 8;
  public static final int HANDLE_NAMESPACES = 64;
  public static final int OLD_TEXT_FORMAT = 128;
  public static final int DISABLE_NAMESPACES = 512;
  public static final int HEX_XML_FORMAT = 1024;
  public static final int SCALAR_AS_ARRAY = 2048;

  public ZemMsgConvertOptions(int options) {
    super(jniZemMsgConvertOptions(options), ZemMsgConvertOptions::jniFinalize);
  }

  private ZemMsgConvertOptions(long handle) {
    super(handle, ZemMsgConvertOptions::jniFinalize);
  }

  public ZemMsgConvertOptions copy() { return new ZemMsgConvertOptions(jniClone(handle())); }
  public int getOptions() { return jniGetOptions(handle()); }
  public void setOptions(int options) { jniSetOptions(handle(), options); }
  public String getNsUri() { return jniGetNsUri(handle()); }
  public void setNsUri(String uri) { jniSetNsUri(handle(), uri); }

  private static native long jniZemMsgConvertOptions(int options);
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native int jniGetOptions(long handle);
  private native void jniSetOptions(long handle, int options);
  private native String jniGetNsUri(long handle);
  private native void jniSetNsUri(long handle, String uri);
}
