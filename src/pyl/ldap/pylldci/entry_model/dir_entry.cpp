// Members of the typed entries and their base members.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "pylldci/entry_model/pyl_dir_entry.h"

namespace {

// The leading decimal number of a text (0 for none), clamped to 32 bits.
int32_t leadingDecimal(const char* text) {
  if (!text) return 0;
  // Parsing stops at the first character that is no digit, so "12a" gives 12. The clamps matter
  // where long is wider than 32 bits: there 5000000000 becomes INT32_MAX.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool isEmpty(const char* text) { return !text || !*text; }

}  // namespace

pylEntryConverter::~pylEntryConverter() = default;

pylDirEntryImpl::pylDirEntryImpl() = default;

pylDirEntryImpl::pylDirEntryImpl(uint32_t numAttrs)
    : hasMembers_(true), numAttrs_(numAttrs), baseTable_(pylAttribTableFor(pylETBase)) {}

// The copy works with the same converter and tables as the source. The unknownNames_ and
// unknownValues_ members are not taken over.
pylDirEntryImpl::pylDirEntryImpl(const pylDirEntryImpl& other)
    : pylFreeFormImpl(other),
      valid_(other.valid_),
      hasMembers_(other.hasMembers_),
      converter_(other.converter_),
      currentTable_(other.currentTable_),
      numAttrs_(other.numAttrs_),
      foundVersion_(other.foundVersion_),
      baseTable_(other.baseTable_) {}

pylDirEntryImpl& pylDirEntryImpl::operator=(const pylDirEntryImpl& other) {
  if (&other == this) return *this;
  pylFreeFormImpl::operator=(other);
  valid_ = other.valid_;
  hasMembers_ = other.hasMembers_;
  converter_ = other.converter_;
  currentTable_ = other.currentTable_;
  numAttrs_ = other.numAttrs_;
  foundVersion_ = other.foundVersion_;
  baseTable_ = other.baseTable_;
  unknownNames_.clear();
  unknownValues_.clear();
  return *this;
}

pylDirEntryImpl::~pylDirEntryImpl() = default;

// Compares only as many characters as word has, ignoring case, so a value that merely begins with
// word matches too.
bool pylDirEntryImpl::isReservedValue(const char* value, const char* word) {
  return value && word && osl::asciiCaseCompareN(value, word, std::strlen(word)) == 0;
}

// Slots form one range: those below m_sciBaseOffset address the base table, and the rest address
// the table of schemaType() after subtracting the offset. Slot m_sciBaseOffset + 2 thus means
// index 2 there. The returned text belongs to the list element and ends with its next update or
// removal.
const char* pylDirEntryImpl::member(uint32_t slot) const {
  if (!hasMembers_ || slot >= numAttrs_ + m_sciBaseOffset) return nullptr;
  const pylAttrRow* row = slot < m_sciBaseOffset
                              ? baseTable_->find(slot)
                              : pylAttribTableFor(schemaType())->find(slot - m_sciBaseOffset);
  const pylAttribListEntry* entry = row ? attributes().find(row->name(), 0) : nullptr;
  return entry ? entry->value() : nullptr;
}

// The index counts within the table selected last, so callers choose the table before they use
// setMember, getMember or removeMember.
const pylAttrRow* pylDirEntryImpl::currentRow(uint32_t index) const {
  return hasMembers_ && currentTable_ ? currentTable_->find(index) : nullptr;
}

template <class Visit>
void pylDirEntryImpl::forRun(const char* name, pylAttribListEntry* first, Visit visit) {
  // Visits neighbouring elements only and stops at the first other name: from the first cn in cn,
  // cn, sn, cn it sees two.
  for (pylAttribListEntry* e = first; e && pylTextEqualNoCase(e->attribute(), name);) {
    // Read before the visit, because removeMember deletes the element during it.
    pylAttribListEntry* next = e->next();
    if (!visit(e)) return;
    e = next;
  }
}

bool pylDirEntryImpl::setMember(uint32_t index, const char* value) {
  const pylAttrRow* row = currentRow(index);
  if (!row) return false;
  pylAttribList& list = attributes();
  pylAttribListEntry* entry = list.find(row->name(), 0);
  if (!entry) {
    const char* text = value ? value : row->defaultValue();
    // With neither a value nor a default nothing is stored, which is a failure only for a required
    // attribute.
    if (isEmpty(text)) return !row->required();
    pylAttribListEntry* stored = list.store(row->name(), text);
    if (!stored) return false;
    stored->setKnown();
    return true;
  }
  bool result = true;
  if (isReservedValue(row->name(), m_scszVersion)) {
    // The stored version is remembered before it is raised. With "1" in the list and a default of
    // "3", foundVersion_ becomes 1 and the element "3"; a higher stored version is left alone.
    foundVersion_ = leadingDecimal(entry->value());
    if (foundVersion_ < leadingDecimal(row->defaultValue()))
      result = list.update(entry, row->defaultValue());
  } else if (value) {
    result = list.update(entry, value);
  }
  if (row->multiValued())
    forRun(row->name(), entry, [](pylAttribListEntry* e) {
      e->setKnown();
      return true;
    });
  else
    entry->setKnown();
  // Checked last, so it sees the text after any update. The element is already marked known even
  // when this fails.
  if (row->required() && isEmpty(entry->value())) result = false;
  return result;
}

bool pylDirEntryImpl::getMember(uint32_t index) {
  const pylAttrRow* row = currentRow(index);
  if (!row || !converter_) return false;
  pylAttribListEntry* entry = attributes().find(row->name(), 0);
  if (!entry) {
    if (row->required()) return false;
    if (isEmpty(row->defaultValue())) return true;
    // Reading can change the list: a missing optional attribute with a default is added to it,
    // then exported like a stored one.
    entry = attributes().store(row->name(), row->defaultValue());
    if (!entry) return false;
    entry->setKnown();
  }
  if (row->required() && isEmpty(entry->value())) return false;
  auto exportValue = [this, row](pylAttribListEntry* e) {
    // Empty values are left out of the export, but still count as success.
    if (!isEmpty(e->value())) converter_->set(row->name(), e->value());
    return true;
  };
  if (row->multiValued())
    forRun(row->name(), entry, exportValue);
  else
    exportValue(entry);
  return true;
}

bool pylDirEntryImpl::removeMember(uint32_t index) {
  const pylAttrRow* row = currentRow(index);
  if (!row || row->required()) return false;
  pylAttribListEntry* entry = attributes().find(row->name(), 0);
  if (!entry) return false;
  if (!row->multiValued()) return attributes().remove(entry);
  bool result = true;
  forRun(row->name(), entry,
         [this, &result](pylAttribListEntry* e) { return result = attributes().remove(e); });
  return result;
}

bool pylDirEntryImpl::exportUnknowns() {
  if (!converter_) return false;
  // Relies on the known marks, so elements that setMember has handled are not exported a second
  // time here.
  for (const pylAttribListEntry* e = attributes().head(); e; e = e->next())
    if (!e->isKnown()) converter_->set(e->attribute(), e->value());
  return true;
}

bool pylDirEntryImpl::validate() { return hasMembers_ && member(m_sciCN) != nullptr; }

bool pylDirEntryImpl::unset(pylAttributeType t) {
  if (t != pylAttrDescription) return false;
  // The description row is a base attribute, so the base table must be selected before its index
  // is used.
  selectTable(baseTable_);
  return removeMember(m_sciDescription);
}

bool pylDirEntryImpl::isSet(pylAttributeType t) const {
  const char* name = pylAttribNameFor(t);
  return name && attributes().count(name) > 0;
}

const char* pylDirEntryImpl::description() const {
  const char* text = member(m_sciDescription);
  return text ? text : "";
}

bool pylDirEntryImpl::setDescription(const char* s) {
  if (!s) return false;
  selectTable(baseTable_);
  return setMember(m_sciDescription, s);
}

int32_t pylDirEntryImpl::version(bool found) const {
  // With found set, this is the version setMember saw before raising it; otherwise it is the one
  // in the list now, or 0 if there is none.
  return found ? foundVersion_ : leadingDecimal(member(m_sciVersion));
}

// Null when the entry has members but no name is stored; empty text only when it has no members.
const char* pylDirEntryImpl::getName() const { return hasMembers_ ? member(m_sciCN) : ""; }

bool pylDirEntryImpl::setName(const char* s) {
  if (!s) return false;
  selectTable(baseTable_);
  return setMember(m_sciCN, s);
}
