package com.orvane.vela.pyl;

/** A messaging error: the error status of the failed call, main and sub result. */
public class VelaError extends RuntimeException {
  private static final long serialVersionUID = 1L;

  /** One result of an error status. */
  public static final class Result {
    public final int completionCode, returnCode, operationType, reason, position, errorType;
    public final String location, compactText, fullText;

    Result(int cc, int rc, int op, int reason, int position, int type, String location,
        String compact, String full) {
      this.completionCode = cc;
      this.returnCode = rc;
      this.operationType = op;
      this.reason = reason;
      this.position = position;
      this.errorType = type;
      this.location = location;
      this.compactText = compact;
      this.fullText = full;
    }
  }

  private final int status;
  private final Result main;
  private final Result sub;

  public VelaError(int status, int cc, int rc, int op, int reason, int position, int type,
      String location, String compact, String full, int subCc, int subRc, int subOp, int subReason,
      int subPosition, int subType, String subLocation, String subCompact, String subFull) {
    super(full != null ? full : compact);
    this.status = status;
    this.main = new Result(cc, rc, op, reason, position, type, location, compact, full);
    this.sub = new Result(subCc, subRc, subOp, subReason, subPosition, subType, subLocation,
        subCompact, subFull);
  }

  /** An error of the library itself, with its text and no status. */
  public VelaError(String text) {
    super(text);
    this.status = 0;
    this.main = new Result(0, 0, 0, 0, 0, 0, null, null, text);
    this.sub = new Result(0, 0, 0, 0, 0, 0, null, null, null);
  }

  public int getStatus() { return status; }
  public Result getMain() { return main; }
  public Result getSub() { return sub; }
  public int getReturnCode() { return main.returnCode; }
}
