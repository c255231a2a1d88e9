// ZemMessageConv: the three ways a message converts, each from the root
// data object of the source message to the root object of a new one. The
// source is only read; failures are raised as the conversion's errors.
#pragma once

#include "vobutil/uni_string.h"
#include "zemdata/object.h"

class ZemMhConvertOptImpl;

class ZemMessageConv {
 public:
  // A standalone XML document whose root element is named `name` (in the
  // options' namespace), holding the source.
  static ZemDcObjectRef convertToXml(const ZemDcObjectRef& source, const VobUniString& name,
                                     const ZemMhConvertOptImpl& options);
  // A message of the format `name`: through the one stored map that is no
  // user map between the formats, else (unless MAP_REQUIRED) by assigning
  // the source to an empty container of the format.
  static ZemDcObjectRef convertToFormat(const ZemDcObjectRef& source, const VobUniString& name,
                                        const ZemMhConvertOptImpl& options);
  // What the map `name` makes of the source; formatName receives the
  // message descriptor name of the map's target format.
  static ZemDcObjectRef convertByMap(const ZemDcObjectRef& source, const VobUniString& name,
                                     const ZemMhConvertOptImpl& options, VobUniString& formatName);
};
