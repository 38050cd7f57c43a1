# Fuzzing builds. With TESSALY_BUILD_FUZZERS and clang the whole tree is
# compiled with coverage for libFuzzer and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the targets in fuzz/ become libFuzzer
# programs. With any other compiler, or with the option off, the targets are
# built with a driver that runs them over files (see fuzz/CMakeLists.txt).
option(TESSALY_BUILD_FUZZERS "Build the fuzz targets with libFuzzer and sanitizers (clang only)" OFF)
set(TESSALY_FUZZ_ENGINE OFF)
if(TESSALY_BUILD_FUZZERS)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(TESSALY_FUZZ_ENGINE ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(STATUS "Fuzz targets: ${CMAKE_CXX_COMPILER_ID} has no libFuzzer; they replay files only")
  endif()
endif()
