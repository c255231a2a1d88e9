// The free-form entry: DN, object class, CN management and attribute access.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "pylldci/entry_model/pyl_dn_escape.h"
#include "pylldci/entry_model/pyl_free_form.h"

namespace {

constexpr const char* kObjectClass = "objectClass";
constexpr const char* kCn = "cn";

}  // namespace

pylFreeFormImpl::pylFreeFormImpl(bool manageCn)
    : cnManaged_(manageCn), list_(std::make_unique<pylAttribList>()) {}

pylFreeFormImpl::pylFreeFormImpl(const char* dn, const char* objectclass, bool manageCn)
    : pylFreeFormImpl(manageCn) {
  dn_ = dn ? dn : "";
  objectclass_ = objectclass ? objectclass : "";
  const char* values[] = {objectclass_.c_str(), nullptr};
  pylFreeFormImpl::addAttr(kObjectClass, values);
  if (cnManaged_) addCN();
}

pylFreeFormImpl::pylFreeFormImpl(const pylFreeFormImpl& other)
    : values_(other.values_),
      names_(other.names_),
      cnManaged_(other.cnManaged_),
      attributeCount_(other.attributeCount_),
      dn_(other.dn_),
      objectclass_(other.objectclass_),
      list_(std::make_unique<pylAttribList>(*other.list_)) {}

pylFreeFormImpl& pylFreeFormImpl::operator=(const pylFreeFormImpl& other) {
  if (&other == this) return *this;
  dn_ = other.dn_;
  objectclass_ = other.objectclass_;
  cnManaged_ = other.cnManaged_;
  attributeCount_ = other.attributeCount_;
  namesStamp_.reset();
  *list_ = *other.list_;
  names_.clear();
  values_.clear();
  return *this;
}

pylFreeFormImpl::~pylFreeFormImpl() = default;

bool pylFreeFormImpl::operator==(const pylFreeFormImpl& other) const {
  return dn_ == other.dn_ && objectclass_ == other.objectclass_;
}

void pylFreeFormImpl::clearAttributes() { *list_ = pylAttribList(); }

velaString pylFreeFormImpl::extractCN() const {
  std::string cn = pylFirstRdnValue(std::string_view(dn_.c_str(), dn_.length()), kCn);
  return velaString(cn.data(), static_cast<velaString::size_type>(cn.size()));
}

bool pylFreeFormImpl::addCN() {
  velaString cn = extractCN();
  if (cn.empty()) return false;
  for (int i = 0; const pylAttribListEntry* e = list_->find(kCn, i); ++i)
    if (pylTextEqualNoCase(e->value(), cn.c_str())) return true;
  list_->store(kCn, cn.c_str());
  return true;
}

bool pylFreeFormImpl::setDN(const char* dn) {
  velaString oldCn = extractCN();
  dn_ = dn ? dn : "";
  if (cnManaged_) {
    for (pylAttribListEntry* e = list_->head(); e;) {
      pylAttribListEntry* next = e->next();
      if (pylTextEqualNoCase(e->attribute(), kCn) && oldCn == e->value()) list_->remove(e);
      e = next;
    }
    addCN();
  }
  return true;
}

bool pylFreeFormImpl::setObjectclass(const char* objectclass) {
  const char* values[] = {objectclass ? objectclass : "", nullptr};
  setAttrValue(kObjectClass, values);
  objectclass_ = values[0];
  return true;
}

void pylFreeFormImpl::manageCn(bool on) {
  if (on && !cnManaged_) addCN();
  cnManaged_ = on;
}

bool pylFreeFormImpl::isNULL() const {
  return dn_.empty() || objectclass_.empty() || list_->isNULL();
}

void pylFreeFormImpl::Display() const {
  std::printf("\nStanza Name: %s,\nStanza type: %s,\nStanza Attribute:", dn_.c_str(),
              objectclass_.c_str());
  list_->Display();
}

char* pylFreeFormImpl::filter() const {
  std::string text = "objectclass=" + pylEscapeFilterValue(std::string_view(objectclass_.c_str(),
                                                                            objectclass_.length()));
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

bool pylFreeFormImpl::namesStale() const {
  return !namesStamp_ || *namesStamp_ != list_->changeCount();
}

const char** pylFreeFormImpl::getAttrNames() {
  if (!namesStale()) return names_.data();
  names_.clear();
  names_.makePresent();
  if (list_->isNULL()) return names_.data();
  for (const pylAttribListEntry* e = list_->head(); e; e = e->next()) {
    bool seen = false;
    for (const pylAttribListEntry* p = list_->head(); p != e && !seen; p = p->next())
      seen = std::strcmp(p->attribute(), e->attribute()) == 0;
    if (!seen && !names_.add(e->attribute())) {
      names_.clear();
      return nullptr;
    }
  }
  attributeCount_ = names_.count();
  namesStamp_ = list_->changeCount();
  return names_.data();
}

int pylFreeFormImpl::countAttrs() {
  if (!namesStale()) return attributeCount_;
  if (!getAttrNames()) return attributeCount_ = -1;
  return attributeCount_ = names_.count();
}

int pylFreeFormImpl::getAttrCount(const char* name) const { return list_->count(name); }

const char** pylFreeFormImpl::getAttrValue(const char* name) {
  if (!name) return nullptr;
  values_.clear();
  values_.makePresent();
  for (int i = 0; const pylAttribListEntry* e = list_->find(name, i); ++i)
    if (!values_.add(e->value())) {
      values_.clear();
      return nullptr;
    }
  return values_.data();
}

bool pylFreeFormImpl::getAttribute(int index, const char*& name, const char**& values) {
  int count = countAttrs();
  if (index < 1 || index > count) return false;
  const char** names = getAttrNames();
  if (!names) return false;
  name = names[index - 1];
  values = getAttrValue(name);
  return true;
}

bool pylFreeFormImpl::getSingleAttr(int index, const char*& name, const char*& value) const {
  if (index < 1) return false;
  for (const pylAttribListEntry* e = list_->head(); e; e = e->next())
    if (--index == 0) {
      name = e->attribute();
      value = e->value();
      return true;
    }
  return false;
}

bool pylFreeFormImpl::refusesName(const char* name) const {
  return !name || (cnManaged_ && pylTextEqualNoCase(name, kCn));
}

bool pylFreeFormImpl::addAttr(const char* name, const char** values) {
  if (refusesName(name) || !values) return false;
  for (const char** v = values; *v; ++v)
    if (!list_->store(name, *v)) return false;
  return true;
}

bool pylFreeFormImpl::removeAttr(const char* name) {
  if (refusesName(name)) return false;
  while (pylAttribListEntry* e = list_->find(name, 0)) list_->remove(e);
  return true;
}

bool pylFreeFormImpl::setAttrValue(const char* name, const char** values) {
  if (refusesName(name)) return false;
  bool result = removeAttr(name);
  if (values) result = addAttr(name, values);
  return result;
}

std::vector<const char*> pylFreeFormImpl::foldedNames() const {
  std::vector<const char*> names;
  for (const pylAttribListEntry* e = list_->head(); e; e = e->next()) {
    bool seen = false;
    for (const char* n : names) seen = seen || pylTextEqualNoCase(n, e->attribute());
    if (!seen) names.push_back(e->attribute());
  }
  return names;
}
