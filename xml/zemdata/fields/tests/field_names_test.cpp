/*
 * Checks the names and paths that fields build from their path items, and the defaults of the base
 * field class. The trees are made of TreeField objects, whose class id decides how the type table
 * sees them. That lets one fake stand for a field in one check and for a non-field in another.
 */
#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "fields/tests/tree_fields.h"
#include "zemdata/array.h"
#include "zemdom/schema_util.h"

namespace {

// The dot inside p.q makes the path quote that step, while getName returns it as stored. The
// unnamed root adds no step to its children's paths and appears as #root only for itself.
TEST(ZemDcFieldNames, PathJoinsTheStepsTopFirst) {
  ZemDcRef<TreeField> root = treeRoot("");
  ZemDcRef<TreeField> a = root->add("a", true);
  ZemDcRef<TreeField> dotted = a->add("p.q", false);
  EXPECT_EQ(root->getPath().toString(), "#root");
  EXPECT_EQ(a->getPath().toString(), "a");
  EXPECT_EQ(dotted->getPath().toString(), "a.'p.q'");
  EXPECT_EQ(dotted->getName().toString(), "p.q");
}

TEST(ZemDcFieldNames, DiagnosticNames) {
  ZemDcRef<TreeField> root = treeRoot("");
  ZemDcRef<TreeField> a = root->add("a", false);
  EXPECT_EQ(ZemDcField::getDiagnosticName(ZemDcObjectRef()).toString(), "#null");
  EXPECT_EQ(ZemDcField::getDiagnosticName(root).toString(), "#root");
  EXPECT_EQ(ZemDcField::getDiagnosticName(a).toString(), "a");
  EXPECT_EQ(ZemDcField::getDiagnosticName(str("v")).toString(), "#value");
  // An object array is a value in the type table.
  ZemDcRef<ZemDcObjectArray> array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  EXPECT_EQ(ZemDcField::getDiagnosticName(array).toString(), "#value");
  // A union is neither a field nor a value there.
  ZemDcRef<TreeField> unionLike = treeRoot("u", ZEMDC_UNION);
  EXPECT_EQ(ZemDcField::getDiagnosticName(unionLike).toString(), "#Union");
}

TEST(ZemDcFieldNames, BaseRangesAndDefault) {
  ZemDcRef<TreeField> root = treeRoot("r");
  EXPECT_EQ(root->getValueLenRange(), ZemUtRange(0, 0xFFFFFFFFu));
  EXPECT_EQ(root->getArrayLenRange(), ZemUtRange(1, 1));
  // The code is preset to 7 to show that asking for the default neither clears nor replaces it.
  VobRc rc;
  rc.setRc(7, std::string("kept"));
  EXPECT_FALSE(root->getDefaultValue(rc));
  EXPECT_EQ(rc.getRc(), 7);
}

}  // namespace
