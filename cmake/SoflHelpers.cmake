# Build helpers shared by every folder.

# Warnings are errors in our own code.
function(sfl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Qt's headers are most of every compile. One precompiled set for the libraries and one for the
# tests, each made once, serve every target built with the common flags; a sanitizer build with
# many sources makes its own.
set(SFL_PCH_HEADERS
    <QObject> <QString> <QList> <QHash> <QVariant> <QWidget> <QApplication> <QGuiApplication>
    <QScreen> <QPainter> <QPushButton> <QLabel> <QTimer> <QPointer> <QPropertyAnimation>
    <QMouseEvent> <QImage> <QComboBox> <QLineEdit> <QButtonGroup> <QMenu> <QWindow> <QVBoxLayout>
    <QHBoxLayout> <functional> <memory> <mutex> <thread> <vector> <atomic>)
set(SFL_PCH_TEST_HEADERS ${SFL_PCH_HEADERS} <QtTest> <QSignalSpy>)

# Where a test would look for its data files; no test does, and leaving them out lets every
# test share the precompiled set.
function(sfl_drop_testcase_paths target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

foreach(_kind lib test)
  file(WRITE ${CMAKE_BINARY_DIR}/sfl_pch_${_kind}.cpp "// Hosts precompiled Qt headers.\n")
  add_library(sfl_pch_${_kind} STATIC ${CMAKE_BINARY_DIR}/sfl_pch_${_kind}.cpp)
  sfl_warnings(sfl_pch_${_kind})
  set_target_properties(sfl_pch_${_kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endforeach()
target_link_libraries(sfl_pch_lib PRIVATE Qt6::Widgets)
target_precompile_headers(sfl_pch_lib PRIVATE ${SFL_PCH_HEADERS})
target_link_libraries(sfl_pch_test PRIVATE Qt6::Widgets Qt6::Network Qt6::Multimedia Qt6::Test)
target_precompile_headers(sfl_pch_test PRIVATE ${SFL_PCH_TEST_HEADERS})
sfl_drop_testcase_paths(sfl_pch_test)

# kind: lib for the program's code, test for code that links Qt Test.
function(sfl_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM sfl_pch_${kind})
  if(kind STREQUAL "test")
    sfl_drop_testcase_paths(${target})
  endif()
endfunction()

# The folder libraries are layered, each linking only the ones below it:
#   sysapi -> core -> platform -> controls -> display -> focus -> menu -> breaks -> options
#   -> shell -> app
# (the folders of the same names).
# A program links the top one and gets the rest in that order, so a call the wrong way fails to
# link instead of working by accident.
function(sfl_link_program target)
  target_link_libraries(${target} PRIVATE sfl_app)
endfunction()

# sfl_folder_library(<name> [LINKS libs...])
# One static library from the sources of the current folder (globbed, so new files join by
# themselves). A folder without sources yet gives an interface library, so dependents link.
function(sfl_folder_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_src})
    sfl_warnings(${name})
    sfl_use_pch(${name} lib)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
    # A file joining the folder (a merge, a new class) must rerun moc and uic in an existing
    # build; the autogen step does not notice new files by itself, so drop its stamp.
    set(_listing_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
    list(JOIN _src "\n" _listing)
    set(_old_listing "")
    if(EXISTS ${_listing_file})
      file(READ ${_listing_file} _old_listing)
    endif()
    if(NOT _old_listing STREQUAL _listing)
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
      file(WRITE ${_listing_file} "${_listing}")
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# sfl_add_test(<name> SOURCES files... [LIBS libs...] [SCREENS layout.json] [ASAN|TSAN] [XVFB])
# A Qt Test executable run by CTest with its own empty home, data, config and runtime folders,
# so tests run in parallel and each starts from a known state. ASAN and TSAN build the test's own
# sources instrumented.
function(sfl_add_test name)
  cmake_parse_arguments(ARG "ASAN;TSAN;XVFB" "SCREENS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sfl_warnings(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test sysapi_testing ${ARG_LIBS})
  sfl_link_program(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_ASAN)
    target_compile_options(${name} PRIVATE -fsanitize=address -fno-omit-frame-pointer)
    target_link_options(${name} PRIVATE -fsanitize=address)
  elseif(ARG_TSAN)
    target_compile_options(${name} PRIVATE -fsanitize=thread)
    target_link_options(${name} PRIVATE -fsanitize=thread)
  endif()
  if(NOT ARG_ASAN AND NOT ARG_TSAN)
    sfl_use_pch(${name} test)
  else()
    set(_cpp ${ARG_SOURCES})
    list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
    list(LENGTH _cpp _count)
    if(_count GREATER_EQUAL 8)
      target_precompile_headers(${name} PRIVATE ${SFL_PCH_TEST_HEADERS})
    endif()
  endif()
  set(_platform offscreen)
  if(ARG_SCREENS)
    set(_platform "offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCREENS}")
  endif()
  set(_mode plain)
  if(ARG_XVFB)
    set(_mode xvfb)
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-test.sh ${_mode} "${_platform}"
                   ${CMAKE_BINARY_DIR}/testhome/${name} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# sfl_glob_tests([LIBS libs...]): one test per tst_*.cpp of the current folder; a file
# tst_x.screens.json beside tst_x.cpp gives that test a multi-screen layout.
function(sfl_glob_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    if(_n IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    set(_screens)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_n}.screens.json)
      set(_screens SCREENS ${_n}.screens.json)
    endif()
    sfl_add_test(${_n} SOURCES ${_t} LIBS ${ARG_LIBS} ${_screens})
  endforeach()
endfunction()
