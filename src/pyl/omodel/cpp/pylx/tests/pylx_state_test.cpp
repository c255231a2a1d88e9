// The state arrays of the message classes: full round trips, the short
// form a session call writes back, and refused states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "pylo/pylo.h"
#include "pylo/pylx_state.h"
#include "pylx/tests/variant_arrays.h"

namespace {

using pylx_arrays::elementsOf;
using pylx_arrays::sameState;

template <class Message>
void roundTrip(const Message& filled, Message& empty, const char* what) {
  com::Variant first, second;
  ASSERT_EQ(pylxWriteState(filled, 0, first), S_OK) << what;
  ASSERT_EQ(pylxReadState(empty, first), S_OK) << what;
  ASSERT_EQ(pylxWriteState(empty, 0, second), S_OK) << what;
  EXPECT_TRUE(sameState(first, second)) << what;
}

TEST(PylxState, EveryMessageClassRoundTrips) {
  VelaSubject subject("news.sport");
  VelaClientRequest request("SERVICE", "data", 4, "tag", 3);
  request.setPriority(5);
  request.setFormatName("FMT");
  request.setMsgId(VelaMsgId("ID-1", 4));
  request.setNewTheme(true);
  VelaClientRequest requestCopy("");
  roundTrip(request, requestCopy, "client request");
  EXPECT_EQ(requestCopy.msgId(), request.msgId());

  VelaBeResponse response(VelaTheme(7), "answer", 6);
  VelaSecurityDef security;
  security.setBuffer(3, "key", 3);
  response.setSecurityDef(security);
  VelaBeResponse responseCopy;
  roundTrip(response, responseCopy, "element response");

  VelaPublication publication("PUB", subject);
  publication.setRetain(true);
  PylxPublication publicationCopy;
  roundTrip<VelaPublication>(publication, publicationCopy, "publication");

  VelaSubscription subscription("SUB", subject);
  subscription.setOnRequest(true);
  PylxSubscription subscriptionCopy;
  roundTrip<VelaSubscription>(subscription, subscriptionCopy, "subscription");

  VelaStorable storable("stored", 6);
  VelaStorable storableCopy;
  roundTrip(storable, storableCopy, "storable");

  PylxBeRequest beRequest, beRequestCopy;
  roundTrip<VelaBeRequest>(beRequest, beRequestCopy, "element request");
  PylxClientResponse clientResponse, clientResponseCopy;
  roundTrip<VelaClientResponse>(clientResponse, clientResponseCopy, "client response");
}

TEST(PylxState, ShortFormReplacesOnlyTheResults) {
  VelaClientRequest sent("SERVICE");
  sent.setMsgId(VelaMsgId("NEWID", 5));
  com::Variant writeBack;
  ASSERT_EQ(pylxWriteState(sent, 2, writeBack), S_OK);
  std::vector<com::Variant> e = elementsOf(writeBack);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e[0].ulVal, 2u);
  VelaClientRequest callers("KEEP");
  callers.setPriority(9);
  ASSERT_EQ(pylxReadState(callers, writeBack), S_OK);
  EXPECT_EQ(callers.msgId(), VelaMsgId("NEWID", 5));
  com::Variant full;
  ASSERT_EQ(pylxWriteState(callers, 0, full), S_OK);
  std::vector<com::Variant> f = elementsOf(full);
  // version, 4 words, 2 ids, then priority.
  ASSERT_GT(f.size(), 7u);
  EXPECT_EQ(f[7].ulVal, 9u) << "the priority the caller set stays";
  VelaLogInformation log;
  com::Variant logState;
  ASSERT_EQ(pylxWriteState(log, 2, logState), S_OK);
  EXPECT_EQ(elementsOf(logState).size(), 1u) << "version 2 of log information is the version only";
  EXPECT_EQ(pylxWriteState(log, 3, logState), E_INVALIDARG);
}

TEST(PylxState, ARefusedMessageStateChangesNothing) {
  VelaClientRequest request("SERVICE", "data", 4);
  request.setPriority(3);
  com::Variant state;
  ASSERT_EQ(pylxWriteState(request, 0, state), S_OK);
  // Element 10 (a word of the message part) as a text.
  LONG index = 10;
  com::Variant wrong = com::Variant::ofText(u"x");
  ASSERT_EQ(SafeArrayPutElement(state.parray, &index, &wrong), S_OK);
  VelaClientRequest target("TARGET", "keep", 4);
  target.setPriority(1);
  com::Variant before, after;
  ASSERT_EQ(pylxWriteState(target, 0, before), S_OK);
  EXPECT_EQ(pylxReadState(target, state), E_INVALIDARG);
  ASSERT_EQ(pylxWriteState(target, 0, after), S_OK);
  EXPECT_TRUE(sameState(before, after));
}

TEST(PylxState, IdVectorsLongerThanAnIdKeepTheirFirstBytes) {
  VelaTimestamp unused;
  (void)unused;
  VelaRetrieveOptions options;
  com::Variant state;
  ASSERT_EQ(pylxWriteState(options, 0, state), S_OK);
  std::vector<com::Variant> e = elementsOf(state);
  const LONG msgIdIndex = static_cast<LONG>(e.size()) - 2;
  com::Variant longId;
  longId.vt = VT_ARRAY | VT_UI1;
  longId.parray = SafeArrayCreateVector(VT_UI1, 0, 30);
  void* data = nullptr;
  SafeArrayAccessData(longId.parray, &data);
  for (int i = 0; i < 30; ++i) static_cast<uint8_t*>(data)[i] = static_cast<uint8_t>('A' + i);
  SafeArrayUnaccessData(longId.parray);
  LONG at = msgIdIndex;
  ASSERT_EQ(SafeArrayPutElement(state.parray, &at, &longId), S_OK);
  VelaRetrieveOptions target;
  ASSERT_EQ(pylxReadState(target, state), S_OK);
  com::Variant again;
  ASSERT_EQ(pylxWriteState(target, 0, again), S_OK);
  std::vector<com::Variant> g = elementsOf(again);
  LONG upper = -1;
  SafeArrayGetUBound(g[msgIdIndex].parray, 1, &upper);
  EXPECT_EQ(upper, 23);
  LONG last = 23;
  uint8_t byte = 0;
  SafeArrayGetElement(g[msgIdIndex].parray, &last, &byte);
  EXPECT_EQ(byte, 'A' + 23);
}

TEST(PylxState, ExceptionMessagesAndDirectoryItemsRoundTrip) {
  VelaExceptionMessage exception("user data", 9);
  exception.setElements(63);
  exception.setReturnCode(Vela::Secondary, 44);
  exception.setAdditionalInfo(Vela::Primary, "why");
  VelaExceptionMessage exceptionCopy;
  roundTrip(exception, exceptionCopy, "exception message");

  VelaDirectoryItem item("cn=a,o=b", "person");
  item.addAttribute("mail", "a@b");
  PylxDirectoryItem itemCopy;
  roundTrip<VelaDirectoryItem>(item, itemCopy, "directory item");
  // A count of pairs beyond the elements there is refused whole.
  com::Variant state;
  ASSERT_EQ(pylxWriteState(item, 0, state), S_OK);
  LONG countAt = 3;
  com::Variant huge;
  huge.vt = VT_INT;
  huge.intVal = 1000000;
  ASSERT_EQ(SafeArrayPutElement(state.parray, &countAt, &huge), S_OK);
  com::Variant before, after;
  ASSERT_EQ(pylxWriteState(itemCopy, 0, before), S_OK);
  EXPECT_EQ(pylxReadState(itemCopy, state), E_INVALIDARG);
  ASSERT_EQ(pylxWriteState(itemCopy, 0, after), S_OK);
  EXPECT_TRUE(sameState(before, after));
}

TEST(PylxState, ValuesAndOptionsRoundTrip) {
  VelaTimestamp timestamp(7, 8), timestampCopy;
  roundTrip(timestamp, timestampCopy, "timestamp");
  VelaSubject subject("a.b", Vela::StyleVela);
  PylxSubject subjectCopy;
  roundTrip<VelaSubject>(subject, subjectCopy, "subject");
  VelaSyncpointDef sync(Vela::SyncLocal), syncCopy;
  roundTrip(sync, syncCopy, "syncpoint");
  VelaSecurityDef security, securityCopy;
  security.setBuffer(4, "abc", 3);
  roundTrip(security, securityCopy, "security");
  VelaDirectoryAccess access("me", "pw"), accessCopy;
  roundTrip(access, accessCopy, "directory access");
  EXPECT_STREQ(accessCopy.getUserId(), "me");
  // The array any script may read holds no password; the direct copy of
  // the server's own objects carries it.
  const char* arrayPassword = accessCopy.getPassword();
  EXPECT_STREQ(arrayPassword ? arrayPassword : "", "");
  VelaDirectoryAccess direct;
  EXPECT_EQ(pylxCopyState(access, 0, direct), 0);
  EXPECT_STREQ(direct.getUserId(), "me");
  EXPECT_STREQ(direct.getPassword(), "pw");
  VelaILSData ils, ilsCopy;
  roundTrip(ils, ilsCopy, "inline-service data");
  VelaLogInformation log, logCopy;
  log.setSeverity(static_cast<Vela::Severity>(2));
  log.setUserText("text");
  log.setUserData("data", 4);
  roundTrip(log, logCopy, "log information");
  VelaStoreOptions store, storeCopy;
  store.setApiProfileName("API");
  roundTrip(store, storeCopy, "store options");
  VelaRetrieveOptions retrieve, retrieveCopy;
  retrieve.setWaitInterval(12);
  roundTrip(retrieve, retrieveCopy, "retrieve options");
  VelaGetOptions get, getCopy;
  get.setSubjectStyle(Vela::StyleVela);
  get.setSecurityDef(security);
  roundTrip(get, getCopy, "get options");
  VelaExceptionOptions exception, exceptionCopy;
  exception.setServiceName("EMS");
  roundTrip(exception, exceptionCopy, "exception options");
  VelaReportOptions report, reportCopy;
  report.setDefaultActions(8);
  roundTrip(report, reportCopy, "report options");
}

}  // namespace
