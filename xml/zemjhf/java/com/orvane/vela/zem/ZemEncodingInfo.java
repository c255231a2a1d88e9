package com.orvane.vela.zem;

import java.nio.charset.StandardCharsets;

/** A code page name and byte order, as a message's last encoding reports them. */
public final class ZemEncodingInfo {
  /** Byte orders. */
  public static final int BYTEORDER_DEFAULT = 0;
  public static final int BYTEORDER_NATIVE = 1;
  public static final int BYTEORDER_LE = 2;
  public static final int BYTEORDER_BE = 3;

  private final String codePage;
  private final int byteOrder;

  public ZemEncodingInfo(String codePage, int byteOrder) {
    this.codePage = codePage;
    this.byteOrder = byteOrder;
  }

  /** Reads the 128-byte record: name length, byte order, the name in UTF-8. */
  static ZemEncodingInfo fromRecord(byte[] record) {
    int length = Math.min(record[0] & 0xFF, record.length - 2);
    return new ZemEncodingInfo(new String(record, 2, length, StandardCharsets.UTF_8), record[1]);
  }

  public String getCodePage() { return codePage; }
  public int getByteOrder() { return byteOrder; }
}
