# The fuzz targets, tests/fuzz/<Name>Fuzz.cpp, each a program of its own; `make fuzz` runs each
# over its seed corpus in tests/fuzz/corpus/<Name>Fuzz for a bounded time.
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
add_custom_target(blinkshot_fuzzers)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE blinkshot_game blinkshot_test_host SQLite::SQLite3)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(blinkshot_fuzzers ${name})
endforeach()
