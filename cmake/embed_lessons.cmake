# Writes the lessons' files into a table (C++), so that the programs carry
# them without searching for files at run time; export/params/lesson_file.cpp
# reads each file's header.
# Usage: cmake -DSOURCE_DIR=<lessons folder> -DLESSONS=<name,name,...> -DOUTPUT=<file.cpp> -P embed_lessons.cmake
string(REPLACE "," ";" names "${LESSONS}")
set(out "// Made by cmake/embed_lessons.cmake from the files in lessons/: edit those.\n")
string(APPEND out "#include \"export/params/lesson_file.h\"\n\nnamespace pexolar {\n\n")
string(APPEND out "const std::vector<TLessonFile>& LessonFiles() {\n  static const std::vector<TLessonFile> files = {\n")
foreach(name IN LISTS names)
  set(file "${SOURCE_DIR}/${name}.txt")
  file(READ "${file}" text)
  if(NOT text MATCHES "^#")
    message(FATAL_ERROR "${file}: no header (the leading \"#\" lines)")
  endif()
  string(FIND "${text}" ")lesson\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file}: holds the literal's closing mark )lesson\"")
  endif()
  string(APPEND out "      {\"${name}\", R\"lesson(${text})lesson\"},\n")
endforeach()
string(APPEND out "  };\n  return files;\n}\n\n}  // namespace pexolar\n")
file(WRITE "${OUTPUT}" "${out}")
