#include "connection/ldap_request.h"

#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "values/tagged_memory.h"

AttrArray::~AttrArray() {
  for (LDAPMod* mod : mods) {
    if (mod == nullptr) continue;
    delete[] mod->mod_bvalues;
    delete mod;
  }
  for (Dbinary* form : forms) freeBinary(form);
}

bool LdapRequest::addMod(AttrArray& request, int op, Attribute* attribute) {
  std::vector<berval*> values;
  for (DListItem* item = attribute->getFirstValueItem(); item != nullptr;
       item = attribute->getNextValueItem()) {
    Dbinary* form = item->binaryValue();
    if (form == nullptr) return false;
    request.forms.push_back(form);
    if (form->length == 0) return false;
    request.values.push_back(berval{form->length, form->data});
    values.push_back(&request.values.back());
  }
  auto* mod = new LDAPMod{};
  mod->mod_op = op;
  mod->mod_type = const_cast<char*>(attribute->getName());
  mod->mod_bvalues = new berval*[values.size() + 1];
  for (std::size_t i = 0; i < values.size(); ++i) mod->mod_bvalues[i] = values[i];
  mod->mod_bvalues[values.size()] = nullptr;
  request.mods.push_back(mod);
  return true;
}

LDAPMod** LdapRequest::finish(AttrArray& request) {
  request.mods.push_back(nullptr);
  return request.mods.data();
}

SearchPar* LdapRequest::makeSearchPar(int32_t scope, DList* attributeNames) {
  auto* search = new SearchPar;
  search->scope = scope;
  if (attributeNames != nullptr && attributeNames->size() > 0) {
    for (void* name = attributeNames->getFirst(); name != nullptr; name = attributeNames->getNext())
      search->attributeNames.push_back(static_cast<char*>(name));
    search->attributeNames.push_back(nullptr);
  }
  return search;
}
