// Look-ups over the generated tables.
#include "com/type_library.h"

namespace com {

namespace {

// Walks from info up its base chain and stops at the first hit, so a derived interface's member
// hides a base one with the same id and kind.
const MemberInfo* findKind(const InterfaceInfo& info, DISPID id, MemberKind kind) {
  for (const InterfaceInfo* i = &info; i; i = i->base)
    for (uint16_t m = 0; m < i->memberCount; ++m)
      if (i->members[m].id == id && i->members[m].kind == kind) return &i->members[m];
  return nullptr;
}

}  // namespace

// A put flag decides the kind alone, whatever method or get flags come with it. With
// DISPATCH_METHOD and DISPATCH_PROPERTYGET both set, a method wins and the property get is the
// fallback.
const MemberInfo* findMember(const InterfaceInfo& info, DISPID id, WORD flags) {
  if (flags & DISPATCH_PROPERTYPUT) return findKind(info, id, MemberKind::kPut);
  if (flags & DISPATCH_PROPERTYPUTREF) return findKind(info, id, MemberKind::kPutRef);
  const MemberInfo* found = nullptr;
  if (flags & DISPATCH_METHOD) found = findKind(info, id, MemberKind::kMethod);
  if (!found && (flags & DISPATCH_PROPERTYGET)) found = findKind(info, id, MemberKind::kGet);
  return found;
}

const InterfaceInfo* findInterface(const TypeLibraryInfo& library, REFIID iid) {
  for (uint16_t i = 0; i < library.interfaceCount; ++i)
    if (library.interfaces[i]->iid == iid) return library.interfaces[i];
  return nullptr;
}

const CoclassInfo* findCoclass(const TypeLibraryInfo& library, REFCLSID clsid) {
  for (uint16_t i = 0; i < library.coclassCount; ++i)
    if (library.coclasses[i].clsid == clsid) return &library.coclasses[i];
  return nullptr;
}

// IDispatch and IUnknown count as bases of every interface, whether or not the tables list them in
// the chain.
bool derivesFrom(const InterfaceInfo& info, REFIID iid) {
  if (iid == IID_IDispatch || iid == IID_IUnknown) return true;
  for (const InterfaceInfo* i = &info; i; i = i->base)
    if (i->iid == iid) return true;
  return false;
}

// "Lib.Thing" at version 2 gives "Lib.Thing.2"; a coclass without a progId gives an empty string.
std::string versionedProgId(const CoclassInfo& coclass) {
  if (!coclass.progId) return {};
  return std::string(coclass.progId) + "." + std::to_string(coclass.version);
}

}  // namespace com
