// Every member of every class called late-bound, as a script host calls
// it, with the arguments scripts get wrong: too many or none, a text where
// a number is due, the missing-argument marker for a required value, and a
// script's variable passed by reference for its value. Each call answers
// with the dispatch error for the argument, or as the value itself would
// be answered; none crashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/type_library.h"
#include "com/variant.h"
#include "module_objects.h"

namespace {

using pylx_test::created;
using pylx_test::narrow;

WORD flagsOf(const com::MemberInfo& member) {
  switch (member.kind) {
    case com::MemberKind::kMethod:
      return DISPATCH_METHOD;
    case com::MemberKind::kGet:
      return DISPATCH_PROPERTYGET;
    case com::MemberKind::kPut:
      return DISPATCH_PROPERTYPUT;
    default:
      return DISPATCH_PROPERTYPUTREF;
  }
}

bool isPut(const com::MemberInfo& member) {
  return member.kind == com::MemberKind::kPut || member.kind == com::MemberKind::kPutRef;
}

// What a script's variable holds, and the variable itself: a by-reference
// VARIANT pointing at the value.
struct Variable {
  VARIANT value;
  VARIANT ref;
};

// One argument for each parameter, in declaration order: out parameters
// get a variable to write into, in parameters what fill makes.
class Arguments {
 public:
  Arguments(const com::MemberInfo& member, size_t count,
            const std::function<void(size_t, Variable&)>& fill)
      : slots_(count) {
    for (size_t p = 0; p < count; ++p) {
      Variable& slot = slots_[p];
      VariantInit(&slot.value);
      VariantInit(&slot.ref);
      const bool out = p < member.paramCount && (member.params[p].flags & com::kParamOut);
      if (out) {
        slot.ref.vt = VT_BYREF | VT_VARIANT;
        slot.ref.pvarVal = &slot.value;
      } else {
        fill(p, slot);
      }
    }
    // Invoke takes them last first.
    for (size_t p = count; p-- > 0;) given_.push_back(passed(slots_[p]));
  }
  ~Arguments() {
    for (Variable& slot : slots_) {
      VariantClear(&slot.value);
      if (slot.ref.vt != (VT_BYREF | VT_VARIANT)) VariantClear(&slot.ref);
    }
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  HRESULT invoke(IDispatch* object, const com::MemberInfo& member) {
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = isPut(member) && !given_.empty();
    DISPPARAMS params{given_.data(), put ? &named : nullptr, static_cast<UINT>(given_.size()),
                      put ? 1u : 0u};
    com::Variant result;
    EXCEPINFO exception{};
    UINT argError = 0;
    const HRESULT hr = object->Invoke(member.id, IID_NULL, 0, flagsOf(member), &params, &result,
                                      &exception, &argError);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr == DISP_E_EXCEPTION ? exception.scode : hr;
  }

 private:
  // The variable when it refers to something, else the value as it is.
  static VARIANT passed(const Variable& slot) {
    return slot.ref.vt != VT_EMPTY ? slot.ref : slot.value;
  }
  std::vector<Variable> slots_;
  std::vector<VARIANT> given_;
};

struct Member {
  const com::CoclassInfo* coclass;
  const com::InterfaceInfo* info;
  const com::MemberInfo* member;
  std::string name;
};

std::vector<Member> everyMember() {
  std::vector<Member> all;
  const com::TypeLibraryInfo& library = VELAXLib::library();
  for (uint16_t c = 0; c < library.coclassCount; ++c) {
    const com::CoclassInfo& coclass = library.coclasses[c];
    for (uint16_t i = 0; i < coclass.interfaceCount; ++i) {
      const com::InterfaceInfo& info = *coclass.interfaces[i].info;
      for (uint16_t m = 0; m < info.memberCount; ++m)
        all.push_back({&coclass, &info, &info.members[m],
                       narrow(coclass.name) + "." + narrow(info.name) + "." +
                           narrow(info.members[m].name) + (isPut(info.members[m]) ? " put" : "")});
    }
  }
  return all;
}

// The member called on a new object of its class.
HRESULT call(const Member& m, size_t count, const std::function<void(size_t, Variable&)>& fill) {
  com::Ptr<IUnknown> object = created(*m.coclass);
  com::Ptr<IDispatch> typed;
  if (!object || object->QueryInterface(m.info->iid, typed.putVoid()) != S_OK) return E_NOINTERFACE;
  Arguments args(*m.member, count, fill);
  return args.invoke(typed.get(), *m.member);
}

bool takesAnyValue(const com::ParamInfo& param) {
  return param.vt == VT_VARIANT || param.vt == VT_BSTR;
}

// Members that answer otherwise, as their classes are made to.
bool among(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* listed : names)
    if (name == listed) return true;
  return false;
}
// The subject's style put without its value takes the messaging layer's own.
bool defaultsItsValue(const std::string& name) {
  return among(name, {"VelaSubject.IVelaSubject.SubjectStyle put",
                      "VelaSubject.IVelaSubject1.SubjectStyle put"});
}
// A syncpoint context is taken as it is given, never read through a reference.
bool takesValuesOnly(const std::string& name) {
  return among(name, {"VelaSyncpointDef.IVelaSyncpointDef.Context put"});
}

void setText(VARIANT& v, std::u16string_view text) {
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

TEST(LateBoundArguments, CountsTypesAndMissingValues) {
  std::vector<std::string> faults;
  size_t called = 0;
  for (const Member& m : everyMember()) {
    const com::MemberInfo& member = *m.member;
    auto expect = [&](const char* what, HRESULT got, std::initializer_list<HRESULT> allowed) {
      ++called;
      for (HRESULT hr : allowed)
        if (got == hr) return;
      char code[16];
      std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(got));
      faults.push_back(m.name + ", " + what + ": " + code);
    };
    auto zero = [](size_t, Variable& v) {
      v.value.vt = VT_I4;
      v.value.lVal = 0;
    };
    // The list answers its enumerator itself, whatever it is given.
    if (member.id != DISPID_NEWENUM)
      expect("one argument too many", call(m, member.paramCount + 1u, zero),
             {DISP_E_BADPARAMCOUNT});
    if (member.requiredCount == 0) continue;
    const bool leadingOut = member.params[0].flags & com::kParamOut;
    const HRESULT noValue = defaultsItsValue(m.name) ? S_OK
                            : isPut(member)          ? DISP_E_PARAMNOTFOUND
                                                     : DISP_E_BADPARAMCOUNT;
    if (!leadingOut) expect("no arguments", call(m, 0, zero), {noValue});
    bool typed = false;
    for (uint16_t p = 0; p < member.paramCount; ++p)
      typed =
          typed || !(takesAnyValue(member.params[p]) || (member.params[p].flags & com::kParamOut));
    if (typed)
      expect("a text for a number or object",
             call(m, member.paramCount, [](size_t, Variable& v) { setText(v.value, u"abc"); }),
             {DISP_E_TYPEMISMATCH});
    if (!leadingOut && member.params[0].vt != VT_VARIANT)
      expect("the missing marker for a required value",
             call(m, member.paramCount,
                  [](size_t, Variable& v) {
                    v.value.vt = VT_ERROR;
                    v.value.scode = DISP_E_PARAMNOTFOUND;
                  }),
             {defaultsItsValue(m.name) ? S_OK : DISP_E_PARAMNOTOPTIONAL});
  }
  EXPECT_GT(called, 600u);
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << called << " calls:" << listed;
}

// A script passes its variables by reference: the member answers as it
// answers the value.
TEST(LateBoundArguments, AVariableByReferenceIsItsValue) {
  com::Ptr<IUnknown> route = created(VELAXLib::coclass::VelaRoute());
  com::Ptr<IDispatch> object;
  ASSERT_EQ(route->QueryInterface(IID_IDispatch, object.putVoid()), S_OK);
  const struct {
    const char* what;
    std::function<void(VARIANT&)> make;
  } values[] = {
      {"a number",
       [](VARIANT& v) {
         v.vt = VT_I4;
         v.lVal = 5;
       }},
      {"a negative number",
       [](VARIANT& v) {
         v.vt = VT_I4;
         v.lVal = -1;
       }},
      {"a text beyond the BMP", [](VARIANT& v) { setText(v, u"\U0001F600 x"); }},
      {"a text with a NUL", [](VARIANT& v) { setText(v, std::u16string_view(u"a\0b", 3)); }},
      {"a long text", [](VARIANT& v) { setText(v, std::u16string(1 << 16, u'x')); }},
      {"empty", [](VARIANT&) {}},
      {"an object",
       [&](VARIANT& v) {
         v.vt = VT_DISPATCH;
         v.pdispVal = object.get();
         object->AddRef();
       }},
  };
  std::vector<std::string> faults;
  for (const Member& m : everyMember()) {
    if (m.member->paramCount == 0 || takesValuesOnly(m.name)) continue;
    for (const auto& value : values) {
      const HRESULT direct =
          call(m, m.member->paramCount, [&](size_t, Variable& v) { value.make(v.value); });
      const HRESULT byRef = call(m, m.member->paramCount, [&](size_t, Variable& v) {
        value.make(v.value);
        v.ref.vt = VT_BYREF | VT_VARIANT;
        v.ref.pvarVal = &v.value;
      });
      if (direct != byRef) {
        char codes[64];
        std::snprintf(codes, sizeof codes, "%08X by value, %08X by reference",
                      static_cast<unsigned>(direct), static_cast<unsigned>(byRef));
        faults.push_back(m.name + ", " + value.what + ": " + codes);
      }
    }
  }
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " calls:" << listed;
}

}  // namespace
