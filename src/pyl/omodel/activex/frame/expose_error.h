// How a failure of the object API reaches a COM client: the HRESULT
// 0x80040000 | rc and the thread's error object.
#pragma once

#include <string>

#include "com/types.h"
#include "pylo/vela_error.h"

namespace pylx {

// What an error report is made of, taken from a VelaError.
struct ErrorReport {
  bool any = false;
  int returnCode = 0;
  bool both = false;
  std::string primary;  // full texts; empty when there is none
  std::string secondary;
};

ErrorReport reportOf(const VelaError& error);

// E_FAIL and no error object for no error or rc 0; else sets the thread's
// error object (source: the class's versioned ProgID, GUID: iid) and gives
// 0x80040000 | rc.
HRESULT exposeReport(const ErrorReport& report, const CLSID& clsid, const IID& iid);

// The description of a report: the primary text, both texts as
// "Primary: ...\r\nSecondary: ..." or "PYL error <rc> occured.".
std::string describe(const ErrorReport& report);

// The versioned ProgID registered for a class of the server ("Vela.VelaStorable.1").
std::u16string versionedProgId(const CLSID& clsid);

}  // namespace pylx

HRESULT pylxExposeError(const VelaError& error, const CLSID& clsid, const IID& iid);
