/*
 * Turns parsed INI statements into group definitions, one per kept definition. Reading has two
 * phases: the whole input is parsed first, with the reader's callbacks attaching each field to the
 * latest definition, and then an iterator walks the kept definitions and builds the group, filter
 * paths and discriminator for its current position. Because lookups happen in the second phase, a
 * structure may be defined after the definition that includes it. The iterator holds references
 * and raw pointers into the reader's statements, so the reader must stay alive and unchanged while
 * it is in use.
 */
#include "ini_reader.h"

#include "vobcore/core_error_msg.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "vobmf/syntax_object.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"

namespace {

// A name or condition whose bytes are not text of the process code page
// would be stored empty or dropped; it is refused with its line instead.
std::u16string unicode(const std::string& text, const std::string& source, int32_t line) {
  uint32_t substitutions = 0;
  std::u16string converted =
      vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), false, &substitutions);
  if (substitutions != 0)
    vobQelRaiseAt(source, line, "Text not in the process code page: " + text, false);
  return converted;
}

VobId formatId(const std::string& text, const std::string& source, int32_t line) {
  // The conversion stands outside the try block because its error already names the file and line
  // and needs no second wrapping.
  const std::u16string id = unicode(text, source, line);
  try {
    return VobDataDefDomain::getInstance().parseId(id);
  } catch (const VobError& error) {
    // The domain's text without its code line, which the report repeats.
    const std::string text = error.getErrorMessage();
    // A message such as "CODE\nreason" is cut to "reason"; one without a line break is used whole.
    const size_t end = text.find('\n');
    vobQelRaiseAt(
        source, line,
        "Invalid format name: " + (end == std::string::npos ? text : text.substr(end + 1)), false);
  }
}

// For INT the statement's number is a width in bytes: 4 gives INT32, while 3 ends the run with an
// error naming the line. vobQelRaiseAt does not return, so the default case needs no value.
VobNumberDefScope::BinaryPresentation intPresentation(const VobQelFieldStatement& field,
                                                      const std::string& source) {
  switch (field.number) {
    case 1:
      return VobNumberDefScope::INT8;
    case 2:
      return VobNumberDefScope::INT16;
    case 4:
      return VobNumberDefScope::INT32;
    case 8:
      return VobNumberDefScope::INT64;
    default:
      vobQelRaiseAt(source, field.lineNum(), "Internal error: 0");
  }
}

// The meaning of field.number depends on the kind: bytes for INT, length for CHAR, and unused for
// STRUCT and BREAKOUT.
VobDataDefRef itemDefinition(const VobQelFieldStatement& field, const std::string& source) {
  switch (field.kind()) {
    case VobQelIniFileStatement::INT: {
      VobCountRef<VobNumberDefImpl> number = new VobNumberDefImpl;
      number->setFormat(VobPrimitiveDefScope::BINARY);
      number->setBinaryPresentation(
          VobTypeHolder<VobNumberDefScope::BinaryPresentation>(intPresentation(field, source)));
      return VobDataDefRef(number.get());
    }
    case VobQelIniFileStatement::CHAR: {
      // VobRange gets the number as it stands, so negative lengths are stopped here; zero passes.
      if (field.number < 0)
        vobQelRaiseAt(source, field.lineNum(), "Negative length: " + std::to_string(field.number),
                      false);
      VobCountRef<VobStringDefImpl> text = new VobStringDefImpl;
      text->setWidth(VobRange(field.number));
      text->setPad(VobSyntaxObject(VobSyntaxObjectImpl(u" ", VobSyntaxObjectScope::CHARACTER)));
      return VobDataDefRef(text.get());
    }
    case VobQelIniFileStatement::STRUCT:
      // A STRUCT item refers to the other definition by identifier instead of embedding its
      // fields. The field's name serves both as the item's name and as the name of the structure.
      return VobDataDefRef(formatId(VobQelName(field.name).refIdText(), source, field.lineNum()));
    default: {
      VobCountRef<VobBinaryDefImpl> binary = new VobBinaryDefImpl;
      return VobDataDefRef(binary.get());
    }
  }
}

class VobQelIniMsgDefIterator : public VobQelMsgDefIterator, private VobQelFilterCollector {
 public:
  explicit VobQelIniMsgDefIterator(const VobQelIniFileReader& reader) : m_reader(reader) {
    // The first definition is loaded at once, so groupDef() and filterPaths() are ready before any
    // next(). With no kept definitions groupDef() stays null and name() must not be called.
    if (hasCurrent()) loadCurrent();
  }
  bool hasCurrent() const override { return m_position < m_reader.kept().size(); }
  void next() override {
    if (!hasCurrent()) return;
    // Stepping past the last definition loads nothing: groupDef() and filterPaths() keep their
    // last values, but name() would index beyond the list. Callers check hasCurrent() first.
    if (++m_position < m_reader.kept().size()) loadCurrent();
  }
  const VobCountRef<VobGroupDefImpl>& groupDef() const override { return m_groupDef; }
  const VobQelName& name() const override { return current().name; }
  const std::vector<std::string>& filterPaths() const override { return paths(); }
  bool hasDiscriminator() const override { return m_discrFld != nullptr; }
  std::string discriminator() const override {
    if (!m_discrFld)
      vobCheck(__FILE__, __LINE__, "Internal error: m_discrFld", VOB_RC(VOBRC_INTERNAL_ERROR));
    return m_discrFld->discriminatorText();
  }

 private:
  const VobQelMsgDefStatement& current() const { return *m_reader.kept()[m_position]; }

  const VobQelMsgDefStatement& findMsgDef(const VobQelName& name, const std::string& source,
                                          int32_t line) override {
    // The first kept definition of that name wins when there are duplicates. Built-in structures
    // are not in this list, which is why addStruct returns for them before it asks.
    for (const VobQelMsgDefStatement* def : m_reader.kept())
      if (def->name == name) return *def;
    vobQelRaiseAt(source, line, "Included structure not defined: " + name.name, false);
  }

  void loadCurrent() {
    // Both results are cleared before building, so a definition without an EQ field does not
    // inherit the discriminator of the one before it.
    m_groupDef = VobCountRef<VobGroupDefImpl>();
    m_discrFld = nullptr;
    buildGroupDef(current());
    // Paths pile up across collectFilters calls, so they are reset for each definition. A
    // DEFSTRUCT keeps an empty list; its fields show up under the definitions that include it.
    resetPaths();
    if (current().kind() != VobQelIniFileStatement::DEFSTRUCT)
      current().collectFilters(*this, m_reader.source());
  }

  void buildGroupDef(const VobQelMsgDefStatement& def) {
    VobCountRef<VobGroupDefImpl> group = new VobGroupDefImpl;
    group->setType(VobGroupDefScope::IMPLIED);
    const VobId id = formatId(def.name.formatName(), m_reader.source(), def.lineNum());
    // A definition is named alone; the destination namespace is its scope.
    if (!id.scope().isNull())
      vobQelRaiseAt(m_reader.source(), def.lineNum(),
                    "Invalid format name: " + def.name.formatName() + " names a namespace", false);
    group->setId(id);
    // The group is shared from here on, so the items added below also appear in m_groupDef.
    m_groupDef = group;
    for (const std::unique_ptr<VobQelFieldStatement>& field : def.fields) {
      // A name the repository cannot load is refused here, before the
      // first definition is written.
      const std::u16string itemName = unicode(field->name, m_reader.source(), field->lineNum());
      uint32_t position = 0;
      if (!VobGroupItem::isValidName(itemName, &position))
        vobQelRaiseAt(m_reader.source(), field->lineNum(),
                      "Invalid item name: " + VobCoreErrorMsg::invalidName(itemName, position),
                      false);
      VobGroupItemImpl item(itemDefinition(*field, m_reader.source()));
      item.setName(itemName);
      item.setCardinality(VobRange(1));
      group->addItem(VobGroupItem(item));
      if (field->m_isDiscr) {
        // Called for its check alone: a value that does not convert is refused with its line, and
        // the converted text is dropped. If several fields carry EQ, the last one becomes the
        // discriminator.
        unicode(field->value, m_reader.source(), field->lineNum());
        m_discrFld = field.get();
      }
    }
  }

  const VobQelIniFileReader& m_reader;
  size_t m_position = 0;
  VobCountRef<VobGroupDefImpl> m_groupDef;
  const VobQelFieldStatement* m_discrFld = nullptr;
};

}  // namespace

std::unique_ptr<VobQelMsgDefIterator> VobQelIniFileReader::read(const char* fileName) {
  // A null name becomes an empty source name; parseFile then fails to open it and raises before
  // anything is parsed.
  m_source = fileName ? fileName : "";
  VobQelIniFileStatement::parseFile(fileName, *this);
  return std::make_unique<VobQelIniMsgDefIterator>(*this);
}

std::unique_ptr<VobQelMsgDefIterator> VobQelIniFileReader::read(std::istream& in,
                                                                const std::string& source) {
  m_source = source;
  VobQelIniFileStatement::parseStream(in, source, *this);
  return std::make_unique<VobQelIniMsgDefIterator>(*this);
}

void VobQelIniFileReader::onMsgDef(std::unique_ptr<VobQelMsgDefStatement> def) {
  // Built-in structures also become the current definition, though they are not kept. Otherwise
  // their field lines would be added to the definition before them.
  m_curMsgDef = def.get();
  if (!def->name.isSysName()) m_kept.push_back(def.get());
  // The raw pointers taken above stay valid, since growing m_owned moves the unique_ptrs and not
  // the statements they own.
  m_owned.push_back(std::move(def));
}

void VobQelIniFileReader::onField(std::unique_ptr<VobQelFieldStatement> field) {
  // A field line ahead of the first definition line ends the run.
  if (!m_curMsgDef) vobQelRaiseAt(m_source, field->lineNum(), "Internal error: m_curMsgDef");
  m_curMsgDef->fields.push_back(std::move(field));
}

std::unique_ptr<VobQelMsgDefSource> vobQelCreateIniFileReader() {
  return std::make_unique<VobQelIniFileReader>();
}
