// The tables a type library's data file becomes at build time (see
// platform/com/README.md for the data file). They drive GetIDsOfNames,
// Invoke, ITypeInfo, ISupportErrorInfo, the class factories and
// registration. Generated code fills them; nothing else writes them.
#pragma once

#include "com/interfaces.h"

namespace com {

enum class MemberKind : uint8_t { kMethod, kGet, kPut, kPutRef };

// Parameter flags.
inline constexpr uint8_t kParamIn = 0x01;
inline constexpr uint8_t kParamOut = 0x02;
inline constexpr uint8_t kParamRetval = 0x04;
inline constexpr uint8_t kParamOptional = 0x08;
inline constexpr uint8_t kParamHasDefault = 0x10;

// Member flags.
inline constexpr uint16_t kMemberHidden = 0x01;
inline constexpr uint16_t kMemberRestricted = 0x02;

// A default value of an optional parameter, of the parameter's type.
struct DefaultValue {
  int64_t integer;       // integer, boolean (-1/0) and enumeration types
  double real;           // VT_R4, VT_R8, VT_DATE, VT_CY, VT_DECIMAL
  const char16_t* text;  // VT_BSTR, or a VARIANT parameter's text default
  VARTYPE vt;            // the value's own type (matters for VARIANT parameters)
};

struct ParamInfo {
  const char16_t* name;
  VARTYPE vt;      // the value type (VT_I4, VT_BSTR, VT_VARIANT, VT_DISPATCH, ...)
  uint8_t flags;   // kParam...; kParamOut parameters are passed by pointer
  const IID* iid;  // the interface of an interface-typed parameter, or null
  DefaultValue defaultValue;
};

// Calls the member through the interface's vtable: args holds the caller's
// arguments in declaration order, already of the declared types (out
// parameters as VT_BYREF pointers); the [retval] result goes to result.
using MemberThunk = HRESULT (*)(void* self, VARIANT* args, VARIANT* result);

struct MemberInfo {
  DISPID id;
  MemberKind kind;
  uint16_t flags;
  const char16_t* name;
  const ParamInfo* params;  // every parameter, a [retval] one last
  uint16_t paramCount;      // callers pass this many (the [retval] not counted)
  uint16_t requiredCount;   // the leading parameters that are not optional
  const ParamInfo* retval;  // or null
  const char16_t* help;
  uint32_t helpContext;
  MemberThunk thunk;
};

struct TypeLibraryInfo;

struct InterfaceInfo {
  const char16_t* name;
  IID iid;
  const InterfaceInfo* base;  // null for IDispatch
  const MemberInfo* members;  // its own members, in vtable order
  uint16_t memberCount;
  WORD typeFlags;  // TYPEFLAG_...
  const char16_t* help;
  uint32_t helpContext;
  const TypeLibraryInfo* library;
};

struct EnumMemberInfo {
  const char16_t* name;
  int32_t value;
};

struct EnumInfo {
  const char16_t* name;
  const EnumMemberInfo* members;
  uint16_t memberCount;
  const char16_t* help;
  uint32_t helpContext;
};

struct CoclassInterface {
  const InterfaceInfo* info;
  bool isDefault;
};

struct CoclassInfo {
  const char16_t* name;
  CLSID clsid;
  bool creatable;
  const char* progId;  // version-independent ProgID, or null when none is registered
  uint16_t version;    // the versioned ProgID is progId + "." + version
  const CoclassInterface* interfaces;
  uint16_t interfaceCount;
  const char16_t* help;
  uint32_t helpContext;
  const TypeLibraryInfo* library;
};

struct TypeLibraryInfo {
  const char16_t* name;
  GUID libid;
  uint16_t major;
  uint16_t minor;
  const char16_t* help;
  const char16_t* helpFile;
  const EnumInfo* enums;
  uint16_t enumCount;
  const InterfaceInfo* const* interfaces;
  uint16_t interfaceCount;
  const CoclassInfo* coclasses;
  uint16_t coclassCount;
};

// The member of the interface (or its bases) with this DISPID that flags
// (DISPATCH_...) call; null when none.
COM_EXPORT const MemberInfo* findMember(const InterfaceInfo& info, DISPID id, WORD flags);
// The interface or coclass of the library with this IID or CLSID; null when none.
COM_EXPORT const InterfaceInfo* findInterface(const TypeLibraryInfo& library, REFIID iid);
COM_EXPORT const CoclassInfo* findCoclass(const TypeLibraryInfo& library, REFCLSID clsid);
// True when iid is the interface or one of its bases (IDispatch included).
COM_EXPORT bool derivesFrom(const InterfaceInfo& info, REFIID iid);
// "Zem.ZemDate.1" of a coclass with a ProgID, else empty.
COM_EXPORT std::string versionedProgId(const CoclassInfo& coclass);

}  // namespace com
