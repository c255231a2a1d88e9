// The source of an external entity that reads as empty text.
#pragma once

#include <xercesc/framework/MemBufInputSource.hpp>

#include <memory>

#include "vobdom/uni_texts.h"

inline std::unique_ptr<xercesc::InputSource> vobEmptyEntitySource(const XMLCh* systemId) {
  static constexpr XMLByte kNoBytes[] = {0};
  auto source = std::make_unique<xercesc::MemBufInputSource>(kNoBytes, 0, systemId);
  source->setEncoding(VobUni::s_utf8);
  return source;
}
