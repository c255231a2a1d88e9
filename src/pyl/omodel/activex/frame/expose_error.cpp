#include "frame/expose_error.h"

#include <cstdio>

#include "com/bstr.h"
#include "com/error_info.h"
#include "com/ptr.h"
#include "com/type_library.h"
#include "frame/trace.h"
#include "velaxlib.h"

namespace pylx {

ErrorReport reportOf(const VelaError& error) {
  ErrorReport report;
  report.any = error.anyError();
  if (!report.any) return report;
  report.returnCode = error.returnCode(Vela::Primary);
  report.both = error.status() == Vela::StatusBoth;
  if (const char* text = error.errorText(Vela::Primary, Vela::Full)) report.primary = text;
  if (report.both)
    if (const char* text = error.errorText(Vela::Secondary, Vela::Full)) report.secondary = text;
  return report;
}

std::string describe(const ErrorReport& report) {
  if (report.primary.empty()) {
    char text[64];
    std::snprintf(text, sizeof text, "PYL error %d occured.", report.returnCode);
    return text;
  }
  if (report.both && !report.secondary.empty())
    return "Primary: " + report.primary + "\r\nSecondary: " + report.secondary;
  return report.primary;
}

std::u16string versionedProgId(const CLSID& clsid) {
  const com::CoclassInfo* coclass = com::findCoclass(VELAXLib::library(), clsid);
  if (!coclass || !coclass->progId) return {};
  const std::string progId = std::string(coclass->progId) + "." + std::to_string(coclass->version);
  return std::u16string(progId.begin(), progId.end());
}

namespace {

std::u16string utf16Of(const std::string& text) {
  com::Bstr converted = com::Bstr::adopt(com::makeBstrFromUtf8(text));
  return std::u16string(converted.view());
}

}  // namespace

HRESULT exposeReport(const ErrorReport& report, const CLSID& clsid, const IID& iid) {
  if (!report.any || report.returnCode == 0) return E_FAIL;
  PYLX_TRACE_LINE("Error code: %d, %s, %s\n", report.returnCode, report.primary.c_str(),
                  report.secondary.c_str());
  const HRESULT hr = static_cast<HRESULT>(0x80040000u | static_cast<uint32_t>(report.returnCode));
  return com::raiseError(hr, iid, versionedProgId(clsid), utf16Of(describe(report)));
}

}  // namespace pylx

HRESULT pylxExposeError(const VelaError& error, const CLSID& clsid, const IID& iid) {
  PYLX_TRACE_FUNCTION("pylxExposeError");
  return pylx::exposeReport(pylx::reportOf(error), clsid, iid);
}
