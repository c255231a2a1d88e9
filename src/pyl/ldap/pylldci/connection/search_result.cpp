// Search results of the directory connections and their entry storages.
#include <ldap.h>

#include <cstring>
#include <new>

#include "pylldci/connection/pyl_search_result.h"
#include "pylldci/flat_file/ff_object.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"

EntriesStorage::~EntriesStorage() {
  freeArray(cns_);
  freeArray(dns_);
}

void EntriesStorage::freeArray(char**& array) {
  if (!array) return;
  for (char** text = array; *text; ++text) delete[] * text;
  delete[] array;
  array = nullptr;
}

void EntriesStorage::CNstorageFree() { freeArray(cns_); }
void EntriesStorage::DNstorageFree() { freeArray(dns_); }

char** EntriesStorage::buildArray(char**& array, const std::vector<std::string>& texts) {
  freeArray(array);
  auto* built = new (std::nothrow) char*[texts.size() + 1]();
  if (!built) return nullptr;
  for (size_t i = 0; i < texts.size(); ++i) {
    built[i] = new (std::nothrow) char[texts[i].size() + 1];
    if (!built[i]) {
      freeArray(built);
      return nullptr;
    }
    std::memcpy(built[i], texts[i].c_str(), texts[i].size() + 1);
  }
  array = built;
  return array;
}

LdapEntriesStorage::LdapEntriesStorage(st_ldapcext* ld, ldapmsg* message)
    : ld_(ld), message_(message) {}

LdapEntriesStorage::~LdapEntriesStorage() { StorageFree(); }

void LdapEntriesStorage::StorageFree() {
  CNstorageFree();
  DNstorageFree();
  if (message_) ldap_cext_msgfree(message_);
  message_ = nullptr;
}

int LdapEntriesStorage::CountEntries() {
  return ld_ && message_ ? ldap_cext_count_entries(ld_, message_) : 0;
}

template <class Text>
char** LdapEntriesStorage::collect(char**& array, Text text) {
  freeArray(array);
  if (!ld_ || !message_) return nullptr;
  LDAPMessage* entry = ldap_cext_first_entry(ld_, message_);
  if (!entry) return nullptr;
  std::vector<std::string> texts;
  try {
    for (; entry; entry = ldap_cext_next_entry(ld_, entry)) texts.push_back(text(entry));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return buildArray(array, texts);
}

char** LdapEntriesStorage::getCNs() {
  return collect(cns_, [this](LDAPMessage* entry) {
    std::string cn;
    if (char** values = ldap_cext_get_values(ld_, entry, "cn")) {
      if (values[0]) cn = values[0];
      ldap_cext_value_free(values);
    }
    return cn;
  });
}

char** LdapEntriesStorage::getDNs() {
  return collect(dns_, [this](LDAPMessage* entry) {
    std::string dn;
    if (char* text = ldap_cext_get_dn(ld_, entry)) {
      dn = text;
      ldap_cext_memfree(text);
    }
    return dn;
  });
}

pylFreeFormImpl& LdapEntriesStorage::operator[](int position) {
  if (!ld_ || !message_ || position > CountEntries()) return held_;
  LDAPMessage* entry = ldap_cext_first_entry(ld_, message_);
  for (int i = 0; i < position && entry; ++i) entry = ldap_cext_next_entry(ld_, entry);
  held_ = pylFreeFormImpl(ld_, entry, true);
  return held_;
}

void LdapEntriesStorage::CopyTo(EntriesStorage** destination) const {
  if (!destination) return;
  std::vector<std::unique_ptr<pylFreeFormImpl>> entries;
  if (ld_ && message_)
    for (LDAPMessage* e = ldap_cext_first_entry(ld_, message_); e; e = ldap_cext_next_entry(ld_, e))
      entries.push_back(std::make_unique<pylFreeFormImpl>(ld_, e, true));
  *destination = new FileEntriesStorage(std::move(entries));
}

FileEntriesStorage::FileEntriesStorage(const FFObjectLList& objects) {
  pylLListIterator it(objects);
  void* item = nullptr;
  while (it.getNext(item)) {
    auto entry = std::make_unique<pylFreeFormImpl>(true);
    entry->loadFlatFileObject(static_cast<const FFObject*>(item));
    entries_.push_back(std::move(entry));
  }
  count_ = static_cast<int>(entries_.size());
}

FileEntriesStorage::FileEntriesStorage(std::vector<std::unique_ptr<pylFreeFormImpl>> entries)
    : entries_(std::move(entries)), count_(static_cast<int>(entries_.size())) {}

FileEntriesStorage::FileEntriesStorage(const FileEntriesStorage& other) : EntriesStorage() {
  *this = other;
}

FileEntriesStorage& FileEntriesStorage::operator=(const FileEntriesStorage& other) {
  if (this == &other) return *this;
  CNstorageFree();
  DNstorageFree();
  entries_.clear();
  for (const auto& entry : other.entries_)
    entries_.push_back(std::make_unique<pylFreeFormImpl>(*entry));
  count_ = other.count_;
  held_ = other.held_;
  return *this;
}

FileEntriesStorage::~FileEntriesStorage() = default;

char** FileEntriesStorage::getCNs() {
  std::vector<std::string> cns;
  try {
    for (const auto& entry : entries_) {
      const char** values = entry->getAttrValue("cn");
      cns.push_back(values && values[0] ? values[0] : "");
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return buildArray(cns_, cns);
}

char** FileEntriesStorage::getDNs() {
  std::vector<std::string> dns;
  try {
    for (const auto& entry : entries_) dns.push_back(entry->getDN());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return buildArray(dns_, dns);
}

pylFreeFormImpl& FileEntriesStorage::operator[](int position) {
  held_ = pylFreeFormImpl();
  if (position >= 0 && position < count_) held_ = *entries_[position];
  return held_;
}

void FileEntriesStorage::CopyTo(EntriesStorage** destination) const {
  if (destination) *destination = new FileEntriesStorage(*this);
}

LdapSearchResult::~LdapSearchResult() = default;

LdapSearchResult::LdapSearchResult(const LdapSearchResult& other) { *this = other; }

LdapSearchResult& LdapSearchResult::operator=(const LdapSearchResult& other) {
  if (this == &other) return *this;
  storage_.reset();
  if (other.storage_) {
    EntriesStorage* copy = nullptr;
    other.storage_->CopyTo(&copy);
    storage_.reset(copy);
  }
  return *this;
}

void LdapSearchResult::UpdateSearchResult(st_ldapcext* ld, ldapmsg* message) {
  storage_ = std::make_unique<LdapEntriesStorage>(ld, message);
}

void LdapSearchResult::UpdateSearchResult(const FFObjectLList& objects) {
  storage_.reset();
  storage_ = std::make_unique<FileEntriesStorage>(objects);
}

int LdapSearchResult::CountEntries() const { return storage_ ? storage_->CountEntries() : 0; }
char** LdapSearchResult::getCNs() { return storage_ ? storage_->getCNs() : nullptr; }
char** LdapSearchResult::getDNs() { return storage_ ? storage_->getDNs() : nullptr; }

pylFreeFormImpl& LdapSearchResult::operator[](int position) const {
  if (!storage_) {
    empty_ = pylFreeFormImpl();
    return empty_;
  }
  return (*storage_)[position];
}
