import java.util.ArrayList;
import java.util.List;

/** Runs a step in a heap filled but for a little room: failures only an exhausted JVM gives. */
final class FullHeap {
  private FullHeap() {}

  // The heap filled in 64 KB blocks and `freed` of them given back: room for
  // small objects only. What the step throws, or null.
  static Throwable thrownBy(int freed, Runnable step) {
    List<byte[]> filler = new ArrayList<>();
    Throwable thrown = null;
    try {
      while (true) filler.add(new byte[64 * 1024]);
    } catch (OutOfMemoryError full) {
      for (int i = 0; i < freed && !filler.isEmpty(); i++) filler.remove(filler.size() - 1);
      try {
        step.run();
      } catch (Throwable e) {
        thrown = e;
      }
    }
    filler.clear();
    return thrown;
  }
}
