// Message objects: defaults, names, put settings, sharing and copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/impl_access.h"
#include "messages/impl_exception_message.h"
#include "messages/impl_incoming.h"
#include "messages/impl_outgoing.h"
#include "pylo/pylo.h"

namespace {

// The reference is to the live record, so a test can hold it once and see the effect of later
// setters through it.
const PYLMSG& recordOf(const VelaClientRequest& request) {
  return VelaImplAccess::impl(request)->record();
}

uint32_t optionsOf(const VelaClientRequest& request) {
  return VelaImplAccess::impl(request)->putOptions().options();
}

TEST(ClientRequest, ANewRequestHasTheDefaults) {
  const VelaClientRequest request("OmService");
  const PYLMSG& m = recordOf(request);
  EXPECT_EQ(m.MsgType, 0);
  // Unset fields carry -2 here, not zero, so a setter that stores 0 stays distinguishable from no
  // setting at all. The backout count has a different start value, -1.
  for (int32_t field :
       {m.Priority, m.Persistence, m.Format, m.Feedback, m.Expiry, m.CodePage, m.Encoding})
    EXPECT_EQ(field, -2);
  EXPECT_EQ(m.BackoutCount, -1);
  EXPECT_EQ(m.MsgLen, 0);
  EXPECT_EQ(m.MsgBuffer.pBuffer, nullptr);
  EXPECT_STREQ(m.FormatName, "");
  EXPECT_EQ(optionsOf(request), 0u);
  EXPECT_TRUE(request.msgId() == VelaMsgId());
  EXPECT_TRUE(request.theme().isNull());
  EXPECT_EQ(request.getILSData(), nullptr);
  EXPECT_STREQ(VelaImplAccess::impl(request)->serviceName(), "OmService");
}

TEST(ClientRequest, NamesAreCutToTheirFields) {
  VelaClientRequest request("OmService");
  // 200 characters are longer than the name fields used below, so the setters for format, profile
  // and service name have to cut it. The format name keeps 131 characters plus a terminator.
  const std::string longName(200, 'f');
  request.setFormatName(longName.c_str());
  const PYLMSG& m = recordOf(request);
  // Setting a format by name also moves the numeric format to -1.
  EXPECT_EQ(m.Format, -1);
  EXPECT_EQ(std::string(m.FormatName), longName.substr(0, 131));
  // A numeric format set afterwards replaces the -1 but leaves the name in the record, still 131
  // characters long.
  request.setFormat(2);
  EXPECT_EQ(m.Format, 2);
  EXPECT_EQ(std::strlen(m.FormatName), 131u);
  request.setApiProfileName(longName.c_str());
  PYLPUTOPT options{};
  PYLSYNC sync{};
  uint32_t theme = 0;
  VelaImplAccess::impl(request)->populate(options, sync, theme);
  // The profile text fills 132 bytes with no terminator among them, so the string is built with an
  // explicit length; reading it as a C string could run on past the text.
  EXPECT_EQ(std::string(options.APIProfile, 132), longName.substr(0, 132));
  request.setServiceName(std::string(300, 's').c_str());
  // The service name keeps 132 characters, one more than the format name.
  EXPECT_EQ(std::strlen(VelaImplAccess::impl(request)->serviceName()), 132u);
  // A null name is accepted and leaves an empty string, not a null or stale one.
  request.setMsgName(nullptr);
  EXPECT_STREQ(m.MsgName, "");
}

// A name cut at its field loses the character the cut falls in whole.
TEST(ClientRequest, NamesAreCutOnACharacterBoundary) {
  // The limit is 131 bytes. 129 + 2 bytes just fit and stay whole; 130 + 2, 129 + 3 and 128 + 4
  // each come to 132, so the last character goes entirely and 130, 129 and 128 bytes remain.
  const struct {
    std::string name;
    std::string kept;
  } cases[] = {
      {std::string(129, 'f') + "\xC3\xA9", std::string(129, 'f') + "\xC3\xA9"},
      {std::string(130, 'f') + "\xC3\xA9", std::string(130, 'f')},
      {std::string(129, 'f') + "\xE2\x82\xAC", std::string(129, 'f')},
      {std::string(128, 'f') + "\xF0\x9F\x98\x80", std::string(128, 'f')},
      {std::string(130, 'f') + "\xF0\x9F\x98\x80", std::string(130, 'f')},
  };
  for (const auto& c : cases) {
    VelaClientRequest request("OmService");
    request.setFormatName(c.name.c_str());
    // The service name has room for 132 bytes, so one leading "s" puts the cut at the same place
    // in the name and the same expected text serves both fields.
    request.setServiceName((std::string("s") + c.name).c_str());
    EXPECT_EQ(std::string(recordOf(request).FormatName), c.kept) << c.name.size();
    EXPECT_EQ(std::string(VelaImplAccess::impl(request)->serviceName()), "s" + c.kept)
        << c.name.size();
  }
}

TEST(ClientRequest, ThemeAndSelectorBits) {
  VelaClientRequest request("OmService");
  request.setNewTheme(true);
  request.setUseTheme(true);
  // The two theme settings share the bits of 0x30 and exclude each other: after both calls 0x10 is
  // left, not 0x30.
  EXPECT_EQ(optionsOf(request) & 0x30, 0x10u);
  request.setRetainTheme(false);
  // Switching retention off is a setting of its own: it sets 0x80 instead of merely clearing the
  // pair 0xC0.
  EXPECT_EQ(optionsOf(request) & 0xC0, 0x80u);
  request.setDatagram(true);
  const uint32_t before = optionsOf(request);
  // 7 is binary 111. Its low two bits fill the selector field, giving 0x3, and the third bit must
  // not change the options outside that field.
  request.setSelector(Vela::PutSelector(7));
  EXPECT_EQ(optionsOf(request) & 0x3, 0x3u);
  EXPECT_EQ(optionsOf(request) & ~0x3u, before & ~0x3u);
  // Going back to no selector must restore the exact options from before, including the theme and
  // datagram bits.
  request.setSelector(Vela::PutSelectNone);
  EXPECT_EQ(optionsOf(request), before);
}

TEST(ClientRequest, BuffersAndSharing) {
  const char data[] = "payload";
  // The length 7 leaves out the terminator of the array.
  VelaClientRequest a("OmService", data, 7);
  // Equal pointers show that an ordinary request refers to the caller's buffer and takes no copy,
  // so the buffer has to outlive its use by the request.
  EXPECT_EQ(recordOf(a).MsgBuffer.pBuffer, data);
  EXPECT_TRUE(a.setMsgBuffer(nullptr, 0));
  EXPECT_EQ(recordOf(a).MsgLen, 0);
  // This one lives on the heap so that it can be deleted while other requests still share its
  // record.
  VelaClientRequest* b = new VelaClientRequest("Other");
  *b = a;
  // After the assignment both handles stand for one record, so a priority set through b is read
  // through a.
  b->setPriority(3);
  EXPECT_EQ(recordOf(a).Priority, 3);
  VelaClientRequest c(*b);
  // Deleting one handle must leave the record alive for a and c, which still share it.
  delete b;
  c.setPriority(4);
  EXPECT_EQ(recordOf(a).Priority, 4);
}

TEST(ClientRequest, SmartMessagesCopyTheirData) {
  VelaClientRequest request("OmService");
  // From here on setMsgBuffer copies the bytes, where an ordinary request would keep the pointer.
  VelaImplAccess::impl(request)->beSmart();
  char data[] = "abc";
  ASSERT_TRUE(request.setMsgBuffer(data, 3));
  // Changing the caller's array would show in the record if the pointer had been kept.
  data[0] = 'X';
  EXPECT_EQ(std::memcmp(recordOf(request).MsgBuffer.pBuffer, "abc", 3), 0);
  // Null data with a length and a negative length are both refused, and a refused call leaves the
  // earlier three bytes in place. Null with length 0 is different: it succeeds and clears the
  // buffer.
  EXPECT_FALSE(request.setMsgBuffer(nullptr, 3));
  EXPECT_FALSE(request.setMsgBuffer(data, -1));
  EXPECT_EQ(recordOf(request).MsgLen, 3);
  EXPECT_TRUE(request.setMsgBuffer(nullptr, 0));
  EXPECT_EQ(recordOf(request).MsgBuffer.pBuffer, nullptr);
}

TEST(BeResponse, ANullRequestGivesADefaultResponse) {
  // The cast picks the constructor that takes a request; a bare nullptr would fit the one that
  // takes an impl pointer just as well and be ambiguous.
  const VelaBeResponse response(static_cast<const VelaBeRequest*>(nullptr));
  EXPECT_TRUE(response.theme().isNull());
  EXPECT_TRUE(response.msgId() == VelaMsgId());
  EXPECT_TRUE(response.correlId() == VelaMsgId());
}

// A received request around a record, as a session builds it.
class ReceivedRequest : public VelaBeRequest {
 public:
  explicit ReceivedRequest(const PYLMSG& record, uint32_t theme)
      : VelaBeRequest(new VelaImplMsgIncoming(record, theme, 0, nullptr)) {}
};

// The record points at the caller's data without copying it, so data has to stay alive for as long
// as the record or anything that views it is read.
PYLMSG receivedRecord(const char* data, int32_t length) {
  PYLMSG m = newMessageRecord();
  std::memcpy(m.MsgId, "request-id", 10);
  std::memcpy(m.CorrelId, "correl-id", 9);
  m.MsgLen = length;
  // The buffer length equals the message length, which lets a copy of the record accept the data;
  // a test can lower it to make the record inconsistent.
  m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(length), const_cast<char*>(data)};
  m.Priority = 4;
  return m;
}

TEST(BeResponse, TheAnswerKeepsTheRequestsThemeAndIdsAfterTheRequestGoes) {
  auto* request = new ReceivedRequest(receivedRecord("hi", 2), 77);
  VelaBeResponse response(request);
  // The request goes before the response is read, so a theme or id that still depended on it would
  // show up below.
  delete request;
  EXPECT_EQ(*response.theme(), 77ul);
  PYLPUTOPT options{};
  PYLSYNC sync{};
  uint32_t theme = 0;
  VelaImplAccess::impl(response)->populate(options, sync, theme);
  // The theme travels from the received record through the response's put options to the value
  // handed out by populate, 77 throughout.
  EXPECT_EQ(theme, 77u);
  EXPECT_EQ(std::memcmp(options.MsgId, "request-id", 10), 0);
  EXPECT_EQ(std::memcmp(options.CorrelId, "correl-id", 9), 0);
}

TEST(Storable, EmptyArgumentsLeaveNoDataAndCopiesShareNothing) {
  // Either half of an empty argument pair is enough to leave the storable without data: null with
  // length 10, or a pointer with length 0.
  EXPECT_EQ(VelaStorable(nullptr, 10).msgDataLength(), 0);
  EXPECT_EQ(VelaStorable("abc", 0).msgBuffer(), nullptr);
  auto* a = new VelaStorable("stored data", 11);
  a->setPriority(2);
  VelaStorable b(*a);
  b.setPriority(1);
  EXPECT_EQ(a->priority(), 2);
  EXPECT_NE(b.msgBuffer(), a->msgBuffer());
  // Assigning a storable to itself must keep its 11 bytes and not drop them before they are read.
  VelaStorable& self = *a;
  *a = self;
  EXPECT_EQ(a->msgDataLength(), 11);
  // With a gone, b can pass the checks below just by owning its bytes.
  delete a;
  ASSERT_EQ(b.msgDataLength(), 11);
  EXPECT_EQ(std::memcmp(b.msgBuffer(), "stored data", 11), 0);
}

TEST(Storable, AnIdSharedBeforeAnAssignmentKeepsItsBytes) {
  VelaStorable target;
  const VelaMsgId before("before", 6);
  target.setMsgId(before);
  VelaStorable source;
  source.setMsgId(VelaMsgId("source", 6));
  source.setCorrelId(VelaMsgId("srcco", 5));
  // The correlation id is still empty here, and other takes it before target changes. The
  // assignment below therefore has to give target new ids instead of writing into the ones already
  // handed out.
  VelaMsgId sharedWithTarget = target.correlId();
  VelaClientRequest other("OmService");
  other.setCorrelId(sharedWithTarget);
  target = source;
  EXPECT_EQ(std::memcmp(static_cast<const void*>(target.msgId()), "source", 6), 0);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(target.correlId()), "srcco", 5), 0);
  // The correlation id handed out before shows what it showed then.
  EXPECT_TRUE(other.correlId() == VelaMsgId());
}

TEST(Storable, ACopyOfABadLengthCopiesNothing) {
  PYLMSG bad = receivedRecord("abc", 3);
  bad.MsgBuffer.BufLen = 2;  // shorter than the data it claims
  VelaImplStorable source(bad, 0, nullptr);
  // The length claims 3 bytes and the buffer 2. The copy takes none at all, not the 2 that are
  // there.
  VelaImplStorable copy(source);
  EXPECT_EQ(copy.getMsgLength(), 0);
  EXPECT_EQ(copy.getMsgBuffer(), nullptr);
}

TEST(ExceptionMessage, ResultsElementsAndTexts) {
  VelaExceptionMessage message;
  VelaImplExceptionMessage& impl = *VelaImplAccess::impl(message);
  // 5 stands for no particular result; the reason still lands in the main one, as the 7 below
  // shows, and does not index past the results.
  message.setReason(Vela::ErrorSubclass(5), 7);
  message.setReason(Vela::Secondary, 8);
  // The text is cut from 300 to 199 characters.
  message.setAdditionalInfo(Vela::Primary, std::string(300, 'i').c_str());
  // 63 is binary 111111; the five lowest bits are kept, so the record shows 31.
  message.setElements(63);
  PYLEXCEPTION record{};
  impl.populate(record);
  EXPECT_EQ(record.ErrorData.Error.Main.Reason, 7u);
  EXPECT_EQ(record.ErrorData.Error.Sub.Reason, 8u);
  EXPECT_EQ(std::strlen(record.ErrorData.Error.Main.Data), 199u);
  EXPECT_EQ(record.ExceptionFlags, 31u);
  PYLPUTOPT options{};
  options.Options = 0x40;
  impl.populate(options);
  // The five element bits reach the options shifted up by twelve, 31 << 12 = 0x1F000, and are
  // added to the 0x40 already there.
  EXPECT_EQ(options.Options, 0x40u | 0x1F000u);
  // Options that come from the profile are left exactly as they are, without element bits.
  options.Options = PYLOPT_FROM_PROFILE;
  impl.populate(options);
  EXPECT_EQ(options.Options, PYLOPT_FROM_PROFILE);
  EXPECT_TRUE(message.theme().isNull());
}

TEST(ExceptionMessage, BuiltFromAReceivedRequestItOwnsACopy) {
  char data[] = "request data";
  auto* request = new ReceivedRequest(receivedRecord(data, 12), 5);
  VelaExceptionMessage message(*request);
  delete request;
  // Overwriting the 12 characters, but not the terminator, exposes a message that still points
  // into the caller's array.
  std::memset(data, 'x', sizeof data - 1);
  const PYLMSG& m = VelaImplAccess::impl(message)->record();
  ASSERT_EQ(m.MsgLen, 12);
  EXPECT_EQ(std::memcmp(m.MsgBuffer.pBuffer, "request data", 12), 0);
  EXPECT_EQ(m.Priority, 4);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(message.msgId()), "request-id", 10), 0);
}

TEST(PubSub, SubjectsAreCopiedAndFlagsKept) {
  VelaSubject subject("prices", Vela::StyleVela);
  VelaPublication publication(nullptr, subject);
  // The publication took the subject's value, so renaming the caller's subject afterwards does not
  // reach it.
  subject.setSubject("changed");
  EXPECT_STREQ(VelaImplAccess::impl(publication)->subject().name(), "prices");
  EXPECT_STREQ(VelaImplAccess::impl(publication)->serviceName(), "");
  // Copying the publication itself shares its state, unlike the subject inside it: the flag set on
  // the copy is read through the first one.
  VelaPublication shared(publication);
  shared.setRetain(true);
  EXPECT_TRUE(VelaImplAccess::impl(publication)->retain());
}

}  // namespace
