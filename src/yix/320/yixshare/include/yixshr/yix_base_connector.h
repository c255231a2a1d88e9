// The base of both ends of the connector control exchange: its error
// model, the document helpers over the helper-function handle API and the
// message record a document travels in.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"
#include "yixshr/kstring.h"
#include "yixshr/yix_config_elements.h"
#include "yixshr_export.h"
#include "zemhf/zemhf.h"

class urdConnectorConfig;
class ExtConfigurationData;

// Error categories of ProcessError.
inline constexpr int32_t YIXC_VELA_ERROR = 100;
inline constexpr int32_t YIXC_INTERNAL_ERROR = 101;
inline constexpr int32_t YIXC_CONFIGURATION_ERROR = 102;
inline constexpr int32_t YIXC_XML_ERROR = 103;
inline constexpr int32_t YIXC_OPERATIONAL_ERROR = 104;

// The "Response" of the answer to a request that names a dispatcher or a
// component the connector does not have; its "Error_Text" says which.
inline constexpr char kActionRefused[] = "ACTION_REFUSED";

// Put before the connector's status text when its status answer leaves the
// components, or the dispatchers too, out to fit the tools' reader.
inline constexpr char kComponentsLeftOut[] =
    "[components left out: the status does not fit one answer] ";
inline constexpr char kDispatchersLeftOut[] =
    "[dispatchers left out: the status does not fit one answer] ";

// The expiry in seconds of a request that waits waitMs for its answer.
YIXSHR_EXPORT int32_t yixRequestExpiry(int32_t waitMs);

// A PYLMSG_3 at its defaults.
YIXSHR_EXPORT PYLMSG yixDefaultMessage();
// Releases the data that setXMLVelaMessage stored (a caller-owned buffer)
// and clears the record's buffer.
YIXSHR_EXPORT void yixReleaseMessageData(PYLMSG* message);
// Put options at their defaults.
YIXSHR_EXPORT PYLPUTOPT yixDefaultPutOptions();
// Get options at their defaults with the option word and the wait.
YIXSHR_EXPORT PYLGETOPT yixGetOptions(uint32_t options, int32_t waitMs);

class YIXSHR_EXPORT BaseConnector {
 public:
  BaseConnector() = default;
  BaseConnector(const BaseConnector&) = default;
  BaseConnector& operator=(const BaseConnector&) = default;
  virtual ~BaseConnector();

  int32_t GetErrorCode() const { return errorCode_; }
  const char* GetStatusErrorText() const { return statusErrorText_; }
  const char* GetType() const { return type_; }
  const char* GetNode() const { return node_; }
  // False and no change for a null text.
  bool SetStatusErrorText(const char* text);
  // True when the stored text is not empty.
  bool SetNode(const char* text);
  bool SetType(const char* text);

 protected:
  // Records an error: the category's prefix, message and, for 100 and 103,
  // the messaging layer's or the XML library's last error of this thread.
  void ProcessError(KString message, int32_t code);
  // Sets one field unless *ok is already false; a failure records 103 and
  // clears *ok, so a series stops at its first failure.
  void XMLSetString(ZEMHANDLE document, const char* field, const char* value, int32_t length,
                    bool* ok);
  // Reads one field into *value (created when null; the caller owns it);
  // empty and 103 recorded when it cannot be read.
  bool XMLGetString(ZEMHANDLE document, const char* field, KString** value);
  // Writes the document into message's data (a caller-owned buffer of the
  // text and a terminating zero); false and message unchanged on failure.
  bool setXMLVelaMessage(ZEMHANDLE document, PYLMSG* message);
  void SetErrorCode(int32_t code) { errorCode_ = code; }

  urdConnectorConfig* config_ = nullptr;
  ExtConfigurationData* loaded_ = nullptr;

 private:
  int32_t errorCode_ = 0;
  KString type_;
  KString node_;
  KString statusErrorText_;
};
