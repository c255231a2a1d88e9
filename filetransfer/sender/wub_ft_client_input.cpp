// Request input: the keys of a "VelaFileTransfer" request, their defaults
// and checks, and the file list built from a name, a pattern, a folder or
// an explicit list.
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "oslayer/ascii_text.h"
#include "wub_file.h"
#include "wub_file_list.h"
#include "wub_ft_client.h"
#include "wub_ldap_parameters.h"
#include "wub_parameters.h"
#include "wub_path.h"
#include "wub_plugin_base.h"
#include "wub_trace.h"
#include "wub_xml.h"

// Turns the text of a request into sender state: names, flags and numbers in the client's members,
// then a list of files that each get a transaction. processInput comes first: it saves the text,
// parses it, copies the values into state_ and only then checks them, and a failure ends that
// chain. setupFiles builds on the result: it picks one source for the list, confines the names and
// creates the transactions last, so a refused request leaves none behind. Plain keys are looked up
// through parameters_, while repeated elements such as the file list are parsed again from
// requestText_.
RAS1_DEFINE_UNIT("wub");

namespace {

// One row of the table in loadParameters. The field is kept as a pointer to its first character
// plus its width, so that arrays of different sizes fit in one table.
struct StateCopy {
  const char* key;
  const char* fallbackKey;
  char WUB_RequestState::*field;
  size_t width;
};

// N is deduced from the array member itself, so the width follows the field's declaration and
// can't drift from it. The cast drops the array size from the member pointer's type, which is why
// the width has to travel beside it.
template <size_t N>
StateCopy copyOf(const char* key, const char* fallbackKey, char (WUB_RequestState::*field)[N]) {
  return {key, fallbackKey, reinterpret_cast<char WUB_RequestState::*>(field), N};
}

// One row of the option table. The bit belongs to state_.flags2 where secondWord is set and to
// state_.requestFlags otherwise; a bit paired with the wrong word would switch on an unrelated
// option.
struct YesNoOption {
  const char* prefix;  // null: "Options."
  const char* key;
  bool defaultYes;
  uint32_t bit;
  bool secondWord;
};

// A null name counts as one without a wildcard. setupFiles relies on this test to tell a single
// file from a pattern.
bool hasWildcard(const char* name) {
  return name != nullptr &&
         (std::strchr(name, '*') != nullptr || std::strchr(name, '?') != nullptr);
}

// Null for a is simply unequal, so an absent value can be passed directly; b has to be a real
// string.
bool equalsNoCase(const char* a, const char* b) {
  return a != nullptr && osl::asciiCaseCompare(a, b) == 0;
}

}  // namespace

// Callers take null as "key not given" and test for an empty string separately, because several
// keys refuse a blank value where an absent one gets a default.
const char* WUB_FTClient::text(const char* key) { return parameters_->locateParameter(key); }

// The text is saved before it is parsed because later steps, such as filelistLength and
// setupFileList, parse the saved copy again. The parameter object is made on the first call and
// reused after that.
WUB_Status WUB_FTClient::processInput(const char* text, size_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    WUB_XML::traceXML(text, static_cast<uint32_t>(length));
  }
  WUB_Status status = saveXML(text, length);
  if (status != WUB_Success) return status;
  if (parameters_ == nullptr) parameters_ = new WUB_Parameters;
  // The saved text has just been replaced, so requestTexts_ is marked as not read before the new
  // text is parsed.
  requestTexts_.read = false;
  status = parameters_->parseRequest(requestText_.c_str(), requestText_.size());
  if (status != WUB_Success) {
    return setError(status, __FILE__, __func__, __LINE__, parameters_->getLastNativeError(), 0,
                    parameters_->getLastErrorValue());
  }
  return WUB_TraceExit(&trace, __LINE__, processParameters());
}

// Stores the text up to its first NUL or to length, whichever comes first: a length of 100 with a
// NUL at offset 80 keeps 80 bytes. A null text is stored as an empty request, and it is left to
// the parse to judge that.
WUB_Status WUB_FTClient::saveXML(const char* text, size_t length) {
  if (text == nullptr) length = 0;
  requestText_.assign(text != nullptr ? text : "", strnlen(text != nullptr ? text : "", length));
  return WUB_Success;
}

// The checks read the fields and flags that loading fills in, so they run only after a load that
// succeeded.
WUB_Status WUB_FTClient::processParameters() {
  WUB_Status status = loadParameters();
  if (status == WUB_Success) status = validateParameters();
  return status;
}

// Fills state_ in layers: the connector's flags first, then the request's own values. The
// request's options are ORed on top, so the connector's bits have to be in place before the option
// loop runs.
WUB_Status WUB_FTClient::loadParameters() {
  const WUB_LDAPParameters* connector = plugin_->parameters();
  uint32_t connectorFlags = connector != nullptr ? connector->flags() : 0;
  if (connectorFlags & WUB_LDAP_LOAD_BALANCING) state_.requestFlags |= WUB_RQ_LOAD_BALANCE;
  if (connectorFlags & WUB_LDAP_PERSIST) state_.requestFlags |= WUB_RQ_PERSIST;

  storeMessageID(text("MessageID"));
  const StateCopy copies[] = {
      copyOf("Source.BusinessService", nullptr, &WUB_RequestState::sourceBE),
      copyOf("Source.Filename", nullptr, &WUB_RequestState::sourceFilename),
      copyOf("Source.Password", nullptr, &WUB_RequestState::sourcePassword),
      copyOf("Source.Path", nullptr, &WUB_RequestState::sourcePath),
      copyOf("Source.UserID", "Source.Userid", &WUB_RequestState::sourceUserid),
      copyOf("Destination.BusinessService", nullptr, &WUB_RequestState::destinationBE),
      copyOf("Destination.Filename", nullptr, &WUB_RequestState::destinationFilename),
      copyOf("Destination.Password", nullptr, &WUB_RequestState::destinationPassword),
      copyOf("Destination.Path", nullptr, &WUB_RequestState::destinationPath),
      copyOf("Destination.UserID", "Destination.Userid", &WUB_RequestState::destinationUserid),
  };
  for (const StateCopy& copy : copies) {
    // The fallback key is a second spelling of the same element. It is consulted when the first is
    // absent or empty, so a filled "Source.Userid" still counts beside an empty "Source.UserID".
    const char* value = text(copy.key);
    if ((value == nullptr || *value == '\0') && copy.fallbackKey != nullptr) {
      value = text(copy.fallbackKey);
    }
    // Cut, a name would be another file's (or a folder's) name.
    if (value != nullptr && std::strlen(value) >= copy.width) {
      // The width includes the terminating NUL: a field of 9 bytes takes 8 characters, and a value
      // of 9 is refused. The whole request ends here, before any later field is copied.
      return setError(WUB_BufferViolation, __FILE__, __func__, __LINE__, 0, 0, copy.key,
                      "the value is longer than its field");
    }
    WUB_CopyField(&(state_.*copy.field), copy.width, value);
  }

  // A document that carries results, recognised by a status, a return code or at least one file
  // entry under Results, is an answer and not a request, so it is refused with a status of its
  // own. If this separate parse fails, the test is passed over and loading goes on.
  std::unique_ptr<WUB_XML> request(new WUB_XML);
  const char* found = nullptr;
  if (request->parseMessage(requestText_.c_str(), static_cast<uint32_t>(requestText_.size())) ==
          WUB_Success &&
      (request->getStringValue("Results.Status", &found, nullptr) == WUB_Success ||
       request->getStringValue("Results.ReturnCode", &found, nullptr) == WUB_Success ||
       request->getArrayLength("Results.Filelist.File") > 0)) {
    return setError(WUB_ResultsRequest, __FILE__, __func__, __LINE__, 0, 0, "Results");
  }

  // Transactional is the one option in the table whose default comes from the connector; the rest
  // default to No.
  bool transactionalDefault = connectorFlags & WUB_LDAP_TRANSACTIONAL;
  const YesNoOption options[] = {
      {nullptr, "Mode.Text", false, WUB_RQ_TEXT, false},
      {nullptr, "Mode.Record", false, WUB_RQ_RECORD, false},
      {nullptr, "Mode.AddNewline", false, WUB_RQ_ADD_NEWLINE, false},
      {nullptr, "OutputHeader", false, WUB_RQ_OUTPUT_HEADER, false},
      {nullptr, "Append", false, WUB_RQ_APPEND, false},
      {nullptr, "PositiveAck", false, WUB_RQ_POSITIVE_ACK, false},
      {nullptr, "Recursive", false, WUB_RQ_RECURSIVE, false},
      {nullptr, "Cancel", false, WUB_RQ_CANCEL, false},
      {nullptr, "PersistMessages", false, WUB_RQ_PERSIST, false},
      {nullptr, "Transactional", transactionalDefault, WUB_RQ2_TRANSACTIONAL, true},
      {"Debug", "RandomDatagramSequencing", false, WUB_RQ_SHUFFLE, false},
      {"Debug", "DatagramDuplication", false, WUB_RQ_DUPLICATE, false},
  };
  for (const YesNoOption& option : options) {
    // The word is chosen per row, as the bits of the two words are numbered independently.
    uint32_t* word = option.secondWord ? &state_.flags2 : &state_.requestFlags;
    WUB_Status status = setOption(word, option.prefix, option.key,
                                  option.defaultYes ? WUB_ValueYes : WUB_ValueNo, option.bit);
    if (status != WUB_Success) return status;
  }
  return WUB_Success;
}

// Looks up prefix and key joined by a dot, "Options.Append" for a null prefix or
// "Debug.DatagramDuplication" for a given one. A message is written only where the outcome differs
// from the default, so the log shows what the request changed. A value that is neither yes nor no
// fails under the full name.
WUB_Status WUB_FTClient::setOption(uint32_t* flags, const char* prefix, const char* key,
                                   WUB_Status dflt, uint32_t bit) {
  std::string name = std::string(prefix != nullptr ? prefix : "Options") + "." + key;
  WUB_Status value = parameters_->locateYesOrNoParameter(name.c_str(), dflt);
  if (value == WUB_ValueYes) {
    *flags |= bit;
    if (dflt == WUB_ValueNo) consoleMessage("%s option set\n", name.c_str());
  } else if (value == WUB_ParameterNotYesOrNo) {
    return setError(value, __FILE__, __func__, __LINE__, 0, 0, name.c_str());
  } else if (value == WUB_ValueNo) {
    // The bit stays as the connector's defaults left it.
    if (dflt == WUB_ValueYes) consoleMessage("%s option disabled\n", name.c_str());
  }
  return WUB_Success;
}

// Each group of checks runs only while status is still success, so the first failure is the one
// reported. The order matters in places: the output check may clear or set flags that loading and
// the mode check have already touched.
WUB_Status WUB_FTClient::validateParameters() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_Success;
  auto fail = [this](WUB_Status s, const char* value) {
    return setError(s, __FILE__, "validateParameters", __LINE__, 0, 0, value);
  };
  // A cancel that names a message needs no source, destination or numbers, so it returns ahead of
  // those checks. The format is still set here, because the normal path that sets it is skipped.
  if (state_.messageID[0] != '\0' && (state_.requestFlags & WUB_RQ_CANCEL)) {
    messageFormat_ = WUB_DEFAULT_DATA_FORMAT;
    return WUB_Success;
  }
  // One of three sources is enough: a file name, a file list or a folder. A path on its own is
  // valid and is later expanded into the files of that folder.
  if (state_.sourceFilename[0] == '\0' && text("Source.Filelist") == nullptr &&
      state_.sourcePath[0] == '\0') {
    status = fail(WUB_ParameterValueMissing, "Source.Filename");
  } else if (state_.destinationBE[0] == '\0') {
    status = fail(WUB_ParameterValueMissing, "Destination.BusinessService");
  } else if (parameters_->isBlankParameter("Destination.Filename")) {
    // Taken as none, a blank new name would send the file under its own.
    status = fail(WUB_ParameterValueMissing, "Destination.Filename");
  } else {
    // Mode can be one word or a set of yes/no parts. The parts were already turned into bits by
    // loadParameters, so if one of them is present the word is not read and can't override them.
    bool modeParts = text("Options.Mode.Text") != nullptr ||
                     text("Options.Mode.Record") != nullptr ||
                     text("Options.Mode.AddNewline") != nullptr;
    const char* mode = modeParts ? nullptr : text("Options.Mode");
    if (mode != nullptr &&
        WUB_Parameters::validateTransferMode(mode, &state_.requestFlags) != WUB_Success) {
      status = fail(WUB_InvalidParameterValue, "Options.Mode");
    }
  }
  if (status == WUB_Success) {
    // The delimiter and its format are read as a pair, and the converted bytes go to delimiter_.
    // Without the key, delimiter_ is left as it was.
    const char* delimiter = text("Options.Delimiter");
    if (delimiter != nullptr &&
        WUB_Parameters::validateDelimiter(delimiter, text("Options.DelimiterFormat"),
                                          &delimiter_) != WUB_Success) {
      status = fail(WUB_InvalidDelimiterSpec, "Options.RecordDelimiter");
    }
  }
  if (status == WUB_Success) status = validateCompression();
  if (status == WUB_Success) status = validateOutput();
  if (status == WUB_Success && !delimiter_.empty()) {
    consoleMessage("Record Delimiter = \"%s\"\n", text("Options.Delimiter"));
  }
  if (status == WUB_Success) status = validateNumbers();
  // A format set earlier is kept. This runs even after a failed check, so messageFormat_ is not
  // null when the method returns. It holds a pointer and not a copy, so it is good only as long as
  // the looked-up text is.
  if (messageFormat_ == nullptr) {
    const char* format = text("Options.MessageFormatName");
    messageFormat_ = format != nullptr ? format : WUB_DEFAULT_DATA_FORMAT;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Compression is on unless the request says No: an absent key acts like Yes. "Fast" sets the
// general bit as well as its own, because buildDatagramSegment tests only the general one before
// it compresses.
WUB_Status WUB_FTClient::validateCompression() {
  const char* compress = text("Options.Compress");
  if (compress == nullptr || equalsNoCase(compress, "Yes") || equalsNoCase(compress, "Y")) {
    state_.requestFlags |= WUB_RQ_COMPRESS;
  } else if (equalsNoCase(compress, "No") || equalsNoCase(compress, "N")) {
    state_.requestFlags &= ~WUB_RQ_COMPRESS;
    consoleMessage("Compression disabled\n");
  } else if (equalsNoCase(compress, "Fast")) {
    state_.requestFlags |= WUB_RQ_COMPRESS | WUB_RQ_FAST_COMPRESS;
    consoleMessage("Fast Compression Enabled\n");
  } else {
    return setError(WUB_InvalidParameterValue, __FILE__, __func__, __LINE__, 0, 0,
                    "Options.Compress");
  }
  return WUB_Success;
}

// An absent key keeps the normal file transfer, and "Message" is the only value accepted. It
// switches sendFileData over to sendFileDataMessage, which sends each record as a message.
WUB_Status WUB_FTClient::validateOutput() {
  const char* output = text("Options.Output");
  if (output == nullptr) return WUB_Success;
  if (!equalsNoCase(output, "Message")) {
    return setError(WUB_InvalidParameterValue, __FILE__, __func__, __LINE__);
  }
  state_.requestFlags |= WUB_RQ_TO_MESSAGE;
  // The connector may have set this bit in loadParameters, so it has to be cleared here, after
  // loading.
  state_.requestFlags &= ~WUB_RQ_LOAD_BALANCE;
  const char* recordSize = text("Options.RecordSize");
  if (recordSize == nullptr) {
    // Without a record size the records are read in text mode, where sendFileDataMessage offers
    // the whole buffer to each read. A size of 80 without text mode makes it read at most 80 bytes
    // a time, and a size above the buffer is cut to the buffer.
    state_.requestFlags |= WUB_RQ_TEXT;
  } else if (WUB_Status status = givenNumber(recordSize, "Options.Recordsize", &recordSize_);
             status != WUB_Success) {
    return status;
  } else if (recordSize_ == 0) {
    // A record of no bytes would send whole buffers as records.
    return setError(WUB_ParameterValueInvalid, __FILE__, __func__, __LINE__, 0, 0,
                    "Options.Recordsize");
  }
  return WUB_Success;
}

// The value must not be null; callers test for an absent key first. Two names can be reported:
// element for an empty value, falling back to named where it is null, and named for a value that
// is not numeric.
WUB_Status WUB_FTClient::givenNumber(const char* value, const char* named, uint32_t* number,
                                     const char* element) {
  // An empty value would read as 0: a request that expires as it is taken,
  // records of the buffer's size where none were asked for, or a debug
  // number's bit 0 (the same bit as 32).
  if (*value == '\0') {
    return setError(WUB_ParameterValueMissing, __FILE__, __func__, __LINE__, 0, 0,
                    element != nullptr ? element : named);
  }
  if (WUB_Parameters::validateNumeric(value, number) != WUB_Success) {
    return setError(WUB_ParameterNotNumeric, __FILE__, __func__, __LINE__, 0, 0, named);
  }
  return WUB_Success;
}

WUB_Status WUB_FTClient::validateNumbers() {
  const char* expiry = text("Options.Expiry");
  uint32_t number = 0;
  if (expiry == nullptr) {
    const WUB_LDAPParameters* connector = plugin_->parameters();
    // The connector's figure is already in seconds and is taken as it is, while the request's own
    // is in minutes. Without a connector the default is 10800 seconds, three hours.
    expirySeconds_ = connector != nullptr ? connector->expirySeconds() : 10800;
  } else if (WUB_Status status = givenNumber(expiry, "Options.Expiry", &number);
             status != WUB_Success) {
    return status;
  } else if (number > UINT32_MAX / 60) {
    // The limit keeps the multiplication below within 32 bits. 71582788 minutes gives 4294967280
    // seconds and still fits; one minute more would wrap to a lifetime of 44 seconds.
    return setError(WUB_ParameterNotNumeric, __FILE__, __func__, __LINE__, 0, 0, "Options.Expiry");
  } else {
    consoleMessage("Request Expiry set to %d minutes\n", static_cast<int>(number));
    // Minutes become seconds, 90 giving 5400. The flag marks the expiry as the request's own and
    // not the connector's.
    expirySeconds_ = number * 60;
    state_.requestFlags |= WUB_RQ_OWN_EXPIRY;
  }
  const char* interval = text("Options.CheckpointInterval");
  if (interval == nullptr) {
    // Without the key the interval is 1. A given value is stored unchecked beyond being a number,
    // so 0 is accepted here.
    checkpointInterval_ = 1;
  } else if (WUB_Status status =
                 givenNumber(interval, "Options.CheckpointInterval", &checkpointInterval_);
             status != WUB_Success) {
    return status;
  } else {
    consoleMessage("Checkpoint Interval set to %d\n", static_cast<int>(checkpointInterval_));
  }
  // BLKSIZE and LRECL travel in 16 bits: a larger one would arrive cut.
  static const struct {
    const char* key;
    uint32_t most;
  } kNumbers[] = {{"PRIMARY", UINT32_MAX},
                  {"SECONDARY", UINT32_MAX},
                  {"BLKSIZE", UINT16_MAX},
                  {"LRECL", UINT16_MAX},
                  {"DIRBLOCKS", UINT32_MAX}};
  // The bound has to stay in step with the rows of kNumbers and with the room in allocNumbers_,
  // since the row index is also the index of the stored number.
  for (size_t i = 0; i < 5; ++i) {
    std::string key = std::string("Destination.DatasetAllocation.") + kNumbers[i].key;
    const char* value = text(key.c_str());
    // Cleared before the lookup, so that a key the request leaves out reads as 0 and not as a
    // number from earlier input.
    allocNumbers_[i] = 0;
    if (value == nullptr) continue;
    // "Options.<key>" is the name a value that is no number has always
    // been refused by; the refusals added since name the element written.
    const std::string name = std::string("Options.") + kNumbers[i].key;
    if (WUB_Status status = givenNumber(value, name.c_str(), &allocNumbers_[i], key.c_str());
        status != WUB_Success)
      return status;
    // A BLKSIZE of 65535 passes and 65536 is refused. For the rows whose limit is UINT32_MAX the
    // test can't be true, as the number has 32 bits itself.
    if (allocNumbers_[i] > kNumbers[i].most) {
      return setError(WUB_ParameterValueInvalid, __FILE__, __func__, __LINE__, 0, 0, key.c_str());
    }
  }
  struct Debug {
    const char* key;
    uint32_t* word;
  } const debug[] = {{"Debug.ClientExit", &clientExit_},
                     {"Debug.ServerExit", &serverExit_},
                     {"Debug.ClientErrorSimulator", &errorSimulator_}};
  // The three debug keys are bit numbers, not values: setDebugFlag turns each into one bit of its
  // word.
  for (const Debug& d : debug) {
    WUB_Status status = setDebugFlag(d.key, d.word);
    if (status != WUB_Success) return status;
  }
  return WUB_Success;
}

// Bits are numbered from the top: 1 gives 0x80000000 and 32 gives 0x00000001. The remainder makes
// higher numbers start over, so 33 is the same bit as 1. Adding 31 may wrap for huge numbers
// without changing the result, because 32 divides the range of the type. The bit is ORed in, so
// bits set earlier stay.
WUB_Status WUB_FTClient::setDebugFlag(const char* key, uint32_t* word) {
  const char* value = text(key);
  uint32_t n = 0;
  if (value == nullptr) return WUB_Success;
  if (WUB_Status status = givenNumber(value, key, &n); status != WUB_Success) return status;
  *word |= 0x80000000u >> ((n + 31u) % 32u);
  return WUB_Success;
}

// Without a user id the connector reads only below SendPath (else the
// default send folder): no ".." step, no absolute path outside it, no
// symbolic link on the way. With a user id the files are read under that
// account's own rights.
WUB_Status WUB_FTClient::refuseOutsideSendPath() {
  // These two names are tested before the user id is looked at, so a ".." step is refused for
  // requests with a user id too.
  const char* const named[] = {state_.sourcePath, state_.sourceFilename};
  for (const char* name : named) {
    if (WUB_Path::hasParentStep(name)) {
      return setError(WUB_InvalidRelativeSendPath, __FILE__, __func__, __LINE__, 0, 0, name);
    }
  }
  // setupFiles calls this twice. The first time there is no list yet and only the names above are
  // tested; the second time each listed file is tested by its qualified name.
  if (state_.sourceUserid[0] != '\0' || fileList_ == nullptr) return WUB_Success;
  const char* root = sendRoot();
  WUB_FileListElement* element = nullptr;
  // The walk starts from null, which yields the first element, and passes the same variable in and
  // out to step on. The other loops over the list work the same way.
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
    const char* qualified = element->qualifiedSourceName();
    std::string relative;
    struct stat info {};
    // Without a configured root no file counts as inside, so the request is refused and not left
    // unconfined. lstat looks at the name itself and not at its target, which is what lets a link
    // be recognised; a name it can't read is not refused by this part of the test.
    bool inside = root != nullptr && WUB_Path::confine(root, qualified, &relative) == WUB_Success &&
                  !(lstat(qualified, &info) == 0 && S_ISLNK(info.st_mode));
    if (!inside) {
      // The element's texts move when a status is posted to it.
      const std::string name = qualified;
      fileList_->postTransferStatus(element, WUB_InvalidRelativeSendPath, name.c_str(), nullptr);
      // One file outside the root ends the whole request, and the files after it are not examined.
      return setError(WUB_InvalidRelativeSendPath, __FILE__, __func__, __LINE__, 0, 0,
                      name.c_str());
    }
  }
  return WUB_Success;
}

// The first of the three keys with a non-empty value wins, so an empty SendPath falls through to
// DefaultSendPath and then to DefaultPath. Null means that no root is configured, which
// refuseOutsideSendPath treats as a refusal.
const char* WUB_FTClient::sendRoot() const {
  const WUB_LDAPParameters* connector = plugin_->parameters();
  if (connector == nullptr) return nullptr;
  for (const char* key : {"SendPath", "DefaultSendPath", "DefaultPath"}) {
    const char* root = connector->text(key);
    if (root != nullptr && *root != '\0') return root;
  }
  return nullptr;
}

// Expects processInput to have succeeded, since names, flags and expiry come from there. mustExist
// applies to a single named file; entries of an explicit list have to exist in any case.
WUB_Status WUB_FTClient::setupFiles(bool mustExist) {
  RAS1_DEFINE_FUNCTION(trace);
  // This runs before anything is allocated, so the early return has no list to clean up or to
  // mark.
  WUB_Status status = refuseOutsideSendPath();
  if (status != WUB_Success) return status;
  fileList_ = new WUB_FileList(plugin_->parameters());
  file_ = new WUB_File(ioBuffer_, ioBufferSize_);
  uint32_t options = state_.requestFlags & WUB_RQ_PER_FILE_MASK;
  // A plain file name takes precedence over a file list, and a list over a folder or pattern. With
  // both a name and a list given, only the named file is sent.
  if (state_.sourceFilename[0] != '\0' && !hasWildcard(state_.sourceFilename)) {
    status =
        fileList_->addSendFile(state_.sourceFilename, state_.sourcePath, nullptr,
                               state_.destinationFilename, state_.destinationPath, 0, nullptr,
                               options, 0, expirySeconds_, WUB_InitTransfer, true, 0, mustExist);
    if (status != WUB_Success) {
      setError(status, __FILE__, __func__, __LINE__, 0, 0, fileList_->getLastErrorValue());
    }
  } else if (text("Source.Filelist") != nullptr || filelistLength() > 0) {
    status = setupFileList();
  } else if (state_.sourcePath[0] != '\0' || hasWildcard(state_.sourceFilename)) {
    status = setupDirectoryList();
  }
  // The list now holds the qualified names, including those expanded from a folder, so the full
  // test can run. It comes before the transactions are made, so that a refused file costs none.
  if (status == WUB_Success) status = refuseOutsideSendPath();
  if (status == WUB_Success) status = setupFileTIDs();
  if (status != WUB_Success) abandonUnsentFiles();
  return WUB_TraceExit(&trace, __LINE__, status);
}

// A request that ends before a listed file was announced never sends it:
// its results must not show that file as started.
void WUB_FTClient::abandonUnsentFiles() {
  WUB_FileListElement* element = nullptr;
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
    // Both conditions matter. A file that was given a status of its own, such as the refusal
    // posted by refuseOutsideSendPath, keeps it, and a file whose request has been committed is no
    // longer unsent.
    if (element->transferStatus() == WUB_InitTransfer && !(element->flags() & WUB_FE_REQUEST_SENT))
      fileList_->postTransferStatus(element, WUB_Abort, nullptr, nullptr);
  }
}

// Parses the saved request on each call. A parse failure gives 0, the same as no entries, so
// setupFiles then goes on to try the folder or pattern.
uint32_t WUB_FTClient::filelistLength() {
  std::unique_ptr<WUB_XML> request(new WUB_XML);
  if (request->parseMessage(requestText_.c_str(), static_cast<uint32_t>(requestText_.size())) !=
      WUB_Success) {
    return 0;
  }
  return request->getArrayLength("Source.Filelist.File");
}

// Gives each file its own transaction, which later carries the file's request and, where the
// global flag asks for it, its datagrams as well. It is all or nothing: if one can't be created,
// those already made are released before the failure is returned.
WUB_Status WUB_FTClient::setupFileTIDs() {
  WUB_FileListElement* element = nullptr;
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
    uint8_t tid[24] = {};
    WUB_Status status = plugin_->createOutboundTID(tid);
    if (status != WUB_Success) {
      releaseFileTIDs();
      return status;
    }
    element->setTID(tid);
  }
  return WUB_Success;
}

// Nothing of the request is stored yet: the transactions made for its files
// would stay in the work queue with nothing to complete them, also when a
// restart takes the request up again under new ones.
void WUB_FTClient::releaseFileTIDs() {
  WUB_FileListElement* element = nullptr;
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
    plugin_->completeTransaction(element->tid());
    // The element must not go on naming a transaction that has just been completed.
    element->setTID(nullptr);
  }
}

// Adds one element per entry and stops at the first bad one. Entries added before it stay in the
// list, where setupFiles marks them as aborted. A list without entries succeeds and adds nothing.
WUB_Status WUB_FTClient::setupFileList() {
  std::unique_ptr<WUB_XML> request(new WUB_XML);
  WUB_Status status =
      request->parseMessage(requestText_.c_str(), static_cast<uint32_t>(requestText_.size()));
  if (status != WUB_Success) return setError(*request);
  // Read again keeping the spaces: an entry " a" names another file than "a".
  std::unique_ptr<WUB_XML> spaced(new WUB_XML);
  // If the second parse fails, the names of the first are used, so only the blanks are lost and
  // not the request.
  if (spaced->parseMessage(requestText_.c_str(), static_cast<uint32_t>(requestText_.size()),
                           true) != WUB_Success)
    spaced.reset();
  uint32_t count = request->getArrayLength("Source.Filelist.File");
  for (uint32_t i = 0; i < count; ++i) {
    // Moves the document to entry i, and the value lookup below reads from that position, so this
    // has to come before the first lookup of each round.
    if (request->getArrayPosition("Source.Filelist.File", i) != WUB_Success) {
      return setError(*request);
    }
    auto value = [&request](const char* name) {
      const char* v = nullptr;
      return request->getArrayElementValue(name, &v, nullptr) == WUB_Success ? v : nullptr;
    };
    const char* filename = value("Filename");
    const char* spacedName = nullptr;
    // The second document keeps a position of its own and has to be moved to the same entry, or
    // the name would be another file's.
    if (filename != nullptr && spaced &&
        spaced->getArrayPosition("Source.Filelist.File", i) == WUB_Success &&
        spaced->getArrayElementValue("Filename", &spacedName, nullptr) == WUB_Success)
      filename = WUB_Parameters::keptBlanks(spacedName, filename);
    if (filename == nullptr) {
      return setError(WUB_ParameterValueMissing, __FILE__, __func__, __LINE__, 0, 0,
                      "Source.Filelist.File.Filename");
    }
    // refuseOutsideSendPath tests only the request's own path and name for a ".." step, and with a
    // user id it stops there. The entries' names are therefore tested here.
    if (WUB_Path::hasParentStep(filename)) {
      return setError(WUB_InvalidRelativeSendPath, __FILE__, __func__, __LINE__, 0, 0, filename);
    }
    // Each entry starts again from the request's options and changes only its own copy. With
    // Append on for the request, an entry that says No turns it off for that file alone.
    uint32_t options = state_.requestFlags & WUB_RQ_PER_FILE_MASK;
    struct Entry {
      const char* key;
      uint32_t bit;
    };
    // An absent key leaves the inherited bit as it is, Yes sets it and No clears it. Another value
    // fails the request under the entry's full key name.
    auto apply = [&](std::initializer_list<Entry> entries) {
      for (const Entry& e : entries) {
        const char* v = value(e.key);
        if (v == nullptr) continue;
        WUB_Status yesNo = WUB_Parameters::validateYesOrNo(v, WUB_EnvNotSet);
        if (yesNo == WUB_ValueYes) {
          options |= e.bit;
          consoleMessage("%s enabled in Filelist\n", e.key);
        } else if (yesNo == WUB_ValueNo) {
          options &= ~e.bit;
          consoleMessage("%s disabled in Filelist\n", e.key);
        } else {
          std::string name = std::string("Source.Filelist.File.") + e.key;
          return setError(WUB_ParameterNotYesOrNo, __FILE__, "setFilelistFileOption", __LINE__, 0,
                          0, name.c_str());
        }
      }
      return WUB_Success;
    };
    status = apply({{"Compress", WUB_RQ_COMPRESS},
                    {"Append", WUB_RQ_APPEND},
                    {"PersistMessages", WUB_RQ_PERSIST}});
    if (status != WUB_Success) return status;
    // As for the request itself, the yes/no parts take precedence over the single word.
    if (value("Mode.Text") == nullptr && value("Mode.Record") == nullptr) {
      const char* mode = value("Mode");
      if (mode != nullptr) {
        // The text bit inherited from the request is dropped first, so that the entry's word
        // decides the mode and does not merely add to it.
        options &= ~WUB_RQ_TEXT;
        if (WUB_Parameters::validateTransferMode(mode, &options) != WUB_Success) {
          return setError(WUB_InvalidParameterValue, __FILE__, __func__, __LINE__, 0, 0,
                          "Source.Filelist.File.Mode");
        }
      }
    } else {
      status = apply({{"Mode.Text", WUB_RQ_TEXT},
                      {"Mode.Record", WUB_RQ_RECORD},
                      {"Mode.AddNewline", WUB_RQ_ADD_NEWLINE}});
      if (status != WUB_Success) return status;
    }
    // An absolute name is taken as the command line's -f takes it: its
    // folder becomes the source path, refused outside the send folder.
    std::string folder, name;
    const char* sourcePath = state_.sourcePath;
    if (WUB_Path::isAbsolute(filename)) {
      // The separators are corrected in place, so this works on a copy and leaves the parsed name
      // alone.
      std::string full = filename;
      WUB_Path::correctSeparator(full.data());
      if (WUB_Path::stripFilename(full.c_str(), &folder, &name, 1) == WUB_Success) {
        // For a file directly below the root, such as "/a", an empty folder part is replaced by
        // "/"; left empty it would no longer say where the file is.
        if (folder.empty()) folder.assign(1, '/');
        // These pointers refer to the strings declared before the branch, which have to live until
        // addSendFile has been called.
        filename = name.c_str();
        sourcePath = folder.c_str();
      }
    }
    status = fileList_->addSendFile(filename, sourcePath, value("VOLSER"),
                                    state_.destinationFilename, state_.destinationPath, 0, nullptr,
                                    options, 0, expirySeconds_, WUB_InitTransfer, true, 0, true);
    if (status != WUB_Success) {
      return setError(status, __FILE__, __func__, __LINE__, 0, 0, fileList_->getLastErrorValue());
    }
  }
  return WUB_Success;
}

// With SendPath configured, the request's path is resolved against it and a path that can't be is
// refused; otherwise the path is used as written. Only SendPath is consulted here, not the default
// folders that sendRoot falls back to.
WUB_Status WUB_FTClient::setupDirectoryList() {
  const WUB_LDAPParameters* connector = plugin_->parameters();
  const char* sendPath = connector != nullptr ? connector->text("SendPath") : nullptr;
  std::string directory = state_.sourcePath;
  if (sendPath != nullptr && *sendPath != '\0') {
    // The connector can't be null at this point, because sendPath came from it.
    WUB_Path path(WUB_Path::Rules{true, (connector->flags() & WUB_LDAP_ACCEPT_XML_PATHS) != 0});
    WUB_Status note = WUB_Success;
    std::string built;
    if (path.buildRelativePath(sendPath, state_.sourcePath, nullptr, &built, &note) !=
        WUB_Success) {
      return setError(WUB_InvalidRelativeSendPath, __FILE__, __func__, __LINE__, 0, 0,
                      state_.sourcePath);
    }
    directory = built;
  }
  uint32_t options = state_.requestFlags & WUB_RQ_PER_FILE_MASK;
  // The file name serves as the pattern and may be empty when only a folder was given. The user id
  // and password go along for the listing, and subfolders are included only when Recursive was
  // set.
  WUB_Status status = fileList_->addDirectory(
      state_.sourceFilename, directory.c_str(), 0, state_.sourceUserid, state_.sourcePassword,
      state_.destinationFilename, state_.destinationPath, options, expirySeconds_,
      (state_.requestFlags & WUB_RQ_RECURSIVE) != 0);
  if (status != WUB_Success) {
    // The failure is recorded with the list's own error value, and the status goes back to
    // setupFiles, which then marks the files already listed as aborted.
    setError(status, __FILE__, __func__, __LINE__, 0, 0, fileList_->getLastErrorValue());
  }
  return status;
}
