# The one door from the framework's lower pieces to the error object.
list(APPEND YIXFW320_SOURCES common/fwk_report.cpp)
