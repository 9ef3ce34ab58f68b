# The layers, as one table: for each folder, the folders and outside libraries its files may
# include. A folder is above every folder it may include, so an include that runs back up, a host
# reached from the program, or Qt, SQLite or Fontconfig outside the parts that wrap them fails the
# build. The standard library and the system's headers are open to all. Run at every build:
#   cmake -DSOURCE_DIR=... -P CheckLayers.cmake
#
cmake_minimum_required(VERSION 3.25)

# folder               may include
set(layers
  "platform/services/  platform/ platform/services/ Qt Fontconfig"
  "platform/           platform/ platform/services/"
  "platform/controls/  platform/ platform/services/ platform/controls/"
  "platform/menu/      platform/ platform/controls/ platform/menu/"
  "platform/tray/      platform/ platform/menu/ platform/tray/"
  "platform/store/     platform/ platform/store/ SQLite"
  "platform/qt/        platform/ platform/services/ platform/controls/ platform/menu/ platform/tray/ platform/qt/ Qt"
  "platform/test/      platform/ platform/services/ platform/controls/ platform/menu/ platform/tray/ platform/test/"
  "kit/                platform/ platform/controls/ platform/menu/ kit/"
  "about/              platform/ platform/controls/ kit/ about/ generated/"
  "game/               platform/ platform/services/ platform/controls/ platform/menu/ platform/tray/ platform/store/ kit/ about/ game/ generated/")

# The outside libraries, by the headers that name them.
set(Qt_pattern "^Q[A-Za-z]")
set(SQLite_pattern "^sqlite3")
set(Fontconfig_pattern "^fontconfig/")

# Which entry of the table an include names: the folder of a project header, an outside library,
# or nothing for the standard library and the system.
function(classify_include target out)
  if(target MATCHES "^(platform|kit|about|game|generated)/")
    get_filename_component(folder "${target}" DIRECTORY)
    set(${out} "${folder}/" PARENT_SCOPE)
    return()
  endif()
  foreach(library Qt SQLite Fontconfig)
    if(target MATCHES "${${library}_pattern}")
      set(${out} "${library}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(failed FALSE)
# A folder the table does not name would go unchecked: it has to be given its row first.
set(folders "")
foreach(row ${layers})
  string(REGEX MATCH "^[^ \t]+" folder "${row}")
  list(APPEND folders "${folder}")
endforeach()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
     "${SOURCE_DIR}/kit/*" "${SOURCE_DIR}/about/*" "${SOURCE_DIR}/game/*")
foreach(source ${sources})
  get_filename_component(folder "${source}" DIRECTORY)
  string(APPEND folder "/")
  if(NOT folder IN_LIST folders)
    message(SEND_ERROR "${source}: the folder ${folder} has no row in the table of layers")
    set(failed TRUE)
  endif()
endforeach()

foreach(row ${layers})
  string(REGEX REPLACE "[ \t]+" ";" row "${row}")
  list(POP_FRONT row folder)
  file(GLOB files "${SOURCE_DIR}/${folder}*.h" "${SOURCE_DIR}/${folder}*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
      classify_include("${target}" layer)
      if(layer STREQUAL "" OR layer IN_LIST row)
        continue()
      endif()
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
      list(JOIN row " " allowed)
      message(SEND_ERROR "${name}: ${line}: ${folder} may include only ${allowed}")
      set(failed TRUE)
    endforeach()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "layer check failed")
endif()
