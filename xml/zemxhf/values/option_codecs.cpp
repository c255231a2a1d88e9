#include "values/option_codecs.h"

#include "frame/text.h"
#include "values/state_codecs.h"
#include "zemxhf.h"

namespace zemxhf {

namespace {

// The namespace URI travels as a null BSTR when empty.
BSTR uriBstr(const ZemStr& uri) { return uri.getUtf16Len() == 0 ? nullptr : newBstr(uri); }

}  // namespace

const IID& CreateOptState::iid() { return IID_IZemMsgCreateOptions; }

void CreateOptState::store(const Value& options, VARIANT* e) {
  e[0].uintVal = options.getOptions();
  e[1].bstrVal = uriBstr(options.getNsUri());
  EncodingState::store(options.getEncoding(), e + 2);
}

bool CreateOptState::load(Value& options, const VARIANT* e) {
  options.setOptions(e[0].uintVal);
  options.setNsUri(zemStrOf(e[1].bstrVal));
  return EncodingState::load(options.getEncoding(), e + 2);
}

const IID& WriteOptState::iid() { return IID_IZemMsgWriteOptions; }

void WriteOptState::store(const Value& options, VARIANT* e) {
  e[0].uintVal = options.getOptions();
  EncodingState::store(options.getEncoding(), e + 1);
}

bool WriteOptState::load(Value& options, const VARIANT* e) {
  options.setOptions(e[0].uintVal);
  return EncodingState::load(options.getEncoding(), e + 1);
}

const IID& ConvertOptState::iid() { return IID_IZemMsgConvertOptions; }

void ConvertOptState::store(const Value& options, VARIANT* e) {
  e[0].uintVal = options.getOptions();
  e[1].bstrVal = uriBstr(options.getNsUri());
}

bool ConvertOptState::load(Value& options, const VARIANT* e) {
  options.setOptions(e[0].uintVal);
  options.setNsUri(zemStrOf(e[1].bstrVal));
  return true;
}

}  // namespace zemxhf
