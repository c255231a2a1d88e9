package com.orvane.vela.pyl;

/** The system configuration of an exception. */
public class VelaSystemConfig {
  public final int environmentType;
  public final String domainName, userId, programName;
  public final long processId, threadId;

  public VelaSystemConfig(int environmentType, String domainName, String userId,
      String programName, long processId, long threadId) {
    this.environmentType = environmentType;
    this.domainName = domainName;
    this.userId = userId;
    this.programName = programName;
    this.processId = processId;
    this.threadId = threadId;
  }
}
