# Runs CHECK (a command as a list) on FILES and fails unless it succeeds
# without printing anything: checkers that only warn still exit 0.
execute_process(COMMAND ${CHECK} ${FILES} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "${CHECK} ${FILES} (exit ${result}):\n${out}")
endif()
