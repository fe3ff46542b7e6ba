# The fuzz targets learn from coverage of the code that reads outside input:
# the number conversion and parameters (core/), parameter files (params/) and
# the parameters inside pictures (formats/). The passes are left out: their
# tight loops, instrumented, would slow the sanitizer build's tests several
# times over and tell the fuzzers nothing about the input.
function(pexolar_fuzz_coverage target)
  if(PEXOLAR_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
