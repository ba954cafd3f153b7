# Build helpers shared by every folder.

# Folders that never see Qt, X11 or the platform layer.
set(ZARNIC_QT_FREE_FOLDERS base lang docs hash fileinfo)
# Layer order: a folder may only use the folders before it.
set(ZARNIC_FOLDERS base lang docs hash fileinfo platform controls framework engine settingsui filelist app)

# zarnic_add_library(<folder> [DEPS <targets>...])
# One static library per folder, holding every source of that folder (and its subfolders).
function(zarnic_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target zarnic_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(NOT folder IN_LIST ZARNIC_QT_FREE_FOLDERS)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# zarnic_add_test(<folder> [GUI] [DEPS <targets>...])
# One GoogleTest executable per folder from its test_*.cpp files. Test suites whose name
# contains "X11" need a real X server: they get the ctest label x11.
function(zarnic_add_test folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE zarnic_gui_test_main)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    ZARNIC_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/${folder}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES TEST_FILTER "-*X11*"
                       PROPERTIES TIMEOUT 120)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES TEST_FILTER "*X11*"
                       PROPERTIES LABELS x11 TIMEOUT 120 RESOURCE_LOCK x11_display
                       ENVIRONMENT ZARNIC_TEST_X11=1)
endfunction()

# zarnic_add_benchmark(<name> [DEPS <targets>...]) from bench/<name>.cpp
function(zarnic_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# zarnic_add_fuzzer(<name> [DEPS <targets>...]) from fuzz/<name>.cpp
function(zarnic_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
