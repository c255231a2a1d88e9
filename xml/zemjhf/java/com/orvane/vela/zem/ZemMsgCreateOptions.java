package com.orvane.vela.zem;

/** Options of creating or parsing a message: the option word, an encoding, a namespace URI. */
public final class ZemMsgCreateOptions extends ZemNativeObject {
  public static final int STANDALONE = 1;
  public static final int MDR = 2;
  public static final int ANY = 8;
  public static final int FORMAT_NAME = 16;
  public static final int HANDLE_NAMESPACES = 64;
  public static final int OLD_TEXT_FORMAT = 128;
  public static final int PRESERVE_XML_SPACES = 256;
  public static final int DISABLE_NAMESPACES = 512;
  public static final int HEX_XML_FORMAT = 1024;
  public static final int SCALAR_AS_ARRAY = 2048;

  /** Stored unchecked; a message checks the options when it uses them. */
  public ZemMsgCreateOptions(int options) {
    super(jniZemMsgCreateOptions(options), ZemMsgCreateOptions::jniFinalize);
  }

  private ZemMsgCreateOptions(long handle) {
    super(handle, ZemMsgCreateOptions::jniFinalize);
  }

  /** An independent copy. */
  public ZemMsgCreateOptions copy() { return new ZemMsgCreateOptions(jniClone(handle())); }
  public int getOptions() { return jniGetOptions(handle()); }
  public void setOptions(int options) { jniSetOptions(handle(), options); }
  /** The code page of the data to parse (cut at 64 bytes) and its byte order. */
  public void setEncoding(String codePage, int byteOrder) {
    jniSetEncoding(handle(), codePage, byteOrder);
  }
  public String getNsUri() { return jniGetNsUri(handle()); }
  public void setNsUri(String uri) { jniSetNsUri(handle(), uri); }

  private static native long jniZemMsgCreateOptions(int options);
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native int jniGetOptions(long handle);
  private native void jniSetOptions(long handle, int options);
  private native void jniSetEncoding(long handle, String codePage, int byteOrder);
  private native String jniGetNsUri(long handle);
  private native void jniSetNsUri(long handle, String uri);
}
