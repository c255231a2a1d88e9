import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A Java client and a Java business element in two JVMs over one queue manager: binary bodies
 * with NUL bytes, answers taken out of order by their conversation, a terminated connection used
 * again, and many client threads with a connection each.
 */
public final class ProcessesTest {
  private static final int WAIT = 0x08, USE_THEME = 0x10, ANY_THEME = 0x20, CLOSE_THEME = 0x80;
  private static final int THREADS = 8, PER_THREAD = 25;
  private static final int[] BINARY_LENGTHS = {1, 600, 1 << 20};
  // The binary requests, the two out of order, then every thread's.
  private static final int REQUESTS = BINARY_LENGTHS.length + 2 + THREADS * PER_THREAD;

  private ProcessesTest() {}

  public static void main(String[] args) throws Exception {
    if (args.length == 2 && args[0].equals("serve")) {
      System.exit(serve(Integer.parseInt(args[1])));
    }
    Process server = startServer();
    long client = MessagingTest.init(0, "OmClient", null);
    binaryBody(client);
    outOfOrder(client);
    manyThreads();
    JCheck.check(server.waitFor(120, java.util.concurrent.TimeUnit.SECONDS), "the server ended");
    if (!server.isAlive()) JCheck.eq(0, server.exitValue(), "the server's exit status");
    else server.destroyForcibly();
    terminatedConnection(client);
    JCheck.finish("ProcessesTest");
  }

  private static Process startServer() throws Exception {
    List<String> command = new ArrayList<>();
    command.add(System.getProperty("java.home") + "/bin/java");
    command.add("-Xcheck:jni");
    command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
    command.add("-cp");
    command.add(System.getProperty("java.class.path"));
    command.add("ProcessesTest");
    command.add("serve");
    command.add(Integer.toString(REQUESTS));
    return new ProcessBuilder(command).inheritIO().start();
  }

  // Every byte value, NULs at the start, inside and at the end.
  private static byte[] binary() {
    return binary(600);
  }

  private static byte[] binary(int length) {
    byte[] data = new byte[length];
    for (int i = 0; i < data.length; i++) data[i] = (byte) (i % 3 == 0 ? 0 : i);
    return data;
  }

  private static void binaryBody(long client) {
    for (int length : BINARY_LENGTHS) {
      byte[] data = binary(length);
      long theme = MessagingTest.put(client, data);
      byte[] answer = MessagingTest.getResponse(client, theme, -1, null);
      JCheck.check(Arrays.equals(MessagingTest.echo(data), answer), "the binary answer of "
          + length + " bytes, " + (answer == null ? "none" : answer.length + " bytes"));
    }
  }

  // Two requests out, the second's answer taken first by its conversation.
  private static void outOfOrder(long client) {
    byte[] first = "first\0request".getBytes(StandardCharsets.ISO_8859_1);
    byte[] second = "second\0request".getBytes(StandardCharsets.ISO_8859_1);
    long a = MessagingTest.put(client, first);
    long b = MessagingTest.put(client, second);
    JCheck.check(a != 0 && b != 0 && a != b, "two conversations");
    JCheck.check(Arrays.equals(MessagingTest.echo(second),
        MessagingTest.getResponse(client, b, -1, null)), "the second answer first");
    JCheck.check(Arrays.equals(MessagingTest.echo(first),
        MessagingTest.getResponse(client, a, -1, null)), "then the first");
  }

  private static void manyThreads() throws InterruptedException {
    AtomicReference<String> failure = new AtomicReference<>();
    List<Thread> threads = new ArrayList<>();
    for (int t = 0; t < THREADS; t++) {
      final int number = t;
      threads.add(new Thread(() -> {
        long own = MessagingTest.init(0, "OmClient", null);
        if (own == 0) {
          failure.compareAndSet(null, "thread " + number + ": no connection");
          return;
        }
        for (int i = 0; i < PER_THREAD; i++) {
          byte[] data = ("t" + number + "\0" + i).getBytes(StandardCharsets.ISO_8859_1);
          long theme = MessagingTest.put(own, data);
          byte[] answer = theme == 0 ? null : MessagingTest.getResponse(own, theme, -1, null);
          if (!Arrays.equals(MessagingTest.echo(data), answer)) {
            failure.compareAndSet(null, "thread " + number + " request " + i);
            break;
          }
        }
        Slots end = new Slots(2);
        end.lp[0] = own;
        if (end.run() != 0) failure.compareAndSet(null, "thread " + number + " terminate");
      }));
    }
    for (Thread thread : threads) thread.start();
    for (Thread thread : threads) thread.join(120_000);
    JCheck.eq(null, failure.get(), "the threads");
  }

  // A terminated handle is refused with an error, again and again.
  private static void terminatedConnection(long client) {
    Slots end = new Slots(2);
    end.lp[0] = client;
    JCheck.eq(0, end.run(), "terminate: " + end.error());
    for (int code : new int[] {2, 3, 6, 7}) {
      Slots again = new Slots(code);
      again.lp[0] = client;
      if (code == 3) {
        again.op[0] = "OmService";
        MessagingTest.message(again, binary());
      } else if (code == 6) {
        again.ip[4] = WAIT | ANY_THEME;
        again.ip[8] = 1000;
        again.ip[33] = -1;
        again.ip[36] = -1;
      } else if (code == 7) {
        again.ip[5] = 1;
      }
      JCheck.eq(1, again.run(), "operation " + code + " on a terminated connection");
      JCheck.check(again.returnCode() != 0, "an error for operation " + code + ": " + again.error());
    }
  }

  private static int serve(int count) {
    long server = MessagingTest.init(1, "OmServer", null);
    if (server == 0) return 2;
    for (int i = 0; i < count; i++) {
      Slots get = MessagingTest.anyGet(4, server, 60_000);
      if (get.run() != 0) {
        System.out.println("FAILED: get request " + i + ": " + get.error());
        return 1;
      }
      String refused = MessagingTest.answer(server, get);
      if (refused != null) {
        System.out.println("FAILED: put response " + i + ": " + refused);
        return 1;
      }
    }
    Slots end = new Slots(2);
    end.lp[0] = server;
    return end.run() == 0 ? 0 : 1;
  }
}
