/** The trace lines of the process between start and stop (the probe library of the tests). */
final class TraceProbe {
  static {
    System.load(System.getProperty("probe"));
  }

  private TraceProbe() {}

  static native void start(String setting);

  static native String[] stop();
}
