# Checks, as part of every build, that no folder includes a header from a
# folder above it (cmake/check_include_direction.cmake). Runs again only when
# a source file changes.
file(GLOB_RECURSE pexolar_layered_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/core/*.h ${PROJECT_SOURCE_DIR}/core/*.cpp
  ${PROJECT_SOURCE_DIR}/render/*.h ${PROJECT_SOURCE_DIR}/render/*.cpp
  ${PROJECT_SOURCE_DIR}/export/*.h ${PROJECT_SOURCE_DIR}/export/*.cpp
  ${PROJECT_SOURCE_DIR}/cli/*.h ${PROJECT_SOURCE_DIR}/cli/*.cpp
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp
  ${PROJECT_SOURCE_DIR}/web/*.h ${PROJECT_SOURCE_DIR}/web/*.cpp)
list(FILTER pexolar_layered_sources EXCLUDE REGEX "/web/node_modules/")
set(pexolar_include_stamp ${CMAKE_BINARY_DIR}/include_direction.checked)
add_custom_command(
  OUTPUT ${pexolar_include_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_include_direction.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${pexolar_include_stamp}
  DEPENDS ${pexolar_layered_sources} ${PROJECT_SOURCE_DIR}/cmake/check_include_direction.cmake
  COMMENT "Checking that no folder includes a header from a folder above it")
add_custom_target(include_direction ALL DEPENDS ${pexolar_include_stamp})
# Every library waits for the check, so that a wrong include stops the build
# before anything is compiled against it.
foreach(library pexolar_core pexolar_render pexolar_params pexolar_vector_formats pexolar_formats pexolar_figures
                pexolar_sweeps pexolar_export pexolar_render_command)
  add_dependencies(${library} include_direction)
endforeach()
if(TARGET pexolar_window)
  add_dependencies(pexolar_window include_direction)
endif()
