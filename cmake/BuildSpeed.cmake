# Ways to make a clean build cheaper, for CI and fresh checkouts. None changes what the code does or
# which warnings fail the build; all are off unless asked for, so the plain build stays a normal
# RelWithDebInfo one and ccache keeps hitting.
#
#   CMAKE_UNITY_BUILD=ON     the sources of a target compiled a batch at a time (CMake's own switch);
#                            every name in an anonymous namespace must then be unique in its target
#   MAULGRIM_PCH=ON          the standard library and nlohmann json (and GoogleTest for the tests)
#                            parsed once per target instead of once per file; worth it only without
#                            unity batches, which already parse them once a batch
#   MAULGRIM_DEBUG_INFO=...  "default" (what the build type gives), "lines" (file and line only, as
#                            sanitizer and crash reports need) or "none"
#
# The header check target never gets either of the first two: each header there must compile
# with nothing before it.

option(MAULGRIM_PCH "Precompile the heavy standard and third-party headers" OFF)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(MAULGRIM_DEBUG_INFO "default" CACHE STRING "Debug info: default, lines or none")
set_property(CACHE MAULGRIM_DEBUG_INFO PROPERTY STRINGS default lines none)

if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes every source of a batch for a header and so warns that a class in one uses the
    # anonymous namespace; the plain build, where each source is its own main file, still checks.
    add_compile_options(-Wno-subobject-linkage)
endif()

if(MAULGRIM_DEBUG_INFO STREQUAL "none")
    # Compile options come after the build type's flags, so this overrides its -g.
    add_compile_options(-g0)
elseif(MAULGRIM_DEBUG_INFO STREQUAL "lines")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-gline-tables-only)
    else()
        add_compile_options(-g1)
    endif()
elseif(NOT MAULGRIM_DEBUG_INFO STREQUAL "default")
    message(FATAL_ERROR "MAULGRIM_DEBUG_INFO must be default, lines or none, not '${MAULGRIM_DEBUG_INFO}'")
endif()

set(MAULGRIM_PCH_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view>
    <unordered_map> <utility> <vector> <nlohmann/json.hpp>)

# maulgrim_precompile(target [TESTS]): the shared headers precompiled for one target; TESTS adds
# GoogleTest.
function(maulgrim_precompile target)
    if(NOT MAULGRIM_PCH)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "TESTS" "" "")
    set(headers ${MAULGRIM_PCH_HEADERS})
    if(arg_TESTS)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
