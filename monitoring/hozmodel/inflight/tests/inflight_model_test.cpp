#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "inflight/tests/inflight_records.h"

namespace hoz {
namespace {

using testing::ClientRef;
using testing::Event;

const std::vector<std::string> kRoutes = {"SrvComp", kClientComponent};

Event server(int32_t type, const char* tag, uint32_t seconds, uint32_t index = 0) {
  Event e;
  e.type = type;
  e.tag = tag;
  e.component = "SrvComp";
  e.seconds = seconds;
  e.index = index;
  return e;
}

TEST(InflightModel, ABranchKeepsItsNameUpToItsFieldOrItsFirstNul) {
  const std::string longName(200, '7');
  const InflightBranch cut(longName);
  EXPECT_EQ(std::string(cut.Branch), longName.substr(0, sizeof cut.Branch - 1));
  const InflightBranch stopped(std::string_view("1.3\0.9", 5));
  EXPECT_STREQ(stopped.Branch, "1.3");
}

// A client's send of another message of the theme.
Event send2(unsigned char theme, const char* tag) {
  Event e;
  e.theme = theme;
  e.tag = tag;
  return e;
}

std::vector<std::string> eventTags(const InflightBranch& branch) {
  std::vector<std::string> tags;
  for (auto* at = branch.FirstEvent(); at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
    tags.push_back(at->Record().Tag() + "/" + std::to_string(at->Record().Index()));
  return tags;
}

TEST(InflightModel, AnEarlyServerEventIsAdoptedAtTheClientsSend) {
  ClientRef client;
  EXPECT_EQ(client.Place(server(kRcveRequest, "1.2", 1001)), 0);
  EXPECT_EQ(client.ref.inflightList.early.Count(), 1);
  EXPECT_EQ(client.ref.inflightList.entries.Count(), 0);
  EXPECT_EQ(client.Place(Event{}, &kRoutes), 1);
  EXPECT_EQ(client.ref.inflightList.early.Count(), 0);
  const InflightDataItem* entry = FirstEntry(client.ref.inflightList);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Number, 1u);
  EXPECT_EQ(eventTags(*entry->FirstBranch()), (std::vector<std::string>{"1.1/0", "1.2/0"}));
  EXPECT_EQ(entry->Updates, 3u);  // workflow, send, adopted receipt
}

TEST(InflightModel, TheFiftyFirstParkedEventPushesOutTheOldest) {
  ClientRef client;
  for (uint32_t i = 0; i < 51; ++i) client.Place(server(kRcveRequest, "1.2", 1001, i));
  EXPECT_EQ(client.ref.inflightList.early.Count(), kMaxEarlyEvents);
  auto* oldest = static_cast<HOZINFLIGHT*>(client.ref.inflightList.early.FirstObject());
  EXPECT_EQ(oldest->Record().Index(), 1u);
}

TEST(InflightModel, EventsSortByHopAndIndexAndTheSameHopAndIndexReplaces) {
  ClientRef client;
  client.Place(Event{}, &kRoutes);
  client.Place(server(kSendReply, "1.3", 1003));
  client.Place(server(kRcveRequest, "1.2", 1002, 1));
  client.Place(server(kRcveRequest, "1.2", 1002, 0));
  client.Place(server(kRcveRequest, "1.2", 1005, 1));  // replaces hop 2 index 1
  const InflightDataItem* entry = FirstEntry(client.ref.inflightList);
  EXPECT_EQ(eventTags(*entry->FirstBranch()),
            (std::vector<std::string>{"1.1/0", "1.2/0", "1.2/1", "1.3/0"}));
  // Out of order: received no later than the event after it.
  const auto* second =
      static_cast<HOZINFLIGHT*>(entry->FirstBranch()->FirstEvent()->item.NextObject());
  EXPECT_EQ(second->extra->Received.seconds, 1002u);
  const auto* third = static_cast<HOZINFLIGHT*>(second->item.NextObject());
  EXPECT_EQ(third->extra->Received.seconds, 1003u);
}

TEST(InflightModel, ACloseThemeIsKeptWithIndexZeroOnABranchThatSortsLast) {
  ClientRef client;
  client.Place(Event{}, &kRoutes);
  client.Place(server(kCloseTheme, "1.4.CLOSETHEME.1", 1010, 7));
  client.Place(server(kSendRequest, "1.4.2.1", 1011));
  client.Place(server(kSendRequest, "1.4.1.1", 1012));
  const InflightBranch* top = FirstEntry(client.ref.inflightList)->FirstBranch();
  std::vector<std::string> subs;
  for (auto* at = top->FirstSub(); at; at = static_cast<InflightBranch*>(at->item.NextObject()))
    subs.push_back(at->Branch);
  EXPECT_EQ(subs, (std::vector<std::string>{"1.4.1", "1.4.2", "1.4.CLOSETHEME"}));
  const InflightBranch* closing = static_cast<InflightBranch*>(top->subTree.Tail()->Object());
  EXPECT_EQ(closing->FirstEvent()->Record().Index(), 0u);
}

TEST(InflightModel, ATagWithoutADotIsMessageZeroAtHopOne) {
  ClientRef client;
  Event bare;
  bare.tag = "5";
  EXPECT_EQ(client.Place(bare, &kRoutes), 1);
  const InflightDataItem* entry = FirstEntry(client.ref.inflightList);
  EXPECT_EQ(entry->Number, 0u);
  EXPECT_STREQ(entry->identity.Tag, "0.1");
  EXPECT_STREQ(entry->FirstBranch()->Branch, "0");
}

TEST(InflightModel, TheEleventhMessageDeletesTheOldestOfTheOwnListOnly) {
  ClientRef client;
  InflightDataList requestList(kSampleInflight, &client.ref);
  for (unsigned char theme = 1; theme <= 11; ++theme) {
    Event send;
    send.theme = theme;
    client.Place(send, &kRoutes);
    client.Place(requestList, send, &kRoutes, 1);
  }
  EXPECT_EQ(client.ref.inflightList.entries.Count(), 10);
  EXPECT_EQ(FirstEntry(client.ref.inflightList)->identity.ThemeId[0], 2);
  EXPECT_EQ(requestList.entries.Count(), 11);
  RemoveList(requestList);
}

// Each event finds its own message's entry among many, by theme id and the
// first number of its tag; an entry pushed out is found no more, and an
// event for it is parked as one that came before its message.
TEST(InflightModel, EachEventFindsItsMessagesEntryAndNoneThatLeft) {
  ClientRef client;
  for (unsigned char theme = 1; theme <= 11; ++theme) {
    Event send;
    send.theme = theme;
    client.Place(send, &kRoutes);
  }
  Event second = send2(3, "2.1");
  EXPECT_EQ(client.Place(second, &kRoutes), 1);  // a second message of one theme id
  EXPECT_EQ(client.ref.inflightList.entries.Count(), 10);
  struct Case {
    unsigned char theme;
    const char* tag;
    int placed;
  };
  const Case cases[] = {{2, "1.2", 0},  // theme 1 and 2 left for the newest
                        {1, "1.2", 0},  {3, "1.2", 1}, {3, "2.2", 1},
                        {11, "1.3", 1}, {11, "2.2", 0}};  // no message 2 of that theme
  for (const Case& c : cases) {
    Event reply = server(kSendReply, c.tag, 1010);
    reply.theme = c.theme;
    EXPECT_EQ(client.Place(reply), c.placed) << int(c.theme) << " " << c.tag;
  }
  std::map<std::string, size_t> events;
  for (const InflightDataItem* at = FirstEntry(client.ref.inflightList); at; at = NextEntry(at))
    events[std::to_string(at->identity.ThemeId[0]) + "/" + std::to_string(at->Number)] =
        eventTags(*at->FirstBranch()).size();
  EXPECT_EQ(events.count("1/1") + events.count("2/1"), 0u);
  EXPECT_EQ(events["3/1"], 2u);
  EXPECT_EQ(events["3/2"], 2u);
  EXPECT_EQ(events["11/1"], 2u);
  EXPECT_EQ(events["4/1"], 1u);
  EXPECT_EQ(client.ref.inflightList.early.Count(), 3);
}

TEST(InflightModel, OtherKindsMakeAnEntryFromAnyFirstEvent) {
  ClientRef client;
  EXPECT_EQ(client.Place(client.ref.eteList, server(kRcveRequest, "1.2", 1001)), 1);
  EXPECT_EQ(client.ref.eteList.entries.Count(), 1);
}

}  // namespace
}  // namespace hoz
