package com.orvane.vela.pyl;

/** A message as interpretation returns it. */
public class VelaMessage {
  public final int messageType, priority, persistence, format, feedback, expiry, codePage;
  public final int encoding, status, backoutCount, timestampMillis;
  public final byte[] messageId, correlationId, data, tag;
  public final long timestampSeconds, theme;
  public final String formatName, subject, messageName;

  public VelaMessage(int messageType, int priority, int persistence, int format, int feedback,
      int expiry, int codePage, int encoding, byte[] messageId, byte[] correlationId, int status,
      byte[] data, byte[] tag, int backoutCount, long timestampSeconds, int timestampMillis,
      String formatName, String subject, String messageName, long theme) {
    this.messageType = messageType;
    this.priority = priority;
    this.persistence = persistence;
    this.format = format;
    this.feedback = feedback;
    this.expiry = expiry;
    this.codePage = codePage;
    this.encoding = encoding;
    this.messageId = messageId;
    this.correlationId = correlationId;
    this.status = status;
    this.data = data;
    this.tag = tag;
    this.backoutCount = backoutCount;
    this.timestampSeconds = timestampSeconds;
    this.timestampMillis = timestampMillis;
    this.formatName = formatName;
    this.subject = subject;
    this.messageName = messageName;
    this.theme = theme;
  }
}
