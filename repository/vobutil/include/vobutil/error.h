// Error objects of the repository and XML families. Raisers build a
// VobErrorFull and throw it through logRaise; handlers catch VobError&.
// Running out of memory throws a plain VobError on a shared static record,
// without allocating.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/return_codes.h"
#include "vobutil_export.h"

class VobDataOutput;
class VobDataInput;
class VobErrorFull;
struct VobErrorImpl;

class VOBUTIL_EXPORT VobError {
 public:
  enum ErrorType : uint32_t { CRITICAL = 1, ERROR = 2, TRANSIENT = 4, API = 8 };

  // An empty error (type API) on the shared empty record.
  VobError();
  // Texts are copied (null stores empty); secondary is cloned when given.
  // Return code 21011 gives the shared out-of-memory error, whatever else
  // is passed.
  VobError(uint32_t returnCode, uint32_t position, uint32_t failedLayer, uint32_t reason,
           ErrorType errorType, const char* location, const char* message,
           const VobError* secondary);
  // Copies take the source's codes and the texts its virtual getters give.
  VobError(const VobError& other);
  VobError& operator=(const VobError& other);
  virtual ~VobError();

  virtual const char* getLocation() const;
  virtual const char* getErrorMessage() const;
  // A new copy of this error; the caller owns it.
  virtual VobError* clone() const;
  // Throws a copy of this error, as its own class.
  [[noreturn]] virtual void raise() const;
  // Traces the error, then raise().
  [[noreturn]] void logRaise() const;

  uint32_t getReturnCode() const;
  void setReturnCode(uint32_t code);
  uint32_t getFailedLayer() const;
  void setFailedLayer(uint32_t layer);
  uint32_t getReason() const;
  void setReason(uint32_t reason);
  uint32_t getPosition() const;
  void setPosition(uint32_t position);
  ErrorType getErrorType() const;
  void setErrorType(ErrorType type);
  void setLocation(const char* text);
  void setErrorMessage(const char* text);
  // The stored clone of the causing error, or null.
  const VobError* getSecondary() const;
  // Stores a clone of the given error (none for null).
  void setSecondary(const VobError* error);

 protected:
  bool hasMods() const;
  void setMods(bool modified);

 private:
  friend class VobErrorFull;
  VobErrorImpl* getForEdit();
  const VobErrorImpl* getForView() const { return impl_; }
  void assignFrom(const VobError& other);
  void freeImpl();

  VobErrorImpl* impl_;
};

class VOBUTIL_EXPORT VobErrorFull : public VobError {
 public:
  static constexpr size_t kNameWidth = 48;
  static constexpr size_t kFunctionWidth = 128;
  static constexpr size_t kFileVersionWidth = 64;
  static constexpr size_t kFileWidth = 16;
  static constexpr size_t kBuildWidth = 64;

  VobErrorFull();
  // Name and place texts are cut to their fields; null stores empty. The
  // failed-layer name keeps its first three characters.
  VobErrorFull(uint32_t returnCode, const char* returnCodeName, uint32_t failedLayer,
               const char* failedLayerName, uint32_t reason, const char* reasonName,
               uint32_t position, ErrorType errorType, uint32_t line, const char* function,
               const char* fileVersion, const char* file, const char* build,
               const std::string& detail, const VobError* secondary);
  VobErrorFull(const VobErrorFull& other);
  VobErrorFull& operator=(const VobErrorFull& other);
  ~VobErrorFull() override;

  using VobError::setFailedLayer;
  using VobError::setReason;
  using VobError::setReturnCode;
  void setReturnCode(uint32_t code, const char* name);
  void setFailedLayer(uint32_t layer, const char* name);
  void setReason(uint32_t reason, const char* name);
  void setLine(uint32_t line);
  void setFunction(const char* function);
  void setFileVersion(const char* version);
  void setBuild(const char* build);
  void setErrString(const std::string& detail);
  // Stores the base name of the path (after the last '/' or '\').
  void setFile(const char* path);

  const char* getReturnCodeName() const { return returnCodeName_; }
  const char* getFailedLayerName() const { return failedLayerName_; }
  const char* getReasonName() const { return reasonName_; }
  uint32_t getLine() const { return line_; }
  const char* getFunction() const { return function_; }
  const char* getFileVersion() const { return fileVersion_; }
  const char* getFile() const { return file_; }
  const char* getBuild() const { return build_; }
  // The raw detail text.
  const char* what() const { return detail_.c_str(); }
  virtual std::string getErrString() const { return detail_; }
  const char* getErrorTypeName() const;
  static const char* errorTypeName(uint32_t type);

  // The built message and location texts (built on the first request after
  // a change).
  const char* getErrorMessage() const override;
  const char* getLocation() const override;
  VobError* clone() const override;
  [[noreturn]] void raise() const override;

  // The shared out-of-memory error, as a plain VobError.
  static VobError getOutOfMem();
  [[noreturn]] static void throwBadAlloc();

 private:
  friend VOBUTIL_EXPORT VobDataOutput& operator<<(VobDataOutput&, const VobErrorFull&);
  friend VOBUTIL_EXPORT VobDataInput& operator>>(VobDataInput&, VobErrorFull&);

  void checkMods() const;
  void setStr(char* field, const char* text, size_t width);
  void copyFullFields(const VobErrorFull& other);

  char returnCodeName_[kNameWidth]{};
  char failedLayerName_[kNameWidth]{};
  char reasonName_[kNameWidth]{};
  uint32_t line_ = 0;
  char function_[kFunctionWidth]{};
  char fileVersion_[kFileVersionWidth]{};
  char file_[kFileWidth]{};
  char build_[kBuildWidth]{};
  std::string detail_;
  mutable std::string message_;
  mutable std::string location_;
};

// Raises an internal-check failure: layer VOBOP_REPOSITORY ("VOB"),
// position 1, type ERROR, the text as detail. The caller tests its
// condition and calls this only when it fails.
[[noreturn]] VOBUTIL_EXPORT void vobCheck(const char* file, uint32_t line, const char* text,
                                          uint32_t returnCode, const char* returnCodeName);

// Where a raise happens: function, line, source file and its revision text.
struct VobRaisePlace {
  const char* function;
  uint32_t line;
  const char* file;
  const char* fileVersion;
};

// Raises a full error of the repository layer (VOBOP_REPOSITORY, reason 0,
// this library's build date) through logRaise.
[[noreturn]] VOBUTIL_EXPORT void vobRaise(uint32_t returnCode, const char* returnCodeName,
                                          uint32_t position, VobError::ErrorType type,
                                          const VobRaisePlace& place, const std::string& detail,
                                          const VobError* secondary = nullptr);

// The build date text of this library.
VOBUTIL_EXPORT const char* vobBuildDate();
