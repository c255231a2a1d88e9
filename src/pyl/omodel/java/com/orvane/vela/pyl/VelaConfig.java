package com.orvane.vela.pyl;

/** The element configuration of an exception. */
public class VelaConfig {
  public final String elementName, componentName, queueName, serviceName, nodeName;
  public final int elementType;

  public VelaConfig(String elementName, int elementType, String componentName, String queueName,
      String serviceName, String nodeName) {
    this.elementName = elementName;
    this.elementType = elementType;
    this.componentName = componentName;
    this.queueName = queueName;
    this.serviceName = serviceName;
    this.nodeName = nodeName;
  }
}
