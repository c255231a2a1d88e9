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

  /**
   * The data (a message of the map's source format) converted through the stored conversion map
   * (an identifier text such as ":ns:map"): the target message's bytes. Unknown maps, data that
   * does not parse and failures of the map raise a ZemException.
   */
  public static byte[] convert(String map, byte[] data) {
    return jniConvert(map, data);
  }

  private static native byte[] jniConvert(String map, byte[] data);
}
