/*
 * Checks how the base XML field keeps a tree alive, lists recently used fields and answers
 * lookups, using trees of FakeNode. A handle on a field counts up its parent, and so on up to the
 * root, which the tests observe through reference counts and the shared liveNodes counter. That
 * counter is compared with absolute numbers, so a test that leaks a node breaks the ones after it.
 * Where freeChildren is set, the document deletes a child handed to freeChild, and its freed
 * counter separates that from a field that merely left the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/test_support.h"
#include "fields/tests/tree_fields.h"
#include "fields/tests/xml_fakes.h"
#include "zemdata/xml_field.h"
#include "zemutil/data_buffer.h"

namespace {

TEST(ZemDcXmlField, HoldingAGrandchildKeepsTheTreeAlive) {
  ASSERT_EQ(liveNodes, 0);
  ZemDcRef<FakeNode> doc = makeDoc();
  ZemDcRef<ZemDcXmlField> b = asNode(doc->child("a"))->child("b");
  EXPECT_EQ(liveNodes, 3);
  EXPECT_EQ(doc->getRefCount(), 2u);  // the handle and the held child a
  doc = ZemDcRef<FakeNode>();
  EXPECT_EQ(liveNodes, 3);
  EXPECT_EQ(b->getPath().toString(), "a.b");
  EXPECT_EQ(b->getXmlRoot(), b->getDoc());
  // The release climbs from b to a to the document, and the document's destructor then deletes the
  // children, which freeChild had left in place.
  b = ZemDcRef<ZemDcXmlField>();
  EXPECT_EQ(liveNodes, 0);
}

TEST(ZemDcXmlField, DetachedRootHoldsItsDocument) {
  ZemDcRef<FakeNode> doc = makeDoc();
  FakeNode* docPointer = doc.get();
  // The heap argument is empty because a root that belongs to another document takes over that
  // document's heap.
  FakeNode* detached = new (doc->getHeap())
      FakeNode(new ZemDcXmlId(ZemDcXmlId::ID_ELEM), nullptr, docPointer, VobFastHeapRef());
  ZemDcRef<FakeNode> held(detached);
  EXPECT_EQ(held->getHeap().get(), doc->getHeap().get());
  EXPECT_EQ(held->getDoc(), static_cast<ZemDcXmlField*>(docPointer));
  EXPECT_FALSE(held->getParent());
  doc = ZemDcRef<FakeNode>();
  EXPECT_EQ(liveNodes, 2);
  // Deleting the detached root drops the last reference to the document, so both nodes go.
  held = ZemDcRef<FakeNode>();
  EXPECT_EQ(liveNodes, 0);
}

// The base constructor raises before the FakeNode body runs, so liveNodes is not touched.
TEST(ZemDcXmlField, RootWithoutDocumentIsAnInternalError) {
  VobErrorFull error = raised([] {
    FakeNode node(new ZemDcXmlId(ZemDcXmlId::ID_ELEM), nullptr, nullptr, VobFastHeapRef());
  });
  EXPECT_EQ(error.getReturnCode(), 21020u);
  EXPECT_NE(error.getErrString().find("'doc'"), std::string::npos) << error.getErrString();
}

TEST(ZemDcXmlField, ThirtyThirdFieldEvictsTheOldestAndAHeldOneSurvives) {
  ZemDcRef<FakeNode> doc = makeDoc();
  doc->freeChildren = true;
  ZemDcRef<ZemDcXmlField> held;
  for (int i = 0; i < 33; ++i) {
    ZemDcRef<ZemDcXmlField> field = doc->child(("c" + std::to_string(i)).c_str());
    field->addToLru();
    if (i == 1) held = field;
  }
  EXPECT_EQ(doc->freed, 1);  // c0 went; the rest stay listed
  EXPECT_EQ(liveNodes, 33);
  doc->child("c33")->addToLru();  // evicts the held c1: it survives
  EXPECT_EQ(doc->freed, 1);
  EXPECT_EQ(held->getPath().toString(), "c1");
  // Once unlisted, c1 is freed by its last release: 34 nodes become 33, the document and c2 to
  // c33.
  held = ZemDcRef<ZemDcXmlField>();
  EXPECT_EQ(doc->freed, 2);
  EXPECT_EQ(liveNodes, 33);
}

TEST(ZemDcXmlField, ReaddingMovesToTheNewestEnd) {
  ZemDcRef<FakeNode> doc = makeDoc();
  doc->freeChildren = true;
  for (int i = 0; i < 32; ++i) doc->child(("c" + std::to_string(i)).c_str())->addToLru();
  doc->child("c31")->addToLru();  // already newest: nothing changes
  doc->child("c0")->addToLru();   // moved: c1 is now the oldest
  EXPECT_EQ(doc->freed, 0);
  doc->child("c32")->addToLru();
  EXPECT_EQ(doc->freed, 1);
  EXPECT_EQ(liveNodes, 33);  // c1 freed, c0 kept
  doc->child("c33")->addToLru();
  EXPECT_EQ(doc->freed, 2);  // then c2
}

// The destructor has to unlink a listed field, or later evictions would follow pointers to a
// deleted one.
TEST(ZemDcXmlField, ADestroyedListedFieldLeavesTheList) {
  ZemDcRef<FakeNode> doc = makeDoc();
  doc->freeChildren = true;
  doc->child("only")->addToLru();  // a lone listed field has no links
  doc->drop("only");
  // These 40 additions leave c8 to c39 listed; the two drops below bring the list down to 30.
  for (int i = 0; i < 40; ++i) doc->child(("c" + std::to_string(i)).c_str())->addToLru();
  doc->drop("c39");  // the newest
  doc->drop("c20");  // one in the middle
  for (int i = 40; i < 80; ++i) doc->child(("c" + std::to_string(i)).c_str())->addToLru();
  // The list is full again with c48 to c79, and the document is the 33rd node.
  EXPECT_EQ(liveNodes, 33);
}

TEST(ZemDcXmlField, LookupsByStepAndPath) {
  ZemDcRef<FakeNode> doc = makeDoc(ZemDcXmlField::DOC_NAMESPACES);
  VobRc rc;
  // The document's namespace option makes the step a qualified name, so p is split off as its
  // prefix.
  ZemDcRef<ZemDcField> b = doc->getField(rc, parsed("a.p:b"), 0);
  ASSERT_TRUE(b) << rc.getMsg();
  EXPECT_EQ(static_cast<ZemDcXmlField*>(b.get())->getId().getName().getPrefix().toString(), "p");
  EXPECT_EQ(b->getPath().toString(), "a.p:b");
  // "doc()" from any field is the document.
  EXPECT_EQ(ZemDcRef<ZemDcXmlField>(b.toObjectRef())->getField(rc, parsed("doc()"), 0).get(),
            static_cast<ZemDcField*>(doc.get()));
  // A field without sub-fields.
  asNode(doc->child("leaf"))->leaf = true;
  VobRc fails;
  EXPECT_FALSE(doc->getField(fails, parsed("leaf.x"), 0));
  EXPECT_EQ(fails.getRc(), 20207);
  EXPECT_STREQ(fails.getMsg(), "This field has no sub-fields. Path: leaf.x .");
  // A step that is no valid identifier.
  VobRc invalid;
  // This failure arrives as a raised error, whereas the missing sub-field above is reported
  // through the VobRc.
  EXPECT_EQ(raised([&] { doc->getField(invalid, parsed("'a b'"), 0); }).getReturnCode(), 20303u);
}

TEST(ZemDcXmlField, ItemsOfARepetitionReportTheElementAround) {
  ZemDcRef<FakeNode> doc = makeDoc();
  ZemDcRef<ZemDcXmlField> element = doc->child("e");
  ZemDcRef<ZemDcXmlField> repetition = asNode(element)->child("r", ZEMDC_XMLELEMARRAY);
  ZemDcRef<ZemDcXmlField> item = asNode(repetition)->child("r");
  // getParent skips the repetition between item and element, while getXmlParent gives the direct
  // link.
  EXPECT_EQ(item->getParent().get(), static_cast<ZemDcField*>(element.get()));
  EXPECT_EQ(item->getXmlParent(), repetition.get());
  EXPECT_EQ(item->getArrayIndex(), -1);
}

TEST(ZemDcXmlField, WriteIsNotSupportedAlone) {
  ZemDcRef<FakeNode> doc = makeDoc();
  VobRc rc;
  ZemDataBuffer out;
  doc->write(rc, out, ZemEncoding(), 0);
  EXPECT_EQ(rc.getRc(), 20315);
  EXPECT_STREQ(rc.getMsg(), "Format operation is not supported for this field.");
  EXPECT_TRUE(doc->isDirty());
  EXPECT_FALSE(doc->isTemporal());
}

}  // namespace
