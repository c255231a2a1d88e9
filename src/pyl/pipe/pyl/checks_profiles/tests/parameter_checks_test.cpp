// Put and get parameter checks: one case per check, by position.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "checks_profiles/parameter_checks.h"
#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

// A put or get whose records all pass; each case spoils one thing.
struct Call {
  // MsgLen is 5 for the text, while the buffer is stated as the full 16 bytes. That is why a
  // MsgLen of 17 is the first value above the buffer.
  char data[16] = "hello";
  char subjectText[8] = "a.b";
  PYLMSG message{};
  PYLPUTOPT put{};
  PYLGETOPT get{};
  PYLSYNC sync{PYLSYNC_SIGNATURE, 1, 0, PYLSYNC_NONE};
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "svc", 0};
  PYLPSLIST subjects{};
  HTHEME theme = 0x1234;
  // Both control records are filled with addresses of members of this same object. A copied Call
  // would still point into the one it was copied from, so the runners build it in place and hand
  // it on by reference.
  PYLPUTCTL putControl{};
  PYLGETCTL getControl{};
  uint32_t callType = PYLCALLTYPE_PUTREQUEST;
  int32_t transport = 1;

  Call() {
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = 3;
    message.MsgLen = 5;
    message.MsgBuffer = PYLBUFFER{0, sizeof data, data};
    put.Signature = PYLPUTOPT_SIGNATURE;
    put.Version = 3;
    put.Options = PYLPOPT_NEWTHEME | PYLPOPT_RETAINTHEME;
    get.Signature = PYLGETOPT_SIGNATURE;
    get.Version = 3;
    // One subject whose length 3 matches "a.b". The list is not attached to the put options here;
    // publish() does that, so cases without pub/sub run with a null subject pointer.
    subjects =
        PYLPSLIST{PYLPSLIST_SIGNATURE, 1, 1, 16, {{PYLSUBJECT_SIGNATURE, 1, 0, 3, subjectText}}};
    // Asks for the service record to be checked. The "service not required" case clears the flag
    // and then passes with a service version that is refused otherwise.
    putControl.Flags = PYLPUTCTL_NEED_SERVICE;
    putControl.pMessage = &message;
    putControl.pPutOptions = &put;
    putControl.pSync = &sync;
    putControl.phTheme = &theme;
    getControl.pMessage = &message;
    getControl.pGetOptions = &get;
    getControl.pSync = &sync;
    getControl.phTheme = &theme;
  }
  // Sets the command together with the list it needs. The "no subject list" case writes PSOptions
  // directly instead, to keep the pointer null.
  void publish(uint32_t psOptions) {
    put.PSOptions = psOptions;
    put.pSubjects = &subjects;
  }
};

// A returnCode of 0 means that the check must pass; position and text are then not looked at.
// Otherwise text need only be a part of the recorded message.
struct CheckCase {
  const char* name;
  std::function<void(Call&)> spoil;
  uint32_t returnCode;
  int32_t position;
  const char* text;
};

class Checks : public test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = test::newConnection();
  }
  // The call has to end before its connection goes. marked_ tells whether a call is still open:
  // tests that end the call themselves set it to 0, so that it is not ended a second time here.
  void TearDown() override {
    if (context_ && marked_) pylErrorEndCall(*context_);
    test::endConnection(handle_);
  }
  // Opens the call that the checks run in. The transport can be set only afterwards, because
  // connection_ is filled in by the initialisation call.
  void gate(const Call& call) {
    ASSERT_EQ(pylErrorInitCall(handle_, 0, call.callType, &context_, &connection_, &marked_), 1);
    connection_->transportType = call.transport;
  }
  // The error's text is in the data of the main result.
  void expectError(const CheckCase& c) {
    EXPECT_RECORDED(c.returnCode, c.position);
    // The push bit is masked out, so the comparison holds whether or not it is set.
    EXPECT_EQ(test::mainError().errorType & ~PYLETYPE_PUSH, PYLETYPE_API);
    EXPECT_NE(std::string(context_->errorStatus.Main.Data).find(c.text), std::string::npos)
        << context_->errorStatus.Main.Data;
  }
  // The case must spoil the records before gate() runs, since gate() reads the call type and the
  // transport that a case may have changed. Each case gets a new Call, so nothing it spoils
  // reaches the next one.
  void runPut(const CheckCase& c) {
    SCOPED_TRACE(c.name);
    Call call;
    c.spoil(call);
    gate(call);
    // A put response has theme defaults of its own; the request and exception cases share the
    // request defaults.
    uint32_t defaults = call.callType == PYLCALLTYPE_PUTRESPONSE ? PYL_PUT_RESPONSE_THEME_DEFAULTS
                                                                 : PYL_PUT_REQUEST_THEME_DEFAULTS;
    EXPECT_EQ(pylCheckPutParms(handle_, &call.service, &call.putControl, defaults),
              c.returnCode ? 0 : 1);
    if (c.returnCode) expectError(c);
    pylErrorEndCall(*context_);
    // Tells TearDown that no call is left open after the last case.
    marked_ = 0;
  }
  // Works like runPut, but sets the get call type before the case runs, so that a case could still
  // replace it. The theme defaults are passed as 0x60 for every case.
  void runGet(const CheckCase& c) {
    SCOPED_TRACE(c.name);
    Call call;
    call.callType = PYLCALLTYPE_GETREQUEST;
    c.spoil(call);
    gate(call);
    EXPECT_EQ(pylCheckGetParms(handle_, &call.getControl, 0x60), c.returnCode ? 0 : 1);
    if (c.returnCode) expectError(c);
    pylErrorEndCall(*context_);
    marked_ = 0;
  }

  HPYL handle_ = 0;
  PylThreadContext* context_ = nullptr;
  PylConnection* connection_ = nullptr;
  int32_t marked_ = 0;
};

// The expected positions also pin down the order of the checks: where a case could break two
// rules, the one listed is the one that must be recorded as the main error. A new case should
// spoil one thing or clear away what an earlier check would refuse.
const std::vector<CheckCase>& putCases() {
  static const std::vector<CheckCase> cases = {
      {"sound put", [](Call&) {}, 0, 0, ""},
      {"options version 4", [](Call& c) { c.put.Version = 4; }, 2, 1,
       "Invalid Signature/Version on PYLPUTOPT structure"},
      {"options version 2", [](Call& c) { c.put.Version = 2; }, 2, 1,
       "Invalid Signature/Version on PYLPUTOPT structure"},
      {"no options", [](Call& c) { c.putControl.pPutOptions = nullptr; }, 2, 1,
       "Invalid Signature/Version on PYLPUTOPT structure"},
      {"service version 2", [](Call& c) { c.service.Version = 2; }, 9, 2,
       "Invalid Signature/Version on PYLSERVICE structure"},
      {"service not required",
       [](Call& c) {
         // The same version 2 gives return code 9 in the case above; without the flag it must go
         // unnoticed.
         c.service.Version = 2;
         c.putControl.Flags = 0;
       },
       0, 0, ""},
      {"no message", [](Call& c) { c.putControl.pMessage = nullptr; }, 5, 1,
       "Invalid Signature/Version on PYLMSG structure"},
      {"message version 4", [](Call& c) { c.message.Version = 4; }, 5, 1,
       "Invalid Signature/Version on PYLMSG structure"},
      {"negative MsgLen", [](Call& c) { c.message.MsgLen = -1; }, 5, 2,
       "Inconsistent message or tag buffer lengths"},
      {"MsgLen above buffer", [](Call& c) { c.message.MsgLen = 17; }, 5, 2,
       "Inconsistent message or tag buffer lengths"},
      {"TagLen 65535 within buffer",
       [](Call& c) {
         // The largest tag length that passes. Buffer length and tag length are equal here and in
         // the next case, so the limit itself is the one thing that differs. The memory behind the
         // pointer is just 16 bytes, so the check has to work from the stated lengths.
         c.message.TagLen = 65535;
         c.message.TagBuffer = PYLBUFFER{0, 65535, c.data};
       },
       0, 0, ""},
      {"TagLen 65536",
       [](Call& c) {
         // One more than the limit, although the stated buffer is again long enough.
         c.message.TagLen = 65536;
         c.message.TagBuffer = PYLBUFFER{0, 65536, c.data};
       },
       5, 2, "Inconsistent message or tag buffer lengths"},
      {"buffer length without pointer", [](Call& c) { c.message.TagBuffer.BufLen = 4; }, 29, 1,
       "Buffer pointer is NULL"},
      {"caller memory claimed as library block", [](Call& c) { c.message.MsgBuffer.Status = 1; },
       29, 2, "PYLBUFFER has corrupt or invalid memory block"},
      {"sync signature", [](Call& c) { c.sync.Signature = 0; }, 14, 1,
       "Invalid Signature on PYLSYNC structure"},
      {"sync type 3", [](Call& c) { c.sync.Type = 3; }, 14, 2, "Unknown PYLSYNC type"},
      {"close and retain",
       [](Call& c) { c.put.Options = PYLPOPT_CLOSETHEME | PYLPOPT_RETAINTHEME; }, 2, 3,
       "Invalid theme option combination"},
      {"new and use", [](Call& c) { c.put.Options = PYLPOPT_NEWTHEME | PYLPOPT_USETHEME; }, 2, 3,
       "Invalid theme option combination"},
      {"pub/sub command 7", [](Call& c) { c.publish(7); }, 140, 11, "Unknown PubSub option"},
      {"unsubscribe all off MQSeries",
       [](Call& c) {
         // MsgLen stays 5 here, and still position 23 is expected rather than 6, the refusal of a
         // message without publish. The transport is thus judged first.
         c.publish(6);
         c.transport = 2;
       },
       140, 23, "Pub/Sub Command only allowed on MQSeries"},
      {"no subject list", [](Call& c) { c.put.PSOptions = 1; }, 141, 4,
       "Supplied Subject list pointer is NULL"},
      {"list signature",
       [](Call& c) {
         // publish() must come first: without an attached list the null pointer refusal at
         // position 4 would answer instead of the signature one.
         c.publish(1);
         c.subjects.Signature = 0;
       },
       140, 5, "Invalid Signature/Version on PYLPSLIST structure"},
      {"publish with message", [](Call& c) { c.publish(1); }, 0, 0, ""},
      {"subscribe with message", [](Call& c) { c.publish(2); }, 140, 6,
       "Message only allowed with PUBLISH"},
      {"unsubscribe all with a subject",
       [](Call& c) {
         // Takes the message away so that position 6 does not answer first; the one subject left
         // in the list is then what is refused.
         c.publish(6);
         c.message.MsgLen = 0;
       },
       141, 22, "No subjects allowed with unsubscribe all"},
      {"unsubscribe all without subjects",
       [](Call& c) {
         // With a count of 0 the entry must not be examined, which the zeroed subject signature
         // proves: it would be refused if it were looked at.
         c.publish(6);
         c.message.MsgLen = 0;
         c.subjects.Count = 0;
         c.subjects.Subjects[0].Signature = 0;
       },
       0, 0, ""},
      {"subject signature",
       [](Call& c) {
         // The signature stays valid and the version is spoiled; the two share one position and
         // one text.
         c.publish(1);
         c.subjects.Subjects[0].Version = 2;
       },
       141, 7, "Invalid Signature/Version on PYLSUBJECT structure"},
      {"subject length 500",
       [](Call& c) {
         // The upper limit passes although the text has three characters, so the stated length is
         // what counts. The next case goes one above, to 501.
         c.publish(1);
         c.subjects.Subjects[0].SubjectLen = 500;
       },
       0, 0, ""},
      {"subject length 501",
       [](Call& c) {
         c.publish(1);
         c.subjects.Subjects[0].SubjectLen = 501;
       },
       141, 8, "Subject length is invalid"},
      {"subject length 0",
       [](Call& c) {
         // The lower end of the range: with 500 accepted and 501 refused, lengths from 1 to 500
         // remain.
         c.publish(1);
         c.subjects.Subjects[0].SubjectLen = 0;
       },
       141, 8, "Subject length is invalid"},
      {"two subjects",
       [](Call& c) {
         // Just the count changes; no second subject is filled in, so the refusal must come from
         // the count.
         c.publish(1);
         c.subjects.Count = 2;
       },
       141, 9, "Only 1 subject allowed"},
      {"no subject text",
       [](Call& c) {
         // The length stays at a valid 3, which leaves the missing pointer as the sole fault.
         c.publish(1);
         c.subjects.Subjects[0].pSubject = nullptr;
       },
       141, 10, "Supplied subject pointer is NULL"},
      {"retain with subscribe",
       [](Call& c) {
         // The retain flag is combined with command 2, subscribe. The message is emptied because a
         // subscribe that carries one is refused at position 6.
         c.publish(2 | PYLPS_RETAIN_PUBLICATION);
         c.message.MsgLen = 0;
       },
       140, 20, "Retain publication allowed for MQSeries publish only"},
      {"new pubs only with publish", [](Call& c) { c.publish(1 | PYLPS_NEW_PUBLICATIONS_ONLY); },
       140, 21, "New pubs and on request allowed for MQSeries subscribe only"},
      {"response with datagram",
       [](Call& c) {
         // The assignment drops the new theme option too, so the datagram option alone has to
         // cause the refusal.
         c.callType = PYLCALLTYPE_PUTRESPONSE;
         c.put.Options = PYLPOPT_DATAGRAM;
       },
       2, 12, "NEWTHEME/DATAGRAM option invalid for PutResponse"},
      {"response with pub/sub",
       [](Call& c) {
         // Clears the new theme option that every Call starts with. Left on, it would be refused
         // at position 12 before the pub/sub options are reached.
         c.callType = PYLCALLTYPE_PUTRESPONSE;
         c.put.Options = 0;
         c.publish(1);
       },
       140, 13, "Pubsub options not valid for PutResponse"},
      {"request with notify", [](Call& c) { c.put.Options |= PYLPOPT_NOTIFY; }, 2, 14,
       "NOTIFY option invalid for PutRequest"},
      {"exception with datagram",
       [](Call& c) {
         // The new and retain theme options of the starting Call stay on; the refusal concerns
         // notify and datagram.
         c.callType = PYLCALLTYPE_PUTEXCEPTION;
         c.put.Options |= PYLPOPT_DATAGRAM;
       },
       2, 15, "NOTIFY/DATAGRAM option invalid for PutException"},
      {"retain without theme pointer", [](Call& c) { c.putControl.phTheme = nullptr; }, 7, 16,
       "USE/RETAIN theme option requires a valid theme pointer"},
      {"use theme 0",
       [](Call& c) {
         // Replaces the options instead of adding to them, because new together with use is
         // refused at position 3. The theme pointer stays valid and the handle behind it is 0,
         // which separates position 17 from the null pointer at position 16.
         c.put.Options = PYLPOPT_USETHEME;
         c.theme = 0;
       },
       4, 17, "USETHEME option requires a valid theme"},
      {"made-up hToILS", [](Call& c) { c.put.hToILS = 0x5A5A5; }, 10, 18,
       "ILS Data Access Handle hToILS not valid"},
      {"made-up hFromILS", [](Call& c) { c.put.hFromILS = 0x5A5A5; }, 10, 19,
       "ILS Data Access Handle hFromILS not valid"},
      {"security signature",
       [](Call& c) {
         // Static because the options keep its address: the check reads it after this function has
         // returned, when a local record would be gone.
         static PYLSECDEF bad{0, 1, 0, 16};
         c.put.pSecurity = &bad;
       },
       15, 1, "Invalid Signature/Version on PYLSECDEF structure"},
  };
  return cases;
}

TEST_F(Checks, EveryPutCheck) {
  for (const CheckCase& c : putCases()) runPut(c);
}

// The starting Call has receive options of 0 and no syncpoint, so each case sets the complete
// option word it needs. Positions are numbered apart from those of the put: the null theme pointer
// is 16 there and 6 here.
const std::vector<CheckCase>& getCases() {
  static const std::vector<CheckCase> cases = {
      {"sound get", [](Call&) {}, 0, 0, ""},
      {"options version 2", [](Call& c) { c.get.Version = 2; }, 2, 1,
       "Invalid Signature/Version for PYLGETOPT"},
      {"message signature", [](Call& c) { c.message.Signature = 1; }, 5, 1,
       "Invalid Signature/Version on PYLMSG structure"},
      {"use with correlid",
       [](Call& c) { c.get.ReceiveOptions = PYLGOPT_USETHEME | PYLGOPT_CORRELID; }, 2, 2,
       "Invalid theme option combination"},
      {"use with any", [](Call& c) { c.get.ReceiveOptions = PYLGOPT_USETHEME | PYLGOPT_ANYTHEME; },
       2, 2, "Invalid theme option combination"},
      {"sync type 7", [](Call& c) { c.sync.Type = 7; }, 14, 2, "Unknown PYLSYNC type"},
      {"two peeks", [](Call& c) { c.get.ReceiveOptions = PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT; }, 2,
       3, "Only one peek option may be specified"},
      {"peek same by msgid",
       [](Call& c) { c.get.ReceiveOptions = PYLGOPT_PEEKSAME | PYLGOPT_MSGID; }, 2, 4,
       "Cannot specify USETHEME/MSGID/CORRELID for get/peek under cursor"},
      {"peek first under syncpoint",
       [](Call& c) {
         // A peek is refused as soon as a local syncpoint is in force.
         c.get.ReceiveOptions = PYLGOPT_PEEKFIRST;
         c.sync.Type = PYLSYNC_LOCAL;
       },
       2, 5, "Cannot peek under syncpoint"},
      {"get peeked under syncpoint",
       [](Call& c) {
         // Getting the message that was peeked is accepted under the same syncpoint, unlike the
         // peek in the case above.
         c.get.ReceiveOptions = PYLGOPT_GETPEEKED;
         c.sync.Type = PYLSYNC_LOCAL;
       },
       0, 0, ""},
      {"retain without theme pointer", [](Call& c) { c.getControl.phTheme = nullptr; }, 7, 6,
       "USE/RETAIN theme require non-NULL theme pointer"},
      {"made-up hToILS", [](Call& c) { c.get.hToILS = 0x5A5A5; }, 10, 11,
       "ILS Data Access Handle hToILS not valid"},
      {"made-up hFromILS", [](Call& c) { c.get.hFromILS = 0x5A5A5; }, 10, 12,
       "ILS Data Access Handle hFromILS not valid"},
      {"use theme 0",
       [](Call& c) {
         // The pointer is valid and the handle is 0, giving position 7; a null pointer gives
         // position 6.
         c.get.ReceiveOptions = PYLGOPT_USETHEME;
         c.theme = 0;
       },
       4, 7, "USETHEME requires a valid theme handle"},
      {"use signal", [](Call& c) { c.get.ReceiveOptions = PYLGOPT_USESIGNAL; }, 23, 9,
       "Platform does not support USESIGNAL option"},
  };
  return cases;
}

TEST_F(Checks, EveryGetCheck) {
  for (const CheckCase& c : getCases()) runGet(c);
}

TEST_F(Checks, BothCursorErrorsAreRecorded) {
  Call call;
  call.callType = PYLCALLTYPE_GETREQUEST;
  // Breaks two rules at once: peek-same with get-peeked is more than one cursor option, and the
  // message id may not select under a cursor. Checking must go on after the first refusal, so that
  // position 3 becomes the main result and position 4 the sub result.
  call.get.ReceiveOptions = PYLGOPT_PEEKSAME | PYLGOPT_GETPEEKED | PYLGOPT_MSGID;
  gate(call);
  EXPECT_EQ(pylCheckGetParms(handle_, &call.getControl, 0x60), 0);
  EXPECT_EQ(context_->errorStatus.Main.Position, 3);
  EXPECT_EQ(context_->errorStatus.Sub.Position, 4);
}

TEST_F(Checks, PutCompletesThemeDefaultsAndCallRecord) {
  Call call;
  // No theme option is given, so the check has to complete them. The other two options must turn
  // up in the call record as disallowed actions.
  call.put.Options = PYLPOPT_DATAGRAM | PYLPOPT_NOEMS | PYLPOPT_NOERRORPROF;
  call.message.Priority = 4;
  gate(call);
  ASSERT_EQ(pylCheckPutParms(handle_, &call.service, &call.putControl, 0x60), 1);
  // A datagram closes its theme whatever the defaults.
  EXPECT_EQ(call.put.Options & 0xF0, PYLPOPT_NEWTHEME | PYLPOPT_CLOSETHEME);
  // The same flag that the profile tests set by hand before they run the clean-up.
  EXPECT_TRUE(call.putControl.Flags & PYLPUTCTL_CHECKED);
  const PYLCALLRECORD& record = *callRecordOf(context_);
  EXPECT_EQ(record.MessageData.Priority, 4);
  // Compares addresses, not text: the call record has to point at the caller's own message data.
  EXPECT_EQ(record.MessageData.pNotifyMsg, call.data);
  EXPECT_EQ(record.FailedSync, &call.sync);
  EXPECT_EQ(record.DisallowedActions, PYLDISALLOW_EMS | PYLDISALLOW_ANALYSIS);
}

// With defaults of 0x60, a get without a selector is completed with any-theme and retain. A
// message id already selects, so any-theme must stay off and retain alone is added. A peek is no
// selector and gets both.
TEST_F(Checks, GetThemeDefaultsFollowTheSelectors) {
  struct Case {
    uint32_t options;
    uint32_t expected;
  } cases[] = {{0, PYLGOPT_ANYTHEME | PYLGOPT_RETAINTHEME},
               {PYLGOPT_MSGID, PYLGOPT_MSGID | PYLGOPT_RETAINTHEME},
               {PYLGOPT_PEEKFIRST, PYLGOPT_PEEKFIRST | PYLGOPT_ANYTHEME | PYLGOPT_RETAINTHEME}};
  for (const Case& c : cases) {
    Call call;
    call.callType = PYLCALLTYPE_GETREQUEST;
    call.get.ReceiveOptions = c.options;
    gate(call);
    EXPECT_EQ(pylCheckGetParms(handle_, &call.getControl, 0x60), 1);
    EXPECT_EQ(call.get.ReceiveOptions, c.expected);
    // The peek bit in the call record must follow the caller's option in both directions, set for
    // the third case and clear for the first two.
    EXPECT_EQ((callRecordOf(context_)->DisallowedActions & PYLCALLREC_PEEK) != 0,
              (c.options & PYLGOPT_PEEKFIRST) != 0);
    // Each round opens its own call, so it has to be ended here before the next gate().
    pylErrorEndCall(*context_);
    marked_ = 0;
  }
}

TEST_F(Checks, LibraryBuffersAreCheckedInOrder) {
  void* block = nullptr;
  // An application block is the kind that passes; the block allocated further down with 0 is
  // refused at position 5.
  ASSERT_EQ(pylBufferAlloc(handle_, PYL_BLOCK_APPLICATION, 10, &block), 1);
  PYLBUFFER buffer{PYLBUFFER_LIBRARY, 10, block};
  EXPECT_EQ(pylVerifyBuffer(handle_, &buffer, PYLVBUF_OWNER_CHECK), 1);
  clearErrors();
  // One more than the 10 bytes allocated.
  buffer.BufLen = 11;  // before the trailing signature is looked at
  EXPECT_EQ(pylVerifyBuffer(handle_, &buffer, 0), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_ERROR, 3);
  pylBufferRelease(handle_, block);

  // This block has the right length and an intact trailing signature, so the missing application
  // mark is the first thing left to refuse.
  ASSERT_EQ(pylBufferAlloc(handle_, 0, 8, &block), 1);
  buffer = PYLBUFFER{PYLBUFFER_LIBRARY, 8, block};
  clearErrors();
  EXPECT_EQ(pylVerifyBuffer(handle_, &buffer, 0), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_ERROR, 5);
  // Offset 8 is the first byte past the 8 bytes of data. The block still lacks the application
  // mark, so position 4 in place of 5 shows that the trailing signature is checked earlier.
  static_cast<char*>(block)[8] = 'x';  // over the trailing signature
  clearErrors();
  EXPECT_EQ(pylVerifyBuffer(handle_, &buffer, 0), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_ERROR, 4);
  // Puts the overwritten byte back, so that the block is whole again when it is released.
  static_cast<char*>(block)[8] = 'C';
  pylBufferRelease(handle_, block);
}

// The definition counts 16 bytes and each header another 16. One header with 5 bytes of data gives
// 16 + 16 + 5 = 37, without padding because it is the last; a stated 36 is one short and refused.
// With two headers the first takes 16 + 8 = 24, the second 16 + 1, which makes 57.
TEST_F(Checks, SecurityLengthCountsPaddingOfAllButTheLastHeader) {
  // The records lie one behind the other as in a caller's memory. Eight bytes for the first data
  // leave room for its 5 bytes and the padding, so that the second header starts where the check
  // expects it.
  struct {
    PYLSECDEF def;
    PYLSECHDR first;
    char firstData[8];
    PYLSECHDR second;
    char secondData[8];
  } sec{};
  sec.def = {PYLSECDEF_SIGNATURE, 1, 1, 37};
  sec.first = {PYLSECHDR_SIGNATURE, 1, 0, 5};
  EXPECT_EQ(pylVerifySecurity(handle_, &sec.def), 1);
  sec.def.Length = 36;
  EXPECT_EQ(pylVerifySecurity(handle_, &sec.def), 0);
  EXPECT_RECORDED(PYLRC_INVALID_SECURITY, 3);
  // Two headers: the first padded to 8 bytes of data.
  sec.def = {PYLSECDEF_SIGNATURE, 1, 2, 16 + 24 + 16 + 1};
  sec.second = {PYLSECHDR_SIGNATURE, 1, 0, 1};
  EXPECT_EQ(pylVerifySecurity(handle_, &sec.def), 1);
  // The lengths still add up, so the refusal at position 2 shows that headers after the first are
  // examined too.
  sec.second.Version = 2;
  clearErrors();
  EXPECT_EQ(pylVerifySecurity(handle_, &sec.def), 0);
  EXPECT_RECORDED(PYLRC_INVALID_SECURITY, 2);
  // A count beyond the stated length is a length error, not a read.
  sec.def = {PYLSECDEF_SIGNATURE, 1, 1000000, 37};
  clearErrors();
  EXPECT_EQ(pylVerifySecurity(handle_, &sec.def), 0);
  EXPECT_RECORDED(PYLRC_INVALID_SECURITY, 3);
}

}  // namespace
}  // namespace pyl
