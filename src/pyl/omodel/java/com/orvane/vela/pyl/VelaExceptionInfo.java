package com.orvane.vela.pyl;

/** The exception an exception message carries; absent parts are null. */
public class VelaExceptionInfo {
  public final long timestampSeconds;
  public final int timestampMillis;
  public final VelaConfig config;
  public final VelaSystemConfig systemConfig;
  public final VelaExcErrorData errorData;
  public final byte[] userData;

  public VelaExceptionInfo(long timestampSeconds, int timestampMillis, VelaConfig config,
      VelaSystemConfig systemConfig, VelaExcErrorData errorData, byte[] userData) {
    this.timestampSeconds = timestampSeconds;
    this.timestampMillis = timestampMillis;
    this.config = config;
    this.systemConfig = systemConfig;
    this.errorData = errorData;
    this.userData = userData;
  }
}
