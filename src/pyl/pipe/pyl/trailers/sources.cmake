# The trailer block: main, message, route and service trailers, parsing,
# sending, splitting and interpreting the trailers of a message.
list(APPEND PYL_SOURCES
  trailers/interpretation_theme.cpp
  trailers/main_trailer.cpp
  trailers/message_interpretation.cpp
  trailers/message_trailer.cpp
  trailers/native_trailer.cpp
  trailers/pending_trailers.cpp
  trailers/route_trailer.cpp
  trailers/route_trailer_receive.cpp
  trailers/service_trailer_header.cpp
  trailers/service_trailer_receive.cpp
  trailers/service_trailer_send.cpp
  trailers/service_trailer_walk.cpp
  trailers/thread_header_memo.cpp
  trailers/trailer_code.cpp
  trailers/trailer_parse.cpp
  trailers/trailer_send.cpp
  trailers/trailer_split.cpp)
list(APPEND PYL_TEST_SOURCES
  trailers/tests/hostile_trailer_test.cpp
  trailers/tests/message_interpretation_test.cpp
  trailers/tests/service_trailers_test.cpp
  trailers/tests/thread_header_memo_test.cpp
  trailers/tests/trailer_block_test.cpp
  trailers/tests/trailer_code_test.cpp
  trailers/tests/trailer_round_trip_test.cpp)
