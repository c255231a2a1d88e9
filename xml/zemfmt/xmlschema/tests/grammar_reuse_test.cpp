// Grammar reuse: a parse with option 0x100 borrows a model's grammars when
// the model's parse mutex is free at once, and otherwise parses on its own
// with a model of its own; it never waits for another parse.
#include <gtest/gtest.h>
#include <xercesc/dom/DOMElement.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "vobutil/error.h"
#include "xmlinput/xml_parser_mdr.h"
#include "xmlschema/tests/xsd_test_formats.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemfmt/xml_schema_mdr.h"

namespace {

using zem_test::XsdFormatsTest;

const std::string kOrder = "<p:order xmlns:p=\"urn:po\"><p:b>x</p:b><p:d>sku</p:d></p:order>";

// Parses with grammar reuse; the schema place starts with `model` and
// holds the model the parse leaves there.
ZemXmlSchema* parseWith(const VobXmlDocDef& def, ZemXmlSchema* model, const std::string& text) {
  ZemXmlSchema* place = model;
  xercesc::DOMDocument* doc = zemParseDocImpl(&def, text.data(), static_cast<uint32_t>(text.size()),
                                              ZemMdrParseOptions::REUSE_GRAMMAR, nullptr, nullptr,
                                              nullptr, &place, nullptr);
  doc->release();
  return place;
}

// Waits for the future with a bounded poll; false when it never became ready.
template <typename T>
bool becomesReady(std::future<T>& result) {
  for (int i = 0; i < 3000; ++i)
    if (result.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) return true;
  return false;
}

class GrammarReuseTest : public XsdFormatsTest {};

TEST_F(GrammarReuseTest, AParseKeepsAModelAndTheNextOneReusesIt) {
  const VobXmlDocDef& order = def(u"orderreuse");
  ZemXmlSchemaMdrPtr first(dynamic_cast<ZemXmlSchemaMdr*>(parseWith(order, nullptr, kOrder)));
  ASSERT_NE(first.get(), nullptr);
  EXPECT_TRUE(first->isGrammarAdopted());
  EXPECT_EQ(first->getSchemaType(), VobXmlSchema::XML_SCHEMA);
  // Nothing new to load: the same model comes back.
  EXPECT_EQ(parseWith(order, first.get(), kOrder), first.get());
  EXPECT_EQ(parseWith(order, first.get(), kOrder), first.get());
  ASSERT_NE(first->getRootElementDecl(), nullptr);
  EXPECT_EQ(std::u16string(first->getRootElementDecl()->getName()), u"order");
}

TEST_F(GrammarReuseTest, ABusyModelIsNeverWaitedFor) {
  const VobXmlDocDef& order = def(u"orderreuse");
  ZemXmlSchemaMdrPtr shared(new ZemXmlSchemaMdr(order, false));
  // Another parse holds the model's grammars.
  std::promise<void> held;
  std::promise<void> release;
  std::thread holder([&] {
    shared->getParseMutex().lock();
    held.set_value();
    release.get_future().wait();
    shared->getParseMutex().unlock();
  });
  held.get_future().wait();
  std::future<ZemXmlSchema*> other =
      std::async(std::launch::async, [&] { return parseWith(order, shared.get(), kOrder); });
  const bool finished = becomesReady(other);
  release.set_value();
  holder.join();
  ASSERT_TRUE(finished) << "the parse waited for the busy model";
  ZemXmlSchemaMdrPtr own(dynamic_cast<ZemXmlSchemaMdr*>(other.get()));
  ASSERT_NE(own.get(), nullptr);
  EXPECT_NE(own.get(), shared.get());
  EXPECT_TRUE(own->isGrammarAdopted());
  // Free again: the shared model is reused.
  EXPECT_EQ(parseWith(order, shared.get(), kOrder), shared.get());
}

TEST_F(GrammarReuseTest, ThreadsParsingWithOneModelAllSucceed) {
  const VobXmlDocDef& order = def(u"orderreuse");
  ZemXmlSchemaMdrPtr shared(new ZemXmlSchemaMdr(order, false));
  std::atomic<int> reused{0};
  std::atomic<int> own{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        try {
          ZemXmlSchema* got = parseWith(order, shared.get(), kOrder);
          if (got == shared.get()) {
            ++reused;
          } else {
            ++own;
            ZemXmlSchemaPtr release(got);
          }
          // Queries of the shared model while others parse over it.
          if (shared->getGlobalElements().size() != 3u) ++failed;
        } catch (const VobError&) {
          ++failed;
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
  EXPECT_GT(reused, 0);
  EXPECT_EQ(reused + own, 80);
}

TEST_F(GrammarReuseTest, ValidatingDefinitionsNeverReuse) {
  // "order" validates its input: each parse builds its own model.
  const VobXmlDocDef& order = def(u"order");
  ZemXmlSchemaMdrPtr shared(new ZemXmlSchemaMdr(order, false));
  ZemXmlSchemaPtr got(parseWith(order, shared.get(), kOrder));
  EXPECT_NE(got.get(), shared.get());
}

TEST(GrammarReuseSwitch, OnlyTheExactTextOffTurnsReuseOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* value;
    int off;
  };
  for (const Case& c : {Case{"off", 1}, Case{"OFF", 0}, Case{"off ", 0}, Case{"", 0}}) {
    EXPECT_EXIT(
        {
          setenv("ZEM_REUSE_GRAMMAR", c.value, 1);
          const bool first = zemIsGrammarReuseOff();
          // Read once: a later change is not seen.
          setenv("ZEM_REUSE_GRAMMAR", c.off ? "on" : "off", 1);
          std::exit(first == zemIsGrammarReuseOff() && first == static_cast<bool>(c.off) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << c.value;
  }
}

}  // namespace

namespace {

TEST_F(GrammarReuseTest, AReusedDtdStillGivesItsDefaults) {
  const VobXmlDocDef& memo = def(u"memo");
  ZemXmlSchemaMdrPtr shared(new ZemXmlSchemaMdr(memo, false));
  const std::string text = "<memo><to/><body/></memo>";
  ZemXmlSchema* place = shared.get();
  xercesc::DOMDocument* doc = zemParseDocImpl(
      &memo, text.data(), static_cast<uint32_t>(text.size()), ZemMdrParseOptions::REUSE_GRAMMAR,
      nullptr, nullptr, nullptr, &place, nullptr);
  EXPECT_EQ(place, shared.get());
  EXPECT_EQ(std::u16string(doc->getDocumentElement()->getAttribute(u"lang")), u"en");
  doc->release();
  EXPECT_EQ(shared->getGrammarInfo().size(), 1u);
}

}  // namespace

namespace {

TEST_F(GrammarReuseTest, AParseWithoutReuseLeavesAnAdoptedModelAlone) {
  const VobXmlDocDef& order = def(u"orderreuse");
  ZemXmlSchemaMdrPtr shared(new ZemXmlSchemaMdr(order, false));
  const std::vector<const VobSchElementDecl*> before = shared->getGlobalElements();
  ZemXmlSchema* place = shared.get();
  xercesc::DOMDocument* doc =
      zemParseDocImpl(&order, kOrder.data(), static_cast<uint32_t>(kOrder.size()), 0, nullptr,
                      nullptr, nullptr, &place, nullptr);
  ASSERT_NE(doc, nullptr);
  doc->release();
  EXPECT_EQ(place, shared.get());
  EXPECT_EQ(shared->getGlobalElements(), before);
  EXPECT_EQ(std::u16string(shared->getGlobalElements()[0]->getQName()), u"p0:alpha");
}

}  // namespace
