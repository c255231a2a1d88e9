package com.orvane.vela.zemspi;

/** What configuration tools ask of the repository: the message formats of a namespace. */
public final class ZemSpi {
  static {
    System.loadLibrary("zemjspi");
  }

  private ZemSpi() {}

  /**
   * The names (without namespace) of the groups and XML documents stored directly in the
   * namespace (an identifier text such as ":ns"; null for the repository root), in directory
   * order. Nested namespaces are not searched. Repository errors raise a ZemException.
   */
  public static native String[] getFormatList(String namespace);
}
