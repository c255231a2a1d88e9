// The theme value classes: field limits, sharing and cloning, the route
// and trailer lists and their iterators.
#include <gtest/gtest.h>

#include <string>

#include "frame/impl_access.h"
#include "pylo/pylo.h"
#include "themes/impl_chain.h"
#include "themes/impl_themes.h"

namespace {

VelaRoute routeTo(const char* queue) {
  VelaRoute route;
  route.setTargetQueue(queue);
  return route;
}

// Walks the list through its public iterator, so one comparison checks both content and order; an
// empty list gives an empty string.
std::string queuesOf(const VelaRouteList& list) {
  std::string queues;
  VelaRouteListIterator it = list.getIterator();
  VelaRoute route;
  while (it.getNext(route)) queues += std::string(route.getTargetQueue()) + ";";
  return queues;
}

TEST(ThemeValues, TextFieldsAreCutAtTheirWidth) {
  // 200 characters are longer than either name field: the flow name keeps 132 of them, the service
  // name 131.
  const std::string longName(200, 'f');
  VelaBusinessFlow flow(longName.c_str(), "op");
  EXPECT_EQ(std::string(flow.getFlowName()), longName.substr(0, 132));
  EXPECT_STREQ(flow.getOperationName(), "op");
  VelaBusinessFlow copy(flow);
  copy.setFlowName("other");
  EXPECT_EQ(std::string(flow.getFlowName()).size(), 132u) << "a plain value";
  VelaBusinessService service(longName.c_str());
  EXPECT_EQ(std::string(service.getName()), longName.substr(0, 131));
  VelaRoute route;
  route.setTargetQueue("Q");
  // A null text empties the field instead of leaving "Q" in it.
  route.setTargetQueue(nullptr);
  EXPECT_STREQ(route.getTargetQueue(), "");
  EXPECT_EQ(route.getFlags(), 0ul);
}

TEST(ThemeValues, ListsHoldCopiesAndGetAtShares) {
  VelaRouteList list;
  VelaRoute first = routeTo("A");
  // The list is empty here, so index 1 lies past its end and is refused, while index 0 equals the
  // count and is taken.
  EXPECT_FALSE(list.insert(first, 1));
  EXPECT_TRUE(list.insert(first, 0));
  list.add(routeTo("C"));
  EXPECT_TRUE(list.insert(routeTo("B"), 1));
  EXPECT_TRUE(list.insert(routeTo("D"), 3)) << "index equal to the count appends";
  EXPECT_EQ(queuesOf(list), "A;B;C;D;");
  // The list holds a copy of what was added.
  EXPECT_FALSE(list.remove(first));
  first.setTargetQueue("changed");
  EXPECT_EQ(queuesOf(list), "A;B;C;D;");
  VelaRoute inside;
  // getAt gives a handle on the list's own route, so the change to "b" shows in the list, unlike
  // the change made through first.
  ASSERT_TRUE(list.getAt(inside, 1));
  inside.setTargetQueue("b");
  EXPECT_EQ(queuesOf(list), "A;b;C;D;");
  // Removal goes by identity, not by content: inside refers to the entry at index 1, whereas first
  // was only the source of a copy.
  EXPECT_TRUE(list.remove(inside));
  EXPECT_STREQ(inside.getTargetQueue(), "b") << "a removed route stays valid";
  EXPECT_FALSE(list.getAt(inside, 3));
  EXPECT_TRUE(list.remove(2u));
  EXPECT_FALSE(list.remove(2u));
  EXPECT_EQ(list.getCount(), 2u);
  VelaRouteList cloned = list.clone();
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(queuesOf(cloned), "A;C;");
}

TEST(ThemeValues, AnIteratorWalksOnFromWhereItStarted) {
  VelaRouteList list;
  list.add(routeTo("A"));
  list.add(routeTo("B"));
  VelaRouteListIterator it = list.getIterator();
  // The iterator already stands at A, so a route put in front of it is not visited.
  EXPECT_TRUE(list.insert(routeTo("front"), 0));
  VelaRoute route;
  ASSERT_TRUE(it.getNext(route));
  EXPECT_STREQ(route.getTargetQueue(), "A");
  // C comes in after the walk began and is still reached, because the iterator follows the list
  // itself and not a snapshot.
  list.add(routeTo("C"));
  VelaRouteListIterator copy(it);
  std::string rest;
  while (it.getNext(route)) rest += route.getTargetQueue();
  EXPECT_EQ(rest, "BC");
  ASSERT_TRUE(copy.getNext(route));
  EXPECT_STREQ(route.getTargetQueue(), "B") << "a copy walks on its own";
}

// What getIterator hands back when the iterator's state could not be made.
template <class Iterator, class Node>
Iterator iteratorWithoutState() {
  return VelaImplAccess::wrap<Iterator, VelaImplChainIterator<Node>>(nullptr);
}

void addNamed(VelaRouteList& list, const char* name) { list.add(routeTo(name)); }
void addNamed(VelaTrailerList& list, const char* name) {
  // The data is the single character of the name, without a terminator, so nameOf must build its
  // string from the length.
  list.add(VelaTrailer(Vela::IlsUser, 0, name, 1));
}
std::string nameOf(const VelaRoute& route) { return route.getTargetQueue(); }
std::string nameOf(const VelaTrailer& trailer) {
  unsigned long length = 0;
  const void* data = trailer.getData(length);
  return std::string(static_cast<const char*>(data), length);
}

// Runs the same steps for routes and trailers. It returns void because the ASSERT macros leave the
// function with a plain return.
template <class List, class Item, class Iterator, class Node>
void assignmentTakesThePosition() {
  List list;
  for (const char* name : {"A", "B", "C"}) addNamed(list, name);
  Iterator walked = list.getIterator();
  Item item;
  // walked has now given A and stands before B, the position the assignment below has to carry
  // over.
  ASSERT_TRUE(walked.getNext(item));

  Iterator stateless = iteratorWithoutState<Iterator, Node>();
  ASSERT_FALSE(stateless.isValid());
  stateless = walked;
  ASSERT_TRUE(stateless.isValid()) << "the assignment makes a state of its own";
  ASSERT_TRUE(stateless.getNext(item));
  EXPECT_EQ(nameOf(item), "B") << "at the other's position, not at the end";
  ASSERT_TRUE(walked.getNext(item));
  EXPECT_EQ(nameOf(item), "B") << "the other walks on its own";

  Iterator& same = walked;
  walked = same;
  ASSERT_TRUE(walked.getNext(item));
  EXPECT_EQ(nameOf(item), "C") << "assigning to itself keeps the position";

  Iterator fresh = list.getIterator();
  fresh = iteratorWithoutState<Iterator, Node>();
  EXPECT_FALSE(fresh.isValid()) << "a stateless iterator assigned is seen as one";
  EXPECT_FALSE(fresh.getNext(item));
}

TEST(ThemeValues, AssigningToAnIteratorWithoutStateTakesThePosition) {
  {
    // Both calls fail on the same lines of the template, so the trace tells which list was at
    // work.
    SCOPED_TRACE("routes");
    assignmentTakesThePosition<VelaRouteList, VelaRoute, VelaRouteListIterator, VelaImplRoute>();
  }
  {
    SCOPED_TRACE("trailers");
    assignmentTakesThePosition<VelaTrailerList, VelaTrailer, VelaTrailerListIterator,
                               VelaImplTrailer>();
  }
}

TEST(ThemeValues, TrailersCopyTheirData) {
  char data[] = "abc";
  VelaTrailer trailer(Vela::IlsUser, 7, data, 3);
  data[0] = 'x';
  unsigned long length = 0;
  const void* kept = trailer.getData(length);
  ASSERT_EQ(length, 3ul);
  EXPECT_EQ(std::string(static_cast<const char*>(kept), 3), "abc");
  // Length 0 drops the data even though the pointer is not null.
  trailer.setData(data, 0);
  EXPECT_EQ(trailer.getData(length), nullptr);
  EXPECT_EQ(length, 0ul);
  VelaTrailerList list;
  list.add(trailer);
  VelaTrailer inside;
  ASSERT_TRUE(list.getAt(inside, 0));
  EXPECT_EQ(inside.getMethod(), 7ul);
  EXPECT_EQ(inside.getType(), Vela::IlsUser);
}

TEST(ThemeValues, ThemeInfoCopiesShareAndClonesDoNot) {
  VelaThemeInfo empty;
  EXPECT_EQ(empty.getRetryCount(), 0ul);
  VelaThemeInfo emptyCopy(empty);
  // empty has no implementation to share, so this first setter makes one for emptyCopy alone.
  emptyCopy.setRetryCount(3);
  EXPECT_EQ(empty.getRetryCount(), 0ul) << "an empty info shares nothing";

  VelaThemeInfo info;
  info.setRetryCount(1);
  // getWorkflow and getRoutes return handles on the parts of info, so adding through these
  // temporaries changes info itself.
  info.getWorkflow().getRoutes().add(routeTo("A"));
  VelaThemeInfo shared(info);
  shared.setRetryCount(2);
  EXPECT_EQ(info.getRetryCount(), 2ul);
  VelaThemeInfo cloned = info.clone();
  cloned.setRetryCount(9);
  // The clone has its own workflow, so B brings its count to 2 while info stays at 1.
  cloned.getWorkflow().getRoutes().add(routeTo("B"));
  EXPECT_EQ(info.getRetryCount(), 2ul);
  EXPECT_EQ(info.getWorkflow().getRoutes().getCount(), 1u);
  EXPECT_EQ(cloned.getWorkflow().getRoutes().getCount(), 2u);
  const char id[] = "0123456789abcdefghijklmn";
  info.setThemeId(VelaMsgId(id, 24));
  EXPECT_EQ(std::string(*info.getThemeId(), 24), id);
  info.setConfirmFlags(Vela::ConfirmBoth);
  EXPECT_EQ(info.getConfirmFlags(), Vela::ConfirmBoth);
}

}  // namespace
