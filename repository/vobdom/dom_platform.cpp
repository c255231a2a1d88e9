/*
 * Starts Xerces once for the process, on first need, and keeps it running through a single
 * VobDomPlatform object. zemDomInit is the way in: it has platformCtrl run buildPlatform with
 * platformMutex, and buildPlatform records either the new object or the error that stopped it. DOM
 * code calls zemDomInit before it uses the library.
 */
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "pool_list.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

namespace {

constexpr const char* kFile = "vobdom_platform";
constexpr const char* kRevision = "$Revision: 1.1 $";

// Shared by zemDomInit, buildPlatform and zemDomTerminate; it holds the platform object once that
// is built.
VobPoolCtrl platformCtrl;
VobMutex platformMutex;

std::string exceptionText(const xercesc::XMLException& e) {
  return vobToMbcs(e.getMessage(), VOB_NUL_TERMINATED, false);
}

// Holds Xerces-C started; the only instance lives in platformCtrl.
class VobDomPlatform {
 public:
  VobDomPlatform() {
    VOB_TRACE_ENTRY();
    try {
      xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale);
    } catch (const xercesc::XMLException& e) {
      // The Xerces exception is turned into a VobError because that is the type buildPlatform
      // catches and records.
      const std::string text =
          VobInsert::subst("XERCES initialization error: %s", VobTextInsert(exceptionText(e)));
      if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - " << text << std::flush;
      vobRaise(VOB_RC(VOBRC_DOM_API_ERROR), 0, VobError::ERROR,
               {"zemDomInit", __LINE__, kFile, kRevision}, text);
    }
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - XERCES has been initialized successfully." << std::flush;
  }
  VobDomPlatform(const VobDomPlatform&) = delete;
  VobDomPlatform& operator=(const VobDomPlatform&) = delete;

  ~VobDomPlatform() {
    VOB_TRACE_ENTRY();
    // A destructor must not throw, so a failure is kept as text and only traced.
    std::string failure;
    try {
      xercesc::XMLPlatformUtils::Terminate();
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - XERCES has been terminated successfully." << std::flush;
    } catch (const xercesc::XMLException& e) {
      failure = exceptionText(e);
    } catch (const VobError& e) {
      failure = e.getErrorMessage();
    }
    if (!failure.empty() && trc.on(VOB_TRACE_ERROR))
      trc.os(__LINE__) << "!!! Error - "
                       << VobInsert::subst("XERCES termination error: %s", VobTextInsert(failure))
                       << std::flush;
  }
};

// Release function of the singleton; the pool list never calls it in
// practice (pooled objects live until the process ends).
void zemDomTerminate() { delete static_cast<VobDomPlatform*>(platformCtrl.release()); }

void buildPlatform() {
  // Asked inside the build function, so a call that finds nothing to build leaves the recorded
  // outcome alone.
  if (!platformCtrl.needInit()) return;
  try {
    auto* platform = new VobDomPlatform();
    platformCtrl.initOk(platform, zemDomTerminate, vobDomPoolList(), nullptr);
  } catch (const VobError& error) {
    platformCtrl.initError(error, zemDomTerminate, vobDomPoolList(), nullptr);
  }
}

}  // namespace

VobPoolCtrlList& vobDomPoolList() {
  // A local static is created on the first call, so the list exists however early another static
  // object asks for it.
  static VobPoolCtrlList list;
  return list;
}

void zemDomInit() {
  // The usual case after the first call; it returns without going through init and the mutex.
  if (platformCtrl.state() == VobPoolCtrl::BUILT) return;
  platformCtrl.init(platformMutex, buildPlatform);
}
