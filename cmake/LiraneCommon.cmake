# One interface target carries the language level, warnings, defines and sanitizers;
# every library, executable and test links it.
add_library(lirane_common INTERFACE)
target_compile_features(lirane_common INTERFACE cxx_std_20)
target_compile_options(lirane_common INTERFACE -Wall -Wextra)
target_include_directories(lirane_common INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(lirane_common INTERFACE LIRANE_VERSION="Lirane${PROJECT_VERSION}")

if(LIRANE_SANITIZE)
    target_compile_options(lirane_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(lirane_common INTERFACE -fsanitize=address,undefined)
endif()

# Fuzzing instruments every library for coverage, so that libFuzzer can steer its inputs into
# the readers' code, and checks memory and undefined behaviour as it goes.
if(LIRANE_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "LIRANE_BUILD_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    target_compile_options(lirane_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(lirane_common INTERFACE -fsanitize=address,undefined)
endif()
