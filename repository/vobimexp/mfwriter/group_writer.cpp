// Groups and the properties every raw definition carries.
#include "rdf_build.h"
#include "vobmf/group_def.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobtool/mf_rdf_writer.h"

using namespace mfwriter;

// Writes a group as its own properties, then those shared by raw definitions, then its items in
// index order, and the type last. makeGroup calls makeRawDef in the middle of this sequence, and
// makeRawDef appends directly to the resource it is given. Primitives use the same helper, so a
// change there alters their text too.
VobMfRdfWriter::Resource VobMfRdfWriter::makeGroup(const VobGroupDef* def) const {
  const VobGroupDefImpl& group = def->groupImpl();
  auto resource = std::make_unique<RdfResource>();
  if (group.order().hasValue())
    add(*resource, VobMfFactory::P_ORDER,
        tableText(VobMfXlatTables::grOrder(), group.order().value()));
  if (group.type().hasValue())
    add(*resource, VobMfFactory::P_TYPE,
        tableText(VobMfXlatTables::grType(), group.type().value()));
  // A delimiter that is set on a group of another type is left out.
  if (group.delimiter().hasValue() && group.type().value() == VobGroupDefScope::DELIMITED) {
    Value delimiter = makeSyntaxObject(group.delimiter().value());
    // A literal cannot carry further properties, so it is moved into a resource as its value, even
    // when no position follows. The cast below relies on this: after it, delimiter is a resource
    // in either case.
    if (delimiter->isLiteral()) {
      auto wrapped = std::make_unique<RdfResource>();
      add(*wrapped, VobMfFactory::P_VALUE, std::move(delimiter));
      delimiter = std::move(wrapped);
    }
    if (group.delimiterPosition().hasValue())
      add(static_cast<RdfResource&>(*delimiter), VobMfFactory::P_POSITION,
          tableText(VobMfXlatTables::grDelimiterPosition(), group.delimiterPosition().value()));
    add(*resource, VobMfFactory::P_DELIMITER, std::move(delimiter));
  }
  if (group.tag().hasValue())
    add(*resource, VobMfFactory::P_TAG, makeSyntaxObject(group.tag().value()));
  if (group.align().hasValue())
    add(*resource, VobMfFactory::P_ALIGNMENT,
        tableText(VobMfXlatTables::grAlign(), group.align().value()));
  makeRawDef(group, *resource);
  if (group.numItems() > 0) {
    auto items = std::make_unique<RdfResource>();
    for (uint32_t i = 0; i < group.numItems(); ++i)
      add(*items, VobMfFactory::P_ITEM, makeItem(group.itemAt(i)));
    add(*resource, VobMfFactory::P_ITEMS, std::move(items));
  }
  addType(*resource, VobMfFactory::T_GROUP);
  return resource;
}

void VobMfRdfWriter::makeRawDef(const VobRawDefImpl& def, RdfResource& resource) const {
  if (def.suffix().hasValue())
    add(resource, VobMfFactory::P_SUFFIX, makeSyntaxObject(def.suffix().value()));
  if (def.escape().hasValue())
    add(resource, VobMfFactory::P_ESCAPE, makeSyntaxObject(def.escape().value()));
  // A set value is not enough for byte order and codepage: the definition must also allow the
  // property, otherwise the value is left out. The native setting is written as the word "native"
  // and not as a concrete order or codepage name.
  if (def.allowsByteOrder() && def.byteOrder().hasValue()) {
    const VobByteOrder& order = def.byteOrder().value();
    add(resource, VobMfFactory::P_BYTE_ORDER,
        order.isNative() ? literal(u"native")
                         : tableText(VobMfXlatTables::rawByteOrder(), order.get()));
  }
  if (def.allowsCodepage() && def.codepage().hasValue()) {
    const VobCodepage& codepage = def.codepage().value();
    add(resource, VobMfFactory::P_CODEPAGE,
        literal(codepage.isNative() ? u"native" : codepage.getName()));
  }
}
