// ZemQName: a qualified XML name with its namespace URI. The name, prefix
// and local part stay consistent: setName splits at the first ":", and
// setting the prefix or local part composes the name again. No syntax is
// checked here; the data core checks when the name is stored into a field.
#pragma once

#include "zemphf/zem_str.h"
#include "zemphf_export.h"

class ZemMhQNameImpl;

class ZEMPHF_EXPORT ZemQName {
 public:
  ZemQName();
  // The name split as by setName.
  ZemQName(const ZemStr& name, const ZemStr& nsUri);
  // The name composed from prefix and local part.
  ZemQName(const ZemStr& nsPrefix, const ZemStr& localPart, const ZemStr& nsUri);
  ZemQName(const ZemQName& other);
  virtual ~ZemQName();
  ZemQName& operator=(const ZemQName& other);

  // Stored as given (a leading ":" stays in the name); prefix and local
  // part split at the first ":".
  void setName(const ZemStr& name);
  void setNsPrefix(const ZemStr& prefix);
  void setLocalPart(const ZemStr& localPart);
  void setNsUri(const ZemStr& nsUri);

  // Each a new string owning a copy.
  ZemStr getName() const;
  ZemStr getNsPrefix() const;
  ZemStr getLocalPart() const;
  ZemStr getNsUri() const;

 private:
  ZemMhQNameImpl* impl_;
};
