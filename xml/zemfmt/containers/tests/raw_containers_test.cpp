// Record containers over definitions built in memory: the tree, value
// state travelling to the root, lifetime, sparse arrays, path steps and
// the integer access of primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/number_values.h"
#include "zemdata/options.h"
#include "zemdata/string_value.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

namespace {

using NumberScope = VobNumberDefScope;

VobId formatId(const char16_t* text) { return VobDataDefDomain::getInstance().parseId(text); }

// Definitions made in memory; the builder keeps them alive.
struct ContainerDefs {
  // Owns the definitions by counted reference. The vector may move its references as it grows, but
  // the objects stay where they are, so the references that make returns remain valid.
  std::vector<VobCountRef<VobObjectImpl>> kept;

  template <typename Impl>
  Impl& make() {
    kept.emplace_back(new Impl);
    return static_cast<Impl&>(*kept.back());
  }
  // The number definitions made here are binary ones, whose presentation decides the value class
  // of the field: UINT8 gives ZEMDC_UINT8, for example.
  VobNumberDefImpl& binary(NumberScope::BinaryPresentation presentation) {
    auto& number = make<VobNumberDefImpl>();
    number.setFormat(VobPrimitiveDefScope::BINARY);
    number.setBinaryPresentation(VobTypeHolder<NumberScope::BinaryPresentation>(presentation));
    return number;
  }
  // Fields are numbered in the order of these calls, and the tests address them by that number.
  // The default cardinality gives a plain field such as id, while (0, unbounded) and (2, 5) give
  // arrays.
  static void add(VobGroupDefImpl& group, VobDataDefImpl& def, const char16_t* name,
                  VobRange cardinality = VobRange(1)) {
    VobGroupItemImpl item{VobDataDefRef(&def)};
    item.setName(name);
    item.setCardinality(cardinality);
    group.addItem(VobGroupItem(item));
  }
  // Goes from the implementation object, which has the setters, to the public handle that
  // ZemDcRawField::create and ZemDcRawFieldType::getType take.
  static const VobDataDef& handle(VobDataDefImpl& impl) {
    return *vobPtrCast<VobDataDef>(impl.getPeer());
  }
};

// Order: id (string), lines [0..*] of Line {qty (UInt8), price (Double)},
// tags [2..5] (string), note (Int64).
struct OrderTree : ::testing::Test {
  OrderTree() {
    auto& line = defs.make<VobGroupDefImpl>();
    ContainerDefs::add(line, defs.binary(NumberScope::UINT8), u"qty");
    ContainerDefs::add(line, defs.binary(NumberScope::DOUBLE), u"price");
    order = &defs.make<VobGroupDefImpl>();
    order->setId(formatId(u"ns1:Order"));
    ContainerDefs::add(*order, defs.make<VobStringDefImpl>(), u"id");
    ContainerDefs::add(*order, line, u"lines", VobRange(0, VobRange::kUnbounded));
    ContainerDefs::add(*order, defs.make<VobStringDefImpl>(), u"tags", VobRange(2, 5));
    ContainerDefs::add(*order, defs.binary(NumberScope::INT64), u"note");
    root = ZemDcRef<ZemDcRawGroup>(static_cast<ZemDcRawGroup*>(
        ZemDcRawField::create(ContainerDefs::handle(*order), VobFastHeapRef(), false, false)));
  }

  ZemDcRef<ZemDcRawArray> lines() { return array(1); }
  // The cast is unchecked, so the index must be that of an array item: 1 for lines or 2 for tags.
  ZemDcRef<ZemDcRawArray> array(uint32_t index) {
    return ZemDcRef<ZemDcRawArray>(static_cast<ZemDcRawArray*>(root->getRawFieldAt(index).get()));
  }
  // Both casts are unchecked: the field passed must be a group and the child at the index a
  // primitive.
  static ZemDcRef<ZemDcRawPrimitive> primitiveOf(ZemDcRawField* group, uint32_t index) {
    return ZemDcRef<ZemDcRawPrimitive>(static_cast<ZemDcRawPrimitive*>(
        static_cast<ZemDcRawGroup*>(group)->getRawFieldAt(index).get()));
  }
  // Asking for a line that does not exist yet makes it, so tests can start with qty(4) on an empty
  // array. The array's length does not grow until the element gains a value.
  ZemDcRef<ZemDcRawPrimitive> qty(uint32_t line) {
    return primitiveOf(lines()->getRawAt(line).get(), 0);
  }

  // Declared before root and therefore destroyed after it, so the definitions outlive the tree
  // built over them.
  ContainerDefs defs;
  VobGroupDefImpl* order = nullptr;
  ZemDcRef<ZemDcRawGroup> root;
};

TEST_F(OrderTree, ShapeFollowsTheDefinition) {
  EXPECT_EQ(root->getNumOfFields(0), 4u);
  EXPECT_TRUE(root->isRoot());
  EXPECT_TRUE(lines()->isArray());
  EXPECT_TRUE(root->getRawFieldAt(0)->isPrimitive());
  EXPECT_TRUE(lines()->getRawAt(0)->isGroup());
  EXPECT_EQ(root->getClassId(), ZEMDC_RAWGROUP);
  // The casts cover the group's own class, its raw bases and the general field interfaces; a null
  // would mean that an id is not answered.
  for (ZemDcTypeId id : {ZEMDC_RAWGROUP, ZEMDC_RAWPARENT, ZEMDC_RAWFIELD, ZEMDC_FIELD,
                         ZEMDC_SETTABLE, ZEMDC_GROUP, ZEMDC_QUERIABLE})
    EXPECT_NE(root->cast(id), nullptr) << id;
  EXPECT_NE(lines()->cast(ZEMDC_ARRAY), nullptr);
  EXPECT_EQ(qty(0)->getValueType(), ZEMDC_UINT8);
  // Two reads must give the same object: children are kept by the group and not made anew on
  // access, which the references held in other tests depend on.
  EXPECT_EQ(root->getRawFieldAt(0).get(), root->getRawFieldAt(0).get());
}

TEST_F(OrderTree, ADeepSetTravelsToTheRootAndAClearTakesItBack) {
  VobRc rc;
  qty(0)->setInt(rc, 3);
  ASSERT_TRUE(rc.isOk());
  ZemDcRawGroup* line = static_cast<ZemDcRawGroup*>(lines()->getRawAt(0).get());
  EXPECT_EQ(line->getSetCount(), 1);
  EXPECT_EQ(lines()->getSetCount(), 1);
  EXPECT_EQ(root->getSetCount(), 1);
  EXPECT_TRUE(root->hasActualValue());
  primitiveOf(line, 1)->setInt(rc, 4);
  EXPECT_EQ(line->getSetCount(), 2);
  EXPECT_EQ(root->getSetCount(), 1);
  qty(0)->setNothing();
  primitiveOf(line, 1)->setNothing();
  EXPECT_EQ(line->getSetCount(), 0);
  EXPECT_EQ(lines()->getSetCount(), 0);
  EXPECT_EQ(root->getSetCount(), 0);
  // The elements and their primitives still exist at this point, so having children is not the
  // same as having a value.
  EXPECT_FALSE(root->hasActualValue());
  // Clearing an empty field reports nothing.
  qty(0)->setNothing();
  // A second report for the same clear would have taken the count to -1.
  EXPECT_EQ(root->getSetCount(), 0);
}

TEST_F(OrderTree, AChildReferenceKeepsTheTreeAlive) {
  ZemDcRef<ZemDcRawPrimitive> child = qty(4);
  // Drops the fixture's reference to the root, so from here on the child's reference is what keeps
  // its ancestors alive.
  root = ZemDcRef<ZemDcRawGroup>();
  VobRc rc;
  child->setInt(rc, 9);
  EXPECT_EQ(child->getInt(rc), 9);
  ZemDcRef<ZemDcField> parent = child->getParent();
  ASSERT_TRUE(parent);
  EXPECT_TRUE(static_cast<ZemDcRawField*>(parent->cast(ZEMDC_RAWFIELD))->isGroup());
  // The root adds no name of its own, so the path starts at the array item.
  EXPECT_EQ(parent->getPath().toString(), "lines[4]");
  EXPECT_EQ(child->getPath().toString(), "lines[4].qty");
}

TEST_F(OrderTree, AnElementGainingAValueCoversItsIndex) {
  lines()->setLen(2);
  VobRc rc;
  qty(5)->setInt(rc, 1);
  // The length becomes the index plus one, 5 + 1 = 6, although it was set to 2 before.
  EXPECT_EQ(lines()->getLen(), 6u);
  qty(5)->setNothing();
  // Clearing does not shorten the array: the length stays 6 even though no element has a value any
  // more.
  EXPECT_EQ(lines()->getLen(), 6u);
  EXPECT_FALSE(lines()->hasActualValue());
}

TEST_F(OrderTree, FarIndexesAreSparseAndTheLimitHolds) {
  VobRc rc;
  // 100000000 is the highest index that an unbounded array accepts; one more is refused below.
  EXPECT_TRUE(lines()->getAt(rc, 100000000, 0));
  EXPECT_TRUE(rc.isOk());
  // One element is stored, not a hundred million, and the length stays 0 because the element has
  // no value.
  EXPECT_EQ(lines()->getElementCount(), 1u);
  EXPECT_EQ(lines()->getLen(), 0u);
  EXPECT_FALSE(lines()->getAt(rc, 100000001, 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(rc.getMsg(), "Invalid array index: 100000001.");
  VobRc quiet;
  // NO_INDEX_MESSAGE suppresses the text but not the code, so callers can still see the failure.
  lines()->getAt(quiet, 100000001, ZemDcOptions::NO_INDEX_MESSAGE);
  EXPECT_EQ(quiet.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  // The message may be a null pointer here, which std::string cannot be built from, hence the
  // fallback to an empty text.
  EXPECT_EQ(std::string(quiet.getMsg() ? quiet.getMsg() : ""), "");
  // An item of at most five occurrences takes indexes up to five.
  VobRc bounded;
  EXPECT_TRUE(array(2)->getAt(bounded, 5, 0));
  EXPECT_FALSE(array(2)->getAt(bounded, 6, 0));
  EXPECT_STREQ(bounded.getMsg(), "Invalid array index: 6.");
}

TEST_F(OrderTree, ShorteningClearsAndKeepsTheElements) {
  VobRc rc;
  for (uint32_t i = 0; i < 3; ++i) qty(i)->setInt(rc, static_cast<int32_t>(i + 1));
  EXPECT_EQ(lines()->getSetCount(), 3);
  lines()->setLen(1);
  // Elements 1 and 2 lost their values when the length went to 1, and the count of the array
  // followed.
  EXPECT_EQ(lines()->getSetCount(), 1);
  EXPECT_FALSE(qty(2)->hasActualValue());
  lines()->setLen(3);
  // Read before qty(1) is asked for, because asking could make a missing element and hide that it
  // had been dropped.
  EXPECT_EQ(lines()->getElementCount(), 3u);
  // Growing again brings back the length but not the values that shortening cleared.
  EXPECT_FALSE(qty(1)->hasActualValue());
}

TEST_F(OrderTree, ArrayLengthRanges) {
  const ZemDcRef<ZemDcRawArray> tags = array(2);
  // A field that is no array reports exactly one occurrence.
  EXPECT_EQ(root->getArrayLenRange(), ZemUtRange(1, 1));
  EXPECT_EQ(tags->getArrayLenRange(), ZemUtRange(2, 5));
  EXPECT_EQ(lines()->getArrayLenRange(), ZemUtRange(0, ZemUtRange::kUnbounded));
  EXPECT_EQ(tags->getRawAt(0)->getArrayLenRange(), ZemUtRange(1, 1));
  // For an element the range tells whether that position must be there. With at least 2 tags,
  // indexes 0 and 1 are required and give 1..1, while index 2 is optional and gives 0..1.
  EXPECT_EQ(tags->getRawAt(2)->getArrayLenRange(), ZemUtRange(0, 1));
  EXPECT_TRUE(tags->getRawAt(1)->isRequired());
  EXPECT_FALSE(tags->getRawAt(3)->isRequired());
}

TEST_F(OrderTree, PathStepsOnAGroup) {
  struct Case {
    const char16_t* name;
    // -1 stands for a path step without an index.
    int32_t index;
    uint32_t options;
    uint32_t code;
    // A null pointer leaves the message unchecked; an empty text demands that there is none.
    const char* message;
  };
  // The same index means different things by field: 1 on id fails since id is no array, and 0 on
  // id passes with ZERO_IS_SCALAR. 3 fits the unbounded lines, but 9 is beyond the five tags.
  const Case cases[] = {
      {u"id", -1, 0, 0, nullptr},
      {u"nope", -1, 0, ZEMRC_UNKNOWN_FIELD, "Unknown field: nope."},
      {u"nope", -1, ZemDcOptions::NO_INDEX_MESSAGE, ZEMRC_UNKNOWN_FIELD, ""},
      {u"id", 1, 0, ZEMRC_NOT_ARRAY, "Field id is not an array."},
      {u"id", 0, ZemDcOptions::ZERO_IS_SCALAR, 0, nullptr},
      {u"lines", 3, 0, 0, nullptr},
      {u"tags", 9, 0, ZEMRC_INVALID_INDEX, "Invalid array index: 9."},
  };
  for (const Case& c : cases) {
    VobRc rc;
    ZemDcPathItem step(ZemDcPathItem::TYPE_FIELD, VobUniString(std::u16string(c.name)), c.index,
                       VobUniString(), ZemDcRef<ZemDcValue>());
    ZemDcRef<ZemDcField> found = root->getField(rc, step, c.options);
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(c.code));
    // A step gives a field exactly when its code is 0, so an error never comes with a field.
    EXPECT_EQ(found.isNull(), c.code != 0);
    if (c.message) {
      EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : ""), c.message);
    }
  }
  VobRc rc;
  // The group has four items, numbered 0 to 3, so 4 is the first number past the end. The message
  // differs from the one for array indexes.
  EXPECT_FALSE(root->getFieldAt(rc, 4, 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(rc.getMsg(), "Invalid group item number: 4.");
}

TEST_F(OrderTree, IntegersFitTheirNumberTypes) {
  struct Case {
    NumberScope::BinaryPresentation presentation;
    int32_t n;
    const char* error;
  };
  // Pairs the last number that fits with the first that does not, as 255 and 256 for UINT8. For
  // unsigned types a negative number has its own message. FLOAT ends at 2^24, the point up to
  // which all integers are exact.
  const Case cases[] = {
      {NumberScope::UINT8, 255, nullptr},
      {NumberScope::UINT8, 256, "Number 256 does not fit UINT8."},
      {NumberScope::UINT8, -1, "Negative number cannot be converted to an unsigned number."},
      {NumberScope::INT8, -129, "Number -129 does not fit INT8."},
      {NumberScope::INT16, 32767, nullptr},
      {NumberScope::UINT16, 65536, "Number 65536 does not fit UINT16."},
      {NumberScope::UINT32, -5, "Negative number cannot be converted to an unsigned number."},
      {NumberScope::FLOAT, 16777216, nullptr},
      {NumberScope::FLOAT, 16777217, "Number 16777217 does not fit FLOAT."},
      {NumberScope::INT64, -7, nullptr},
      {NumberScope::DOUBLE, 12, nullptr},
  };
  for (const Case& c : cases) {
    auto& number = defs.binary(c.presentation);
    // A field made straight from a number definition stands alone, without a group around it.
    ZemDcRef<ZemDcRawPrimitive> field(static_cast<ZemDcRawPrimitive*>(
        ZemDcRawField::create(ContainerDefs::handle(number), VobFastHeapRef(), false, false)));
    VobRc rc;
    field->setInt(rc, c.n);
    if (c.error) {
      EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
      EXPECT_STREQ(rc.getMsg(), c.error);
      // A refused number must not leave anything behind in the field.
      EXPECT_FALSE(field->hasActualValue());
    } else {
      ASSERT_TRUE(rc.isOk()) << rc.getMsg();
      // Reading back goes through the value class of the field, so -7 is stored as an INT64 and
      // narrowed again.
      EXPECT_EQ(field->getInt(rc), c.n);
    }
  }
}

TEST_F(OrderTree, IntegerReadsNarrowAndTruncate) {
  auto& number = defs.binary(NumberScope::DOUBLE);
  ZemDcRef<ZemDcRawPrimitive> field(static_cast<ZemDcRawPrimitive*>(
      ZemDcRawField::create(ContainerDefs::handle(number), VobFastHeapRef(), false, false)));
  VobRc rc;
  // An empty field returns 0 together with an error; the code is what tells it from a stored 0.
  EXPECT_EQ(field->getInt(rc), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
  field->setValue(zemDcCreate<ZemDcDouble>(field->getFastHeap(), -2.9));
  // A fresh return code, as rc still holds the error of the empty read.
  VobRc ok;
  // The fraction is cut off towards zero: -2.9 gives -2, where rounding down would give -3.
  EXPECT_EQ(field->getInt(ok), -2);
  EXPECT_TRUE(ok.isOk());

  ZemDcRef<ZemDcRawPrimitive> note = primitiveOf(root.get(), 3);
  // One above the largest 32-bit integer. It is stored with setValue because setInt takes a 32-bit
  // number and could not pass it.
  note->setValue(zemDcCreate<ZemDcInt64>(note->getFastHeap(), int64_t{2147483648}));
  VobRc wide;
  EXPECT_EQ(note->getInt(wide), 0);
  EXPECT_STREQ(wide.getMsg(), "Number 2147483648 does not fit INT32.");
}

TEST_F(OrderTree, ClonesCopyValuesUpToTheLength) {
  VobRc rc;
  qty(0)->setInt(rc, 1);
  qty(3)->setInt(rc, 4);
  // Makes an element without a value beyond the length, which is 4 after qty(3) was set.
  lines()->getRawAt(9);
  ZemDcObjectRef copy = lines()->clone(VobFastHeapRef(), 0);
  auto* copied = static_cast<ZemDcRawArray*>(copy->cast(ZEMDC_RAWARRAY));
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->isRoot());
  EXPECT_EQ(copied->getLen(), 4u);
  // The copy holds elements 0 and 3; element 9 lies past the length and is left out.
  EXPECT_EQ(copied->getElementCount(), 2u);
  // Elements keep their indexes in the copy and are not moved together over the gap.
  EXPECT_EQ(copied->getRawAt(3)->getArrayIndex(), 3);
  EXPECT_EQ(primitiveOf(copied->getRawAt(3).get(), 0)->getInt(rc), 4);
  EXPECT_EQ(copied->getGroupItem(), lines()->getGroupItem());

  ZemDcObjectRef unheld =
      root->getRawFieldAt(0)->clone(VobFastHeapRef(), ZemDcRawField::NO_DEF_HOLD);
  // A cloned child is the root of its own tree and has no link back to the group it came from.
  EXPECT_TRUE(static_cast<ZemDcRawField*>(unheld->cast(ZEMDC_RAWFIELD))->isRoot());
}

// A whole-group copy writes into the children the target already has, so a
// reference held into the target reads the copied value.
TEST_F(OrderTree, AWholeGroupCopyKeepsTheChildrenReferencesHold) {
  VobRc rc;
  primitiveOf(root.get(), 0)->setString(rc, VobUniString(u"hello"), 0);
  qty(0)->setInt(rc, 3);
  qty(2)->setInt(rc, 7);
  // A second tree over the same definition, so source and target have matching fields.
  const ZemDcRef<ZemDcRawGroup> source(static_cast<ZemDcRawGroup*>(
      ZemDcRawField::create(ContainerDefs::handle(*order), VobFastHeapRef(), false, false)));
  primitiveOf(source.get(), 0)->setString(rc, VobUniString(u"world"), 0);
  auto* sourceLines = static_cast<ZemDcRawArray*>(source->getRawFieldAt(1).get());
  primitiveOf(sourceLines->getRawAt(0).get(), 0)->setInt(rc, 5);
  ASSERT_TRUE(rc.isOk());

  // These references are taken before the copy so that the checks below can see whether the
  // target's fields were filled or replaced.
  const ZemDcRef<ZemDcRawPrimitive> id = primitiveOf(root.get(), 0);
  const ZemDcRef<ZemDcRawPrimitive> first = qty(0);
  const ZemDcRef<ZemDcRawPrimitive> third = qty(2);
  ZemDcSettable::set(rc, ZemDcObjectRef(root.get()), ZemDcObjectRef(source.get()), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(id->getString(rc).toString(), "world");
  EXPECT_EQ(first->getInt(rc), 5);
  EXPECT_FALSE(third->hasActualValue());
  EXPECT_EQ(lines()->getLen(), 1u);
  EXPECT_EQ(lines()->getSetCount(), 1);
  // id and lines are the two children with a value; tags and note are empty in the source.
  EXPECT_EQ(root->getSetCount(), 2);
  // The children are the ones held, not new ones.
  EXPECT_EQ(primitiveOf(root.get(), 0).get(), id.get());
  EXPECT_EQ(qty(0).get(), first.get());

  // A group copied onto itself keeps its values.
  root->setSameGroup(root, 0);
  EXPECT_EQ(id->getString(rc).toString(), "world");
  EXPECT_EQ(first->getInt(rc), 5);
  EXPECT_TRUE(rc.isOk());
}

TEST_F(OrderTree, UnsupportedCalls) {
  // A missing heap is reported by an exception, whereas writing an array reports through the
  // return code.
  EXPECT_THROW(root->getHeap(), VobErrorFull);
  VobRc rc;
  ZemDataBuffer out;
  lines()->write(rc, out, ZemEncoding(), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_NOT_SUPPORTED));
  EXPECT_STREQ(rc.getMsg(), "Unsupported feature: writing a raw array field.");
}

TEST(RawFieldTypeTest, NumberAndDateTimeDefinitionsPickTheirValueClass) {
  ContainerDefs defs;
  struct Case {
    VobPrimitiveDefScope::Format format;
    // Holds a text or a binary presentation as a plain integer, so that one table can serve both
    // enums; format tells which one to cast back to.
    int32_t presentation;
    int32_t pointLocation;
    ZemDcTypeId expected;
  };
  // The point location decides between the two exact classes: zoned with 2 places gives DECIMAL,
  // with 0 BIGINTEGER, and packed follows the same rule. SCIENTIFIC gives DOUBLE, and a
  // fixed-width binary format gives its own type.
  const Case cases[] = {
      {VobPrimitiveDefScope::TEXT, NumberScope::ZONED_DECIMAL, 2, ZEMDC_DECIMAL},
      {VobPrimitiveDefScope::TEXT, NumberScope::ZONED_DECIMAL, 0, ZEMDC_BIGINTEGER},
      {VobPrimitiveDefScope::TEXT, NumberScope::SCIENTIFIC, 0, ZEMDC_DOUBLE},
      {VobPrimitiveDefScope::BINARY, NumberScope::PACKED_DECIMAL, 0, ZEMDC_BIGINTEGER},
      {VobPrimitiveDefScope::BINARY, NumberScope::PACKED_DECIMAL, 1, ZEMDC_DECIMAL},
      {VobPrimitiveDefScope::BINARY, NumberScope::INT16, 0, ZEMDC_INT16},
  };
  for (const Case& c : cases) {
    auto& number = defs.make<VobNumberDefImpl>();
    number.setFormat(c.format);
    if (c.format == VobPrimitiveDefScope::TEXT)
      number.setTextPresentation(static_cast<NumberScope::TextPresentation>(c.presentation));
    else
      number.setBinaryPresentation(VobTypeHolder<NumberScope::BinaryPresentation>(
          static_cast<NumberScope::BinaryPresentation>(c.presentation)));
    number.setPointLocation(c.pointLocation);
    EXPECT_EQ(ZemDcRawFieldType::getType(ContainerDefs::handle(number))->getValueTypeId(),
              c.expected);
  }
  // Date parts alone give DATE, time parts alone TIME, and a pattern with both DATETIME.
  const std::pair<const char16_t*, ZemDcTypeId> patterns[] = {
      {u"YYYY-MM-DD", ZEMDC_DATE}, {u"HH:mm", ZEMDC_TIME}, {u"YYYYMMDDHHmm", ZEMDC_DATETIME}};
  for (const auto& [pattern, expected] : patterns) {
    auto& dateTime = defs.make<VobDateTimeDefImpl>();
    dateTime.setTextPresentation(pattern);
    EXPECT_EQ(ZemDcRawFieldType::getType(ContainerDefs::handle(dateTime))->getValueTypeId(),
              expected);
  }
  auto& monthDay = defs.make<VobDateTimeDefImpl>();
  monthDay.setTextPresentation(u"MM-DD");
  // Month and day without a year match none of the date and time classes, so asking for the type
  // throws.
  EXPECT_THROW(ZemDcRawFieldType::getType(ContainerDefs::handle(monthDay)), VobErrorFull);
  EXPECT_THROW(ZemDcRawFieldType::getType(ContainerDefs::handle(defs.make<VobVariantDefImpl>())),
               VobErrorFull);
}

}  // namespace

namespace {

TEST_F(OrderTree, AnActorPathNamesTheCurrentFieldAndTheAction) {
  // The parser needs some input to be constructed, but nothing is parsed in this test.
  char bytes[1] = {'x'};
  ZemDataBuffer input(bytes, 1);
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  ZemFieldScope scope(parser.currentField(), ZemDcRef<ZemDcField>(qty(1).get()));
  ZemActionNameScope length(parser, "Length");
  // The field's own path is lines[1].qty, and the action's name is added as a last step.
  EXPECT_EQ(parser.getPath(), "lines[1].qty.Length");
}

}  // namespace

namespace {

// Record: opt [0..1] of Opt {n (Int32, default 7), m (string)}, req (Int32,
// default 5).
struct DefaultsTree : ::testing::Test {
  // In the root, 0 is opt and 1 is req; inside opt, 0 is n and 1 is m.
  DefaultsTree() {
    auto& n = defs.binary(NumberScope::INT32);
    // Defaults are given as text and read as the field's number type.
    n.setDefaultValue(VobTypeHolder<std::u16string>(u"7"));
    auto& opt = defs.make<VobGroupDefImpl>();
    ContainerDefs::add(opt, n, u"n");
    ContainerDefs::add(opt, defs.make<VobStringDefImpl>(), u"m");
    auto& req = defs.binary(NumberScope::INT32);
    req.setDefaultValue(VobTypeHolder<std::u16string>(u"5"));
    auto& record = defs.make<VobGroupDefImpl>();
    ContainerDefs::add(record, opt, u"opt", VobRange(0, 1));
    ContainerDefs::add(record, req, u"req");
    root = ZemDcRef<ZemDcRawGroup>(static_cast<ZemDcRawGroup*>(
        ZemDcRawField::create(ContainerDefs::handle(record), VobFastHeapRef(), false, false)));
  }
  ZemDcRef<ZemDcRawPrimitive> field(ZemDcRawField* group, uint32_t index) {
    return ZemDcRef<ZemDcRawPrimitive>(static_cast<ZemDcRawPrimitive*>(
        static_cast<ZemDcRawGroup*>(group)->getRawFieldAt(index).get()));
  }
  // A plain pointer that does not own the group: it stays valid because the tree held by root
  // keeps its children.
  ZemDcRawField* opt() { return root->getRawFieldAt(0).get(); }

  ContainerDefs defs;
  ZemDcRef<ZemDcRawGroup> root;
};

TEST_F(DefaultsTree, ADefaultCountsWhileItsGroupIsPresent) {
  VobRc rc;
  // No value was set here, so the 5 comes from the default.
  EXPECT_EQ(field(root.get(), 1)->getInt(rc), 5);
  EXPECT_TRUE(rc.isOk());
  EXPECT_TRUE(root->hasValue());
  // A default makes hasValue true but not hasActualValue, which asks for a value that was set.
  EXPECT_FALSE(root->hasActualValue());

  VobRc absent;
  // opt is optional and empty, so the group counts as absent and the default of n does not apply.
  EXPECT_FALSE(field(opt(), 0)->hasValue());
  EXPECT_EQ(field(opt(), 0)->getInt(absent), 0);
  EXPECT_EQ(absent.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));

  VobRc set;
  // Setting m makes opt present, and with that the default 7 of its sibling n starts to count.
  field(opt(), 1)->setString(set, VobUniString(u"here"), 0);
  ASSERT_TRUE(set.isOk());
  EXPECT_EQ(field(opt(), 0)->getInt(set), 7);
  EXPECT_FALSE(field(opt(), 0)->hasActualValue());
  // Just opt is counted; the defaults of n and req add nothing to a set count.
  EXPECT_EQ(root->getSetCount(), 1);
}

TEST_F(DefaultsTree, TextsThatDoNotReadLeaveTheFieldAsItWas) {
  VobRc rc;
  ZemDcRef<ZemDcRawPrimitive> req = field(root.get(), 1);
  req->setInt(rc, 11);
  VobRc bad;
  // The text is no integer, so the conversion to INT32 has to fail.
  req->setString(bad, VobUniString(u"eleven"), 0);
  EXPECT_TRUE(bad.isError());
  // The earlier 11 survives, and neither an empty field nor the default 5 takes its place.
  EXPECT_EQ(req->getInt(rc), 11);
  // The text ends in a single backslash with nothing after it to escape.
  VobRc escape;
  EXPECT_FALSE(
      ZemDcRawPrimitive::createValueFromLDAP(escape, VobFastHeapRef(), ZEMDC_STRING, u"ends\\", 0));
  EXPECT_EQ(escape.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
}

}  // namespace

TEST_F(OrderTree, TextReadsFollowTheValueClass) {
  struct Case {
    NumberScope::BinaryPresentation presentation;
    int32_t n;
    const char16_t* text;
  };
  // Integers read as plain digits with a sign if negative. FLOAT and DOUBLE read in exponent form
  // with at least one digit after the point, so 1024 becomes 1.024E3 and -3 becomes -3.0E0.
  const Case cases[] = {
      {NumberScope::UINT8, 255, u"255"},      {NumberScope::INT8, -128, u"-128"},
      {NumberScope::UINT32, 7, u"7"},         {NumberScope::INT64, -70000, u"-70000"},
      {NumberScope::FLOAT, 1024, u"1.024E3"}, {NumberScope::DOUBLE, -3, u"-3.0E0"},
  };
  for (const Case& c : cases) {
    ZemDcRef<ZemDcRawPrimitive> field(static_cast<ZemDcRawPrimitive*>(ZemDcRawField::create(
        ContainerDefs::handle(defs.binary(c.presentation)), VobFastHeapRef(), false, false)));
    VobRc rc;
    // Reading comes before setInt on purpose: a new field has to report that it is empty, whatever
    // its number type.
    EXPECT_TRUE(field->getString(rc).empty());
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
    EXPECT_STREQ(rc.getMsg(), "Field is empty.");
    VobRc ok;
    field->setInt(ok, c.n);
    EXPECT_EQ(field->getString(ok), VobUniString(c.text)) << c.n;
    EXPECT_TRUE(ok.isOk());
  }
  ZemDcRef<ZemDcRawPrimitive> id = primitiveOf(root.get(), 0);
  VobRc rc;
  id->setString(rc, VobUniString(u"A-17"), 0);
  EXPECT_EQ(id->getString(rc), VobUniString(u"A-17"));
}

TEST_F(OrderTree, ConvertGivesTheValueAsTheTypeOrReportsAnEmptyField) {
  ZemDcRef<ZemDcRawPrimitive> note = primitiveOf(root.get(), 3);
  VobRc empty;
  // With no value there is nothing to convert, so the result is null even though a string was
  // asked for.
  EXPECT_FALSE(note->getObjectOfType(empty, ZEMDC_STRING, 0, VobFastHeapRef()));
  EXPECT_EQ(empty.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
  EXPECT_STREQ(empty.getMsg(), "Field is empty.");

  VobRc rc;
  note->setInt(rc, 42);
  // Constructing a typed reference from the field asks for its value as that type, so the INT64 42
  // arrives as the text 42.
  ZemDcRef<ZemDcString> text(rc, ZemDcObjectRef(note.get()));
  ASSERT_TRUE(text) << rc.getMsg();
  EXPECT_EQ(text->getString(), VobUniString(u"42"));
  // Asking for the class the value already has gives the number itself.
  ZemDcRef<ZemDcInt64> number(rc, ZemDcObjectRef(note.get()));
  ASSERT_TRUE(number);
  EXPECT_EQ(number->get(), 42);
}

TEST(RawPrimitiveTest, StringsFromStoredTextsResolveTheirEscapes) {
  VobRc rc;
  ZemDcRef<ZemDcValue> made =
      ZemDcRawPrimitive::createStringFromLDAP(rc, VobFastHeapRef(), u"a\\tb");
  ASSERT_TRUE(made) << rc.getMsg();
  EXPECT_EQ(made->getClassId(), ZEMDC_STRING);
  EXPECT_EQ(static_cast<ZemDcString*>(made->cast(ZEMDC_STRING))->getString(),
            VobUniString(u"a\tb"));

  VobRc broken;
  // A failed scan must give a null reference as well as the code, so that no string with a broken
  // ending is used.
  EXPECT_FALSE(ZemDcRawPrimitive::createStringFromLDAP(broken, VobFastHeapRef(), u"ends\\"));
  EXPECT_EQ(broken.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
}
