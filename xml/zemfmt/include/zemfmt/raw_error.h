// The errors of the record engine. A raw item that finds the record not
// matching its definition throws the data-less ZemRawLightError while its
// actor tries alternatives, and raises ZemRawError otherwise: a full error
// whose detail ends with the definition it concerns.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/error.h"
#include "zemmdr_export.h"

// Thrown by value, caught by constant reference; carries nothing.
class ZEMMDR_EXPORT ZemRawLightError {
 public:
  ZemRawLightError();
  ZemRawLightError(const ZemRawLightError& other);
  ~ZemRawLightError();

 private:
  bool made_ = true;
};

class ZEMMDR_EXPORT ZemRawError : public VobErrorFull {
 public:
  // The full error and the text naming the definition (may be empty).
  ZemRawError(const VobErrorFull& error, std::string definition);
  ZemRawError(const ZemRawError& other) = default;
  ~ZemRawError() override;

  const std::string& getDefinition() const { return definition_; }
  // The detail, then "\nDefinition: '<definition>'" when there is one.
  std::string getErrString() const override;
  VobError* clone() const override;
  // Throws a copy of this ZemRawError.
  [[noreturn]] void raise() const override;

 private:
  std::string definition_;
};

// The text a secondary error adds to a record error's message: its detail
// when it is a conversion failure (layer 110, code 20202 or 20210), else
// empty. Null gives empty.
ZEMMDR_EXPORT std::string zemRawSecondaryText(const VobError* secondary);

// Raises the ZemRawError of a mismatch: return code `code` named
// `codeText`, layer 110 "ZEMOP_CONVERSION", the message with the folded
// secondary text, then "\n" and the description of where the actor stands.
// A secondary error that is not a conversion failure is attached instead.
[[noreturn]] ZEMMDR_EXPORT void zemRaiseRawError(uint32_t code, const char* codeText,
                                                 uint32_t position, const VobError* secondary,
                                                 const std::string& message,
                                                 const std::string& description,
                                                 const std::string& definition);

class ZemActor;

// Raises the ZemRawError of a mismatch where the actor stands: as
// zemRaiseRawError with the actor's description.
[[noreturn]] ZEMMDR_EXPORT void zemThrowRawError(uint32_t code, const char* codeText,
                                                 uint32_t position, const VobError* secondary,
                                                 const std::string& message, ZemActor& actor,
                                                 const std::string& definition);

// Writes one failure entry to the actor's debug stream: the indented
// "Failure: <message>", the secondary text after a blank when a secondary
// error is given, then the actor's read description for `length` bytes.
// Nothing without a debug stream.
ZEMMDR_EXPORT void zemLogRawFailure(ZemActor& actor, const std::string& message,
                                    const VobError* secondary, uint32_t length);

// The failure protocol of a raw item: the failure entry when the actor has
// a debug stream, then the light error in light-error mode, else the full
// error.
[[noreturn]] ZEMMDR_EXPORT void zemRawMismatch(ZemActor& actor, uint32_t code, const char* codeText,
                                               const VobError* secondary,
                                               const std::string& message, uint32_t length,
                                               const std::string& definition);

class ZemErrorCode;

// A text run the code page cannot hold, or bytes it has no character for,
// reported by the failure protocol: 20005 for a parser, 20006 otherwise,
// with the converter's text and then `detail` (the byte or character and
// where it stands, when known) as the message, naming where the actor
// stands.
[[noreturn]] ZEMMDR_EXPORT void zemRawCodePageFailure(ZemActor& actor, const ZemErrorCode& result,
                                                      uint32_t length,
                                                      const std::string& detail = std::string());
