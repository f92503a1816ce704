# How the project declares its libraries, programs and tests. Sources are found by folder, so adding a file
# needs no edit here.

include(GoogleTest)

# The standard headers that nearly every file needs, compiled once for all targets.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/Precompiled.cpp)
target_link_libraries(precompiled PUBLIC fmt::fmt)
target_precompile_headers(precompiled PRIVATE
    <algorithm> <array> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <optional>
    <ranges> <set> <span> <string> <unordered_map> <variant> <vector> <fmt/format.h>)

# Gives a target the sources under FOLDERS, less the files matching the EXCLUDE pattern, and its libraries.
function(sunvara_fill_target name)
    cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS;SOURCES;PUBLIC;PRIVATE" ${ARGN})
    set(found)
    if(ARG_FOLDERS)
        list(TRANSFORM ARG_FOLDERS APPEND "/*.cpp")
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_FOLDERS})
    endif()
    if(ARG_EXCLUDE)
        list(FILTER found EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    target_sources(${name} PRIVATE ${found} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} fmt::fmt PRIVATE ${ARG_PRIVATE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_precompile_headers(${name} REUSE_FROM precompiled)
        # A library's own flags may rule the header out; the file then simply compiles without it.
        set_target_properties(${name} PROPERTIES PCH_WARN_INVALID OFF)
    endif()
endfunction()

# A library whose every object file reaches the programs that use it: components register themselves, and nothing
# else would keep a linker from dropping those that only templates name.
# The objects compile in NAME-objects; NAME is what others link, and it hands them every object file once.
function(sunvara_library name)
    add_library(${name}-objects OBJECT)
    sunvara_fill_target(${name}-objects ${ARGN})
    set_target_properties(${name}-objects PROPERTIES OPTIMIZE_DEPENDENCIES ON)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${name}-objects $<TARGET_OBJECTS:${name}-objects>)
endfunction()

function(sunvara_program name)
    add_executable(${name})
    sunvara_fill_target(${name} ${ARGN})
endfunction()

# A GoogleTest program, built by the target "tests"; TIMEOUT gives its tests longer than the presets' limit.
add_custom_target(tests)
function(sunvara_tests name)
    cmake_parse_arguments(TESTS "" "TIMEOUT" "" ${ARGN})
    add_executable(${name} EXCLUDE_FROM_ALL)
    sunvara_fill_target(${name} ${TESTS_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main)
    add_dependencies(tests ${name})
    set(properties)
    if(TESTS_TIMEOUT)
        set(properties PROPERTIES TIMEOUT ${TESTS_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${properties})
endfunction()
