/*
 * Browses one message, follows it from its interpretation to the theme and that theme's routes,
 * and edits the routes in place so that the first one leads to the application. If they changed, a
 * new theme is built, and its number goes into the answer. Nothing is put on or taken off the
 * queue before answerAndTake, so an error raised earlier has nothing to roll back. Errors travel
 * as FormError to the caller.
 */
#include "return_poll.h"

#include "script_calls.h"

namespace pylxsems {
namespace {

constexpr int32_t kPeekFirst = 512;
constexpr int32_t kGetPeeked = 4096;
constexpr int32_t kBridge = 2;
// These two match the positions of GETREQUEST and GETRESPONSE in CallTypeName's table, as kBridge
// matches "Bridge" in ElementTypeName's.
constexpr int32_t kGetRequest = 2;
constexpr int32_t kGetResponse = 4;
constexpr int32_t kWorkflowOption = 4;
constexpr int32_t kSelectBothIds = 3;
constexpr int32_t kLocalSyncpoint = 1;
constexpr char16_t kReturnedData[] = u"MESSAGE-MODIFIED-BY-EMS";

com::ComScript localUnitOfWork() {
  com::ComScript local = Create(u"Vela.VelaSyncpointDef");
  Put(local, u"Type", com::Variant::ofI4(kLocalSyncpoint));
  return local;
}

}  // namespace

// The zero wait matters because the form handles its events on one thread: a get that waited would
// hold up Stop and Quit.
com::ComScript ExceptionGetOptions(int32_t operation) {
  com::ComScript options = Create(u"Vela.VelaGetOptions");
  Put(options, u"NoEms", com::Variant::ofBool(true));
  Put(options, u"AllowNative", com::Variant::ofBool(true));
  Put(options, u"CloseTheme", com::Variant::ofBool(true));
  Put(options, u"WaitInterval", com::Variant::ofI4(0));
  Put(options, u"Operation", com::Variant::ofI4(operation));
  return options;
}

namespace {

// The list must not be empty; both callers have tested IsEmpty before they come here.
com::ComScript firstRoute(com::ComScript& routes) {
  com::Variant route;
  Call(routes, u"Item", {com::Variant::ofI4(0)}, &route);
  return ObjectOf(route);
}

// Adds the failing element's route in front for a failed get: the answer
// goes to the element whose get failed.
bool addFailingElement(com::ComScript& info, com::ComScript& workflow, com::ComScript& routes) {
  // All the tests come before the first change, so a false result leaves the workflow and its
  // routes as they were.
  if (!GetBool(info, u"HasException")) return false;
  com::ComScript exception = GetObject(info, u"Exception");
  if (!GetBool(exception, u"HasErrorData")) return false;
  com::ComScript data = GetObject(exception, u"ErrorData");
  const int32_t callType = GetInt(data, u"CallType");
  if (callType != kGetRequest && callType != kGetResponse) return false;
  com::ComScript config = GetObject(exception, u"VelaConfig");
  const std::string component = GetText(config, u"ComponentName");
  const std::u16string component16(component.begin(), component.end());
  com::ComScript service = GetObject(workflow, u"WorkflowService");
  Put(service, u"Component", com::Variant::ofText(component16));
  com::ComScript route = Create(u"Vela.VelaRoute");
  Put(route, u"Type", com::Variant::ofI4(GetInt(config, u"ElementType")));
  // The values are passed on as the VARIANTs they were read as, with no detour through UTF-8 text.
  for (const auto& [to, from] :
       {std::pair{u"TargetQueue", u"QueueName"}, std::pair{u"TargetElement", u"ElementName"},
        std::pair{u"TargetComponent", u"ComponentName"}}) {
    com::Variant value = Get(config, from);
    Put(route, to, value);
  }
  // Inserting at index 0 puts the failing element ahead of any route that is left: a list of A, B
  // becomes failing element, A, B.
  Call(routes, u"Insert", {com::Variant::ofDispatch(route.object()), com::Variant::ofI4(0)});
  return true;
}

// The answer and the removal of the browsed message, committed together.
void answerAndTake(com::ComScript& element, com::ComScript& request, int32_t theme) {
  com::ComScript response = Create(u"Vela.VelaBeResponse");
  // The answer carries both ids of the request, and the selector set below names both.
  Put(response, u"MsgId", Get(request, u"MsgId"));
  Put(response, u"CorrelId", Get(request, u"CorrelId"));
  Put(response, u"Selector", com::Variant::ofI4(kSelectBothIds));
  Put(response, u"Theme", com::Variant::ofI4(theme));
  Call(response, u"SetMsgBuffer", {com::Variant::ofText(kReturnedData), com::Variant::ofI4(-1)});
  for (const char16_t* flag :
       {u"CloseTheme", u"NoEms", u"NoNotification", u"NoTransformation", u"IncrementRetryCount"})
    Put(response, flag, com::Variant::ofBool(true));
  // The put and the get must be given this same definition; it ties the answer and the removal
  // into one unit of work.
  com::ComScript local = localUnitOfWork();
  Put(response, u"SyncpointDef", com::Variant::ofDispatch(local.object()));
  try {
    Call(element, u"Put", {com::Variant::ofDispatch(response.object())});
    com::ComScript take = ExceptionGetOptions(kGetPeeked);
    Put(take, u"SyncpointDef", com::Variant::ofDispatch(local.object()));
    com::Variant taken;
    Call(element, u"Get", {com::Variant::ofDispatch(take.object())}, &taken);
    // A get that finds nothing is not a failed call, so Call does not throw and the result has to
    // be tested. Throwing here also withdraws the answer already put; otherwise it would go out
    // for a message somebody else has taken.
    if (!ObjectOf(taken).valid()) throw FormError("The returned message left the queue meanwhile");
    Call(element, u"CommitLocal", {});
  } catch (const FormError&) {
    // Called directly and not through Call, so that a failed rollback does not replace the error
    // that caused it.
    element.call(u"RollbackLocal", {});
    throw;
  }
}

}  // namespace

void ReturnOneMessage(com::ComScript& element, int maxRetry, bool verbose, const std::string& sep,
                      const WriteLine& write) {
  com::ComScript browse = ExceptionGetOptions(kPeekFirst);
  com::Variant got;
  Call(element, u"Get", {com::Variant::ofDispatch(browse.object())}, &got);
  com::ComScript request = ObjectOf(got);
  if (!request.valid()) return;
  if (verbose) write("Message received. Processing ...");
  com::Variant interpreted;
  Call(element, u"InterpretMessage",
       {com::Variant::ofDispatch(request.object()), com::Variant::ofI4(1)}, &interpreted);
  com::ComScript info = ObjectOf(interpreted);
  if (!GetBool(info, u"HasTheme")) throw FormError("No theme in the message information");
  int32_t theme = GetInt(info, u"Theme");
  com::Variant queried;
  Call(element, u"QueryTheme", {com::Variant::ofI4(theme)}, &queried);
  com::ComScript themeInfo = ObjectOf(queried);
  // With a limit of 5, counts 0 to 4 pass and 5 is refused.
  if (GetInt(themeInfo, u"RetryCount") >= maxRetry) throw FormError("Retry count exceeded maximum");
  com::ComScript workflow = GetObject(themeInfo, u"Workflow");
  com::ComScript routes = GetObject(workflow, u"Routes");
  // The failing element of a failed get leads the way back even when no
  // route is left: the message comes to this element with its routes done.
  const bool emptyAtFirst = GetBool(routes, u"IsEmpty");
  bool changed = false;
  // Removes only the bridges at the front: types 2, 2, 3, 2 become 3, 2. Each removal moves the
  // next route to index 0, so emptiness is tested again before every look at the first route.
  while (!GetBool(routes, u"IsEmpty")) {
    com::ComScript first = firstRoute(routes);
    if (GetInt(first, u"Type") != kBridge) break;
    Call(routes, u"Remove", {com::Variant::ofI4(0)});
    changed = true;
  }
  // This has to follow the loop, which would otherwise remove the inserted route if the failing
  // element were itself a bridge. It has to precede the empty test, since it can supply the only
  // route.
  if (addFailingElement(info, workflow, routes)) changed = true;
  if (GetBool(routes, u"IsEmpty"))
    throw FormError(emptyAtFirst ? "No routes in the workflow"
                                 : "No routes in the workflow after bridges removal");
  if (changed) {
    if (verbose) write("Rebuilding the theme ...");
    com::Variant source;
    // The script gets the address of the local theme number, not a copy, so the variable must stay
    // alive during the call.
    source.vt = VT_BYREF | VT_I4;
    source.plVal = &theme;
    com::Variant rebuilt;
    Call(element, u"BuildTheme",
         {source, com::Variant::ofDispatch(themeInfo.object()), com::Variant::ofI4(kWorkflowOption),
          com::Variant::ofBool(true)},
         &rebuilt);
    if (VariantChangeType(&rebuilt, &rebuilt, 0, VT_I4) == S_OK) theme = rebuilt.lVal;
  }
  if (verbose) {
    com::ComScript first = firstRoute(routes);
    write("Returning message to the application " + GetText(first, u"TargetElement") +
          " on the queue " + GetText(first, u"TargetQueue"));
  }
  // The same preference as in the report. The swap affects only the ids copied into the answer;
  // the removal works on the message browsed through the element.
  if (GetBool(info, u"HasMessage")) request = GetObject(info, u"BeRequest");
  answerAndTake(element, request, theme);
  if (verbose) write(sep + "\r\n");
}

}  // namespace pylxsems
