// What the NOTIFY and EMS actions share: the message they send (the
// application's report message, or one built from the failed call's
// message data), the put options of an action's put and the checks of the
// put machinery, on records that live for one action.
#pragma once

#include <cstdint>

#include "checks_profiles/put_get_control.h"
#include "core/call_record.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

namespace pyl {

struct PylTheme;
struct PylThreadContext;

// The data and tag an action's message carries when the application
// reported none.
struct ActionData {
  void* message;
  int32_t messageLength;
  void* tag;
  int32_t tagLength;
};

// The records of one action's put. The report message is copied, so that
// the application's record keeps its fields.
class ActionPut {
 public:
  // note: the trace note when the message is built from the data.
  ActionPut(HPYL handle, const PYLCALLRECORD& record, const ActionData& data, const char* note);
  ~ActionPut();
  ActionPut(const ActionPut&) = delete;
  ActionPut& operator=(const ActionPut&) = delete;

  // The put options (version 3 defaults with options and API profile), the
  // identifiers of the message as selector, the message fields of the
  // failed call, no transformation when the call forbids it.
  void setOptions(uint32_t options, const char (&apiProfile)[PYL_PROFILE_NAME_SIZE],
                  const PylTheme* theme);
  // The put profile, then the put checks with the service (may be null);
  // true when both pass.
  bool check(HTHEME theme, PYLSERVICE* service);

  PYLPUTCTL& control() { return control_; }
  // The working message after the checks.
  PYLMSG& message() { return *control_.pMessage; }

 private:
  HPYL handle_;
  const PYLCALLRECORD& record_;
  PYLMSG message_{};
  PYLPUTOPT options_{};
  PYLPUTCTL control_{};
  HTHEME theme_ = 0;
  void* profileBlocks_[2] = {};  // data and tag the put profile supplied
};

// Format number and name brought in step as a put does: a numbered format
// names itself "pylMsgNNNNNNNN", a name of that form gives its number.
void alignFormat(PYLMSG& message);

// A new theme for one action, released at the end of the scope.
class ActionTheme {
 public:
  ActionTheme(HPYL handle, PylThreadContext& context);
  ~ActionTheme();
  ActionTheme(const ActionTheme&) = delete;
  ActionTheme& operator=(const ActionTheme&) = delete;

  HTHEME handle() const { return theme_; }
  PylTheme* block() const;
  // Makes the call's workflow the theme's response workflow; it stays the
  // call's and is taken back before the theme is released.
  void lendResponseWorkflow(PYLWFLOW_5* workflow);

 private:
  PylThreadContext& context_;
  HTHEME theme_ = 0;
  PYLWFLOW_5* lent_ = nullptr;
};

}  // namespace pyl
