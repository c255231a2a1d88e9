package com.orvane.vela.zem;

/**
 * A qualified XML name with its namespace URI. Setting the name splits it at its first ":" into
 * prefix and local part; setting either of those composes the name again.
 */
public final class ZemQName extends ZemNativeObject {
  /** The name split at its first ":"; null texts are empty. */
  public ZemQName(String name, String nsUri) {
    super(jniZemQName(name, nsUri), ZemQName::jniFinalize);
  }

  /** The name composed from prefix and local part. */
  public ZemQName(String prefix, String localPart, String nsUri) {
    super(jniZemQName(prefix, localPart, nsUri), ZemQName::jniFinalize);
  }

  ZemQName(long handle) {
    super(handle, ZemQName::jniFinalize);
  }

  public ZemQName copy() { return new ZemQName(jniClone(handle())); }
  public String getName() { return jniGetName(handle()); }
  public String getNsPrefix() { return jniGetNsPrefix(handle()); }
  public String getLocalPart() { return jniGetLocalPart(handle()); }
  public String getNsUri() { return jniGetNsUri(handle()); }
  public void setName(String name) { jniSetName(handle(), name); }
  public void setNsPrefix(String prefix) { jniSetNsPrefix(handle(), prefix); }
  public void setLocalPart(String localPart) { jniSetLocalPart(handle(), localPart); }
  public void setNsUri(String uri) { jniSetNsUri(handle(), uri); }

  private static native long jniZemQName(String name, String nsUri);
  private static native long jniZemQName(String prefix, String localPart, String nsUri);
  private static native void jniFinalize(long handle);
  private native long jniClone(long handle);
  private native String jniGetName(long handle);
  private native String jniGetNsPrefix(long handle);
  private native String jniGetLocalPart(long handle);
  private native String jniGetNsUri(long handle);
  private native void jniSetName(long handle, String name);
  private native void jniSetNsPrefix(long handle, String prefix);
  private native void jniSetLocalPart(long handle, String localPart);
  private native void jniSetNsUri(long handle, String uri);
}
