# Build helpers shared by every folder.

# velmora_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# One GoogleTest executable for a folder, linked against the engine, the hosted platform with
# the headless backend and the testing library, whose main() gives every test a fresh host.
function(velmora_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} velmora_testing velmora_engine
                          velmora_platform velmora_host_headless velmora_test_main GTest::gtest)
    target_compile_definitions(${name} PRIVATE
                               VELMORA_CORPUS_DIR="${VELMORA_CORPUS_DIR}")
    # SDL's dummy drivers, as two properties: GoogleTest's discovery passes a list value on as
    # separate arguments, so one ENVIRONMENT property could carry only its first entry.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_VIDEODRIVER=dummy"
                                    ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

# velmora_add_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
function(velmora_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} velmora_testing velmora_engine
                          velmora_platform velmora_host_headless benchmark::benchmark)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
