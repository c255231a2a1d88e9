// The record pylInterpretMessage fills, made ready: version 2, the
// embedded message and exception with their signatures and versions, and
// buffers of the interpreted message's own size for the data the core
// separates from the trailers (the core copies it into the caller's
// buffers). The core's workflow and user-data buffers are freed when the
// record goes. Shared by the object API and the Java natives.
#pragma once

#include <cstdint>
#include <vector>

#include "pyl/pyl.h"

class InterpretRecord {
 public:
  InterpretRecord(HPYL handle, const PYLMSG& message);
  ~InterpretRecord();
  InterpretRecord(const InterpretRecord&) = delete;
  InterpretRecord& operator=(const InterpretRecord&) = delete;

  PYLMSGINFO info{};

 private:
  HPYL m_handle;
  std::vector<uint8_t> m_data;
  std::vector<uint8_t> m_tag;
};
