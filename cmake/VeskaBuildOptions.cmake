# veska_build_options: what every target of the project is compiled with.
# Link it (PRIVATE or through veska_core) from every new target.
add_library(veska_build_options INTERFACE)
target_compile_features(veska_build_options INTERFACE cxx_std_17)
target_compile_options(veska_build_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow
  $<$<BOOL:${VESKA_WERROR}>:-Werror>)
# No implicit conversion of QString from or to const char*, no narrowing in connect().
target_compile_definitions(veska_build_options INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(VESKA_SANITIZE AND VESKA_FUZZ)
  message(FATAL_ERROR "VESKA_SANITIZE and VESKA_FUZZ are separate builds (the fuzz build has its own sanitizers)")
endif()
set(veska_sanitizers)
if(VESKA_SANITIZE)
  set(veska_sanitizers -fsanitize=address,undefined)
elseif(VESKA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz build needs clang (libFuzzer): use the preset fuzz")
  endif()
  # Coverage for libFuzzer in every file; the fuzz targets add the fuzzer's main.
  set(veska_sanitizers -fsanitize=fuzzer-no-link,address,undefined)
endif()
if(veska_sanitizers)
  target_compile_options(veska_build_options INTERFACE
    ${veska_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(veska_build_options INTERFACE ${veska_sanitizers})
endif()
