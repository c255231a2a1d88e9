// The generated header (enumerations, IIDs, CLSIDs, the dual interfaces in
// vtable order) and source (thunks and tables).
#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "typelib_model.h"

namespace comgen {

namespace {

// A UTF-16 literal of UTF-8 text.
std::string u16(const std::string& s) {
  std::string out = "u\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c == '"' || c == '\\')
        out += '\\', out += static_cast<char>(c);
      else if (c < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02X\"u\"", c);
        out += esc;
      } else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    char esc[16];
    std::snprintf(esc, sizeof esc, "\\U%08X", cp);
    out += esc;
    i += static_cast<size_t>(extra) + 1;
  }
  return out + "\"";
}

std::string u16OrNull(const std::string& s) { return s.empty() ? "nullptr" : u16(s); }

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const std::set<std::string>& keywords() {
  static const std::set<std::string> words = {
      "and",      "auto",      "bool",    "break",     "case",   "catch",   "char",     "class",
      "const",    "continue",  "default", "delete",    "do",     "double",  "else",     "enum",
      "explicit", "extern",    "false",   "float",     "for",    "friend",  "goto",     "if",
      "inline",   "int",       "long",    "namespace", "new",    "not",     "operator", "or",
      "private",  "protected", "public",  "register",  "return", "short",   "signed",   "sizeof",
      "static",   "struct",    "switch",  "template",  "this",   "throw",   "true",     "try",
      "typedef",  "typename",  "union",   "unsigned",  "using",  "virtual", "void",     "volatile",
      "while",    "xor"};
  return words;
}

std::string cppName(const std::string& name) { return keywords().count(name) ? name + "_" : name; }

std::string methodName(const Member& m) {
  if (m.kind == "get") return "get_" + m.name;
  if (m.kind == "put") return "put_" + m.name;
  if (m.kind == "putref") return "putref_" + m.name;
  return m.name;
}

std::string paramType(const Param& p) { return p.out ? p.type.cpp + "*" : p.type.cpp; }

std::string kindName(const Member& m) {
  if (m.kind == "get") return "com::MemberKind::kGet";
  if (m.kind == "put") return "com::MemberKind::kPut";
  if (m.kind == "putref") return "com::MemberKind::kPutRef";
  return "com::MemberKind::kMethod";
}

// The expression that hands argument k to the method.
std::string argument(const Param& p, size_t k) {
  const std::string a = "a[" + std::to_string(k) + "]";
  if (p.out) {
    if (p.type.isEnum) return "reinterpret_cast<" + p.type.cpp + "*>(" + a + ".plVal)";
    if (!p.type.iid.empty()) return "reinterpret_cast<" + p.type.cpp + "*>(" + a + ".ppdispVal)";
    return a + "." + p.type.refField;
  }
  if (p.type.isVariant) return a;
  if (p.type.isEnum) return "static_cast<" + p.type.cpp + ">(" + a + ".lVal)";
  if (!p.type.iid.empty()) return "static_cast<" + p.type.cpp + ">(" + a + ".pdispVal)";
  return a + "." + p.type.field;
}

// The statements that call the member on self with the arguments in a[]
// and store a [retval] result in *r; the last one returns the HRESULT.
std::string callStatements(const Interface& i, const Member& m, const std::string& self,
                           const std::string& indent) {
  const bool hasRetval = !m.params.empty() && m.params.back().retval;
  const size_t passed = hasRetval ? m.params.size() - 1 : m.params.size();
  std::string call = self + "->" + methodName(m) + "(";
  for (size_t k = 0; k < passed; ++k) call += (k ? ", " : "") + argument(m.params[k], k);
  (void)i;
  if (!hasRetval) return indent + "return " + call + ");\n";
  const Param& rv = m.params.back();
  const std::string sep = passed ? ", " : "";
  if (rv.type.isVariant) return indent + "return " + call + sep + "r);\n";
  std::string out = indent + rv.type.cpp + " value{};\n";
  out += indent + "const HRESULT hr = " + call + sep + "&value);\n";
  out += indent + "if (SUCCEEDED(hr)) {\n";
  if (rv.type.isEnum)
    out += indent + "  r->lVal = static_cast<int32_t>(value);\n";
  else
    out += indent + "  r->" + rv.type.field + " = value;\n";
  out += indent + "  r->vt = " + rv.type.vt + ";\n" + indent + "}\n" + indent + "return hr;\n";
  return out;
}

void emitThunk(std::ostream& o, const Interface& i, const Member& m, size_t index) {
  o << "HRESULT thunk_" << i.name << "_" << index << "(void* self, VARIANT* a, VARIANT* r) {\n";
  const bool hasRetval = !m.params.empty() && m.params.back().retval;
  const size_t passed = hasRetval ? m.params.size() - 1 : m.params.size();
  if (passed == 0) o << "  (void)a;\n";
  if (!hasRetval) o << "  (void)r;\n";
  o << callStatements(i, m, "static_cast<" + i.name + "*>(self)", "  ") << "}\n";
}

// The members of an interface and its bases, own ones first, as Invoke
// finds them.
std::vector<const Member*> chainMembers(const Library& lib, const Interface& i) {
  std::vector<const Member*> out;
  for (const Interface* at = &i; at;) {
    for (const Member& m : at->members) out.push_back(&m);
    const Interface* next = nullptr;
    for (const Interface& candidate : lib.interfaces)
      if (candidate.name == at->base) next = &candidate;
    at = next;
  }
  return out;
}

bool withoutArguments(const Member& m) {
  return m.params.empty() || (m.params.size() == 1 && m.params.back().retval);
}

// Invoke's fast road, inline in the interface: a get or method without
// arguments called straight through the vtable; false sends the call to the
// table (members with arguments, puts, unknown DISPIDs).
void emitFastInvoke(std::ostream& o, const Library& lib, const Interface& i) {
  o << "  // Invoke's fast road for members without arguments (see com/dispatch.h).\n";
  o << "  static bool invokeWithoutArguments(" << i.name
    << "* self, DISPID id, WORD flags, VARIANT* r, HRESULT* result) {\n";
  const std::vector<const Member*> members = chainMembers(lib, i);
  std::vector<int32_t> ids;
  for (const Member* m : members)
    if (std::find(ids.begin(), ids.end(), m->id) == ids.end()) ids.push_back(m->id);
  bool any = false;
  for (int32_t id : ids) {
    const Member *method = nullptr, *get = nullptr;
    for (const Member* m : members) {
      if (m->id != id) continue;
      if (m->kind == "method" && !method) method = m;
      if (m->kind == "get" && !get) get = m;
    }
    const bool fastMethod = method && withoutArguments(*method);
    const bool fastGet = get && withoutArguments(*get);
    if (!fastMethod && !fastGet) continue;
    if (!any) o << "    switch (id) {\n";
    any = true;
    o << "      case " << id << ":\n";
    if (method) {
      o << "        if (flags & DISPATCH_METHOD) {\n";
      if (fastMethod)
        o << "          *result = [&] {\n"
          << callStatements(i, *method, "self", "            ") << "          }();\n"
          << "          return true;\n";
      else
        o << "          return false;\n";
      o << "        }\n";
    }
    if (fastGet)
      o << "        if (flags & DISPATCH_PROPERTYGET) {\n"
        << "          *result = [&] {\n"
        << callStatements(i, *get, "self", "            ") << "          }();\n"
        << "          return true;\n        }\n";
    o << "        return false;\n";
  }
  if (any)
    o << "      default:\n        return false;\n    }\n";
  else
    o << "    (void)self, (void)id, (void)flags, (void)r, (void)result;\n    return false;\n";
  o << "  }\n";
}

std::string defaultValue(const Param& p) {
  if (!p.defaultValue) return "{0, 0, nullptr, VT_EMPTY}";
  const Literal& l = *p.defaultValue;
  std::string vt = p.type.vt;
  if (p.type.isVariant)
    vt = l.kind == Literal::kText   ? "VT_BSTR"
         : l.kind == Literal::kReal ? "VT_R8"
         : l.kind == Literal::kBool ? "VT_BOOL"
                                    : "VT_I4";
  if (l.kind == Literal::kText) return "{0, 0, " + u16(l.text) + ", " + vt + "}";
  if (l.kind == Literal::kReal) return "{0, " + std::to_string(l.real) + ", nullptr, " + vt + "}";
  return "{" + std::to_string(l.integer) + "LL, " + std::to_string(l.integer) + ", nullptr, " + vt +
         "}";
}

std::string flagsOf(const Param& p) {
  std::string f;
  auto add = [&](bool on, const char* name) {
    if (on) f += (f.empty() ? "" : " | ") + std::string(name);
  };
  add(p.in, "com::kParamIn");
  add(p.out, "com::kParamOut");
  add(p.retval, "com::kParamRetval");
  add(p.optional, "com::kParamOptional");
  add(p.defaultValue.has_value(), "com::kParamHasDefault");
  return f.empty() ? "0" : "static_cast<uint8_t>(" + f + ")";
}

std::string typeFlags(const Interface& i) {
  std::string f = "TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FOLEAUTOMATION";
  if (i.dual) f += " | TYPEFLAG_FDUAL";
  if (i.hidden) f += " | TYPEFLAG_FHIDDEN";
  return "static_cast<WORD>(" + f + ")";
}

}  // namespace

std::string headerText(const Library& lib, const std::string&) {
  std::ostringstream o;
  o << "// Generated from the type library data file of " << lib.name << "; do not edit.\n";
  o << "#pragma once\n\n#include \"com/type_library.h\"\n\n";
  o << "inline constexpr GUID LIBID_" << lib.name << " = com::guid(\"" << lib.libid << "\");\n\n";
  // Each enumeration is guarded by <NAME>_DEFINED: a library the server
  // wraps may declare the same enumeration (with the same guard) for its own
  // callers, and whichever header comes first defines it.
  for (const Enum& e : lib.enums) {
    o << "#ifndef " << e.name << "_DEFINED\n#define " << e.name << "_DEFINED\n";
    o << "enum " << e.name << " : int32_t {\n";
    for (const EnumMember& m : e.members)
      o << "  " << m.name << " = " << (m.value == INT32_MIN ? "INT32_MIN" : std::to_string(m.value))
        << ",\n";
    o << "};\n#endif\n";
  }
  o << "\n";
  for (const Interface& i : lib.interfaces) o << "struct " << i.name << ";\n";
  for (const Interface& i : lib.interfaces)
    o << "inline constexpr IID IID_" << i.name << " = com::guid(\"" << i.iid << "\");\n";
  for (const Coclass& c : lib.coclasses)
    o << "inline constexpr CLSID CLSID_" << c.name << " = com::guid(\"" << c.clsid << "\");\n";
  o << "\n";
  for (const Interface& i : lib.interfaces) {
    if (!i.help.empty()) o << "// " << i.help << "\n";
    o << "struct " << i.name << " : " << (i.base.empty() ? "IDispatch" : i.base) << " {\n";
    o << "  static const com::InterfaceInfo& typeInfo();\n";
    emitFastInvoke(o, lib, i);
    for (const Member& m : i.members) {
      o << "  virtual HRESULT " << methodName(m) << "(";
      for (size_t k = 0; k < m.params.size(); ++k)
        o << (k ? ", " : "") << paramType(m.params[k]) << " " << cppName(m.params[k].name);
      o << ") = 0;\n";
    }
    o << "};\n\n";
  }
  o << "namespace " << lib.name << " {\n";
  o << "const com::TypeLibraryInfo& library();\n";
  o << "namespace coclass {\n";
  for (const Coclass& c : lib.coclasses) o << "const com::CoclassInfo& " << c.name << "();\n";
  o << "}  // namespace coclass\n}  // namespace " << lib.name << "\n";
  return o.str();
}

std::string sourceText(const Library& lib, const std::string& headerName) {
  std::ostringstream o;
  o << "// Generated from the type library data file of " << lib.name << "; do not edit.\n";
  o << "#include \"" << headerName << "\"\n\nnamespace {\n\n";
  o << "extern const com::TypeLibraryInfo library_;\n";
  for (const Interface& i : lib.interfaces)
    o << "extern const com::InterfaceInfo info_" << i.name << ";\n";
  o << "\n";
  for (const Interface& i : lib.interfaces) {
    for (size_t m = 0; m < i.members.size(); ++m) emitThunk(o, i, i.members[m], m);
    for (size_t m = 0; m < i.members.size(); ++m) {
      const Member& mem = i.members[m];
      if (mem.params.empty()) continue;
      o << "const com::ParamInfo params_" << i.name << "_" << m << "[] = {\n";
      for (const Param& p : mem.params)
        o << "    {" << u16(p.name) << ", " << p.type.vt << ", " << flagsOf(p) << ", "
          << (p.type.iid.empty() ? "nullptr" : "&" + p.type.iid) << ", " << defaultValue(p)
          << "},\n";
      o << "};\n";
    }
    if (!i.members.empty()) {
      o << "const com::MemberInfo members_" << i.name << "[] = {\n";
      for (size_t m = 0; m < i.members.size(); ++m) {
        const Member& mem = i.members[m];
        const bool hasRetval = !mem.params.empty() && mem.params.back().retval;
        const size_t passed = hasRetval ? mem.params.size() - 1 : mem.params.size();
        size_t required = 0;
        while (required < passed && !mem.params[required].optional) ++required;
        const std::string params =
            mem.params.empty() ? "nullptr" : "params_" + i.name + "_" + std::to_string(m);
        o << "    {" << mem.id << ", " << kindName(mem) << ", "
          << (mem.hidden ? "com::kMemberHidden" : "0")
          << (mem.restricted ? " | com::kMemberRestricted" : "") << ", " << u16(mem.name) << ", "
          << params << ", " << passed << ", " << required << ", "
          << (hasRetval ? params + " + " + std::to_string(passed) : "nullptr") << ", "
          << u16OrNull(mem.help) << ", " << mem.context << ", thunk_" << i.name << "_" << m
          << "},\n";
      }
      o << "};\n";
    }
    o << "const com::InterfaceInfo info_" << i.name << " = {" << u16(i.name) << ", IID_" << i.name
      << ", " << (i.base.empty() ? "nullptr" : "&info_" + i.base) << ", "
      << (i.members.empty() ? "nullptr" : "members_" + i.name) << ", " << i.members.size() << ", "
      << typeFlags(i) << ", " << u16OrNull(i.help) << ", " << i.context << ", &library_};\n\n";
  }
  for (size_t e = 0; e < lib.enums.size(); ++e) {
    if (lib.enums[e].members.empty()) continue;
    o << "const com::EnumMemberInfo enum_" << e << "[] = {\n";
    for (const EnumMember& m : lib.enums[e].members)
      o << "    {" << u16(m.name) << ", " << m.name << "},\n";
    o << "};\n";
  }
  if (!lib.enums.empty()) {
    o << "const com::EnumInfo enums_[] = {\n";
    for (size_t e = 0; e < lib.enums.size(); ++e)
      o << "    {" << u16(lib.enums[e].name) << ", "
        << (lib.enums[e].members.empty() ? "nullptr" : "enum_" + std::to_string(e)) << ", "
        << lib.enums[e].members.size() << ", " << u16OrNull(lib.enums[e].help) << ", "
        << lib.enums[e].context << "},\n";
    o << "};\n";
  }
  for (const Coclass& c : lib.coclasses) {
    o << "const com::CoclassInterface interfaces_" << c.name << "[] = {\n";
    for (const CoclassItem& item : c.interfaces)
      o << "    {&info_" << item.interface << ", " << (item.isDefault ? "true" : "false") << "},\n";
    o << "};\n";
  }
  if (!lib.coclasses.empty()) {
    o << "const com::CoclassInfo coclasses_[] = {\n";
    for (const Coclass& c : lib.coclasses)
      o << "    {" << u16(c.name) << ", CLSID_" << c.name << ", "
        << (c.creatable ? "true" : "false") << ", "
        << (c.progId.empty() ? "nullptr" : quoted(c.progId)) << ", " << c.version << ", interfaces_"
        << c.name << ", " << c.interfaces.size() << ", " << u16OrNull(c.help) << ", " << c.context
        << ", &library_},\n";
    o << "};\n";
  }
  if (!lib.interfaces.empty()) {
    o << "const com::InterfaceInfo* const interfaces_[] = {\n";
    for (const Interface& i : lib.interfaces) o << "    &info_" << i.name << ",\n";
    o << "};\n";
  }
  o << "const com::TypeLibraryInfo library_ = {" << u16(lib.name) << ", LIBID_" << lib.name << ", "
    << lib.major << ", " << lib.minor << ", " << u16OrNull(lib.help) << ", "
    << u16OrNull(lib.helpFile) << ", " << (lib.enums.empty() ? "nullptr" : "enums_") << ", "
    << lib.enums.size() << ", " << (lib.interfaces.empty() ? "nullptr" : "interfaces_") << ", "
    << lib.interfaces.size() << ", " << (lib.coclasses.empty() ? "nullptr" : "coclasses_") << ", "
    << lib.coclasses.size() << "};\n\n}  // namespace\n\n";
  for (const Interface& i : lib.interfaces)
    o << "const com::InterfaceInfo& " << i.name << "::typeInfo() { return info_" << i.name
      << "; }\n";
  o << "\nnamespace " << lib.name << " {\n";
  o << "const com::TypeLibraryInfo& library() { return library_; }\n";
  for (size_t c = 0; c < lib.coclasses.size(); ++c)
    o << "const com::CoclassInfo& coclass::" << lib.coclasses[c].name << "() { return coclasses_["
      << c << "]; }\n";
  o << "}  // namespace " << lib.name << "\n";
  return o.str();
}

}  // namespace comgen
