package com.orvane.vela.zem;

/**
 * An error of the helper-function classes: the return code, position, failed layer, error type,
 * message, location and reason of the native error, and the error that caused it (at most one
 * level deep) as the secondary exception.
 */
public class ZemException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  /** Error types. */
  public static final int CRITICAL = 1;
  public static final int ERROR = 2;
  public static final int TRANSIENT = 4;
  public static final int API = 8;

  private final int returnCode;
  private final int position;
  private final int failedLayer;
  private final int errorType;
  private final String location;
  private final int reason;

  /** Made by the native libraries; the argument order is fixed there. */
  public ZemException(int returnCode, int position, int failedLayer, int errorType,
      String message, String location, ZemException secondary, int reason) {
    super(message, secondary);
    this.returnCode = returnCode;
    this.position = position;
    this.failedLayer = failedLayer;
    this.errorType = errorType;
    this.location = location;
    this.reason = reason;
  }

  public int getReturnCode() { return returnCode; }
  public int getPosition() { return position; }
  public int getFailedLayer() { return failedLayer; }
  public int getErrorType() { return errorType; }
  public String getLocation() { return location; }
  public int getReason() { return reason; }
  /** The error that caused this one, or null. */
  public ZemException getSecondary() { return (ZemException) getCause(); }
}
