// Xerces-C 3.2 loses content-model nodes when a DTD's content model breaks
// off. Its library has no frame pointers, so only full unwinding shows the
// frame the suppression names. Included by one source of each harness that
// hands Xerces-C DTD text of the fuzzer's.
#pragma once

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:xercesc_3_2::DTDScanner::scanContentSpec\n";
}
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
