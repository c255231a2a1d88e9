// Checks and completion of a put on the working copies of its control
// record.
#include <cstring>

#include "checks_profiles/check_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "core/api_error.h"
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/text_fields.h"
#include "pyl/pyl_transport.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kThemeSelection = PYLPOPT_USETHEME | PYLPOPT_NEWTHEME;
constexpr uint32_t kThemeEnd = PYLPOPT_RETAINTHEME | PYLPOPT_CLOSETHEME;

// True only when all the given bits are set. A plain nonzero test would also reject a caller who
// chose just one option of a theme pair.
bool both(uint32_t options, uint32_t bits) { return (options & bits) == bits; }

// Runs before the message is verified, so the record carries these details even when the put is
// then rejected. The ids are copied only when their option is set; otherwise the record keeps what
// it held.
void copyMessageDetails(const PYLMSG& message, const PYLPUTOPT& options, PYLCALLRECORD& record) {
  PYLERRMSGDATA& details = record.MessageData;
  details.Priority = message.Priority;
  details.Persistence = message.Persistence;
  details.Expiry = message.Expiry;
  details.Format = message.Format;
  copyField(details.FormatName, message.FormatName);
  if (options.Options & PYLPOPT_MSGID) std::memcpy(details.MsgId, options.MsgId, PYL_ID_SIZE);
  if (options.Options & PYLPOPT_CORRELID)
    std::memcpy(details.CorrelId, options.CorrelId, PYL_ID_SIZE);
}

// Stores pointers and lengths, not the bytes, so the record refers to the message's own buffers
// and is usable only while they exist. Called only once pylVerifyMessage has accepted the lengths
// and descriptors.
void copyMessageData(const PYLMSG& message, PYLCALLRECORD& record) {
  PYLERRMSGDATA& details = record.MessageData;
  details.pNotifyMsg = message.MsgBuffer.pBuffer;
  details.NotifyMsgLen = message.MsgLen;
  details.pNotifyTag = message.TagBuffer.pBuffer;
  details.NotifyTagLen = message.TagLen;
}

bool mqseriesOnlyCommand(uint32_t command) {
  return command == PYLPS_DELETE_PUBLICATION || command == PYLPS_REQUEST_UPDATE ||
         command == PYLPS_UNSUBSCRIBE_ALL;
}

// Unsubscribe all must come with an empty list, every other command with exactly one subject. The
// last argument of each recorded error tells the failures apart, so the order of the tests decides
// which one a caller sees.
int32_t checkSubjects(const PYLPSLIST& list, uint32_t command) {
  if (command == PYLPS_UNSUBSCRIBE_ALL) {
    if (list.Count != 0) {
      PYL_RECORD_API_ERROR(PYLRC_INVALID_SUBJECT, 22, "No subjects allowed with unsubscribe all");
      return 0;
    }
    return 1;
  }
  // A list that counts no subject holds none to look at.
  if (list.Count != 0) {
    // The first entry is examined before the count is judged: two subjects with a bad first
    // signature give 7, not 9. An empty list skips this block and fails with 9 below.
    const PYLSUBJECT& subject = list.Subjects[0];
    if (subject.Signature != PYLSUBJECT_SIGNATURE || subject.Version != 1) {
      PYL_RECORD_API_ERROR(PYLRC_INVALID_SUBJECT, 7,
                           "Invalid Signature/Version on PYLSUBJECT structure");
      return 0;
    }
    if (subject.SubjectLen < 1 || subject.SubjectLen > PYL_SUBJECT_MAX) {
      PYL_RECORD_API_ERROR(PYLRC_INVALID_SUBJECT, 8, "Subject length is invalid");
      return 0;
    }
  }
  if (list.Count != 1) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SUBJECT, 9, "Only 1 subject allowed");
    return 0;
  }
  if (!list.Subjects[0].pSubject) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SUBJECT, 10, "Supplied subject pointer is NULL");
    return 0;
  }
  return 1;
}

int32_t checkPubSub(const PYLPUTOPT& options, const PYLMSG& message, int32_t transport) {
  uint32_t command = options.PSOptions & PYLPS_COMMAND_MASK;
  // Takes PYLPS_UNSUBSCRIBE_ALL as the highest command number. A new command with a higher value
  // is refused here until this bound is moved.
  if (command > PYLPS_UNSUBSCRIBE_ALL) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 11, "Unknown PubSub option");
    return 0;
  }
  // Without a command the subject list is not looked at, so pSubjects may be null for an ordinary
  // put.
  if (command == PYLPS_NONE) return 1;
  bool mqseries = transport == PYLXPORT_MQSERIES;
  if (mqseriesOnlyCommand(command) && !mqseries) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 23, "Pub/Sub Command only allowed on MQSeries");
    return 0;
  }
  const PYLPSLIST* list = options.pSubjects;
  // Unsubscribe all needs a list record too, one whose count is zero; a null pointer does not
  // stand for an empty list.
  if (!list) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SUBJECT, 4, "Supplied Subject list pointer is NULL");
    return 0;
  }
  if (list->Signature != PYLPSLIST_SIGNATURE || list->Version != 1) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 5,
                         "Invalid Signature/Version on PYLPSLIST structure");
    return 0;
  }
  if (message.MsgLen != 0 && command != PYLPS_PUBLISH) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 6, "Message only allowed with PUBLISH");
    return 0;
  }
  if (!checkSubjects(*list, command)) return 0;
  // Both conditions have to hold, so a publish on another transport and a subscribe on MQSeries
  // each fail with 20.
  if ((options.PSOptions & PYLPS_RETAIN_PUBLICATION) && !(command == PYLPS_PUBLISH && mqseries)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 20,
                         "Retain publication allowed for MQSeries publish only");
    return 0;
  }
  if ((options.PSOptions & (PYLPS_NEW_PUBLICATIONS_ONLY | PYLPS_PUBLICATION_ON_REQUEST)) &&
      !(command == PYLPS_SUBSCRIBE && mqseries)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 21,
                         "New pubs and on request allowed for MQSeries subscribe only");
    return 0;
  }
  return 1;
}

// The two theme pairs are completed independently, and a choice already made in a pair keeps its
// default out. A datagram without an end option closes its theme whatever the defaults say:
// NEWTHEME and DATAGRAM with defaults USETHEME and RETAINTHEME end up as NEWTHEME, DATAGRAM and
// CLOSETHEME.
void addThemeDefaults(uint32_t& options, uint32_t defaults) {
  if (!(options & kThemeSelection)) options |= defaults & kThemeSelection;
  if (!(options & kThemeEnd))
    options |= (options & PYLPOPT_DATAGRAM) ? PYLPOPT_CLOSETHEME : (defaults & kThemeEnd);
}

// The option rules of the calling function and the theme pointer.
int32_t checkCallOptions(const PYLPUTOPT& options, uint32_t callType, const HTHEME* theme) {
  // These bits already include the theme defaults, so a default can break a rule just as a
  // caller's own option can.
  uint32_t bits = options.Options;
  if (callType == PYLCALLTYPE_PUTRESPONSE && (bits & (PYLPOPT_NEWTHEME | PYLPOPT_DATAGRAM))) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 12,
                         "NEWTHEME/DATAGRAM option invalid for PutResponse");
    return 0;
  }
  if (callType == PYLCALLTYPE_PUTRESPONSE && options.PSOptions != 0) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PS_OPTIONS, 13, "Pubsub options not valid for PutResponse");
    return 0;
  }
  if (callType == PYLCALLTYPE_PUTREQUEST && (bits & PYLPOPT_NOTIFY)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 14, "NOTIFY option invalid for PutRequest");
    return 0;
  }
  if (callType == PYLCALLTYPE_PUTEXCEPTION && (bits & (PYLPOPT_DATAGRAM | PYLPOPT_NOTIFY))) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 15,
                         "NOTIFY/DATAGRAM option invalid for PutException");
    return 0;
  }
  if (!theme && (bits & (PYLPOPT_USETHEME | PYLPOPT_RETAINTHEME))) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PARAMETER, 16,
                         "USE/RETAIN theme option requires a valid theme pointer");
    return 0;
  }
  // The dereference relies on the test above, which has turned away USETHEME with a null pointer.
  // Keep the two in this order.
  if ((bits & PYLPOPT_USETHEME) && *theme == 0) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_THEME, 17, "USETHEME option requires a valid theme");
    return 0;
  }
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

// Checks the working records that the profile step left in the control record and completes the
// theme options. It stops at the first failure and returns 0 with the error recorded. Later steps
// lean on earlier ones: the subject checks read a message known to be present, and the call rules
// judge options that already hold their defaults.
int32_t pylCheckPutParms(HPYL handle, const PYLSERVICE* service, PYLPUTCTL* control,
                         uint32_t defaultOptions) {
  PYL_CORE_FUNCTION(fid::CheckPutParms, "hPyl=%X service=%p control=%p defaults=%X", handle,
                    service, control, defaultOptions);
  PYLPUTOPT* options = control->pPutOptions;
  // Only version 3 passes, the version of the working copy, so the profile step must have migrated
  // the caller's options before this call.
  if (!options || options->Signature != PYLPUTOPT_SIGNATURE ||
      options->Version != PYLOPT_VERSION_3) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 1,
                         "Invalid Signature/Version on PYLPUTOPT structure");
    PYL_RETURN(0);
  }
  if ((control->Flags & PYLPUTCTL_NEED_SERVICE) &&
      (!service || service->Signature != PYLSERVICE_SIGNATURE || service->Version != 1)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SERVICE, 2,
                         "Invalid Signature/Version on PYLSERVICE structure");
    PYL_RETURN(0);
  }
  CallParties parties = callParties(handle);
  PYLMSG* message = control->pMessage;
  PYLCALLRECORD* record = parties.applicationRecord();
  // The message has not been verified yet and may still be null here.
  if (message && record) copyMessageDetails(*message, *options, *record);

  uint32_t messageFlags = PYLVMSG_LENGTHS;
  // A buffer to be freed must be one this thread may release, so the owner check is asked for only
  // with FREEBUFFER.
  if (options->Options & PYLPOPT_FREEBUFFER) messageFlags |= PYLVMSG_OWNER_CHECK;
  if (!pylVerifyMessage(handle, message, messageFlags)) PYL_RETURN(0);
  // Set only after the message has passed; a put that fails earlier leaves the flag clear. From
  // here on the message is known not to be null, which the next line and checkPubSub rely on.
  control->Flags |= PYLPUTCTL_CHECKED;
  if (record) copyMessageData(*message, *record);

  if (!verifySyncForCall(handle, control->pSync, parties)) PYL_RETURN(0);
  // Looks at the choices of the caller and the profile before defaults are added. Adding defaults
  // cannot resolve such a conflict, because a pair with any bit set is left alone.
  if (both(options->Options, PYLPOPT_CLOSETHEME | PYLPOPT_RETAINTHEME) ||
      both(options->Options, PYLPOPT_NEWTHEME | PYLPOPT_USETHEME)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 3, "Invalid theme option combination");
    PYL_RETURN(0);
  }
  if (!checkPubSub(*options, *message, parties.transportType())) PYL_RETURN(0);
  addThemeDefaults(options->Options, defaultOptions);
  if (!checkCallOptions(*options, parties.callType(), control->phTheme)) PYL_RETURN(0);
  if (!checkIlsHandles(options->hToILS, options->hFromILS, 18)) PYL_RETURN(0);
  disallowActions(parties, options->Options & PYLPOPT_NOEMS, options->Options & PYLPOPT_NONOTIFY,
                  options->Options & PYLPOPT_NOERRORPROF);
  PYL_TRACE_NOTE("Final Put Options = %X", options->Options);
  PYL_RETURN(verifyOptionalSecurity(handle, options->pSecurity));
}
