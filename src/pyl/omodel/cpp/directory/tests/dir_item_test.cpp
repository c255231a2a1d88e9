// Directory items as values and as item buffers of the messaging layer;
// an agent without a connected session.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "directory/impl_dir_item.h"
#include "frame/impl_access.h"
#include "pylo/pylo.h"

namespace {

// Works at unaligned offsets too; the caller must keep the word inside the block.
uint32_t wordAt(const PYLBUFFER& buffer, size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, static_cast<const char*>(buffer.pBuffer) + at, sizeof word);
  return word;
}

TEST(DirectoryItem, HoldsItsDnAndObjectClassAndFurtherValuesInOrder) {
  VelaDirectoryItem item("cn=a,o=demo", "Client");
  EXPECT_STREQ(item.dn(), "cn=a,o=demo");
  ASSERT_EQ(item.attributes(), 1);
  EXPECT_STREQ(item.attributeName(0), "objectclass");
  EXPECT_STREQ(item.attributeValue(0), "Client");
  item.addAttribute("queue", "Q1");
  item.addAttribute("queue", "Q2");
  // A null name or value adds nothing, so the count stays at 3: the object class and two queue
  // values.
  item.addAttribute(nullptr, "x");
  item.addAttribute("x", nullptr);
  EXPECT_EQ(item.attributes(), 3);
  EXPECT_STREQ(item.attributeValue("queue", 0), "Q1");
  EXPECT_STREQ(item.attributeValue("queue", 1), "Q2");
  EXPECT_EQ(item.attributeValue("queue", 2), nullptr);
  // Names are compared exactly, including their case.
  EXPECT_EQ(item.attributeValue("QUEUE", 0), nullptr);
  EXPECT_EQ(item.attributeValue(nullptr, 0), nullptr);
  // Valid indexes are 0 to 2, so these two lie just outside on either side.
  for (int index : {-1, 3}) {
    EXPECT_EQ(item.attributeName(index), nullptr);
    EXPECT_EQ(item.attributeValue(index), nullptr);
  }
  item.setDN("");
  item.setDN(nullptr);
  EXPECT_STREQ(item.dn(), "cn=a,o=demo");
  // Copies share.
  VelaDirectoryItem copy(item);
  // The pair goes into the shared implementation, so the original then counts 3 + 1 = 4.
  copy.addAttribute("more", "m");
  EXPECT_EQ(item.attributes(), 4);
}

// Each setter replaces the whole condition. False selects the opposite condition and does not
// bring back StoreAnyway.
TEST(DirectoryItem, TheStoreConditionFollowsTheLastSetter) {
  VelaDirectoryItem item("cn=a", "Client");
  VelaImplDirItem* impl = VelaImplAccess::impl(item);
  EXPECT_EQ(impl->getOption(), Vela::StoreAnyway);
  item.setItemMustNotExist(true);
  EXPECT_EQ(impl->getOption(), Vela::StoreMustNotExist);
  item.setItemMustNotExist(false);
  EXPECT_EQ(impl->getOption(), Vela::StoreMustExist);
  item.setItemMustExist(false);
  EXPECT_EQ(impl->getOption(), Vela::StoreMustNotExist);
  item.setItemMustExist(true);
  EXPECT_EQ(impl->getOption(), Vela::StoreMustExist);
}

TEST(DirectoryItemBuffer, TheDnAndAPairTakeTheirPlacesInTheBlock) {
  auto* impl = new VelaImplDirItem;
  ASSERT_TRUE(impl->setDN("o=ab"));
  PYLBUFFER* buffer = impl->asBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(wordAt(*buffer, 0), PYLDIRITEMBUF_SIGNATURE);
  // The used length: 24 header bytes, a 4-byte word and the 5 bytes of o=ab with its terminator.
  EXPECT_EQ(wordAt(*buffer, 20), 33u);
  ASSERT_TRUE(impl->addAttribute("x", "yz"));
  // The new pair made the item dirty, so this call frees the first block and builds another.
  buffer = impl->asBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(wordAt(*buffer, 12), 1u) << "attribute count";
  // The 33 is rounded up to 36; two length words and the 2 + 3 bytes of the texts follow, which
  // gives 49.
  EXPECT_EQ(wordAt(*buffer, 20), 49u);
  EXPECT_EQ(wordAt(*buffer, 36), 1u);
  EXPECT_EQ(wordAt(*buffer, 40), 2u);
  EXPECT_EQ(std::memcmp(static_cast<const char*>(buffer->pBuffer) + 44, "x\0yz\0", 5), 0);
  // Unchanged, the same block goes again.
  EXPECT_EQ(impl->asBuffer(), buffer);
  // asBuffer returns the address of a member, which is equal even after a rebuild, so the block
  // itself has to be compared too.
  const void* block = buffer->pBuffer;
  EXPECT_EQ(impl->asBuffer()->pBuffer, block);

  // The buffer reads back into an equal item.
  auto* read = new VelaImplDirItem;
  ASSERT_TRUE(read->fromBuffer(*buffer));
  EXPECT_STREQ(read->getDN(), "o=ab");
  ASSERT_EQ(read->getNumber(), 1);
  EXPECT_STREQ(read->name(0), "x");
  EXPECT_STREQ(read->value(0), "yz");
  read->releaseInstance();
  impl->releaseInstance();
}

TEST(DirectoryItemBuffer, ACutBufferIsRefused) {
  auto* impl = new VelaImplDirItem;
  impl->setDN("o=ab");
  impl->addAttribute("name", "value");
  PYLBUFFER whole = *impl->asBuffer();
  // The lengths end at nothing, inside the header, right after it, inside the DN, between the
  // pair's two length words and inside the value. The block stays whole; only the stated length
  // shrinks.
  for (uint32_t length : {0u, 8u, 24u, 30u, 40u, 50u}) {
    PYLBUFFER cut{0, length, whole.pBuffer};
    auto* read = new VelaImplDirItem;
    EXPECT_FALSE(read->fromBuffer(cut)) << length;
    read->releaseInstance();
  }
  // The cut buffers borrow this item's block, so it is released after the loop.
  impl->releaseInstance();
}

class CountingAgent : public VelaDirectoryAgent {
 public:
  using VelaDirectoryAgent::VelaDirectoryAgent;
};

// The lookup in the constructor makes the session record the error, but the agent does not keep
// the context. After the reset, later calls stop at the missing context and leave the session's
// error alone.
TEST(DirectoryAgent, AnUnconnectedSessionGivesNothingAndKeepsNotConnected) {
  VelaClient client;
  CountingAgent agent(client, "o=demo", "objectclass=*", Vela::SearchSubtree,
                      Vela::SearchFromOrigin);
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  client.resetError();
  EXPECT_EQ(agent.matches(), 0);
  EXPECT_EQ(agent.item(0), nullptr);
  EXPECT_EQ(agent.processAll(), 0);
  VelaDirectoryItem item("cn=a", "Client");
  EXPECT_FALSE(agent.storeItem(item));
  EXPECT_FALSE(agent.deleteItem("cn=a"));
  EXPECT_FALSE(client.anyError()) << "an agent without a context records nothing";
  VelaTraceStream stream;
  agent.trace(stream);
  // Searching back from position 0 matches only at the start, so what follows the label is not
  // compared.
  EXPECT_EQ(std::string(stream.str()).rfind("VelaDitecoryAgent<", 0), 0u) << stream.str();
}

}  // namespace
