package com.orvane.vela.pyl;

/** The service part of a workflow. */
public class VelaWorkflowService {
  private final String service, component, audit, sourceService, sourceFlow, sourceOperation;

  public VelaWorkflowService(String service, String component, String audit,
      String sourceService, String sourceFlow, String sourceOperation) {
    this.service = service;
    this.component = component;
    this.audit = audit;
    this.sourceService = sourceService;
    this.sourceFlow = sourceFlow;
    this.sourceOperation = sourceOperation;
  }

  public String getService() { return service; }
  public String getComponent() { return component; }
  public String getAudit() { return audit; }
  public String getSourceService() { return sourceService; }
  public String getSourceFlow() { return sourceFlow; }
  public String getSourceOperation() { return sourceOperation; }
}
