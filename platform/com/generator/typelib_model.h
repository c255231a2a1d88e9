// A type library as its data file declares it, before it becomes tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace comgen {

// One C++/VARIANT type a parameter may have.
struct TypeSpec {
  std::string cpp;       // C++ value type: int32_t, BSTR, VARIANT, IZemField*, ZEMDATESTATUS
  std::string vt;        // VT_I4, VT_BSTR, VT_VARIANT, VT_DISPATCH, ...
  std::string field;     // VARIANT field of a value: lVal, bstrVal, pdispVal
  std::string refField;  // VARIANT field of a pointer to it: plVal, pbstrVal, ppdispVal
  std::string iid;       // IID constant of an interface type, or empty
  bool isEnum = false;
  bool isVariant = false;
};

struct Literal {
  enum Kind { kInteger, kReal, kText, kBool } kind = kInteger;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

struct Param {
  std::string name;
  TypeSpec type;
  bool in = false, out = false, retval = false, optional = false;
  std::optional<Literal> defaultValue;
};

struct Member {
  int32_t id = 0;
  std::string kind;  // method, get, put, putref
  std::string name;
  std::vector<Param> params;
  bool hidden = false, restricted = false;
  std::string help;
  uint32_t context = 0;
  int line = 0;
};

struct Interface {
  std::string name, iid, base;  // base empty: IDispatch
  bool dual = false, hidden = false;
  std::string help;
  uint32_t context = 0;
  std::vector<Member> members;
};

struct EnumMember {
  std::string name;
  int64_t value = 0;
};

struct Enum {
  std::string name, help;
  uint32_t context = 0;
  std::vector<EnumMember> members;
};

struct CoclassItem {
  std::string interface;
  bool isDefault = false;
};

struct Coclass {
  std::string name, clsid, progId, help;
  bool creatable = false;
  uint32_t version = 1;
  uint32_t context = 0;
  std::vector<CoclassItem> interfaces;
};

struct Library {
  std::string name, libid, help, helpFile;
  uint16_t major = 1, minor = 0;
  std::vector<Enum> enums;
  std::vector<Interface> interfaces;
  std::vector<Coclass> coclasses;
};

// Parses the data file; throws std::runtime_error("line N: ...") on error.
Library parseLibrary(const std::string& text);
// The generated header and source.
std::string headerText(const Library& library, const std::string& headerName);
std::string sourceText(const Library& library, const std::string& headerName);

}  // namespace comgen
