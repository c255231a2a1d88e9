package com.orvane.vela.zem;

import java.lang.ref.Reference;

/**
 * A message: created empty for a format, or parsed from bytes; written back to bytes, copied, and
 * read and changed through its fields (a message is its own root field).
 */
public class ZemMessage extends ZemField {
  /** An empty message of the format (or of the kind the option bits select). */
  public ZemMessage(String format, ZemMsgCreateOptions options) {
    super(create(format, options), ZemMessage::jniFinalize);
  }

  /** The data parsed as the format; null data counts as none. */
  public ZemMessage(byte[] data, String format, ZemMsgCreateOptions options) {
    super(parse(data, format, options), ZemMessage::jniFinalize);
  }

  private ZemMessage(long handle) {
    super(handle, ZemMessage::jniFinalize);
  }

  private static long create(String format, ZemMsgCreateOptions options) {
    try {
      return jniZemMessage(format, handleOf(options));
    } finally {
      Reference.reachabilityFence(options);
    }
  }

  private static long parse(byte[] data, String format, ZemMsgCreateOptions options) {
    try {
      return jniZemMessage(data, format, handleOf(options));
    } finally {
      Reference.reachabilityFence(options);
    }
  }

  /** The message's bytes as the options say. */
  public byte[] write(ZemMsgWriteOptions options) {
    try {
      return jniWrite(handle(), handleOf(options));
    } finally {
      Reference.reachabilityFence(options);
    }
  }

  public byte[] write() {
    try (ZemMsgWriteOptions options = new ZemMsgWriteOptions(0)) {
      return write(options);
    }
  }

  public String getFormatName() { return jniGetFormatName(handle()); }
  public String getXmlDocName() { return jniGetXmlDocName(handle()); }

  /** An independent copy: changes to one do not reach the other. */
  public ZemMessage copy() { return new ZemMessage(jniCopy(handle())); }

  /** The encoding of the last parse or write. */
  public ZemEncodingInfo getLastEncoding() {
    return ZemEncodingInfo.fromRecord(jniGetLastEncoding(handle()));
  }

  private static native long jniZemMessage(String format, long createOptions);
  private static native long jniZemMessage(byte[] data, String format, long createOptions);
  private static native void jniFinalize(long handle);
  private native byte[] jniWrite(long message, long writeOptions);
  private native String jniGetFormatName(long handle);
  private native String jniGetXmlDocName(long handle);
  private native long jniCopy(long handle);
  private native byte[] jniGetLastEncoding(long handle);
}
