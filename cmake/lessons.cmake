# The lessons: a parameter file each in lessons/, whose comment header holds
# its caption, question, answer and overlays, in the order the menu and
# --list-presets show them. They are built into the programs (the native
# library and the page's module), so these find them wherever they run from.
set(PEXOLAR_LESSONS railway tiled-floor lying-on-the-floor ceiling slanted-lines from-above turning-your-head corridor
    street room five-point-grid six-point-grid)
list(TRANSFORM PEXOLAR_LESSONS PREPEND ${PROJECT_SOURCE_DIR}/lessons/ OUTPUT_VARIABLE PEXOLAR_LESSON_FILES)
list(TRANSFORM PEXOLAR_LESSON_FILES APPEND .txt)

# Adds the lessons' table (export/params/lessons.h's Lessons()) to a target's sources.
function(pexolar_add_lesson_table target)
  string(REPLACE ";" "," names "${PEXOLAR_LESSONS}")
  set(table ${CMAKE_CURRENT_BINARY_DIR}/lesson_table.cpp)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/lessons -DLESSONS=${names}
            -DOUTPUT=${table} -P ${PROJECT_SOURCE_DIR}/cmake/embed_lessons.cmake
    DEPENDS ${PEXOLAR_LESSON_FILES} ${PROJECT_SOURCE_DIR}/cmake/embed_lessons.cmake
    COMMENT "Building the lessons' table")
  target_sources(${target} PRIVATE ${table})
endfunction()
