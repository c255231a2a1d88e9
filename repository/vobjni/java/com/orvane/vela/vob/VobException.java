package com.orvane.vela.vob;

/** An error of the repository: its return code, position, error type, message and location. */
public class VobException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  /** Error types. */
  public static final int CRITICAL = 1;
  public static final int ERROR = 2;
  public static final int TRANSIENT = 4;
  public static final int API = 8;

  private final int returnCode;
  private final int position;
  private final int errorType;
  private final String location;

  /** Made by the native library; the argument order is fixed there. */
  public VobException(int returnCode, int position, int errorType, String message,
      String location) {
    super(message);
    this.returnCode = returnCode;
    this.position = position;
    this.errorType = errorType;
    this.location = location;
  }

  public int getReturnCode() { return returnCode; }
  public int getPosition() { return position; }
  public int getErrorType() { return errorType; }
  public String getLocation() { return location; }
}
