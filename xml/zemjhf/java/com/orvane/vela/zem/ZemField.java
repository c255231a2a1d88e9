package com.orvane.vela.zem;

import java.lang.ref.Reference;
import java.util.Objects;

/**
 * One field of a message: read and write its value, move to other fields, describe it. Every
 * field reached from another is a new object with its own native handle; closing one leaves the
 * others usable. A field and its message are used by one thread at a time.
 */
public class ZemField extends ZemNativeObject {
  /** Field types (getType). */
  public static final int TYPE_STRING = 1;
  public static final int TYPE_NUMBER = 2;
  public static final int TYPE_BINARY = 3;
  public static final int TYPE_XMLELEM = 4;
  public static final int TYPE_XMLATTR = 5;
  public static final int TYPE_DATE = 6;
  public static final int TYPE_GROUP = 7;
  public static final int TYPE_BOOL = 8;
  public static final int TYPE_QNAME = 9;
  public static final int TYPE_DURATION = 10;
  /** Search options of getField and findField by name. */
  public static final int EXACT = 0;
  public static final int SEARCH = 1;
  public static final int UNIQUE = 2;
  /** Feature option of getField by index and getNumOfFields. */
  public static final int GET_SCHEMA_FIELDS = 1;
  /** Data formats of applyFormat. */
  public static final int FORMAT_NONE = 0;
  public static final int FORMAT_BASE64 = 1;
  public static final int FORMAT_HEX = 2;

  static {
    jhfLibInit();
  }

  /** Takes over an owned field handle. */
  ZemField(long handle) {
    super(handle, ZemField::jniFinalize);
  }

  /** Takes over an owned handle freed by the subclass's finalizer. */
  ZemField(long handle, Finalizer finalizer) {
    super(handle, finalizer);
  }

  // Values.
  public long getLong() { return jniGetLong(handle()); }
  public double getDouble() { return jniGetDouble(handle()); }
  public boolean getBool() { return jniGetBool(handle()); }
  public String getString() { return jniGetString(handle()); }
  public byte[] getByteArray() { return jniGetByteArray(handle()); }
  public ZemDate getDate() { return new ZemDate(jniGetDate(handle())); }
  public ZemDuration getDuration() { return new ZemDuration(jniGetDuration(handle())); }
  public ZemQName getQName() { return new ZemQName(jniGetQName(handle())); }
  public String getCharacterData() { return jniGetCharacterData(handle()); }

  public void set(long value) { jniSet(handle(), value); }
  public void set(double value) { jniSet(handle(), value); }
  /** Null stores the empty string. */
  public void set(String value) { jniSet(handle(), value); }
  /** Null stores an empty value. */
  public void set(byte[] value) { jniSet(handle(), value); }
  public void setBool(boolean value) { jniSetBool(handle(), value); }

  public void set(ZemDate value) {
    try {
      jniSetDate(handle(), handleOf(value));
    } finally {
      Reference.reachabilityFence(value);
    }
  }

  public void set(ZemDuration value) {
    try {
      jniSetDuration(handle(), handleOf(value));
    } finally {
      Reference.reachabilityFence(value);
    }
  }

  public void set(ZemQName value) {
    try {
      jniSetQName(handle(), handleOf(value));
    } finally {
      Reference.reachabilityFence(value);
    }
  }

  /** Copies the other field's value into this one. */
  public void set(ZemField value) {
    try {
      jniSetField(handle(), handleOf(value));
    } finally {
      Reference.reachabilityFence(value);
    }
  }

  public void setCharacterData(String text) { jniSetCharacterData(handle(), text); }
  public void setEmpty() { jniSetEmpty(handle()); }
  public void setNil() { jniSetNil(handle()); }

  // Navigation: each returns a new field.
  public ZemField getField(int index, int options) {
    return new ZemField(jniGetField(handle(), index, options));
  }
  public ZemField getField(int index) { return getField(index, 0); }
  // A null name would read as the empty path, which is this field itself.
  public ZemField getField(String name, int searchOption) {
    Objects.requireNonNull(name, "field name");
    return new ZemField(jniGetField(handle(), name, searchOption));
  }
  public ZemField getField(String name) { return getField(name, EXACT); }
  /** As getField, but a name that matches nothing gives an invalid field. */
  public ZemField findField(String name, int searchOption) {
    Objects.requireNonNull(name, "field name");
    return new ZemField(jniFindField(handle(), name, searchOption));
  }
  public ZemField at(int index) { return new ZemField(jniAt(handle(), index)); }
  public ZemField getParent() { return new ZemField(jniGetParent(handle())); }
  public ZemField getDefault() { return new ZemField(jniGetDefault(handle())); }
  public ZemField applyFormat(int format) { return new ZemField(jniApplyFormat(handle(), format)); }

  // Structure and description.
  public int getNumOfFields(int options) { return jniGetNumOfFields(handle(), options); }
  public int getNumOfFields() { return getNumOfFields(0); }
  public int getArrayLen() { return jniGetArrayLen(handle()); }
  public void setArrayLen(int length) { jniSetArrayLen(handle(), length); }
  /** Minimum and maximum; an unlimited maximum is Long.MAX_VALUE. */
  public long[] getArrayLenRange() { return jniGetArrayLenRange(handle()); }
  public long[] getValueLenRange() { return jniGetValueLenRange(handle()); }
  public String getName() { return jniGetName(handle()); }
  public int getType() { return jniGetType(handle()); }
  public int getNumericType() { return jniGetNumericType(handle()); }
  public int getDateType() { return jniGetDateType(handle()); }
  public int getFlags() { return jniGetFlags(handle()); }
  public boolean isArray() { return jniIsArray(handle()); }
  public boolean isGroup() { return jniIsGroup(handle()); }
  public boolean isRoot() { return jniIsRoot(handle()); }
  public boolean isInvalid() { return jniIsInvalid(handle()); }
  public boolean isEmpty() { return jniIsEmpty(handle()); }
  public boolean isNil() { return jniIsNil(handle()); }
  public boolean isDefaultValue() { return jniIsDefaultValue(handle()); }
  public void declareNs(String field, String prefix, String uri) {
    jniDeclareNs(handle(), field, prefix, uri);
  }
  public String getNsPrefix() { return jniGetNsPrefix(handle()); }
  public String getNsUri() { return jniGetNsUri(handle()); }
  public String getLocalPart() { return jniGetLocalPart(handle()); }

  private static native void jhfLibInit();
  private static native void jniFinalize(long handle);

  private native long jniGetLong(long handle);
  private native double jniGetDouble(long handle);
  private native boolean jniGetBool(long handle);
  private native String jniGetString(long handle);
  private native byte[] jniGetByteArray(long handle);
  private native long jniGetDate(long handle);
  private native long jniGetDuration(long handle);
  private native long jniGetQName(long handle);
  private native String jniGetCharacterData(long handle);
  private native void jniSet(long handle, long value);
  private native void jniSet(long handle, double value);
  private native void jniSet(long handle, String value);
  private native void jniSet(long handle, byte[] value);
  private native void jniSetBool(long handle, boolean value);
  private native void jniSetDate(long handle, long date);
  private native void jniSetDuration(long handle, long duration);
  private native void jniSetQName(long handle, long qname);
  private native void jniSetField(long handle, long field);
  private native void jniSetCharacterData(long handle, String text);
  private native void jniSetEmpty(long handle);
  private native void jniSetNil(long handle);

  private native long jniGetField(long handle, int index, int options);
  private native long jniGetField(long handle, String name, int searchOption);
  private native long jniFindField(long handle, String name, int searchOption);
  private native long jniAt(long handle, int index);
  private native long jniGetParent(long handle);
  private native long jniGetDefault(long handle);
  private native long jniApplyFormat(long handle, int format);
  private native int jniGetNumOfFields(long handle, int options);
  private native int jniGetArrayLen(long handle);
  private native void jniSetArrayLen(long handle, int length);
  private native long[] jniGetArrayLenRange(long handle);
  private native long[] jniGetValueLenRange(long handle);
  private native String jniGetName(long handle);
  private native int jniGetType(long handle);
  private native int jniGetNumericType(long handle);
  private native int jniGetDateType(long handle);
  private native int jniGetFlags(long handle);
  private native boolean jniIsArray(long handle);
  private native boolean jniIsGroup(long handle);
  private native boolean jniIsRoot(long handle);
  private native boolean jniIsInvalid(long handle);
  private native boolean jniIsEmpty(long handle);
  private native boolean jniIsNil(long handle);
  private native boolean jniIsDefaultValue(long handle);
  private native void jniDeclareNs(long handle, String field, String prefix, String uri);
  private native String jniGetNsPrefix(long handle);
  private native String jniGetNsUri(long handle);
  private native String jniGetLocalPart(long handle);
}
