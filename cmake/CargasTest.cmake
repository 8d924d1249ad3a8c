include(GoogleTest)

# cargas_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable, discovered when ctest runs (not at build time), run offscreen under
# the pinned pt_BR locale that tests/support sets up.
function(cargas_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE cargas-test-support ${ARG_LIBS})
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;CARGAS_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      TIMEOUT 300
      ${labels})
endfunction()

# cargas_add_bench(<name> SOURCES ... [LIBS ...])
function(cargas_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
