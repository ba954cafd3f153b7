# Build helpers shared by every folder.

# Folders that never see Qt, X11 or the platform layer.
set(ZARNIC_QT_FREE_FOLDERS base lang docs hash fileinfo)
# Layer order: a folder may only use the folders before it.
set(ZARNIC_LAYERS base lang docs hash fileinfo controls framework engine settingsui filelist app)
# The platform layer stands beside the widget layers. Its service interfaces and the Qt-text
# helper (zarnic_platform) serve controls and every layer above; their implementations (X11,
# POSIX, CUPS, D-Bus, curl: zarnic_platform_impl) are linked only by the program, host programs
# and tests, which make the services and hand them down.
set(ZARNIC_SIDE_FOLDERS platform)
set(ZARNIC_FOLDERS ${ZARNIC_LAYERS} ${ZARNIC_SIDE_FOLDERS})


# zarnic_add_library(<folder> [FLAT] [NAME <name>] [SUBDIRS <dirs>...] [DEPS <targets>...])
# One static library per folder, holding every source of that folder and its subfolders; FLAT
# leaves the subfolders out, SUBDIRS takes only the named subfolders, NAME replaces the folder
# in the target's name.
function(zarnic_add_library folder)
  cmake_parse_arguments(ARG "FLAT" "NAME" "DEPS;SUBDIRS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_SUBDIRS)
    set(sources)
    foreach(sub IN LISTS ARG_SUBDIRS)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/${sub}/*.cpp ${dir}/${sub}/*.h)
      list(APPEND sources ${found})
    endforeach()
  elseif(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  endif()
  if(ARG_NAME)
    set(folder ${ARG_NAME})
  endif()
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
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} zarnic_test_locale GTest::gtest GTest::gmock)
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
