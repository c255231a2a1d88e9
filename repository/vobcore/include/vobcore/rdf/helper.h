// Reading the properties of one resource by name. Problems are not raised
// one by one: they go to an RdfErrorHandler (the object factory), which
// collects them for the load.
#pragma once

#include <deque>
#include <string>

#include "vobcore/rdf/model.h"
#include "vobcore/version.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT RdfInterpreterScope {
 public:
  enum PROP_OPT { PROP_OPTIONAL = 0, PROP_REQUIRED = 1, PROP_MULTIPLE = 2 };
};

class VOBCORE_EXPORT RdfErrorHandler {
 public:
  RdfErrorHandler() = default;
  RdfErrorHandler(const RdfErrorHandler&) = default;
  RdfErrorHandler& operator=(const RdfErrorHandler&) = default;
  virtual ~RdfErrorHandler() = default;

  // printf-style reports with text arguments (process code page); the
  // message is cut to 4,095 bytes.
  virtual void error(const char* format, const char* first, const char* second);
  virtual void error(const char* format, const char* argument) = 0;
  // Receives every report.
  virtual void error(const char* message) = 0;
  virtual void propertyError(const RdfId& id, const char* format, const char* argument);
  virtual void propertyError(const RdfId& id, const char* message);
  virtual void propertySyntaxError(const RdfId& id, const std::u16string& text);
  // The version in which the property appeared; 320 here.
  virtual VobVersion propertyVersion(const RdfId& id) const;

  void setVersion(const VobVersion& version) { m_version = version; }
  const VobVersion& version() const { return m_version; }
  bool isFutureVersion(const RdfId& id) const {
    return propertyVersion(id).code() > m_version.code();
  }

 private:
  VobVersion m_version;
};

class VOBCORE_EXPORT RdfHelper : public RdfInterpreterScope {
 public:
  // The resource must outlive the helper.
  RdfHelper(const RdfResource& resource, RdfErrorHandler& handler);
  RdfHelper(const RdfHelper&) = default;
  RdfHelper& operator=(const RdfHelper&) = default;

  RdfErrorHandler& errHandler() const { return *m_handler; }
  // Consumes the matching property (all of them for single-valued options,
  // reporting duplicates and a missing required one); null when absent.
  const RdfProperty* getProperty(const RdfId& id, PROP_OPT option);
  const RdfValue* getValue(const RdfId& id, PROP_OPT option);
  // Null (and a report) when the value is of another kind.
  const std::u16string* getLiteral(const RdfId& id, PROP_OPT option);
  const RdfResource* getResource(const RdfId& id, PROP_OPT option);
  const RdfId* getIdRef(const RdfId& id, PROP_OPT option);
  // The resource's type; raises VOBRC_RDFLOADER_ERROR without one.
  const RdfId& getType();
  // Reports the properties nobody asked for (not for newer versions).
  void checkUnexpected();

 private:
  int unexpectedProperty(const RdfProperty& property);
  template <typename T>
  const T* typedValue(const RdfId& id, PROP_OPT option, RdfValue::ValueType type,
                      const char* expected);

  std::deque<const RdfProperty*> m_pending;
  RdfErrorHandler* m_handler;
};
