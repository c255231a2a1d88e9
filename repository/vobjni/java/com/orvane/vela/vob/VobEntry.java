package com.orvane.vela.vob;

/** A definition of a namespace: its kind (one of VobRepository's kinds) and name. */
public record VobEntry(int kind, String name) {}
