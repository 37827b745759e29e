# Checks the layering rules on the includes of a source tree:
#  - nothing under platform/ includes a game header (shared/, core/, combat/, base/, raids/, ui/,
#    frontend/, app/);
#  - frontend/ is included from app/ (and frontend/ itself) only.
# Run: cmake -DSOURCE_DIR=<src> -P check-include-rules.cmake. Every broken include is printed as
# "<file>:<line>: ..." and the run fails.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check-include-rules: SOURCE_DIR is not set; pass -DSOURCE_DIR=<the src folder>.")
endif()

set(_game_dirs "shared|core|combat|base|raids|ui|frontend|app")
set(_broken 0)
file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp")
list(SORT _files)
foreach(_file IN LISTS _files)
  set(_line_no 0)
  file(STRINGS "${SOURCE_DIR}/${_file}" _all)
  foreach(_line IN LISTS _all)
    math(EXPR _line_no "${_line_no} + 1")
    if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(_target "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^(\\.\\./)+" "" _target "${_target}")
    if(_file MATCHES "^platform/" AND _target MATCHES "^(${_game_dirs})/")
      message("${_file}:${_line_no}: the engine includes the game header \"${_target}\"; "
              "this check fails until it goes: move what the engine needs into src/platform/ "
              "or let the game plug in through a hook.")
      math(EXPR _broken "${_broken} + 1")
    elseif(_target MATCHES "^frontend/" AND NOT _file MATCHES "^(app|frontend)/")
      message("${_file}:${_line_no}: \"${_target}\" is included outside src/app/; this check fails until it goes: "
              "only src/app/ uses the desktop front end, so move this use into src/app/.")
      math(EXPR _broken "${_broken} + 1")
    endif()
  endforeach()
endforeach()

if(_broken GREATER 0)
  message(FATAL_ERROR "check-include-rules: ${_broken} include(s) break the layering rules (listed above); "
                      "the check fails until they are fixed.")
endif()
message(STATUS "check-include-rules: the includes of ${SOURCE_DIR} keep the layering rules.")
