/** Messages waiting in the embedded queue manager (the probe library of the tests). */
final class QueueProbe {
  static {
    System.load(System.getProperty("queueProbe"));
  }

  private QueueProbe() {}

  static native byte[] waitingMessage(String home, String queue);
}
