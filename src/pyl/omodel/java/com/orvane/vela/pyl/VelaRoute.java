package com.orvane.vela.pyl;

/** One hop of a workflow. */
public class VelaRoute {
  private final int type, flags;
  private final String targetQueue, targetElement, targetComponent, targetCodePage;
  private final String sourceService, sourceFlow, sourceOperation;

  public VelaRoute(int type, String targetQueue, String targetElement, String targetComponent,
      int flags, String targetCodePage, String sourceService, String sourceFlow,
      String sourceOperation) {
    this.type = type;
    this.targetQueue = targetQueue;
    this.targetElement = targetElement;
    this.targetComponent = targetComponent;
    this.flags = flags;
    this.targetCodePage = targetCodePage;
    this.sourceService = sourceService;
    this.sourceFlow = sourceFlow;
    this.sourceOperation = sourceOperation;
  }

  public int getType() { return type; }
  public int getFlags() { return flags; }
  public String getTargetQueue() { return targetQueue; }
  public String getTargetElement() { return targetElement; }
  public String getTargetComponent() { return targetComponent; }
  public String getTargetCodePage() { return targetCodePage; }
  public String getSourceService() { return sourceService; }
  public String getSourceFlow() { return sourceFlow; }
  public String getSourceOperation() { return sourceOperation; }
}
