package com.orvane.vela.vob;

import java.util.ArrayList;
import java.util.List;

/**
 * A repository opened on a directory (an LDIF file or an LDAP server) and a context: its
 * definitions listed, read as RDF/XML text, stored, deleted and validated. Namespaces are given as
 * the tools take them: ":a:b" from the root, "a:b" below the context's namespace. Every error is a
 * VobException with the repository's return code and text. The methods of one repository are
 * serialised; after close each raises.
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

  private long handle;

  private VobRepository(long handle) {
    this.handle = handle;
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
  public synchronized List<VobEntry> list(String namespace) {
    List<VobEntry> entries = new ArrayList<>();
    for (int kind = 0; kind < KINDS; ++kind)
      for (String name : list(handle, namespace, kind)) entries.add(new VobEntry(kind, name));
    return entries;
  }

  /** The names of the namespace's definitions of the kind. */
  public synchronized String[] list(String namespace, int kind) {
    return list(handle, namespace, kind);
  }

  /** The stored RDF/XML text of the definition. */
  public synchronized String read(String namespace, int kind, String name) {
    return read(handle, namespace, kind, name);
  }

  /**
   * Stores the definition given as RDF/XML text, creating its namespaces; an existing one is
   * replaced with overwrite, else kept and false returned.
   */
  public synchronized boolean store(String namespace, int kind, String name, String definition,
      boolean overwrite) {
    return store(handle, namespace, kind, name, definition, overwrite);
  }

  /**
   * Stores the namespaces and definitions of an export file's text (the import tool's file) as
   * the import tool does: every entry is prepared before the first is stored. Without overwrite
   * an existing definition raises (those before it stay stored). The count of entries added or
   * replaced, namespaces included.
   */
  public synchronized int importXml(String text, boolean overwrite) {
    return importXml(handle, text, overwrite);
  }

  /** False when there was no such definition. */
  public synchronized boolean delete(String namespace, int kind, String name) {
    return delete(handle, namespace, kind, name);
  }

  /** What is wrong with the stored message format; empty when it is valid. */
  public synchronized String[] validateFormat(String namespace, String name) {
    return validateFormat(handle, namespace, name);
  }

  /** What is wrong with the stored map; empty when it is valid. */
  public synchronized String[] validateMap(String namespace, String name) {
    return validateMap(handle, namespace, name);
  }

  /** What is wrong with the boolean condition over the stored format; empty when it is valid. */
  public synchronized String[] validateCondition(String namespace, String format,
      String condition) {
    return validateCondition(handle, namespace, format, condition);
  }

  /** Disconnects; a second close does nothing. */
  @Override
  public synchronized void close() {
    long closing = handle;
    handle = 0;
    if (closing != 0) close(closing);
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
