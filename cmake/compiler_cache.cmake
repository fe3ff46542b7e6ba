# Rebuilds, the five build folders of `make test` and a second checkout of
# the project share one compiler cache when ccache is there. The paths it
# hashes are made relative to the folder above the checkout, so two checkouts
# side by side hit each other's entries.
find_program(PEXOLAR_CCACHE ccache)
if(PEXOLAR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT EMSCRIPTEN)
  get_filename_component(_pexolar_cache_base "${CMAKE_SOURCE_DIR}/.." ABSOLUTE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${_pexolar_cache_base};CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${PEXOLAR_CCACHE}")
endif()
