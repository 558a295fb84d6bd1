# kartovia_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <seconds>])
# Builds one GoogleTest executable and registers its tests with CTest; TIMEOUT replaces CTest's
# default limit for each of them.
function(kartovia_add_test name)
  cmake_parse_arguments(KT "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  set(kt_timeout)
  if(KT_TIMEOUT)
    set(kt_timeout TIMEOUT ${KT_TIMEOUT})
  endif()
  find_package(GTest REQUIRED)
  add_executable(${name} ${KT_SOURCES})
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KARTOVIA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KARTOVIA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${KT_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${kt_timeout})
endfunction()
