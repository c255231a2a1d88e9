// Calls into a user's plug-in library: whatever the plug-in throws ends at
// this door as the framework's internal error naming the plug-in, so one
// faulty plug-in stops its synchronizer, not the connector process.
#pragma once

#include <exception>
#include <string>

#include "roles/dispatcher_reports.h"
#include "threads/thread_stopped.h"
#include "yixshr/kstring.h"

namespace yixfwk {

// Runs call(); true when it returned. "who" names the side that threw in
// the report: "<who> threw (<what>) for Shell/PlugIn <name>".
template <typename Call>
bool guardPlugInCall(const char* who, const KString& plugIn, Call&& call) {
  std::string what;
  try {
    call();
    return true;
  } catch (const ThreadStopped&) {
    throw;
  } catch (const std::exception& e) {
    what = std::string(who) + " threw (" + e.what() + ")";
  } catch (...) {
    what = std::string(who) + " threw an exception of unknown type";
  }
  reportPlugInStop(what.c_str(), plugIn);
  return false;
}

}  // namespace yixfwk
