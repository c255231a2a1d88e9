# Java test programs: a plain Java main that exits non-zero on failure, run
# by CTest in a real JVM over the project's Java-native libraries.
#
#   vela_java_test(<name> SOURCES <java>... MAIN <class> JARS <jar target>...
#                  [DEPENDS <target>...] [ENVIRONMENT <k=v>...] [FIXTURES <name>...]
#                  [JVM_ARGS <arg>...] [TIMEOUT <s>])
#
# Under the sanitizer build the JVM gets the ASan runtime preloaded (it must
# come first in the process) and ASan leaves the JVM's own signal handling
# and its never-freed start-up memory alone. The ThreadSanitizer tree
# registers them disabled: they run in the other builds. With the TSan
# runtime preloaded the JVM starts, but its threads synchronise in code TSan
# does not see, so it reports races inside libjvm; with the JVM's own calls
# ignored, its thread hand-offs vanish and false races appear in ours.
include(UseJava)

if(VELA_SANITIZE)
  # The C++ runtime is preloaded too: ASan finds the real __cxa_throw when
  # it starts, and the java launcher does not load libstdc++ itself.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE VELA_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
                  OUTPUT_VARIABLE VELA_CXX_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(VELA_JAVA_TEST_ENV
      "LD_PRELOAD=${VELA_ASAN_RUNTIME}:${VELA_CXX_RUNTIME}"
      "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0:detect_stack_use_after_return=0")
endif()

function(vela_java_test name)
  if(NOT VELA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "MAIN;TIMEOUT" "SOURCES;JARS;DEPENDS;ENVIRONMENT;FIXTURES;JVM_ARGS" ${ARGN})
  set(classpath)
  foreach(jar IN LISTS ARG_JARS)
    get_target_property(file ${jar} JAR_FILE)
    list(APPEND classpath ${file})
  endforeach()
  add_jar(${name}_jar SOURCES ${ARG_SOURCES} INCLUDE_JARS ${ARG_JARS}
          OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/java OUTPUT_NAME ${name})
  get_target_property(testJar ${name}_jar JAR_FILE)
  if(ARG_DEPENDS)
    add_dependencies(${name}_jar ${ARG_DEPENDS})
  endif()
  list(JOIN classpath ":" cp)
  add_test(NAME ${name}
           COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=${CMAKE_BINARY_DIR}/lib
                   ${ARG_JVM_ARGS} -cp ${testJar}:${cp} ${ARG_MAIN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(env ${VELA_JAVA_TEST_ENV} ${ARG_ENVIRONMENT})
  # -Xcheck:jni warns, and the program still passes, when a native holds more
  # local references than it asked room for, or calls on with an exception
  # it never checked: any of its warnings counts as a failure.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                       FAIL_REGULAR_EXPRESSION "WARNING: JNI|WARNING in native method")
  if(VELA_SANITIZE_THREAD)
    set_tests_properties(${name} PROPERTIES DISABLED TRUE)
  endif()
  if(env)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endif()
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
endfunction()
