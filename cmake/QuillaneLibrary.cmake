# quillane_library(NAME <target> [DEPS <targets...>])
# Collects every .cpp below the calling folder, so adding a file never touches a build file.
# Headers are included from src/ as "platform/Rect.h", "imaging/SImage.h" and so on.
function(quillane_library)
  cmake_parse_arguments(QL "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${QL_NAME} STATIC ${sources})
    target_include_directories(${QL_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${QL_NAME} PUBLIC ${QL_DEPS})
  else()
    add_library(${QL_NAME} INTERFACE)
    target_include_directories(${QL_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${QL_NAME} INTERFACE ${QL_DEPS})
  endif()
endfunction()

# quillane_test_suite(NAME <exe> FOLDER <dir> DEPS <targets...>)
# One GoogleTest executable per library; every test is registered with CTest, labelled with
# the executable's name (ctest -L test_scene runs one suite).
function(quillane_test_suite)
  cmake_parse_arguments(QT "" "NAME;FOLDER" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${QT_FOLDER}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${QT_NAME} ${sources})
  target_link_libraries(${QT_NAME} PRIVATE ${QT_DEPS} qtestsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${QT_NAME} DISCOVERY_MODE PRE_TEST
    # Listing the tests of a sanitized build on two busy cores takes far longer than the
    # default five seconds; a timed-out listing would run no test at all.
    DISCOVERY_TIMEOUT 120
    # One value per property: a list here would be split apart by the test discovery.
    PROPERTIES ENVIRONMENT "QUILLANE_PROGRAM_DIR=${QUILLANE_PROGRAM_DIR}"
    ENVIRONMENT_MODIFICATION "QUILLANE_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}"
    LABELS ${QT_NAME})
endfunction()
