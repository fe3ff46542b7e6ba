# Warnings for the project's own targets only; third-party headers are
# included as system headers and stay quiet.
function(pexolar_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-qual -Wimplicit-fallthrough -Wconversion)
  if(PEXOLAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
