// The module: its class table, the factories made on first request, and
// registration of the served classes in the store.
#include "com/module.h"

#include <mutex>

#include "class_factory.h"
#include "com/registration_store.h"
#include "oslayer/shared_library.h"
#include "saq/ras1.h"

RAS1_DEFINE_UNIT("com");

namespace com {

// The library description is held by reference, so the caller's object must live as long as the
// module.
struct Module::Impl {
  std::string serverName;
  const TypeLibraryInfo& library;
  std::vector<ClassEntry> classes;
  ServedClasses served;
  std::mutex factoriesMutex;
  // Slot i belongs to classes[i] and is null until that class is first asked for. Slots are read
  // and filled under factoriesMutex, and each filled one holds a reference of the module's own.
  std::vector<IClassFactory*> factories;  // one per class entry, made on first request

  // A class without a create function is never served; one that has it also needs to be creatable,
  // unless the module serves every listed class.
  bool serves(const ClassEntry& entry) const {
    return entry.create && (served == ServedClasses::kEveryListed || entry.coclass->creatable);
  }
};

Module::Module(std::string_view serverName, const TypeLibraryInfo& library,
               std::vector<ClassEntry> classes, ServedClasses served)
    : impl_(new Impl{std::string(serverName), library, std::move(classes), served, {}, {}}) {
  // Gives every class its null slot up front, so getClassObject can index without resizing.
  impl_->factories.assign(impl_->classes.size(), nullptr);
}

Module::~Module() {
  for (IClassFactory* factory : impl_->factories)
    if (factory) factory->Release();
}

const TypeLibraryInfo& Module::library() const { return impl_->library; }
const std::string& Module::serverName() const { return impl_->serverName; }

HRESULT Module::getClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (size_t i = 0; i < impl_->classes.size(); ++i) {
    const ClassEntry& entry = impl_->classes[i];
    // A match that is not served does not end the search; a later entry with the same CLSID may
    // still answer.
    if (entry.coclass->clsid != clsid || !impl_->serves(entry)) continue;
    IClassFactory* factory;
    {
      // Two first requests at once must not make two factories. The lock can end before
      // QueryInterface because a filled slot stays as it is until the module is destroyed.
      std::lock_guard<std::mutex> hold(impl_->factoriesMutex);
      if (!impl_->factories[i]) impl_->factories[i] = detail::newClassFactory(*this, entry);
      factory = impl_->factories[i];
    }
    const HRESULT hr = factory->QueryInterface(iid, out);
    // A success code with a null pointer would mislead the caller, so it becomes a failure.
    return FAILED(hr) || *out ? hr : CLASS_E_CLASSNOTAVAILABLE;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

namespace {

// Each unit outside ASCII becomes one question mark, so a surrogate pair gives two. A null text
// gives an empty string.
std::string narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text < 0x80 ? *text : '?');
  return out;
}

void traceError(const std::string& text) {
  RAS1_DEFINE_FUNCTION(trace);
  // The text goes in as an argument, not as the format, so a percent sign in a name is printed as
  // it is.
  if (RAS1_Level(&trace) & 0x80) RAS1_Printf(&trace, __LINE__, "%s", text.c_str());
}

}  // namespace

HRESULT Module::registerServer() {
  // serverEntry applies the same test when loading, so a name it would refuse is never written to
  // the store.
  if (!osl::isBareLibraryName(impl_->serverName)) return E_ACCESSDENIED;
  store::Store mine;
  const TypeLibraryInfo& library = impl_->library;
  for (const ClassEntry& entry : impl_->classes) {
    const CoclassInfo& coclass = *entry.coclass;
    if (!impl_->serves(entry) || !coclass.progId) continue;
    const std::string versioned = versionedProgId(coclass);
    // Two ProgIDs lead to one CLSID: the version-independent one names the versioned one as its
    // current version, and the versioned one has no curVer.
    mine.put(store::ProgIdEntry{coclass.progId, coclass.clsid, versioned});
    mine.put(store::ProgIdEntry{versioned, coclass.clsid, {}});
    mine.put(store::ClassEntry{coclass.clsid, impl_->serverName, "Apartment", library.libid,
                               versioned, coclass.progId, narrow(coclass.name) + " Class"});
  }
  mine.put(store::TypeLibraryEntry{library.libid, library.major, library.minor, impl_->serverName,
                                   narrow(library.name)});
  // An entry the store's reader would leave out (a ProgID over 39 bytes) is
  // refused here, before anything is written.
  const std::vector<std::string> refused = store::entriesNotTaken(mine);
  if (!refused.empty()) {
    for (const std::string& problem : refused)
      traceError("Server " + impl_->serverName + " not registered, its entry " + problem);
    return SELFREG_E_CLASS;
  }
  // The edit works on the store as read under its lock, so other servers' entries survive, and put
  // makes registering twice harmless. All entries reach the file in one replacement.
  return store::editStore([&](store::Store& s) {
    for (const store::ProgIdEntry& e : mine.progIds) s.put(e);
    for (const store::ClassEntry& e : mine.classes) s.put(e);
    for (const store::TypeLibraryEntry& e : mine.typeLibraries) s.put(e);
    return true;
  });
}

// Passes over the same classes as registerServer. Removing an entry that is not there does
// nothing, so a repeated call succeeds as well, though the file is rewritten each time.
HRESULT Module::unregisterServer() {
  return store::editStore([&](store::Store& s) {
    for (const ClassEntry& entry : impl_->classes) {
      const CoclassInfo& coclass = *entry.coclass;
      if (!impl_->serves(entry) || !coclass.progId) continue;
      s.removeProgId(coclass.progId);
      s.removeProgId(versionedProgId(coclass));
      s.removeClass(coclass.clsid);
    }
    return true;
  });
}

}  // namespace com
