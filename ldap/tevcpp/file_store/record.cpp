/*
 * Packs a directory entry into one heap block and reads it back. The main constructor appends the
 * fields to a growing string and copies them once into an array of the exact size; the constructor
 * for a DEntry first gathers its attributes and then delegates to it. Readers walk the block from
 * the front, and since Reader checks no bounds, its calls must follow the order in which the
 * fields were put. A null block means an empty record, as default construction or a move leaves
 * it.
 */
#include "file_store/record.h"

#include <cstring>
#include <string>

#include "dn/dn_util.h"
#include "oslayer/ascii_text.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

// Block layout: number fields are 32-bit in host order, texts are a length
// followed by the bytes and a zero byte, a value has a binary flag byte
// before its text.
//   dn, key, attribute count, then per attribute: name, value count, values.

namespace {

void putNumber(std::string& block, std::size_t number) {
  const auto value = static_cast<uint32_t>(number);
  block.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length leaves out the closing zero byte: "o=acme" takes 4 + 6 + 1 = 11 bytes, and a reader
// has to skip length + 1 after the number.
void putText(std::string& block, std::string_view text) {
  putNumber(block, text.size());
  block.append(text);
  block.push_back('\0');
}

// The stored form of one value item; false for an item without any.
bool valueOf(const DListItem& item, std::string& bytes, bool& binary) {
  binary = item.getType() == DLIST_BINARY;
  if (binary) {
    const auto* value = static_cast<const Dbinary*>(item.getPointer());
    if (value == nullptr || value->data == nullptr) return false;
    bytes.assign(value->data, value->length);
    return true;
  }
  char* text = item.stringValue();
  if (text == nullptr) return false;
  bytes = text;
  freeTagged(text);
  return true;
}

}  // namespace

bool equalIgnoringCase(std::string_view first, std::string_view second) {
  return first.size() == second.size() &&
         osl::asciiCaseCompareN(first.data(), second.data(), first.size()) == 0;
}

// Relies on the zero byte that follows the bytes in a block. Four bytes "abc\0" have their zero at
// 3, and 3 + 1 is the size, so they pass; "a\0bc" has it at 1 and gives null, as a C string would
// lose "bc".
const char* FFValue::text() const {
  if (!binary) return bytes.data();
  const std::size_t zero = bytes.find('\0');
  return zero == std::string_view::npos || zero + 1 == bytes.size() ? bytes.data() : nullptr;
}

uint32_t FFRecord::Reader::number() {
  uint32_t value = 0;
  // A number may start at any address after a text, so it is copied out rather than read through a
  // uint32_t pointer.
  std::memcpy(&value, at_, sizeof value);
  at_ += sizeof value;
  return value;
}

std::string_view FFRecord::Reader::text() {
  const uint32_t length = number();
  const std::string_view text(at_, length);
  at_ += length + 1;
  return text;
}

FFValue FFRecord::Reader::value() {
  FFValue value;
  value.binary = *at_++ != 0;
  value.bytes = text();
  return value;
}

FFRecord::FFRecord(std::string_view dn, const std::vector<FFAttributeValues>& attributes) {
  std::string block;
  putText(block, dn);
  putText(block, ldapcore::dnKey(dn));
  putNumber(block, attributes.size());
  for (const FFAttributeValues& attribute : attributes) {
    putText(block, attribute.name);
    putNumber(block, attribute.values.size());
    for (const FFAttributeValues::Value& value : attribute.values) {
      block.push_back(value.binary ? 1 : 0);
      putText(block, value.bytes);
    }
  }
  block_ = new char[block.size()];
  std::memcpy(block_, block.data(), block.size());
}

std::vector<FFAttributeValues> FFRecord::attributesOf(const DEntry& entry) {
  DEntry& source = const_cast<DEntry&>(entry);  // iteration moves the cursor only
  std::vector<FFAttributeValues> attributes;
  for (Attribute* attribute = source.getFirstAttribute(); attribute != nullptr;
       attribute = source.getNextAttribute()) {
    if (attribute->getName() == nullptr) continue;
    FFAttributeValues& stored = attributes.emplace_back();
    stored.name = attribute->getName();
    FFAttributeValues::Value value;
    for (DListItem* item = attribute->getFirstValueItem(); item != nullptr;
         item = attribute->getNextValueItem())
      if (valueOf(*item, value.bytes, value.binary)) stored.values.push_back(value);
  }
  return attributes;
}

FFRecord::FFRecord(const DEntry& entry, std::string_view dn) : FFRecord(dn, attributesOf(entry)) {}

FFRecord::~FFRecord() { delete[] block_; }

FFRecord::FFRecord(FFRecord&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }

FFRecord& FFRecord::operator=(FFRecord&& other) noexcept {
  // Without this test a self-assignment would free the block it goes on to keep.
  if (this != &other) {
    delete[] block_;
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

const char* FFRecord::dn() const { return block_ == nullptr ? "" : Reader(block_).text().data(); }

std::string_view FFRecord::key() const {
  if (block_ == nullptr) return {};
  Reader reader(block_);
  reader.text();
  return reader.text();
}

// Needs a block. With the DN "o=acme" the key starts at 4 + 6 + 1 = 11, and a key of six bytes
// puts the count at 11 + 11 = 22.
const char* FFRecord::attributesStart() const {
  const uint32_t dnLength = Reader(block_).number();
  const char* keyAt = block_ + sizeof(uint32_t) + dnLength + 1;
  return keyAt + sizeof(uint32_t) + Reader(keyAt).number() + 1;
}

DEntry* FFRecord::toEntry(Mem mem) const {
  DEntry* entry = TevcppObjects::makeTagged<DEntry>(mem, dn());
  if (block_ == nullptr) return entry;
  Reader reader(attributesStart());
  for (uint32_t attributes = reader.number(); attributes > 0; --attributes) {
    Attribute* current = TevcppObjects::makeTagged<Attribute>(mem, reader.text().data());
    for (uint32_t values = reader.number(); values > 0; --values) {
      const FFValue value = reader.value();
      if (value.binary)
        current->addValueItem(makeBinary(value.bytes.data(), value.bytes.size()), DLIST_BINARY);
      else
        current->addValueItem(strdupTagged(value.bytes.data(), value.bytes.size()), DLIST_STRING);
    }
    // An attribute the entry does not take still belongs to this method, which has to free it.
    if (!entry->addAttribute(current)) TevcppObjects::destroy(current);
  }
  return entry;
}
