package com.orvane.vela.pyl;

/** What interpreting a message gives: its workflow, theme, message and exception. */
public class VelaMessageInfo {
  public final VelaWorkflow workflow;
  public final long theme;
  public final VelaMessage message;
  public final VelaExceptionInfo exception;

  public VelaMessageInfo(VelaWorkflow workflow, long theme, VelaMessage message,
      VelaExceptionInfo exception) {
    this.workflow = workflow;
    this.theme = theme;
    this.message = message;
    this.exception = exception;
  }
}
