import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.function.LongFunction;

/**
 * A connection handle kept in an object the application shares, while the Java thread that
 * connected it ends or waits: a worker connects, takes a request into arrays the library sized
 * and ends; another thread reads the request and every call it makes on the handle is refused
 * with the core's error, the ended connection's as the live one's of a waiting worker, which
 * then goes on with its connection as its own.
 */
public final class ThreadEndTest {
  private static final int INVALID_CONTEXT = 1;

  private ThreadEndTest() {}

  /** What the worker leaves for the application. */
  private static final class Shared {
    volatile long handle;
    volatile Slots request;
    volatile String failure;
  }

  // Each call the application makes on another thread's handle, as one raw operation.
  private static final Object[][] CALLS = {
    {"get", (LongFunction<Slots>) handle -> MessagingTest.anyGet(4, handle, 0)},
    {"commit", (LongFunction<Slots>) handle -> unitCall(7, handle)},
    {"rollback", (LongFunction<Slots>) handle -> unitCall(8, handle)},
    {"terminate", (LongFunction<Slots>) handle -> {
      Slots s = new Slots(2);
      s.lp[0] = handle;
      return s;
    }},
  };

  public static void main(String[] args) throws Exception {
    long client = MessagingTest.init(0, "OmClient", null);
    byte[] data = everyByte(100_000);
    MessagingTest.put(client, data);

    Shared ended = new Shared();
    Thread worker = new Thread(() -> {
      ended.handle = MessagingTest.init(1, "OmServer", null);
      Slots get = MessagingTest.anyGet(4, ended.handle, 20_000);
      if (get.run() != 0) ended.failure = "get: " + get.error();
      else if (MessagingTest.commit(ended.handle) != 0) ended.failure = "commit";
      ended.request = get;
    });
    worker.start();
    worker.join();
    JCheck.eq(null, ended.failure, "the worker");
    JCheck.check(Arrays.equals(data, (byte[]) ended.request.op[5]), "the request's data");
    refused(ended.handle, "after its thread ended");
    OutsideUseTest.ended(ended.handle);
    JCheck.check(Arrays.equals(data, (byte[]) ended.request.op[5]), "the request's data after");

    Shared waiting = new Shared();
    CountDownLatch connected = new CountDownLatch(1);
    CountDownLatch refusedHere = new CountDownLatch(1);
    worker = new Thread(() -> {
      waiting.handle = MessagingTest.init(1, "OmServer", null);
      connected.countDown();
      try {
        refusedHere.await();
      } catch (InterruptedException e) {
        waiting.failure = "interrupted";
        return;
      }
      Slots get = MessagingTest.anyGet(4, waiting.handle, 20_000);
      if (get.run() != 0) waiting.failure = "get: " + get.error();
      else if (MessagingTest.commit(waiting.handle) != 0) waiting.failure = "commit";
      else if (CALLS_TERMINATE.apply(waiting.handle).run() != 0) waiting.failure = "terminate";
      waiting.request = get;
    });
    worker.start();
    connected.await();
    refused(waiting.handle, "while its thread waits");
    MessagingTest.put(client, data);
    refusedHere.countDown();
    worker.join();
    JCheck.eq(null, waiting.failure, "the waiting worker on its own connection");
    JCheck.check(waiting.request != null && Arrays.equals(data, (byte[]) waiting.request.op[5]),
        "the waiting worker's request");
    JCheck.eq(0, CALLS_TERMINATE.apply(client).run(), "the client's terminate");
    JCheck.finish("ThreadEndTest");
  }

  @SuppressWarnings("unchecked")
  private static final LongFunction<Slots> CALLS_TERMINATE =
      (LongFunction<Slots>) CALLS[CALLS.length - 1][1];

  @SuppressWarnings("unchecked")
  private static void refused(long handle, String when) {
    for (Object[] call : CALLS) {
      Slots s = ((LongFunction<Slots>) call[1]).apply(handle);
      JCheck.eq(1, s.run(), call[0] + " " + when);
      JCheck.eq(INVALID_CONTEXT, s.returnCode(), call[0] + " " + when + ": " + s.error());
    }
  }

  private static Slots unitCall(int code, long handle) {
    Slots s = new Slots(code);
    s.lp[0] = handle;
    s.ip[5] = 1;
    return s;
  }

  private static byte[] everyByte(int size) {
    byte[] data = new byte[size];
    for (int i = 0; i < size; i++) data[i] = (byte) (i * 13);
    return data;
  }
}
