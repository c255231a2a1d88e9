// Inline-service data set on a request or a response travel only through a
// service exit of their method: pyltestils4 (method 4) carries its
// sender's data in its trailer and hands them to the receiving
// application, where the received message's getILSData reads them. Data of
// another method or type reach no exit and come back nowhere. Over the real
// core, the embedded queue manager and the LDIF directory.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core_holds.h"
#include "frame/impl_access.h"
#include "message_text.h"
#include "messages/impl_incoming.h"
#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session_environment.h"
#include "values/impl_ils_data.h"

namespace {

using pylo_test::textOf;

// The largest data a trailer's header can measure (a version 1 trailer).
constexpr size_t kLargestTrailerData = 65511;

std::string everyByteValue() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// The data a received message's inline-service data hold under the key;
// "(none)" when it has none there.
template <class Message>
std::string ilsDataOf(const Message& message, int method, Vela::ILSType type) {
  std::unique_ptr<VelaILSData> data(message.getILSData());
  if (!data) return "(none)";
  int length = 0;
  const void* bytes = data->getBuffer(length, method, type);
  if (!bytes) return "(none)";
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(length));
}

class InlineServiceData : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(environment_.addEntries("ils_carrier.ldif")); }

  // Puts a request to OmIlsService with the data under the key and commits
  // it; the put's result (a failed one is not committed, so its error stays).
  bool putWith(VelaClient& client, VelaClientRequest& request, const std::string& bytes, int method,
               Vela::ILSType type) {
    VelaILSData data;
    EXPECT_TRUE(data.setBuffer(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()),
                               method, type));
    request.setILSData(data);
    request.setFormatName(pylo_test::kFormat);
    request.setPersistence(Vela::NotPersistent);
    if (!client.put(request)) return false;
    EXPECT_TRUE(client.commitLocal()) << textOf(client.error());
    return true;
  }

  std::unique_ptr<VelaBeRequest> received(VelaBusinessElement& element, unsigned long wait) {
    VelaGetOptions options;
    options.setWaitInterval(wait);
    std::unique_ptr<VelaBeRequest> request(element.get(options));
    EXPECT_TRUE(element.commitLocal());
    return request;
  }

  pylo_test::SessionEnvironment environment_;
};

struct Carried {
  const char* name;
  std::string bytes;
  int method;
  Vela::ILSType type;
  bool comesBack;
};

TEST_F(InlineServiceData, ARequestCarriesThemToTheElementThroughTheExitOfTheirMethod) {
  VelaClient client("OmIlsClient");
  VelaBusinessElement element("OmIlsServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  const Carried cases[] = {
      {"every byte value", everyByteValue(), 4, Vela::IlsUser, true},
      {"the largest a trailer holds", std::string(kLargestTrailerData, '\xA5'), 4, Vela::IlsUser,
       true},
      {"one byte", std::string(1, '\0'), 4, Vela::IlsUser, true},
      {"a method no exit has", "for method 5", 5, Vela::IlsUser, false},
      {"transport data of method 4", "for the transport", 4, Vela::IlsTransportData, false},
  };
  for (const Carried& sent : cases) {
    SCOPED_TRACE(sent.name);
    VelaClientRequest request("OmIlsService", "carried", 7);
    ASSERT_TRUE(putWith(client, request, sent.bytes, sent.method, sent.type))
        << textOf(client.error());
    std::unique_ptr<VelaBeRequest> got = received(element, pylo_test::kWaitMillis);
    ASSERT_NE(got, nullptr) << textOf(element.error());
    EXPECT_EQ(pylo_test::dataOf(*got), "carried");
    EXPECT_EQ(ilsDataOf(*got, sent.method, sent.type), sent.comesBack ? sent.bytes : "(none)");
  }
}

TEST_F(InlineServiceData, OneBytePastWhatATrailerHoldsIsRefusedAndNothingIsSent) {
  VelaClient client("OmIlsClient");
  VelaBusinessElement element("OmIlsServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaClientRequest request("OmIlsService", "too much", 8);
  EXPECT_FALSE(
      putWith(client, request, std::string(kLargestTrailerData + 1, 'x'), 4, Vela::IlsUser));
  ASSERT_TRUE(client.anyError());
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLRC_INVALID_TRAILER)
      << textOf(client.error());
  EXPECT_NE(textOf(client.error()).find("User ILS trailer too large"), std::string::npos)
      << textOf(client.error());
  EXPECT_EQ(received(element, 0), nullptr);
  EXPECT_FALSE(element.anyError()) << textOf(element.error());
}

TEST_F(InlineServiceData, AResponseCarriesThemBackToTheClient) {
  VelaClient client("OmIlsClient");
  VelaBusinessElement element("OmIlsServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  VelaClientRequest request("OmIlsService", "ask", 3);
  ASSERT_TRUE(putWith(client, request, "asked", 4, Vela::IlsUser)) << textOf(client.error());
  std::unique_ptr<VelaBeRequest> got = received(element, pylo_test::kWaitMillis);
  ASSERT_NE(got, nullptr) << textOf(element.error());
  const std::string answerData = everyByteValue();
  VelaILSData data;
  ASSERT_TRUE(data.setBuffer(const_cast<char*>(answerData.data()),
                             static_cast<int>(answerData.size()), 4, Vela::IlsUser));
  VelaBeResponse answer(got.get());
  answer.setFormatName(pylo_test::kFormat);
  answer.setPersistence(Vela::NotPersistent);
  answer.setMsgBuffer("answered", 8);
  answer.setILSData(data);
  ASSERT_TRUE(element.put(answer)) << textOf(element.error());
  ASSERT_TRUE(element.commitLocal());
  VelaGetOptions forResponse(request);
  forResponse.setWaitInterval(pylo_test::kWaitMillis);
  std::unique_ptr<VelaClientResponse> response(client.get(forResponse));
  ASSERT_NE(response, nullptr) << textOf(client.error());
  EXPECT_EQ(pylo_test::dataOf(*response), "answered");
  EXPECT_EQ(ilsDataOf(*response, 4, Vela::IlsUser), answerData);
}

// Data an element received stay readable after its own disconnect: the
// layer keeps them while the thread's client is still connected, and the
// message keeps them once the thread's last connection took the layer's
// blocks; for data objects got before and after the disconnect alike.
TEST_F(InlineServiceData, ReceivedOnesStayAfterTheirSessionsDisconnect) {
  for (const bool lastConnection : {false, true}) {
    SCOPED_TRACE(lastConnection ? "the thread's last connection" : "the client stays");
    VelaClient client("OmIlsClient");
    VelaBusinessElement element("OmIlsServer");
    ASSERT_TRUE(client.isConnected()) << textOf(client.error());
    ASSERT_TRUE(element.isConnected()) << textOf(element.error());
    VelaClientRequest request("OmIlsService", "kept", 4);
    const std::string bytes = everyByteValue();
    ASSERT_TRUE(putWith(client, request, bytes, 4, Vela::IlsUser)) << textOf(client.error());
    std::unique_ptr<VelaBeRequest> got = received(element, pylo_test::kWaitMillis);
    ASSERT_NE(got, nullptr) << textOf(element.error());
    std::unique_ptr<VelaILSData> before(got->getILSData());
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(element.disconnect()) << textOf(element.error());
    if (lastConnection) {
      ASSERT_TRUE(client.disconnect()) << textOf(client.error());
    }
    int length = 0;
    const void* back = before->getBuffer(length, 4, Vela::IlsUser);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)), bytes);
    EXPECT_EQ(ilsDataOf(*got, 4, Vela::IlsUser), bytes);
    EXPECT_EQ(ilsDataOf(*got, 5, Vela::IlsUser), "(none)");
    // A walk gives the one entry, ends once, then starts again.
    std::unique_ptr<VelaILSData> after(got->getILSData());
    ASSERT_NE(after, nullptr);
    for (int round = 0; round < 2; ++round) {
      int method = 0;
      Vela::ILSType type = Vela::IlsCore;
      const void* next = after->getNextBuffer(length, method, type);
      ASSERT_NE(next, nullptr) << round;
      EXPECT_EQ(std::string(static_cast<const char*>(next), static_cast<size_t>(length)), bytes);
      EXPECT_EQ(method, 4);
      EXPECT_EQ(type, Vela::IlsUser);
      EXPECT_EQ(after->getNextBuffer(length, method, type), nullptr) << round;
    }
  }
}

// What the exit answered at the connect is the session's until it
// disconnects; a data object got before keeps it after the thread's last
// connection.
TEST_F(InlineServiceData, WhatTheExitsAnsweredAtTheConnectOutliveIt) {
  const std::string bytes = everyByteValue();
  VelaILSData given;
  ASSERT_TRUE(given.setBuffer(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 4,
                              Vela::IlsUser));
  VelaClient client("OmIlsClient", 0, VelaSecurityDef(), nullptr, given);
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  std::unique_ptr<VelaILSData> answer(client.getILSData());
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(client.disconnect()) << textOf(client.error());
  EXPECT_EQ(client.getILSData(), nullptr);
  int length = 0;
  const void* back = answer->getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)), bytes);
}

// The block the layer made for a received message's data goes with the
// message and the data objects made from it: an element's gets one after
// another leave none behind while it stays connected.
TEST_F(InlineServiceData, ReceivedOnesLeaveNoBlockOnceTheyGo) {
  VelaClient client("OmIlsClient");
  VelaBusinessElement element("OmIlsServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    VelaClientRequest request("OmIlsService", "gone", 4);
    ASSERT_TRUE(putWith(client, request, "carried", 4, Vela::IlsUser)) << textOf(client.error());
    std::unique_ptr<VelaBeRequest> got = received(element, pylo_test::kWaitMillis);
    ASSERT_NE(got, nullptr) << textOf(element.error());
    const uint32_t handle = VelaImplAccess::impl(*got)->ilsHandle();
    std::unique_ptr<VelaILSData> data(got->getILSData());
    ASSERT_NE(data, nullptr);
    got.reset();
    EXPECT_TRUE(pylo_test::coreHolds(handle)) << "the data object still reads it";
    data.reset();
    EXPECT_FALSE(pylo_test::coreHolds(handle));
  }
}

// The block the layer made for what a connect's exits answered goes once
// nothing holds it: a program that connects and disconnects again and
// again, with the thread kept alive by another connection, gathers none,
// whether or not a data object read the answer first.
TEST_F(InlineServiceData, WhatEachConnectAnsweredLeavesNoBlockOnceItGoes) {
  VelaBusinessElement stays("OmIlsServer");
  ASSERT_TRUE(stays.isConnected()) << textOf(stays.error());
  VelaILSData given;
  ASSERT_TRUE(given.setBuffer(const_cast<char*>("answered"), 8, 4, Vela::IlsUser));
  for (const bool dataObject : {false, true, false, true}) {
    SCOPED_TRACE(dataObject ? "a data object read it" : "nothing read it");
    VelaClient client("OmIlsClient", 0, VelaSecurityDef(), nullptr, given);
    ASSERT_TRUE(client.isConnected()) << textOf(client.error());
    std::unique_ptr<VelaILSData> answer(client.getILSData());
    ASSERT_NE(answer, nullptr);
    const uint32_t handle = VelaImplAccess::impl(*answer)->handle();
    ASSERT_TRUE(pylo_test::coreHolds(handle));
    if (!dataObject) answer.reset();
    ASSERT_TRUE(client.disconnect()) << textOf(client.error());
    EXPECT_FALSE(pylo_test::coreHolds(handle));
    if (!dataObject) continue;
    int length = 0;
    const void* back = answer->getBuffer(length, 4, Vela::IlsUser);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)), "answered");
  }
}

// The data a put returned, set on other requests, go with their puts: while
// the block they came in lasts; once the end of the connection that
// returned them had the request keep them and close it; and after the
// thread's last connection took the block made for them from the copy.
TEST_F(InlineServiceData, WhatAPutReturnedGoesOnWithOtherRequests) {
  VelaClient client("OmIlsClient");
  VelaBusinessElement element("OmIlsServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  const std::string bytes = everyByteValue();
  VelaClientRequest first("OmIlsService", "first", 5);
  ASSERT_TRUE(putWith(client, first, bytes, 4, Vela::IlsUser)) << textOf(client.error());
  ASSERT_NE(received(element, pylo_test::kWaitMillis), nullptr) << textOf(element.error());
  std::unique_ptr<VelaILSData> returned(first.getILSData());
  ASSERT_NE(returned, nullptr);
  enum class Ends { Nothing, TheClient, Both };
  const struct {
    const char* name;
    Ends ends;
  } rounds[] = {{"the block lasts", Ends::Nothing},
                {"the client connected again", Ends::TheClient},
                {"the block made from the copy lasts", Ends::Nothing},
                {"both connected again", Ends::Both}};
  for (const auto& [name, ends] : rounds) {
    SCOPED_TRACE(name);
    if (ends != Ends::Nothing) {
      ASSERT_TRUE(client.disconnect()) << textOf(client.error());
      if (ends == Ends::Both) {
        ASSERT_TRUE(element.disconnect()) << textOf(element.error());
      }
      ASSERT_TRUE(client.connect("OmIlsClient")) << textOf(client.error());
      if (ends == Ends::Both) {
        ASSERT_TRUE(element.connect("OmIlsServer")) << textOf(element.error());
      }
    }
    VelaClientRequest next("OmIlsService", "next", 4);
    next.setILSData(*returned);
    next.setFormatName(pylo_test::kFormat);
    next.setPersistence(Vela::NotPersistent);
    ASSERT_TRUE(client.put(next)) << textOf(client.error());
    ASSERT_TRUE(client.commitLocal()) << textOf(client.error());
    EXPECT_EQ(ilsDataOf(next, 4, Vela::IlsUser), bytes);
    std::unique_ptr<VelaBeRequest> got = received(element, pylo_test::kWaitMillis);
    ASSERT_NE(got, nullptr) << textOf(element.error());
    EXPECT_EQ(pylo_test::dataOf(*got), "next");
    EXPECT_EQ(ilsDataOf(*got, 4, Vela::IlsUser), bytes);
  }
}

// A worker connects a client with data for the exits to answer and an
// element, takes a request carrying data and ends, its sessions and what
// they gave kept by the application: the data read on another thread after
// the thread's end, which ended both connections, are what came.
TEST_F(InlineServiceData, TheyOutliveTheThreadThatConnectedTheirSessions) {
  const std::string bytes = everyByteValue();
  VelaClient sender("OmIlsClient");
  ASSERT_TRUE(sender.isConnected()) << textOf(sender.error());
  VelaClientRequest request("OmIlsService", "carried", 7);
  ASSERT_TRUE(putWith(sender, request, bytes, 4, Vela::IlsUser)) << textOf(sender.error());
  std::optional<VelaClient> client;
  std::optional<VelaBusinessElement> element;
  std::unique_ptr<VelaBeRequest> got;
  std::unique_ptr<VelaILSData> answer;
  std::unique_ptr<VelaILSData> carried;
  std::thread([&] {
    // The layer's data handles are the thread's.
    VelaILSData given;
    if (!given.setBuffer(const_cast<char*>("answered"), 8, 4, Vela::IlsUser)) return;
    client.emplace("OmIlsClient", 0, VelaSecurityDef(), nullptr, given);
    element.emplace("OmIlsServer");
    answer.reset(client->getILSData());
    got = received(*element, pylo_test::kWaitMillis);
    if (got) carried.reset(got->getILSData());
  }).join();
  ASSERT_TRUE(client && element);
  ASSERT_TRUE(got && answer && carried) << textOf(element->error()) << textOf(client->error());
  EXPECT_FALSE(client->isConnected());
  EXPECT_FALSE(element->isConnected());
  const struct {
    const char* name;
    VelaILSData* data;
    const char* expected;
  } reads[] = {{"the connect's answer", answer.get(), "answered"},
               {"a request's data got on the worker", carried.get(), bytes.c_str()}};
  for (const auto& [name, data, expected] : reads) {
    SCOPED_TRACE(name);
    int length = 0;
    const void* back = data->getBuffer(length, 4, Vela::IlsUser);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)),
              std::string(expected, name == reads[1].name ? bytes.size() : 8));
  }
  EXPECT_EQ(ilsDataOf(*got, 4, Vela::IlsUser), bytes);
  EXPECT_EQ(client->getILSData(), nullptr);
  EXPECT_TRUE(client->disconnect()) << textOf(client->error());
  EXPECT_TRUE(element->disconnect()) << textOf(element->error());
  client.reset();
  element.reset();
  EXPECT_EQ(ilsDataOf(*got, 4, Vela::IlsUser), bytes);
}

}  // namespace
