// A send whose first route is restricted, for the web exits' tests.
#pragma once

#include <gtest/gtest.h>

#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "trailers/send_receive_control.h"
#include "workflow/workflow.h"

namespace pyl::test {

// After prepare, the send and the message point into this object's own options and data, so it
// must stay where it is: a copy would still refer to the first object's members.
struct WebSend {
  PylTheme* theme = nullptr;
  PYLWFLOW_5* workflow = nullptr;
  PYLMSG message{};
  PYLPUTOPT options{};
  PylSendControl send{};
  char data[8] = "data";

  // A theme and a one-route workflow to queue, in the format named.
  void prepare(HPYL handle, const char* queue, const char* format) {
    // A failed ASSERT returns from prepare only; the caller carries on with whatever was filled so
    // far.
    ASSERT_EQ(pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &theme), 1);
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "XSVC", 0};
    ASSERT_EQ(pylReallocateWorkflow(handle, &service, 1, &workflow), 1);
    workflow->RouteCount = 1;
    PYLWROUTE_4& route = *pylWorkflowRoute(workflow, 0);
    copyField(route.TargetQueue, queue);
    route.Type = PYL_APPTYPE_SERVER;
    route.TargetRelease = 320;
    route.Flags = PYLWROUTE_RESTRICTED_MSGS;
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.Format = -1;
    copyField(message.FormatName, format);
    message.MsgLen = 4;
    // The buffer is all 8 bytes of data while the message is its first 4. The send below repeats
    // the same pair, so both describe one array.
    message.MsgBuffer = PYLBUFFER{0, sizeof data, data};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 3;
    send.handle = handle;
    send.theme = handleOf(theme);
    send.workflow = workflow;
    send.putOptions = &options;
    send.msgBuffer = data;
    send.msgBufferSize = sizeof data;
    send.msgLength = 4;
  }
  // Reads the workflow prepare allocated, not send.workflow, which a send may replace with one of
  // its own.
  uint32_t firstRouteFlags() const { return pylWorkflowRoute(workflow, 0)->Flags; }
};

}  // namespace pyl::test
