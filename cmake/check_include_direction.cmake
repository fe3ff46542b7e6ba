cmake_minimum_required(VERSION 3.25)
# Fails when a folder of ROOT includes a header from a folder it must not
# know: each folder may include its own headers and those of the folders
# below it (core <- render <- export <- the front ends cli and app), and the
# front ends (and the page's module, web) never include each other.
#   cmake -DROOT=<source folder> -P check_include_direction.cmake
set(may_include_core core)
set(may_include_render core render)
set(may_include_export core render export)
set(may_include_cli core render export cli)
set(may_include_app core render export app)
set(may_include_web core render export web)

set(faults "")
foreach(folder core render export cli app web)
  # Subfolders (export/pdf_module, say) keep their folder's direction.
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/node_modules/")  # the page's test tools
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^\"/]+)/" unused "${line}")
      if(NOT CMAKE_MATCH_1 IN_LIST may_include_${folder})
        file(RELATIVE_PATH name ${ROOT} ${source})
        string(STRIP "${line}" line)
        string(APPEND faults "\n  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Headers included against the folders' direction "
                      "(core <- render <- export <- cli, app):${faults}")
endif()
