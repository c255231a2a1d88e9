// Reading the properties of one resource by name. Problems are not raised
// one by one: they go to an RdfErrorHandler (the object factory), which
// collects them for the load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vobcore/rdf/model.h"
#include "vobcore/version.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT RdfInterpreterScope {
 public:
  enum PROP_OPT { PROP_OPTIONAL = 0, PROP_REQUIRED = 1, PROP_MULTIPLE = 2 };
};

class VOBCORE_EXPORT RdfErrorHandler {
 public:
  // Generous: a stored map of 50,000 actions is a large one.
  static constexpr uint32_t kDefaultMaxRepeats = 1000000;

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
  // The most occurrences of one repeated property a resource may have
  // (kDefaultMaxRepeats unless set); a helper that reads one more
  // raises VOBRC_RDFLOADER_ERROR.
  void setMaxRepeats(uint32_t count) { m_maxRepeats = count; }
  uint32_t maxRepeats() const { return m_maxRepeats; }
  bool isFutureVersion(const RdfId& id) const {
    return propertyVersion(id).code() > m_version.code();
  }

 private:
  VobVersion m_version;
  uint32_t m_maxRepeats = kDefaultMaxRepeats;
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
  // Each call with PROP_MULTIPLE takes the next one in stored order; past
  // the handler's maxRepeats() it raises VOBRC_RDFLOADER_ERROR. Reading
  // every occurrence of a few names costs time linear in the properties.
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

  // Where the next search for a name starts (every earlier property of
  // that name is taken), and how many of them were taken.
  struct Cursor {
    RdfId id;
    size_t next = 0;
    uint32_t taken = 0;
  };
  Cursor& cursorOf(const RdfId& id);
  const RdfProperty* take(Cursor& cursor);

  std::vector<const RdfProperty*> m_pending;  // a taken one is null
  std::vector<Cursor> m_cursors;
  RdfErrorHandler* m_handler;
};
