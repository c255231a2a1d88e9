// Trace blocks named as the library's operations are named ("ZemField::at"),
// over the trace streams of vobutil. A source file that traces declares its
// unit once with RAS1_DEFINE_UNIT("ZEM").
#pragma once

#include <ostream>

#include "saq/ras1.h"
#include "vobutil/trace_stream.h"

// Declares the function's trace block under `name` and its tracer `trc`;
// writes "Args - " and the streamed items when entry is traced.
#define ZEMPHF_TRACE(name, args)                  \
  RAS1_DEFINE_NAMED_FUNCTION(zemphfBlock_, name); \
  VobFunctionTrace trc(zemphfBlock_, __LINE__);   \
  if (trc.entryTraced()) trc.os(__LINE__) << "Args - " args << std::flush

// A "Return - " line of the traced function.
#define ZEMPHF_TRACE_RETURN(value) \
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << (value) << std::flush
