# vantrel_library(NAME <lib> [DEPS targets...] [PRIVATE_DEPS targets...])
#
# Declares the library vantrel_<lib> from libs/<lib>: every src/**/*.cpp is
# compiled, include/ is public, src/ is private. Every tests/**/*.cpp becomes
# one GoogleTest executable vantrel_<lib>_tests registered with CTest; a
# library's tests may use the shared test-support library.
function(vantrel_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  set(target vantrel_${ARG_NAME})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                          PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    vantrel_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()

  if(VANTREL_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      add_executable(${target}_tests ${tests})
      target_include_directories(${target}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                         ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_PRIVATE_DEPS} ${ARG_TEST_DEPS}
                            GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
      target_compile_definitions(${target}_tests PRIVATE
        VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        VANTREL_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
        VANTREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
      vantrel_warnings(${target}_tests)
      vantrel_light_test_build(${target}_tests)
      add_test(NAME ${target}_tests COMMAND ${target}_tests --gtest_brief=1
               WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
  endif()
endfunction()
