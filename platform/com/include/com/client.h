// The client side: creating objects of registered servers, and ProgIDs.
// A class is found only once its server registered it in the store; the
// server is loaded by its bare library name (osl::SharedLibrary: the
// project's library folder, $ORVANE_QUVO_HOME/lib, ORVANE_QUVO_LIBPATH) and
// stays loaded for the life of the process. A store entry naming a path,
// ".." or any name that is not a bare library name is refused.
#pragma once

#include "com/interfaces.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_ALL = 0x17;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

extern "C" {

// Apartments are not enforced: these only keep client code in its shape.
COM_EXPORT HRESULT CoInitialize(void* reserved);
COM_EXPORT HRESULT CoInitializeEx(void* reserved, DWORD model);
COM_EXPORT void CoUninitialize(void);

// REGDB_E_CLASSNOTREG for a class the store does not hold; E_ACCESSDENIED
// for an entry whose server is not a bare library name; CO_E_DLLNOTFOUND
// when the server does not load or has no DllGetClassObject; the server's
// own failure otherwise. *out is null on every failure.
COM_EXPORT HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid,
                                    void** out);
COM_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                    void** out);
// A ProgID (version-independent or versioned) or "{CLSID}" to its CLSID;
// CO_E_CLASSSTRING when the store has no such ProgID.
COM_EXPORT HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* out);
COM_EXPORT HRESULT CLSIDFromString(LPCOLESTR text, CLSID* out);
// The versioned ProgID the store holds for the class (CoTaskMemFree it);
// REGDB_E_CLASSNOTREG when none.
COM_EXPORT HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* out);
COM_EXPORT HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* out);
COM_EXPORT void* CoTaskMemAlloc(size_t bytes);
COM_EXPORT void CoTaskMemFree(void* block);

}  // extern "C"

namespace com {

// Registers or unregisters a server by its bare library name: loads it and
// calls its DllRegisterServer or DllUnregisterServer. E_ACCESSDENIED for a
// name that is not bare, CO_E_DLLNOTFOUND when it does not load or lacks
// the entry point.
COM_EXPORT HRESULT registerServerByName(std::string_view bareName, bool unregister,
                                        std::string* error);

}  // namespace com
