package com.orvane.vela.pyl;

/** The error data of an exception: the failed call's error, call type and queue. */
public class VelaExcErrorData {
  public final VelaError error;
  public final int callType;
  public final String queueName;

  public VelaExcErrorData(VelaError error, int callType, String queueName) {
    this.error = error;
    this.callType = callType;
    this.queueName = queueName;
  }
}
