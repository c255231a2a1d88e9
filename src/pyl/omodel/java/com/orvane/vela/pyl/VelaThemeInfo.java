package com.orvane.vela.pyl;

import java.util.LinkedList;

/** What a theme carries: id, retry count, workflow, confirm flags, trailers, ETE data. */
public class VelaThemeInfo {
  private byte[] themeId;
  private int retryCount;
  private VelaWorkflow workflow;
  private int confirmFlags;
  private LinkedList<Object> trailers;
  private byte[] eteData;

  public VelaThemeInfo(byte[] themeId, int retryCount, VelaWorkflow workflow, int confirmFlags,
      LinkedList<?> trailers, byte[] eteData) {
    this.themeId = themeId;
    this.retryCount = retryCount;
    this.workflow = workflow;
    this.confirmFlags = confirmFlags;
    this.trailers = trailers != null ? new LinkedList<Object>(trailers) : new LinkedList<>();
    this.eteData = eteData;
  }

  public VelaThemeInfo() { this(null, 0, null, 0, null, null); }

  public byte[] getThemeId() { return themeId; }
  public void setThemeId(byte[] id) { themeId = id; }
  public int getRetryCount() { return retryCount; }
  public void setRetryCount(int count) { retryCount = count; }
  public VelaWorkflow getWorkflow() { return workflow; }
  public void setWorkflow(VelaWorkflow value) { workflow = value; }
  public int getConfirmFlags() { return confirmFlags; }
  public void setConfirmFlags(int flags) { confirmFlags = flags; }
  public LinkedList<Object> getTrailers() { return trailers; }
  public Object[] getTrailersArray() { return trailers.toArray(); }
  public byte[] getEteData() { return eteData; }
  public void setEteData(byte[] data) { eteData = data; }
}
