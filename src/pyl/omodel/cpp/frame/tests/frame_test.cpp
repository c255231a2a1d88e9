// The class frame: the type scheme, the bounded trace stream, themes and the
// sharing of implementations.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/impl_access.h"
#include "frame/impl_error.h"
#include "frame/impl_shareable.h"
#include "pylo/pylo.h"
#include "values/impl_msg_id.h"

namespace {

// Every typed class answers its own name and "VelaTypeBase", and nothing else.
template <class T>
void expectTypeScheme(T& object, const char* name, const char* unrelated) {
  // Results are compared with the VelaTypeBase pointer because castTo hands out that subobject's
  // address as void*, which need not equal the address of T when T has further bases.
  VelaTypeBase* base = &object;
  EXPECT_STREQ(object.typeId(), name);
  EXPECT_STREQ(T::classTypeId(), name);
  EXPECT_EQ(base->castTo(name), static_cast<void*>(base)) << name;
  EXPECT_EQ(base->castTo("VelaTypeBase"), static_cast<void*>(base)) << name;
  EXPECT_EQ(base->castTo(unrelated), nullptr) << name;
  EXPECT_EQ(base->constCastTo(name), static_cast<const void*>(base)) << name;
}

TEST(TypeScheme, EachTypedClassKnowsOnlyItselfAndTheBase) {
  VelaClient client;
  VelaBusinessElement element;
  VelaClientRequest request("OmService");
  VelaBeResponse response;
  VelaStorable storable;
  VelaExceptionMessage exception;
  VelaPublication publication("OmService", VelaSubject("news"));
  VelaSubscription subscription("OmService", VelaSubject("news"));
  expectTypeScheme(client, "VelaClient", "VelaBusinessElement");
  expectTypeScheme(element, "VelaBusinessElement", "VelaClient");
  // Both names begin with "VelaClientRe", so a comparison that stopped at a common prefix would be
  // caught here.
  expectTypeScheme(request, "VelaClientRequest", "VelaClientResponse");
  expectTypeScheme(response, "VelaBeResponse", "VelaBeRequest");
  expectTypeScheme(storable, "VelaStorable", "VelaClientRequest");
  expectTypeScheme(exception, "VelaExceptionMessage", "VelaStorable");
  expectTypeScheme(publication, "VelaPublication", "VelaClientRequest");
  expectTypeScheme(subscription, "VelaSubscription", "VelaPublication");
  EXPECT_TRUE(VelaTypeBase::compareTypeId("abc", "abc"));
  // The first three characters agree and the difference is the NUL of "abc" against 'd', so the
  // comparison has to take in the terminator.
  EXPECT_FALSE(VelaTypeBase::compareTypeId("abc", "abcd"));
}

TEST(TraceStream, FourHundredCharactersKeepThreeHundredFiftyAndTheMark) {
  VelaTraceStream stream;
  const std::string text(400, 'x');
  stream.write(text.c_str());
  // The 350 characters that fit take indexes 0 to 349 and the mark takes 350. The length counts
  // the mark but not the NUL, hence 351.
  EXPECT_EQ(stream.length(), 351u);
  EXPECT_EQ(std::string(stream.str()), std::string(350, 'x') + "+");
  // With the length past kTextMax, each overload leaves the text alone. The integer and address
  // forms still format their value, then are turned away in the text overload.
  stream.write('y');
  stream.write("more");
  stream.write(12);
  stream.write(static_cast<const void*>(&stream));
  EXPECT_EQ(stream.length(), 351u);
  EXPECT_EQ(std::string(stream.str()), std::string(350, 'x') + "+");
}

TEST(TraceStream, ACharacterAtTheLastPlaceBecomesTheMark) {
  VelaTraceStream stream;
  stream.write(std::string(349, 'a').c_str());
  // 'b' takes index 349 and fills the text exactly, which sets no mark yet. 'c' is the first
  // character too many and is stored as '+', and 'd' is dropped.
  stream.write('b');
  stream.write('c');
  stream.write('d');
  EXPECT_EQ(std::string(stream.str()), std::string(349, 'a') + "b+");
}

TEST(TraceStream, NumbersFollowTheRadixAsThirtyTwoBitWords) {
  struct Case {
    VelaTraceRadix radix;
    long value;
    const char* text;
  };
  // The -1 rows pin the narrowing to 32 bits: hex gives eight f's even where long has 64 bits,
  // while decimal keeps the sign.
  const Case cases[] = {{VelaTraceRadix::hex, 255, "ff"},
                        {VelaTraceRadix::hex, -1, "ffffffff"},
                        {VelaTraceRadix::dec, 255, "255"},
                        {VelaTraceRadix::dec, -1, "-1"}};
  for (const Case& c : cases) {
    VelaTraceStream stream;
    stream.setRadix(c.radix);
    stream.write(c.value);
    EXPECT_STREQ(stream.str(), c.text);
  }
  VelaTraceStream stream;
  stream.write(static_cast<const char*>(nullptr));
  // reset only sets the length to 0; str then puts the NUL at index 0, which hides the "(null)"
  // written before.
  EXPECT_STREQ(stream.reset().str(), "");
  stream.write(static_cast<const char*>(nullptr));
  EXPECT_STREQ(stream.str(), "(null)");
}

TEST(Theme, CopiesAreValues) {
  VelaTheme first(42);
  VelaTheme copy(first);
  EXPECT_TRUE(copy == first);
  // The copy has its own implementation, so clearing it must leave first at 42.
  copy.setNull();
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(*first, 42ul);
  EXPECT_TRUE(copy != first);
  VelaTheme other;
  other = first;
  EXPECT_EQ(static_cast<unsigned long>(other), 42ul);
}

TEST(SharedHandles, AssigningToItselfOrToASharerLeavesTheCount) {
  VelaMsgId a("abc", 3);
  VelaMsgId b(a);
  const VelaImplShareable* impl = VelaImplAccess::impl(a);
  // The borrowed pointer adds no reference, so the count is 2, for a and b. The test stops here if
  // they don't share, since the later counts would mean nothing.
  ASSERT_EQ(impl->count(), 2);
  VelaMsgId& alias = a;
  a = alias;
  a = b;
  b = a;
  EXPECT_EQ(impl->count(), 2);
  {
    // Assignment moves c onto the implementation of a, raising the count from 2 to 3, and the end
    // of the block gives that reference back.
    VelaMsgId c;
    c = a;
    EXPECT_EQ(impl->count(), 3);
  }
  EXPECT_EQ(impl->count(), 2);
}

// Handles sharing one implementation may be copied and dropped on several
// threads at once: the count is atomic.
TEST(SharedHandles, CopiesOnManyThreadsKeepTheCount) {
  VelaMsgId id("shared", 6);
  VelaError error;
  const VelaImplShareable* idImpl = VelaImplAccess::impl(id);
  const VelaImplShareable* errorImpl = VelaImplAccess::impl(error);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // In each round copy and assigned both hold the implementation of id, and errorCopy holds
      // that of error. With four threads the counts peak at no more than 9 and 5, and each round
      // returns what it took.
      for (int n = 0; n < 2000; ++n) {
        VelaMsgId copy(id);
        VelaMsgId assigned;
        assigned = copy;
        const VelaError errorCopy(error);
        EXPECT_FALSE(errorCopy.anyError());
      }
    });
  // The threads use id and error by reference, so they must end before these go out of scope, and
  // before the counts are read as final.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(idImpl->count(), 1);
  EXPECT_EQ(errorImpl->count(), 1);
}

TEST(SharedHandles, ReleasingANullImplementationDoesNothing) {
  // A handle whose allocation failed holds null and still passes it to lock and release when
  // copied or destroyed. Passing means that neither call crashes.
  VelaImplShareable::release(nullptr);
  VelaImplShareable::lock(nullptr);
  SUCCEED();
}

}  // namespace
