// Error info: one error object per thread. A server sets it before it
// returns a failure; the client takes it after the failed call. The
// thread's slot lives in this library, so every server and client of the
// process shares it.
#pragma once

#include "com/interfaces.h"

extern "C" {

// A new, empty error object (reference count 1) answering ICreateErrorInfo
// and IErrorInfo.
COM_EXPORT HRESULT CreateErrorInfo(ICreateErrorInfo** out);
// Makes info (which may be null) the calling thread's error object;
// reserved must be 0.
COM_EXPORT HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands the thread's error object to the caller and clears the slot:
// S_OK with it, S_FALSE and null when there is none.
COM_EXPORT HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** out);

}  // extern "C"

namespace com {

// Builds and sets the thread's error object in one step; gives back hr so
// that a server can write `return raiseError(...)`.
COM_EXPORT HRESULT raiseError(HRESULT hr, const IID& iid, std::u16string_view source,
                              std::u16string_view description, std::u16string_view helpFile = {},
                              DWORD helpContext = 0);

}  // namespace com
