// A user's own Java program over the installed helper-function classes:
// compiled against the installed jar, its library found through
// java.library.path in the prefix alone. Texts beyond the BMP, a closed
// object's exception, a message of several megabytes and many threads at
// once. Prints "java client done" when all hold, else the first failure.
import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemField;
import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import com.orvane.vela.zem.ZemQName;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

public final class UserZem {
  private UserZem() {}

  static void check(boolean condition, String what) {
    if (!condition) throw new AssertionError(what);
  }

  static ZemMessage standalone(String xml) {
    try (ZemMsgCreateOptions options = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      return new ZemMessage(xml.getBytes(StandardCharsets.UTF_8), null, options);
    }
  }

  static void textsBeyondTheBmp() {
    final String text = "\u00e9\u20ac\uD83D\uDE00 \uD800\uDF48";
    try (ZemMessage message = standalone("<a><b>" + text + "</b></a>");
        ZemField b = message.getField("b")) {
      check(text.equals(b.getString()), "the text read from XML came back as " + b.getString());
      b.set(text + text);
      check((text + text).equals(b.getString()), "a text set came back changed");
      final String written = new String(message.write(), StandardCharsets.UTF_8);
      check(written.contains(text + text), "the written message lacks the text: " + written);
    }
    try (ZemQName name = new ZemQName("p", "local", "urn:x")) {
      name.setNsUri("urn:\uD83D\uDE00");
      check("urn:\uD83D\uDE00".equals(name.getNsUri()), "a namespace came back as " + name.getNsUri());
    }
  }

  static void closedObjectsThrow() {
    ZemMessage message = standalone("<a><b>x</b></a>");
    message.close();
    try {
      message.getFormatName();
      throw new AssertionError("a closed message answered");
    } catch (ZemException e) {
      check(e.getReturnCode() != 0, "the exception has no return code");
      check(e.getMessage() != null && !e.getMessage().isEmpty(), "the exception says nothing");
    }
    try (ZemMsgCreateOptions options = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      new ZemMessage("<a><b>".getBytes(StandardCharsets.UTF_8), null, options).close();
      throw new AssertionError("broken XML was parsed");
    } catch (ZemException e) {
      check(e.getReturnCode() != 0, "broken XML raised no return code");
    }
  }

  static void bigMessage() {
    final StringBuilder value = new StringBuilder(6 << 20);
    while (value.length() < (6 << 20)) value.append("0123456789abcdef\uD83D\uDE00");
    try (ZemMessage message = standalone("<a><b>" + value + "</b></a>");
        ZemField b = message.getField("b")) {
      check(value.toString().equals(b.getString()), "a 6-MB text came back changed");
      final byte[] written = message.write();
      check(written.length > value.length(), "a 6-MB message was written as " + written.length);
    }
  }

  static void manyThreads() throws InterruptedException {
    final AtomicReference<Throwable> failed = new AtomicReference<>();
    final List<Thread> threads = new ArrayList<>();
    for (int t = 0; t < 16; t++) {
      final int id = t;
      threads.add(new Thread(() -> {
        try {
          for (int i = 0; i < 200; i++) {
            final String text = "t" + id + "-" + i + "\uD83D\uDE00";
            try (ZemMessage message = standalone("<a><b>" + text + "</b></a>");
                ZemField b = message.getField("b")) {
              check(text.equals(b.getString()), "thread " + id + " read " + b.getString());
            }
          }
        } catch (Throwable e) {
          failed.compareAndSet(null, e);
        }
      }));
    }
    for (Thread thread : threads) thread.start();
    for (Thread thread : threads) thread.join();
    if (failed.get() != null) throw new AssertionError("a thread failed", failed.get());
  }

  public static void main(String[] args) throws Exception {
    System.loadLibrary("zemjhf");
    textsBeyondTheBmp();
    closedObjectsThrow();
    bigMessage();
    manyThreads();
    System.out.println("java client done");
  }
}
