// ITypeInfo over an interface's table, as far as servers read it: the
// attributes (functions counted with the bases', no variables), names,
// documentation, name look-up and Invoke.
#include <new>

#include "com/bstr.h"
#include "com/dispatch.h"
#include "ref_counted.h"

namespace com {

namespace {

class TableTypeInfo final : public detail::CountedObject<ITypeInfo, IID_ITypeInfo> {
 public:
  explicit TableTypeInfo(const InterfaceInfo& info) : info_(info) {}

  HRESULT GetTypeAttr(TYPEATTR** out) override {
    if (!out) return E_POINTER;
    auto* attributes = new (std::nothrow) TYPEATTR{};
    if (!attributes) return E_OUTOFMEMORY;
    attributes->guid = info_.iid;
    attributes->lcid = 0;
    attributes->memidConstructor = DISPID_UNKNOWN;
    attributes->memidDestructor = DISPID_UNKNOWN;
    attributes->typekind = TKIND_DISPATCH;
    unsigned functions = 0;
    for (const InterfaceInfo* i = &info_; i; i = i->base) functions += i->memberCount;
    attributes->cFuncs = static_cast<WORD>(functions);
    attributes->cVars = 0;
    attributes->cImplTypes = 1;
    attributes->cbSizeVft = static_cast<WORD>((7 + functions) * sizeof(void*));
    attributes->cbAlignment = alignof(void*);
    attributes->wTypeFlags = info_.typeFlags;
    if (info_.library) {
      attributes->wMajorVerNum = info_.library->major;
      attributes->wMinorVerNum = info_.library->minor;
    }
    *out = attributes;
    return S_OK;
  }
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }

  HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override {
    if (!names || !count) return E_POINTER;
    const MemberInfo* member = anyMember(id);
    if (!member) return TYPE_E_ELEMENTNOTFOUND;
    UINT n = 0;
    if (n < max) names[n++] = SysAllocString(member->name);
    const UINT params = member->paramCount + (member->retval ? 1u : 0u);
    for (UINT p = 0; p < params && n < max; ++p)
      names[n++] = SysAllocString(member->params[p].name);
    *count = n;
    return S_OK;
  }

  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context,
                           BSTR* helpFile) override {
    const char16_t *n, *h;
    uint32_t c;
    if (id == DISPID_UNKNOWN) {
      n = info_.name, h = info_.help, c = info_.helpContext;
    } else {
      const MemberInfo* member = anyMember(id);
      if (!member) return TYPE_E_ELEMENTNOTFOUND;
      n = member->name, h = member->help, c = member->helpContext;
    }
    if (name) *name = SysAllocString(n);
    if (doc) *doc = h ? SysAllocString(h) : nullptr;
    if (context) *context = c;
    if (helpFile)
      *helpFile = info_.library && info_.library->helpFile ? SysAllocString(info_.library->helpFile)
                                                           : nullptr;
    return S_OK;
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    return tableGetIDsOfNames(info_, names, count, ids);
  }

  HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    if (!instance) return E_INVALIDARG;
    return tableInvoke(info_, instance, id, flags, params, result, exception, argError);
  }

 private:
  const MemberInfo* anyMember(MEMBERID id) const {
    for (const InterfaceInfo* i = &info_; i; i = i->base)
      for (uint16_t m = 0; m < i->memberCount; ++m)
        if (i->members[m].id == id) return &i->members[m];
    return nullptr;
  }

  const InterfaceInfo& info_;
};

}  // namespace

HRESULT tableTypeInfo(const InterfaceInfo& info, UINT index, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  *out = new (std::nothrow) TableTypeInfo(info);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace com
