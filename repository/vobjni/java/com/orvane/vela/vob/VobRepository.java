package com.orvane.vela.vob;

import java.lang.ref.Cleaner;
import java.lang.ref.Reference;
import java.util.ArrayList;
import java.util.List;
import java.util.function.LongFunction;

/**
 * A repository opened on a directory (an LDIF file or an LDAP server) and a context: its
 * definitions listed, read as RDF/XML text, stored, deleted and validated. Namespaces are given as
 * the tools take them: ":a:b" from the root, "a:b" below the context's namespace. Every error is a
 * VobException with the repository's return code and text. The methods of one repository are
 * serialised; after close each raises. A repository dropped unclosed is closed by a cleaner.
 */
public final class VobRepository implements AutoCloseable {
  static {
    System.loadLibrary("vobjni");
  }

  /** Definition kinds. */
  public static final int FORMAT = 0;
  public static final int MAP = 1;
  public static final int XML_ENTITY = 2;
  public static final int FUNCTION_LIBRARY = 3;
  public static final int XML_SCHEMA = 4;
  private static final int KINDS = 5;
  private static final int BAD_PARAM = 21032;

  private static final Cleaner CLEANER = Cleaner.create();

  /** The native repository; closed once, by close or when the object is dropped unclosed. */
  private static final class Handle implements Runnable {
    private long value;

    Handle(long value) {
      this.value = value;
    }

    @Override
    public synchronized void run() {
      long closing = value;
      value = 0;
      if (closing != 0) close(closing);
    }

    synchronized <T> T call(LongFunction<T> body) {
      return body.apply(value);
    }
  }

  private final Handle handle;
  private final Cleaner.Cleanable cleanable;

  private VobRepository(long value) {
    handle = new Handle(value);
    cleanable = CLEANER.register(this, handle);
  }

  // The object stays reachable for the call, so the cleaner never closes
  // the handle under it.
  private <T> T call(LongFunction<T> body) {
    try {
      return handle.call(body);
    } finally {
      Reference.reachabilityFence(this);
    }
  }

  /** The repository in the LDIF file, under the context's distinguished name. */
  public static VobRepository openLdif(String file, String context) {
    // Without a file the natives would reach for the default server.
    if (file == null)
      throw new VobException(BAD_PARAM, 1, VobException.API, "The argument 'file' is null",
          "VobRepository.openLdif");
    return new VobRepository(open(null, null, null, null, file, context));
  }

  /**
   * The repository on an LDAP server; a null user binds anonymously, a null password is taken
   * from the suite's settings.
   */
  public static VobRepository openServer(String host, int port, String user, String password,
      String context) {
    return new VobRepository(
        open(host, Integer.toString(port), user, password, null, context));
  }

  /** The definitions of the namespace, kind by kind. */
  public List<VobEntry> list(String namespace) {
    return call(h -> {
      List<VobEntry> entries = new ArrayList<>();
      for (int kind = 0; kind < KINDS; ++kind)
        for (String name : list(h, namespace, kind)) entries.add(new VobEntry(kind, name));
      return entries;
    });
  }

  /** The names of the namespace's definitions of the kind. */
  public String[] list(String namespace, int kind) {
    return call(h -> list(h, namespace, kind));
  }

  /** The stored RDF/XML text of the definition. */
  public String read(String namespace, int kind, String name) {
    return call(h -> read(h, namespace, kind, name));
  }

  /**
   * Stores the definition given as RDF/XML text, creating its namespaces; an existing one is
   * replaced with overwrite, else kept and false returned.
   */
  public boolean store(String namespace, int kind, String name, String definition,
      boolean overwrite) {
    return call(h -> store(h, namespace, kind, name, definition, overwrite));
  }

  /**
   * Stores the namespaces and definitions of an export file's text (the import tool's file) as
   * the import tool does: every entry is prepared before the first is stored. Without overwrite
   * an existing definition raises (those before it stay stored). The count of entries added or
   * replaced, namespaces included.
   */
  public int importXml(String text, boolean overwrite) {
    return call(h -> importXml(h, text, overwrite));
  }

  /** False when there was no such definition. */
  public boolean delete(String namespace, int kind, String name) {
    return call(h -> delete(h, namespace, kind, name));
  }

  /** What is wrong with the stored message format; empty when it is valid. */
  public String[] validateFormat(String namespace, String name) {
    return call(h -> validateFormat(h, namespace, name));
  }

  /** What is wrong with the stored map; empty when it is valid. */
  public String[] validateMap(String namespace, String name) {
    return call(h -> validateMap(h, namespace, name));
  }

  /** What is wrong with the boolean condition over the stored format; empty when it is valid. */
  public String[] validateCondition(String namespace, String format,
      String condition) {
    return call(h -> validateCondition(h, namespace, format, condition));
  }

  /** Disconnects; a second close does nothing. */
  @Override
  public void close() {
    cleanable.clean();
  }

  private static native long open(String host, String port, String user, String password,
      String ldif, String context);
  private static native void close(long repository);
  private static native String[] list(long repository, String namespace, int kind);
  private static native String read(long repository, String namespace, int kind, String name);
  private static native boolean store(long repository, String namespace, int kind, String name,
      String definition, boolean overwrite);
  private static native int importXml(long repository, String text, boolean overwrite);
  private static native boolean delete(long repository, String namespace, int kind, String name);
  private static native String[] validateFormat(long repository, String namespace, String name);
  private static native String[] validateMap(long repository, String namespace, String name);
  private static native String[] validateCondition(long repository, String namespace,
      String format, String condition);
}
