# Streams that append to a ZemDataBuffer: a std::streambuf and a
# VobOutputStream. Part of zem.
vela_library_part(zem SOURCES streams/buf_streambuf.cpp streams/data_buffer_output_stream.cpp
                              streams/buffer_growth.cpp)
target_include_directories(zem_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/streams/include)
target_include_directories(zem PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/streams/include)

vela_test(zem_buffer_stream_tests
  SOURCES streams/tests/buf_streambuf_test.cpp streams/tests/data_buffer_output_stream_test.cpp
  LINKS zem_objects)
