# Fails when a file above platform/ includes a host, Qt, SQLite or Fontconfig header: the program
# must run unchanged on the real desktop and on the test host. Run at every build:
#   cmake -DSOURCE_DIR=... -P CheckLayers.cmake
file(GLOB_RECURSE files "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.cpp" "${SOURCE_DIR}/kit/*.h"
     "${SOURCE_DIR}/kit/*.cpp" "${SOURCE_DIR}/about/*.h" "${SOURCE_DIR}/about/*.cpp")
set(failed FALSE)
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](platform/(qt|test)/|Q[A-Za-z]|sqlite3|fontconfig/)")
  foreach(line ${lines})
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    message(SEND_ERROR "${name}: ${line}: only the platform may include a host, Qt, SQLite or Fontconfig header")
    set(failed TRUE)
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "layer check failed")
endif()
