package com.orvane.vela.zem;

import java.lang.ref.Cleaner;

/**
 * A Java object over one native object of the helper-function API, named by a handle. An owned
 * handle is freed exactly once: by {@link #close()}, or by the cleaner once the Java object is
 * unreachable. A borrowed handle names an object inside another one (its keeper), owns nothing
 * and is valid only while the keeper is open. After close every call raises a ZemException (the
 * natives refuse handle 0); none touches freed memory.
 */
public abstract class ZemNativeObject implements AutoCloseable {
  /** Frees the native object of an owned handle; never given 0. */
  public interface Finalizer {
    void free(long handle);
  }

  /** The cleaning action: holds the handle, never the Java object. */
  private static final class Owner implements Runnable {
    private volatile long handle;
    private final Finalizer finalizer;

    Owner(long handle, Finalizer finalizer) {
      this.handle = handle;
      this.finalizer = finalizer;
    }

    @Override
    public synchronized void run() {
      long h = handle;
      handle = 0;
      if (h != 0 && finalizer != null) finalizer.free(h);
    }
  }

  private final Owner owner;
  private final Cleaner.Cleanable cleanable;
  private final ZemNativeObject keeper;

  static {
    ZemNative.load();
  }

  /** Takes over an owned handle (for the classes of the Java-native libraries). */
  protected ZemNativeObject(long handle, Finalizer finalizer) {
    owner = new Owner(handle, finalizer);
    cleanable = ZemNative.CLEANER.register(this, owner);
    keeper = null;
  }

  /** A borrowed handle inside the keeper's native object. */
  ZemNativeObject(long handle, ZemNativeObject keeper) {
    owner = new Owner(handle, null);
    cleanable = null;
    this.keeper = keeper;
  }

  /** The handle, or 0 once this object or its keeper is closed. */
  protected final long handle() {
    if (keeper != null && keeper.handle() == 0) return 0;
    return owner.handle;
  }

  /** The handle of an object, 0 for null (which the natives refuse). */
  static long handleOf(ZemNativeObject object) {
    return object == null ? 0 : object.handle();
  }

  /**
   * The native handle, for the Java-native libraries that work on these objects (the condition
   * natives evaluate messages by it). Valid while this object is open and reachable.
   */
  public final long getNativeHandle() {
    return handle();
  }

  /** Whether the native object is gone (closed here, or its keeper closed). */
  public final boolean isClosed() {
    return handle() == 0;
  }

  /** Frees an owned native object now; detaches a borrowed one. Later calls are no-ops. */
  @Override
  public final void close() {
    if (cleanable != null) cleanable.clean();
    else owner.run();
  }
}
