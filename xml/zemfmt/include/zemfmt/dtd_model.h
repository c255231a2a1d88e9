// ZemDtdModel: the element and attribute-list declarations of a DTD as
// plain records (ZemElement, filled by the XML core's DTD reader), so that
// DTDs from several sources can be combined and written out again.
//
// Use: fill one model per source (createFromXmlDoc, createFromDtd), merge
// the others into one of them, then format() gives the DTD text. A model
// belongs to one thread at a time; it is neither copied nor assigned.
#pragma once
#include <string>

#include "vobmf/xml_doc_def.h"
#include "zemdom/xml_parser.h"
#include "zemmdr_export.h"

class VobRepository;
struct ZemDtdModelImpl;

class ZEMMDR_EXPORT ZemDtdModel {
 public:
  ZemDtdModel();
  ~ZemDtdModel();
  ZemDtdModel(const ZemDtdModel&) = delete;
  ZemDtdModel& operator=(const ZemDtdModel&) = delete;

  // Replaces the records with the DTD of the definition (its internal or
  // external DTD; none gives an empty model). The repository is not used:
  // the definition belongs to one. Parse errors are raised as the parser
  // raises them (20005), leaving what was read before the error.
  ZemDtdModel& createFromXmlDoc(VobRepository& rep, const VobXmlDocDef& def);
  // Replaces the records with DTD text (process code page) declared for a
  // root element (UTF-8). Either one null leaves the model unchanged.
  ZemDtdModel& createFromDtd(VobRepository& rep, const char* rootName, const char* dtd);
  // Adds the other model's declarations: records of new names are appended
  // (renumbered), records of known names are merged so that what either
  // allowed is allowed (element content becomes a choice of both, EMPTY
  // becomes optional content, attribute types and defaults widen, an
  // element keeps one ID attribute). Merging a model into itself or an
  // empty model changes nothing.
  ZemDtdModel& merge(const ZemDtdModel& other);
  // The DTD text in UTF-8: per element its <!ELEMENT> declaration, then its
  // <!ATTLIST> when it has attributes. Raises the internal error for an
  // attribute whose default type is not one a DTD can declare.
  std::string format() const;

  // The records, in the order their names were first met.
  const ZemElementList& getElements() const;

 private:
  ZemDtdModelImpl* m_impl;
};
