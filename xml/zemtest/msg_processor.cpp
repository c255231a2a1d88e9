#include "msg_processor.h"

#include <iostream>

#include "messaging.h"
#include "msg_files.h"
#include "msg_generator.h"
#include "msg_printer.h"
#include "msg_record.h"
#include "vobcore/accessor_error.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/repository.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobmf/map_def.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/return_codes.h"
#include "vobutil/rtti.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xml_check.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemdata/conversion.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/msg_recognizer.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMTEST");

namespace {

// The document is copied out: without validation it reads nothing beside
// it; validation needs its DTD and keeps local entities.
constexpr uint32_t kExternalParse =
    VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY | VOB_PARSE_NO_EXTERNAL;
constexpr uint32_t kExternalParseValidating = VOB_PARSE_VALIDATE | VOB_PARSE_TRIM_WHITESPACE;
constexpr uint32_t kExternalWrite = 7;
constexpr uint32_t kXmlCheckOptions = 1;

std::u16string wide(const std::string& text) {
  return vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), false);
}

std::optional<std::string> pathOf(const std::string& name) {
  return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

std::unique_ptr<ZemMsgSource> listOrData(const ZemTestOptions& options,
                                         const std::optional<std::string>& path) {
  if (options.formatName.empty())
    return std::make_unique<ZemMsgListSource>(options.textInput, path);
  return std::make_unique<ZemMsgDataSource>(options.textInput, options.formatName, path);
}

void freeLibraryBuffers(PYLMSG_3& message) {
  if (message.MsgBuffer.Status == PYLBUFFER_LIBRARY) pylFreeBuffer(0, &message.MsgBuffer);
  if (message.TagBuffer.Status == PYLBUFFER_LIBRARY) pylFreeBuffer(0, &message.TagBuffer);
}

// Gets a stored object of the format cache's repository as T, pinned.
template <typename T>
T& storedAs(const VobId& id, VobCountRef<VobObject>& holder) {
  holder = zemGetFmtCache().getRep().get(id);
  T* object = vobPtrCast<T>(holder.get());
  if (object == nullptr) VobAccessorError::badCast(*holder, T::rttiClassInfo());
  return *object;
}

void line(const char* opening, const std::string& name, const char* closing) {
  std::cout << opening << '"' << name << '"' << closing << std::endl;
}

}  // namespace

ZemMsgIo::ZemMsgIo(const ZemTestOptions& options, ZemFmtCache& cache) {
  if (!options.responseInputFile.empty())
    responseInputSource = listOrData(options, options.responseInputFile);
  if (!options.inputFile.empty()) {
    source = listOrData(options, options.inputFile);
  } else if (options.getRequest) {
    source = std::make_unique<ZemTestServer>(options.beName, options.waitMs);
  } else if (!options.defName.empty()) {
    source = std::make_unique<ZemMsgGenSource>(options.defName, cache, options.count);
  } else if (options.inputStdin) {
    source = listOrData(options, std::nullopt);
  }
  ZemTestClient* client = nullptr;
  if (options.getResponse) {
    auto made =
        std::make_unique<ZemTestClient>(options.clientName, options.waitMs, options.serviceName);
    client = made.get();
    if (source)
      responseSource = std::move(made);
    else
      source = std::move(made);
  }
  if (options.putResponse) {
    sink = dynamic_cast<ZemMsgSink*>(source.get());
  } else if (options.putRequest && options.getResponse) {
    sink = client;
  } else if (options.putRequest) {
    ownSink =
        std::make_unique<ZemTestClient>(options.clientName, options.waitMs, options.serviceName);
    sink = ownSink.get();
  }
  std::unique_ptr<ZemMsgSink> writer;
  const std::optional<std::string> output = pathOf(options.outputFile);
  if (output || options.outputStdout) {
    if (options.dataOnlyOutput)
      writer = std::make_unique<ZemMsgDataSink>(options.textOutput, output);
    else
      writer = std::make_unique<ZemMsgListSink>(options.textOutput, output);
  }
  if (!options.putRequest && !options.putResponse) {
    ownSink = std::move(writer);
    sink = ownSink.get();
  } else {
    logSink = std::move(writer);
  }
}

void ZemMsgIo::finish() {
  if (ownSink) ownSink->finish();
  if (logSink) logSink->finish();
}

ZemMsgIo::~ZemMsgIo() {
  // The writers finish before the connections terminate.
  logSink.reset();
  ownSink.reset();
  responseSource.reset();
  source.reset();
}

ZemMsgProcessor::ZemMsgProcessor(const ZemTestOptions& options) : options_(options) {
  if (!options.nameSpace.empty())
    VobRepository::overrideDefaultNamespace(
        VobNamespaceDomain::getInstance().parseId(wide(options.nameSpace)));
  if (!options.validateFormat && !options.validateMap && !options.externalXml)
    io_ = std::make_unique<ZemMsgIo>(options, zemGetFmtCache());
  if (options.debug) {
    if (options.debugFile.empty()) {
      debug_ = &std::cout;
    } else {
      debug_ = &debugText_;
    }
  }
}

ZemMsgProcessor::~ZemMsgProcessor() = default;

void ZemMsgProcessor::progress(const char* text) const {
  if (!options_.quiet) std::cerr << text << std::endl;
}

int ZemMsgProcessor::run() {
  if (options_.externalXml) {
    externalXml();
    return 0;
  }
  responses_.build(io_ ? io_->responseInputSource.get() : nullptr);
  if (options_.validateFormat || options_.validateMap) {
    int successes = 0;
    if (options_.validateFormat) successes += validateDefinition();
    if (options_.validateMap) successes += validateMap();
    return successes == 0 ? 2 : 0;
  }
  loop();
  io_->finish();
  if (!options_.debugFile.empty()) zemTestReplaceFile(options_.debugFile, debugText_.str());
  return 0;
}

void ZemMsgProcessor::print(const PYLMSG_3& message, std::ostream* debug) {
  VOB_TRACE_ENTRY();
  zemTestPrintMessage(message, debug);
}

void ZemMsgProcessor::show(const PYLMSG_3& message, const char* heading) {
  progress(heading);
  print(message, nullptr);
}

void ZemMsgProcessor::log(PYLMSG_3& message, const char* text) {
  progress(text);
  io_->logSink->write(message);
  io_->logSink->release();
}

void ZemMsgProcessor::loop() {
  int32_t remaining = options_.count;
  for (int32_t n = 1; options_.count < 0 || remaining != 0; ++n, --remaining) {
    if (!options_.quiet) std::cerr << "Getting message " << n << "..." << std::endl;
    try {
      if (!step(*io_)) return;
    } catch (...) {
      // The error itself follows from main; this names the message.
      std::cerr << "Error in message " << n << ":" << std::endl;
      throw;
    }
    if (debug_ != nullptr) return;
  }
}

bool ZemMsgProcessor::step(ZemMsgIo& io) {
  const bool logInputs = !io.responseSource;
  PYLMSG_3 message;
  zemTestInitMsg(message);
  if (!io.source->read(message)) {
    progress("All messages processed.");
    return false;
  }
  if (debug_ != nullptr) {
    print(message, debug_);
    freeLibraryBuffers(message);
    return true;
  }
  if (options_.print) show(message, "Input message:");
  if (logInputs && io.logSink) log(message, "Logging input message");
  if (options_.validateXml) {
    const std::string formatName = zemTestFormatName(message);
    zemParseDoc(message.MsgBuffer.pBuffer, static_cast<uint32_t>(std::max(message.MsgLen, 0)),
                formatName.empty() ? nullptr : formatName.c_str(), kXmlCheckOptions, nullptr)
        ->release();
  }
  if ((options_.convertXml || options_.convertRaw || !options_.mapName.empty()) &&
      convert(message)) {
    if (options_.print) show(message, "Message after conversion:");
    if (logInputs && io.logSink) log(message, "Logging message after conversion");
  }
  if (io.sink != nullptr) {
    progress("Writing message...");
    PYLMSG_3* response = responses_.lookup(zemTestFormatName(message));
    io.sink->write(response != nullptr ? *response : message);
    io.sink->release();
  }
  io.source->release();
  if (io.responseSource) {
    progress("Waiting for response...");
    PYLMSG_3 answer;
    zemTestInitMsg(answer);
    if (io.responseSource->read(answer)) {
      if (options_.print) show(answer, "Response:");
      if (io.logSink) log(answer, "Logging response");
    }
    freeLibraryBuffers(answer);
  }
  freeLibraryBuffers(message);
  return true;
}

bool ZemMsgProcessor::convert(PYLMSG_3& message) {
  const uint32_t length = static_cast<uint32_t>(std::max(message.MsgLen, 0));
  ZemDataBuffer input(static_cast<char*>(message.MsgBuffer.pBuffer), length, length);
  const std::string inputFormat = zemTestFormatName(message);
  VobId map;
  if (!options_.mapName.empty()) {
    map = VobMapDefDomain::getInstance().parseId(wide(options_.mapName));
  } else {
    const bool isXml = ZemMsgRecognizer::isXmlDocument(message.MsgBuffer.pBuffer, length);
    std::string candidate;
    if (options_.convertRaw && !isXml) candidate = inputFormat + "_ConvertRaw";
    if (options_.convertXml && isXml) candidate = inputFormat + "_ConvertXml";
    if (!candidate.empty()) {
      try {
        VobCountRef<VobObject> holder;
        map = storedAs<VobMapDef>(VobMapDefDomain::getInstance().parseId(wide(candidate)), holder)
                  .id();
      } catch (const VobError& error) {
        if (error.getReturnCode() != VOBRC_UNKNOWN_OBJECT) throw;
      }
    }
  }
  if (map.isNull()) {
    std::cerr << "Conversion is not necessary" << std::endl;
    return false;
  }
  // The library buffer of a received message stays with the input until the
  // conversion is done.
  PYLMSG_3 original = message;
  zemTestInitMsg(message);
  progress("Converting message ...");
  const VobId target = zemConvert(zemGetMapCache(), map, input, converted_,
                                  !options_.ignoreFormatName, inputFormat.c_str());
  freeLibraryBuffers(original);
  const std::string descriptor =
      ZemMdrUtils::getMessageDescriptorName(target, zemGetFmtCache().getRep()).toString();
  zemTestSetFormatName(message, descriptor);
  zemTestSetData(message, converted_.getBuffer(), converted_.getDataLen());
  return true;
}

int ZemMsgProcessor::validateDefinition() {
  const std::string& name = options_.defName;
  bool found = false;
  try {
    VobCountRef<VobObject> holder;
    VobDataDef& def =
        storedAs<VobDataDef>(VobDataDefDomain::getInstance().parseId(wide(name)), holder);
    found = true;
    def.pin();
    VobRc rc;
    std::unique_ptr<ZemCachedFmtData> prepared(ZemDcMdr::get().validate(rc, def));
    if (rc.isError()) zemThrowRcCore(rc);
    if (!options_.quiet) line("Data definition ", name, " has no errors");
    return 1;
  } catch (const VobError& error) {
    const uint32_t code = error.getReturnCode();
    if (!found && code == VOBRC_UNKNOWN_OBJECT) {
      line("Data definition ", name, " not found.");
    } else if (code == VOBRC_UNKNOWN_OBJECT || code == VOBRC_INVALID_OBJECT) {
      line("Data definition ", name, " is invalid:");
      std::cout << error.getErrorMessage() << std::endl << std::endl;
    } else {
      throw;
    }
  }
  return 0;
}

int ZemMsgProcessor::validateMap() {
  const std::string& name = options_.mapName;
  bool found = false;
  try {
    VobCountRef<VobObject> holder;
    VobMapDef& def =
        storedAs<VobMapDef>(VobMapDefDomain::getInstance().parseId(wide(name)), holder);
    found = true;
    def.pin();
    ZemMap compiled(def, zemGetMapCache(), nullptr);
    if (!options_.quiet) line("Conversion map ", name, " has no errors");
    return 1;
  } catch (const VobError& error) {
    const uint32_t code = error.getReturnCode();
    if (!found && code == VOBRC_UNKNOWN_OBJECT) {
      line("Conversion map ", name, " not found.");
    } else if (code == VOBRC_UNKNOWN_OBJECT || code == ZEMRC_INVALID_MAP) {
      line("Conversion map ", name, " is invalid:");
      std::cout << error.getErrorMessage() << std::endl << std::endl;
    } else {
      throw;
    }
  }
  return 0;
}

void ZemMsgProcessor::externalXml() {
  const uint32_t parse = options_.validateXml ? kExternalParseValidating : kExternalParse;
  // Standard input is read whole within the bound of every message file.
  xercesc::DOMDocument* document = nullptr;
  if (options_.inputStdin) {
    const std::string text = zemTestReadAll(std::nullopt);
    document = vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), parse, nullptr);
  } else {
    document = vobParseDocFromFile(options_.inputFile.c_str(), parse, nullptr);
  }
  std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> owner(
      document, [](xercesc::DOMDocument* d) { d->release(); });
  std::cout << "The XML file has been parsed." << std::endl;
  const std::string encoding = options_.encoding.empty() ? "NATIVE" : options_.encoding;
  if (options_.outputStdout) {
    VobStdOutputStream stream(std::cout);
    vobWriteNode(document, stream, kExternalWrite, encoding.c_str());
    std::cout.flush();
  } else if (!options_.outputFile.empty()) {
    std::ostringstream text;
    VobStdOutputStream stream(text);
    vobWriteNode(document, stream, kExternalWrite, encoding.c_str());
    zemTestReplaceFile(options_.outputFile, text.str());
    std::cout << "The XML file has been written." << std::endl;
  }
}
