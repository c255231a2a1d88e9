package com.orvane.vela.pyl;

/** One trailer of a theme: an in-line service's type, method and data. */
public class VelaTrailer {
  private final int type, method;
  private final byte[] data;

  public VelaTrailer(int type, int method, byte[] data) {
    this.type = type;
    this.method = method;
    this.data = data;
  }

  public int getType() { return type; }
  public int getMethod() { return method; }
  public byte[] getData() { return data; }
}
