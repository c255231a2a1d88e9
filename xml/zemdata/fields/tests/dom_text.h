// A DOM node written back as text for the XML field tests.
#pragma once
#include <xercesc/dom/DOMDocument.hpp>

#include <string>

#include "zemdata/xml_doc.h"
#include "zemdom/node_writer.h"
#include "zemutil/data_buffer.h"

// The node as XML text, without declaration or line ends.
inline std::string domText(const xercesc::DOMNode* node) {
  ZemDataBuffer buffer;
  zemWriteNodeImpl(node, buffer, 0, nullptr);
  std::string written(buffer.getBuffer(), buffer.getDataLen());
  if (written.rfind("<?xml", 0) == 0) written.erase(0, written.find("?>") + 2);
  std::string text;
  for (char c : written)
    if (c != '\n' && c != '\r') text += c;
  return text;
}

// The document field's DOM as text.
inline std::string domText(ZemDcXmlDoc& doc) { return domText(doc.getDocument()); }
