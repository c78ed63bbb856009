# Fails when an include points up a layer. Run as a test:
#   cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# The layers of app/src, lowest first. A file may include its own layer and
# those below it; the Linux implementations see only the interfaces (and each
# other); nothing but main.cpp and the start-up pieces it composes (startup/)
# sees them. Only the Linux implementations, the
# views and main.cpp may include Qt, xcb or GIO. The core library includes
# nothing of the application.

cmake_minimum_required(VERSION 3.25)

function(layer_of path out)
  if(path MATCHES "^platform/linux/")
    set(${out} linux PARENT_SCOPE)
  elseif(path MATCHES "^platform/")
    set(${out} platform PARENT_SCOPE)
  elseif(path MATCHES "^(runtime|controllers|ui)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path STREQUAL "main.cpp" OR path MATCHES "^startup/")
    set(${out} main PARENT_SCOPE)
  else()
    set(${out} unknown PARENT_SCOPE)
  endif()
endfunction()

set(allowed_platform platform)
set(allowed_runtime platform runtime)
set(allowed_controllers platform runtime controllers)
set(allowed_ui platform runtime controllers ui)
set(allowed_linux platform linux)
set(allowed_main platform runtime controllers ui linux main)
set(toolkit_layers linux ui main)

set(problems "")
file(GLOB_RECURSE app_files RELATIVE "${SOURCE_DIR}/app/src"
  "${SOURCE_DIR}/app/src/*.cpp" "${SOURCE_DIR}/app/src/*.hpp")
foreach(file IN LISTS app_files)
  layer_of("${file}" from)
  if(from STREQUAL "unknown")
    string(APPEND problems "  app/src/${file}: not in any layer\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/app/src/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      layer_of("${target}" to)
      if(to STREQUAL "unknown")
        string(APPEND problems "  app/src/${file}: includes \"${target}\", which is in no layer\n")
      elseif(NOT to IN_LIST allowed_${from})
        string(APPEND problems "  app/src/${file} (${from}) includes \"${target}\" (${to})\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<((Q|xcb/|gio/|glib)[^>]*)>")
      if(NOT from IN_LIST toolkit_layers)
        string(APPEND problems "  app/src/${file} (${from}) includes <${CMAKE_MATCH_1}>\n")
      endif()
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE core_files "${SOURCE_DIR}/core/include/*.hpp" "${SOURCE_DIR}/core/src/*.cpp"
  "${SOURCE_DIR}/core/src/*.hpp")
foreach(file IN LISTS core_files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[\"<]((runtime|controllers|ui|platform)/[^\">]*|Q[^\">]*|xcb/[^\">]*|gio/[^\">]*)[\">]")
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(APPEND problems "  ${shown} (core) includes ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that point up a layer:\n${problems}")
endif()
list(LENGTH app_files checked)
message(STATUS "layers: ${checked} application files include only their own layer and those below")
