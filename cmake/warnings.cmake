# Warnings for the project's own targets only; third-party headers are
# included as system headers and stay quiet.
function(pexolar_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-qual -Wimplicit-fallthrough -Wconversion)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang's -Wconversion also warns on every signed index into a container,
    # which GCC's does not; both compilers check the same conversions.
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  if(PEXOLAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
