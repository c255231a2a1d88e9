#include "exceptions/tests/ems_test_support.h"

#include <cstring>

#include "core/text_fields.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/exception_record.h"
#include "trailers/trailer_code.h"

namespace pyl::test {

PYLEXCEPTION sampleException(std::string& userData) {
  PYLEXCEPTION e = emptyException();
  e.ExceptionFlags = PYLEXC_TIMESTAMP | PYLEXC_VELA_CONFIG | PYLEXC_SYSTEM_CONFIG |
                     PYLEXC_ERROR_DATA | PYLEXC_USER_DATA;
  e.TimeStamp = PYLTIMESTAMP{1700000000, 999};
  copyField(e.VelaConfData.ElementName, "ORDERCLIENT");
  e.VelaConfData.ElementType = 3;
  copyField(e.VelaConfData.QueueName, "CLQ@QM1@NET1@MQSeries");
  copyField(e.VelaConfData.ComponentName, "BOOKING");
  copyField(e.VelaConfData.ServiceName, "ORDERS");
  copyField(e.VelaConfData.NodeName, "NODEA");
  e.SystemConfData.EnvironmentType = PYLENV_INTEL_WINDOWS_NT;
  copyField(e.SystemConfData.DomainName, "SALES");
  copyField(e.SystemConfData.UserId, "alice");
  copyField(e.SystemConfData.ProgramName, "orderd");
  e.SystemConfData.ProcessId = 0x12345;
  e.SystemConfData.ThreadId = 0xABCDEF01;
  PYLERROR& error = e.ErrorData.Error;
  error.Status = PYLERRSTAT_MAIN | PYLERRSTAT_SUB;
  error.Main = PYLSUBERROR{2, 30, 0, 30, 1, 2, "Data(queue gone)"};
  error.Sub = PYLSUBERROR{1, 26, 4, 5, 7, 4, "Data(earlier)"};
  e.ErrorData.CallType = 7;
  copyField(e.ErrorData.QueueName, "PURGE.Q@QM1@NET1@MQSeries");
  e.UserData.UserBuf = PYLBUFFER{0, static_cast<uint32_t>(userData.size()), userData.data()};
  e.UserData.UserBufLen = static_cast<int32_t>(userData.size());
  return e;
}

std::string withTrailer(std::string_view front, const PYLEXCEPTION& exception) {
  uint32_t size = 0;
  pylCoreEMSTrailerSize(0, &exception, &size);
  std::string bytes(front);
  bytes.resize(front.size() + size);
  pylCoreBuildEMSInfo(0, &exception, static_cast<uint32_t>(bytes.size()),
                      bytes.data() + front.size());
  return bytes;
}

std::string localForm(std::string wire) {
  pylDoLocaliseData(nullptr, wire.data(), static_cast<uint32_t>(wire.size()), PYLCODE_EBCDIC);
  return wire;
}

std::string wireForm(std::string local) {
  pylDoNormaliseData(nullptr, local.data(), static_cast<uint32_t>(local.size()), PYLCODE_EBCDIC);
  return local;
}

PYLEXCEPTION emptyException() {
  PYLEXCEPTION e;
  defaultException(e);
  return e;
}

}  // namespace pyl::test
