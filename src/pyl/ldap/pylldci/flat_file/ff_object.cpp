// Attributes and objects of the flat-file store.
#include "pylldci/flat_file/ff_object.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "entry_model/control_block.h"
#include "ldapcore/dn.h"
#include "pylldci/entry_model/pyl_directory_layout.h"
#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/entry_model/pyl_text_match.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

constexpr const char* kUnit = "pyllbff";

void trimTrailingBlanks(char* name) {
  size_t length = std::strlen(name);
  while (length > 0 && name[length - 1] == ' ') name[--length] = '\0';
}

std::string trimmed(const char* name) {
  std::string text = name ? name : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

FFAttribute::FFAttribute(const char* name, const char* value) { set(name, value); }

FFAttribute::~FFAttribute() {
  std::free(name_);
  std::free(value_);
}

bool FFAttribute::set(const char* name, const char* value) {
  if (!name) return false;
  char* nameCopy = strdup(name);
  char* valueCopy = strdup(value ? value : " ");
  if (!nameCopy || !valueCopy) {
    std::free(nameCopy);
    std::free(valueCopy);
    return false;
  }
  std::free(name_);
  std::free(value_);
  name_ = nameCopy;
  value_ = valueCopy;
  return true;
}

int32_t FFObject::typeOfClass(const char* objectClass) {
  if (!objectClass) return 0;
  for (int32_t type = 1; type <= pylETNode; ++type)
    if (pylTextEqualNoCase(objectClass, pylEntryClassName(static_cast<pylEntryType>(type))))
      return type;
  return 0;
}

FFObject::FFObject(const pylFreeFormImpl& entry) {
  const char* dn = entry.getDN();
  if (dn && *dn) {
    addParent(nullptr, dn);
    auto* dnAttribute = new (std::nothrow) FFAttribute("dn", dn);
    if (dnAttribute && dnAttribute->getName()) {
      push(dnAttribute);
      dnAttr_ = dnAttribute;
    } else {
      delete dnAttribute;
    }
  }
  const char* name = nullptr;
  const char* value = nullptr;
  for (int index = 1; entry.getSingleAttr(index, name, value); ++index) {
    auto* attribute = new (std::nothrow) FFAttribute(name, value);
    if (!attribute || !attribute->getName()) {
      delete attribute;
      continue;
    }
    push(attribute);
    ++attrCount_;
    if (pylTextEqualNoCase(name, "cn")) cnAttr_ = attribute;
    if (pylTextEqualNoCase(name, "objectclass")) objectClassAttr_ = attribute;
  }
  const char* objectClass = entry.getObjectclass();
  if (!objectClassAttr_ && objectClass && *objectClass) {
    auto* attribute = new (std::nothrow) FFAttribute("objectClass", objectClass);
    if (attribute && attribute->getName()) {
      push(attribute);
      ++attrCount_;
      objectClassAttr_ = attribute;
    } else {
      delete attribute;
    }
  }
  // Objects added one piece at a time take the type of their objectclass;
  // so does this one, so that scans by type find it before the next load.
  if (objectClassAttr_) type_ = typeOfClass(objectClassAttr_->getValue());
}

FFObject::~FFObject() {
  while (attributes_) {
    FFAttribute* next = attributes_->next_;
    delete attributes_;
    attributes_ = next;
  }
}

FFObject* FFObject::clone() const {
  std::unique_ptr<FFObject> copy(new (std::nothrow) FFObject);
  if (!copy) return nullptr;
  std::vector<const FFAttribute*> chain;
  for (const FFAttribute* a = attributes_; a; a = a->next_) chain.push_back(a);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const FFAttribute* original = *it;
    auto* attribute = new (std::nothrow) FFAttribute(original->name_, original->value_);
    if (!attribute || !attribute->getName()) {
      delete attribute;
      return nullptr;
    }
    attribute->hidden_ = original->hidden_;
    copy->push(attribute);
    if (original == dnAttr_) copy->dnAttr_ = attribute;
    if (original == cnAttr_) copy->cnAttr_ = attribute;
    if (original == parentAttr_) copy->parentAttr_ = attribute;
    if (original == objectClassAttr_) copy->objectClassAttr_ = attribute;
  }
  copy->type_ = type_;
  copy->attrCount_ = attrCount_;
  return copy.release();
}

void FFObject::push(FFAttribute* attribute) {
  attribute->next_ = attributes_;
  attributes_ = attribute;
}

bool FFObject::addParent(PYLXCTL* ctl, const char* dn) {
  std::string parent(ldapcore::parentOf(dn));
  if (parent.empty()) return true;
  auto* attribute = new (std::nothrow) FFAttribute(kParentName, parent.c_str());
  if (!attribute || !attribute->getName()) {
    delete attribute;
    pylldci::recordError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 1,
                         nullptr, __LINE__, kUnit);
    return false;
  }
  attribute->hidden_ = true;
  push(attribute);
  parentAttr_ = attribute;
  return true;
}

bool FFObject::AddAttribute(PYLXCTL* ctl, FFAttribute* attribute) {
  if (!attribute) return true;
  push(attribute);
  ++attrCount_;
  if (attribute->name_) trimTrailingBlanks(attribute->name_);
  const char* name = attribute->getName();
  if (!objectClassAttr_ && pylTextEqualNoCase(name, "objectclass")) {
    objectClassAttr_ = attribute;
    type_ = typeOfClass(attribute->getValue());
  } else if (!dnAttr_ && pylTextEqualNoCase(name, "dn")) {
    dnAttr_ = attribute;
    addParent(ctl, attribute->getValue());
  } else if (!cnAttr_ && pylTextEqualNoCase(name, "cn")) {
    cnAttr_ = attribute;
  }
  return true;
}

bool FFObject::RemoveAttribute(FFAttribute* attribute) {
  for (FFAttribute** link = &attributes_; *link; link = &(*link)->next_) {
    if (*link != attribute) continue;
    *link = attribute->next_;
    if (dnAttr_ == attribute) dnAttr_ = nullptr;
    if (cnAttr_ == attribute) cnAttr_ = nullptr;
    if (parentAttr_ == attribute) parentAttr_ = nullptr;
    if (objectClassAttr_ == attribute) objectClassAttr_ = nullptr;
    delete attribute;
    return true;
  }
  return false;
}

const char* FFObject::getDn() const { return dnAttr_ ? dnAttr_->getValue() : nullptr; }
const char* FFObject::getObjectClass() const {
  return objectClassAttr_ ? objectClassAttr_->getValue() : nullptr;
}
const char* FFObject::getCn() const { return cnAttr_ ? cnAttr_->getValue() : nullptr; }
const char* FFObject::getParent() const { return parentAttr_ ? parentAttr_->getValue() : nullptr; }

void FFObject::StartValueScan(FFValueScan& scan, const char* name) const {
  scan = FFValueScan{};
  scan.object = this;
  scan.current = attributes_;
  scan.byName = name != nullptr;
  if (name) {
    scan.wantedName = trimmed(name);
    scan.showHidden = scan.wantedName == kParentName;
  }
}

const char* FFObject::NextValue(FFValueScan& scan, const char*& name) const {
  auto wanted = [&](const FFAttribute* a) {
    return a && (!scan.byName || pylTextEqualNoCase(a->getName(), scan.wantedName.c_str()));
  };
  auto answer = [&](const FFAttribute* a) {
    name = a->getName();
    return a->getValue();
  };
  if (scan.phase == 0) {
    scan.phase = 1;
    if (wanted(dnAttr_)) return answer(dnAttr_);
  }
  if (scan.phase == 1) {
    scan.phase = 2;
    if (wanted(objectClassAttr_)) return answer(objectClassAttr_);
  }
  while (scan.current) {
    const FFAttribute* a = scan.current;
    scan.current = a->next_;
    if (a == dnAttr_ || a == objectClassAttr_) continue;
    if (a->hidden_ && !scan.showHidden) continue;
    if (wanted(a)) return answer(a);
  }
  name = nullptr;
  return nullptr;
}

void FFObject::EndValueScan(FFValueScan& scan) const { scan = FFValueScan{}; }
