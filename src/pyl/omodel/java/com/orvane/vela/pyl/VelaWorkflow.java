package com.orvane.vela.pyl;

import java.util.LinkedList;

/** A workflow: its service and its routes in order. */
public class VelaWorkflow {
  private final VelaWorkflowService service;
  private final LinkedList<Object> routes;

  public VelaWorkflow(VelaWorkflowService service, LinkedList<?> routes) {
    this.service = service;
    this.routes = routes != null ? new LinkedList<Object>(routes) : new LinkedList<>();
  }

  public VelaWorkflowService getWorkflowService() { return service; }
  public LinkedList<Object> getRoutes() { return routes; }
  public Object[] getRoutesArray() { return routes.toArray(); }
}
