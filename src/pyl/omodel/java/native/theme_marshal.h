// The Java objects of themes, messages and errors made from the core's
// records, and the build records made from Java objects. The buffers are
// read through the object API's checked readers (buffers/theme_buffers.h):
// a buffer that does not fit its bytes gives a VelaError, never an
// over-read.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buffers/theme_buffers.h"
#include "pyl/pyl.h"

namespace pyljni {

// A VelaThemeInfo from a theme query result; the workflow from the
// client's item or the element's.
jobject newThemeInfo(JNIEnv* env, theme_buffers::Bytes result, bool client);
// A VelaWorkflow from a workflow record.
jobject newWorkflow(JNIEnv* env, theme_buffers::Bytes record);
jobject newMessage(JNIEnv* env, const PYLMSG& message);
jobject newMessageInfo(JNIEnv* env, const PYLMSGINFO& info);
jobject newExceptionInfo(JNIEnv* env, const PYLEXCEPTION& exception);
jobject newVelaError(JNIEnv* env, const PYLERROR& error);

// The version-5 record of a VelaWorkflow and its route count.
std::vector<uint8_t> workflowRecordOf(JNIEnv* env, jobject workflow, uint32_t& routes);
// The trailer list of VelaTrailer elements, each padded to 4 bytes.
std::vector<uint8_t> trailerRecordOf(JNIEnv* env, jobjectArray trailers);

// Throws a VelaError made from the thread's last error.
void reportVelaError(JNIEnv* env);

inline constexpr const char* kPackage = "com/orvane/vela/pyl/";

// The JNI name of a class of the package. Out of line: GCC 12 takes the
// inlined concatenation for an overflow of the string's inline buffer.
std::string className(const char* name);

}  // namespace pyljni
