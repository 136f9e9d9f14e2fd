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
    # The same inlining makes GCC 12 at -O3 think a short literal assigned to a default-made
    # std::string reads the string's own buffer uninitialised (`options.country = "US"`; GCC bug
    # 105562). Only GCC 12 says so; other compilers keep the check.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(TWOFOLD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
