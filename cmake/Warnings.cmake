# The project's own targets build with these warnings; third-party headers come in as system
# includes. Warnings are errors only with TWOFOLD_WERROR (on in the presets and in CI), so that a
# newer or older compiler than the ones we test never stops a plain build.
option(TWOFOLD_WERROR "Treat the project's warnings as errors" OFF)

function(twofold_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports overlapping copies inside libstdc++'s own std::string code once it inlines it
    # (at -O2 and -O3: `"text" + str`, insert, replace). The code is correct; the analysis is wrong
    # (GCC bugs 105329 and 105651). Silenced for GCC 12 only, so other compilers still check.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TWOFOLD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
