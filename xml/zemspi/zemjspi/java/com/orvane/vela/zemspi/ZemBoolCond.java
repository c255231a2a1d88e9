package com.orvane.vela.zemspi;

import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemNativeObject;
import java.lang.ref.Reference;

/**
 * A boolean condition of the map language, compiled once for one message format and evaluated over
 * raw data of that format or over messages. One condition is evaluated by one thread at a time.
 */
public final class ZemBoolCond extends ZemNativeObject {
  static {
    System.loadLibrary("zemjspi");
  }

  /**
   * Compiles the condition for the format (the text of a format identifier); a condition that
   * does not compile or is not boolean, or an unknown format, raises a ZemException.
   */
  public ZemBoolCond(String format, String condition) {
    super(init(format, condition), ZemBoolCond::doFinalize);
  }

  /** The condition's value for the data parsed as the condition's format. */
  public boolean evaluate(byte[] data) {
    return doEvaluate(handle(), data);
  }

  /**
   * The condition's value for the message; a message of another format is evaluated through the
   * condition compiled for that format.
   */
  public boolean evaluate(ZemMessage message) {
    try {
      return doEvaluate(handle(), message == null ? 0 : message.getNativeHandle());
    } finally {
      Reference.reachabilityFence(message);
    }
  }

  private static native long init(String format, String condition);
  private static native void doFinalize(long condition);
  private native boolean doEvaluate(long condition, byte[] data);
  private native boolean doEvaluate(long condition, long message);
}
