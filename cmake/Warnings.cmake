# Warnings for the project's own targets (not for third-party code).
function(vantrel_warnings target)
  # Clang has no -Wshadow=local; its -Wshadow would also flag members.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-missing-field-initializers)
endfunction()

# Test code itself needs no heavy optimisation (the libraries it calls keep
# theirs); -O1 roughly halves the compile time of the GoogleTest sources.
function(vantrel_light_test_build target)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
