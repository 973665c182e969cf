# Build helpers shared by every folder.

# Warnings are errors in our own code.
function(sfl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The flavours of the build: the program as it ships, and the same libraries built again under
# AddressSanitizer and under ThreadSanitizer for the tests that ask for one. Each flavour has one
# set of libraries, one precompiled header and its own moc output.
set(SFL_SANITIZER_FLAVOURS asan tsan)
set(SFL_FLAVOUR_COMPILE_asan -fsanitize=address -fno-omit-frame-pointer)
set(SFL_FLAVOUR_LINK_asan -fsanitize=address)
set(SFL_FLAVOUR_COMPILE_tsan -fsanitize=thread)
set(SFL_FLAVOUR_LINK_tsan -fsanitize=thread)

# Qt's headers are most of every compile: one precompiled set per flavour, made once, serves every
# library, test and tool of that flavour (the tests' headers included, so all share it).
set(SFL_PCH_HEADERS
    <QObject> <QString> <QList> <QHash> <QVariant> <QWidget> <QApplication> <QGuiApplication>
    <QScreen> <QPainter> <QPushButton> <QLabel> <QTimer> <QPointer> <QPropertyAnimation>
    <QMouseEvent> <QImage> <QComboBox> <QLineEdit> <QButtonGroup> <QMenu> <QWindow> <QVBoxLayout>
    <QHBoxLayout> <functional> <memory> <mutex> <thread> <vector> <atomic> <QtTest> <QSignalSpy>)

# Where a test would look for its data files; no test does, and leaving them out lets every
# target share the precompiled set.
function(sfl_drop_testcase_paths target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

set(SFL_PCH_DEFINITIONS QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB QT_MULTIMEDIA_LIB QT_TESTLIB_LIB)
foreach(_flavour plain ${SFL_SANITIZER_FLAVOURS})
  set(_pch sfl_pch_${_flavour})
  file(WRITE ${CMAKE_BINARY_DIR}/${_pch}.cpp "// Hosts precompiled Qt headers.\n")
  add_library(${_pch} STATIC ${CMAKE_BINARY_DIR}/${_pch}.cpp)
  sfl_warnings(${_pch})
  # Built when a target of its flavour needs it (a build without tests has no sanitizer targets).
  set_target_properties(${_pch} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF EXCLUDE_FROM_ALL ON)
  target_link_libraries(${_pch} PRIVATE Qt6::Widgets Qt6::Network Qt6::Multimedia Qt6::Test)
  target_compile_options(${_pch} PRIVATE ${SFL_FLAVOUR_COMPILE_${_flavour}})
  target_precompile_headers(${_pch} PRIVATE ${SFL_PCH_HEADERS})
  sfl_drop_testcase_paths(${_pch})
endforeach()

# A fresh build spends most of its time parsing Qt's headers again for every file; compiled in
# a few large units, each library parses them a few times. Off by default, as a change to one
# file then compiles its whole unit again; the test command turns it on.
option(SFL_UNITY_BUILD "Compile each library in a few large units" OFF)
set(SFL_UNITY_BATCH 8)
function(sfl_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${SFL_UNITY_BUILD}
                        UNITY_BUILD_BATCH_SIZE ${SFL_UNITY_BATCH})
endfunction()

# Off by default: loading the set costs every compile kernel time (page faults over a file of
# some 270 MB), and with eight compiles at once that outweighs the parsing it saves (a fresh
# test build took longer with the sets than without). -DSFL_PCH=ON builds with them.
option(SFL_PCH "Precompiled Qt headers" OFF)

# flavour: plain, asan or tsan. (The former kinds "lib" and "test" both mean plain.)
function(sfl_use_pch target flavour)
  if(NOT SFL_PCH)
    return()
  endif()
  if(NOT flavour IN_LIST SFL_SANITIZER_FLAVOURS)
    set(flavour plain)
  endif()
  target_precompile_headers(${target} REUSE_FROM sfl_pch_${flavour})
  sfl_drop_testcase_paths(${target})
  # The precompiled set was made with every module's macro (Qt Test's headers look at them);
  # a target that links fewer modules defines them alike, or the set would not be used.
  target_compile_definitions(${target} PRIVATE ${SFL_PCH_DEFINITIONS})
  target_include_directories(${target} SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Multimedia,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# The folder libraries are layered, each linking only the ones below it:
#   sysapi -> core -> platform -> controls -> display -> focus -> menu -> breaks -> options
#   -> shell -> app
# (the folders of the same names).
# A program links the top one and gets the rest in that order, so a call the wrong way fails to
# link instead of working by accident. The sanitizer sets keep the same layers.
# flavour: plain (the default), asan or tsan.
function(sfl_link_program target)
  set(_suffix "")
  if(ARGC GREATER 1 AND ARGV1 IN_LIST SFL_SANITIZER_FLAVOURS)
    set(_suffix _${ARGV1})
  endif()
  target_link_libraries(${target} PRIVATE sfl_app${_suffix})
endfunction()

# A file joining a target (a merge, a new class) must rerun moc and uic in an existing build; the
# autogen step does not notice new files by itself, so its stamp goes when the listing changes.
function(sfl_autogen_follows_sources target binary_dir)
  set(_listing_file ${binary_dir}/${target}_sources.txt)
  list(JOIN ARGN "\n" _listing)
  set(_old_listing "")
  if(EXISTS ${_listing_file})
    file(READ ${_listing_file} _old_listing)
  endif()
  if(NOT _old_listing STREQUAL _listing)
    file(REMOVE ${binary_dir}/${target}_autogen/timestamp)
    file(WRITE ${_listing_file} "${_listing}")
  endif()
endfunction()

# sfl_sanitizer_copies(<library>): the library is built once more per sanitizer, as
# <library>_asan and <library>_tsan, from the same sources with the same settings, linking the
# sanitizer copies of the project libraries it links. The copies are made once every folder is
# read, so settings added after this call are copied too.
function(sfl_sanitizer_copies name)
  set_property(GLOBAL APPEND PROPERTY SFL_FLAVOURED_LIBRARIES ${name})
  get_target_property(_type ${name} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_dir ${name} SOURCE_DIR)
    set_property(GLOBAL APPEND PROPERTY SFL_FLAVOURED_DIRS ${_dir})
  endif()
endfunction()

# Project libraries in a list replaced by their copies of one flavour.
function(sfl_flavour_names out flavour)
  get_property(_libs GLOBAL PROPERTY SFL_FLAVOURED_LIBRARIES)
  set(_result)
  foreach(_item IN LISTS ARGN)
    if(_item IN_LIST _libs)
      set(_item ${_item}_${flavour})
    elseif(_item MATCHES "^\\$<LINK_ONLY:(.+)>$" AND CMAKE_MATCH_1 IN_LIST _libs)
      set(_item "$<LINK_ONLY:${CMAKE_MATCH_1}_${flavour}>")
    endif()
    list(APPEND _result "${_item}")
  endforeach()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

# Copies the named properties of lib to copy, with project libraries named in them replaced by
# their copies of the flavour.
function(sfl_copy_flavoured_properties lib copy flavour)
  foreach(_prop ${ARGN})
    get_target_property(_val ${lib} ${_prop})
    if(_val)
      sfl_flavour_names(_val ${flavour} ${_val})
      set_property(TARGET ${copy} PROPERTY ${_prop} "${_val}")
    endif()
  endforeach()
endfunction()

# The copy compiles the library's own moc and uic output (the same for every flavour) instead of
# running moc and uic again.
function(sfl_share_autogen lib copy)
  get_target_property(_moc ${lib} AUTOMOC)
  get_target_property(_uic ${lib} AUTOUIC)
  set_target_properties(${copy} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  if(NOT _moc AND NOT _uic)
    return()
  endif()
  get_target_property(_bin ${lib} BINARY_DIR)
  set(_gen ${_bin}/${lib}_autogen)
  if(_moc)
    set_source_files_properties(${_gen}/mocs_compilation.cpp PROPERTIES GENERATED TRUE)
    target_sources(${copy} PRIVATE ${_gen}/mocs_compilation.cpp)
  endif()
  target_include_directories(${copy} PRIVATE ${_gen}/include)
  add_dependencies(${copy} ${lib}_autogen)
endfunction()

function(sfl_make_sanitizer_copies)
  if(NOT SFL_BUILD_TESTS)
    return()
  endif()
  get_property(_libs GLOBAL PROPERTY SFL_FLAVOURED_LIBRARIES)
  foreach(_flavour ${SFL_SANITIZER_FLAVOURS})
    foreach(_lib ${_libs})
      set(_copy ${_lib}_${_flavour})
      get_target_property(_type ${_lib} TYPE)
      if(_type STREQUAL "INTERFACE_LIBRARY")
        add_library(${_copy} INTERFACE)
      else()
        get_target_property(_dir ${_lib} SOURCE_DIR)
        get_target_property(_src ${_lib} SOURCES)
        list(TRANSFORM _src PREPEND ${_dir}/ REGEX "^[^/$]")
        # Built when a test of that sanitizer links it.
        add_library(${_copy} STATIC EXCLUDE_FROM_ALL ${_src})
        sfl_copy_flavoured_properties(${_lib} ${_copy} ${_flavour} COMPILE_DEFINITIONS COMPILE_OPTIONS
                                      INCLUDE_DIRECTORIES AUTOUIC_SEARCH_PATHS LINK_LIBRARIES)
        target_compile_options(${_copy} PRIVATE ${SFL_FLAVOUR_COMPILE_${_flavour}})
        sfl_use_pch(${_copy} ${_flavour})
        sfl_unity(${_copy})
        sfl_share_autogen(${_lib} ${_copy})
      endif()
      sfl_copy_flavoured_properties(${_lib} ${_copy} ${_flavour} INTERFACE_INCLUDE_DIRECTORIES
                                    INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_LIBRARIES)
      target_link_options(${_copy} INTERFACE ${SFL_FLAVOUR_LINK_${_flavour}})
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sfl_make_sanitizer_copies)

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
    sfl_use_pch(${name} plain)
    sfl_unity(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
    sfl_autogen_follows_sources(${name} ${CMAKE_CURRENT_BINARY_DIR} ${_src})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
  sfl_sanitizer_copies(${name})
endfunction()

# A test's own "x.moc", made by running moc over x.cpp alone. Automoc would hand moc every include
# path, and moc then reads all of Qt's headers the file names (seconds per test, for output that
# never depends on them): a test's QObject classes are declared in its own file, from its own
# macros, which moc gets.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E -x c++ /dev/null
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/sfl_moc_predefs.h)
function(sfl_test_moc target)
  if(NOT ARGN)
    return()
  endif()
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(_defs "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  foreach(_src ${ARGN})
    get_filename_component(_base ${_src} NAME_WE)
    add_custom_command(
      OUTPUT ${_dir}/${_base}.moc
      COMMAND $<TARGET_FILE:Qt6::moc> --include ${CMAKE_BINARY_DIR}/sfl_moc_predefs.h
              "$<$<BOOL:${_defs}>:-D$<JOIN:${_defs},;-D>>" ${_src} -o ${_dir}/${_base}.moc
      DEPENDS ${_src} Qt6::moc
      COMMENT "moc ${_base}.cpp"
      COMMAND_EXPAND_LISTS VERBATIM)
    target_sources(${target} PRIVATE ${_dir}/${_base}.moc)
  endforeach()
  target_include_directories(${target} PRIVATE ${_dir})
endfunction()

# sfl_add_test(<name> SOURCES files... [LIBS libs...] [SCREENS layout.json] [ASAN|TSAN] [XVFB] [SHARDS n])
# A Qt Test executable run by CTest with its own empty home, data, config and runtime folders,
# so tests run in parallel and each starts from a known state. ASAN and TSAN build the test's own
# sources instrumented and link the sanitizer's copies of the project libraries: of those named
# in LIBS, or of the whole program when LIBS names none; project sources listed for such a test
# come from those copies, so they are not compiled again. moc and uic run over the test's own files only, and
# not at all when none of them needs them. SHARDS n runs the executable as n CTest entries
# <name>_<i>of<n>, each with every n-th test function, side by side; <name>_TESTS names the entries.
function(sfl_add_test name)
  cmake_parse_arguments(ARG "ASAN;TSAN;XVFB" "SCREENS;SHARDS" "SOURCES;LIBS" ${ARGN})
  set(_flavour plain)
  if(ARG_ASAN)
    set(_flavour asan)
  elseif(ARG_TSAN)
    set(_flavour tsan)
  endif()
  set(_sources)
  get_property(_lib_dirs GLOBAL PROPERTY SFL_FLAVOURED_DIRS)
  foreach(_s ${ARG_SOURCES})
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT _flavour STREQUAL "plain")
      set(_in_library FALSE)
      foreach(_d ${_lib_dirs})
        string(FIND "${_abs}" "${_d}/" _at)
        if(_at EQUAL 0)
          set(_in_library TRUE)
        endif()
      endforeach()
      if(_in_library)
        continue()
      endif()
    endif()
    list(APPEND _sources ${_abs})
  endforeach()
  add_executable(${name} ${_sources})
  sfl_warnings(${name})
  set(_libs Qt6::Test sysapi_testing ${ARG_LIBS})
  set(_whole_program TRUE)
  if(NOT _flavour STREQUAL "plain")
    # A sanitizer test that names project libraries links their copies (and the layers below
    # them) only, so layers it does not reach are not built for it.
    get_property(_project_libs GLOBAL PROPERTY SFL_FLAVOURED_LIBRARIES)
    foreach(_l ${ARG_LIBS})
      if(_l IN_LIST _project_libs)
        set(_whole_program FALSE)
      endif()
    endforeach()
    sfl_flavour_names(_libs ${_flavour} ${_libs})
    target_compile_options(${name} PRIVATE ${SFL_FLAVOUR_COMPILE_${_flavour}})
    target_link_options(${name} PRIVATE ${SFL_FLAVOUR_LINK_${_flavour}})
  endif()
  target_link_libraries(${name} PRIVATE ${_libs})
  # The world's call log records in test programs only: this pulls the driver's switch in.
  target_link_options(${name} PRIVATE "LINKER:--undefined=sfl_testing_records_calls")
  if(_whole_program)
    sfl_link_program(${name} ${_flavour})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  sfl_use_pch(${name} ${_flavour})
  # Which generators the test's own files need.
  set(_moc OFF)
  set(_uic OFF)
  set(_rcc OFF)
  set(_own_moc)
  foreach(_s ${_sources})
    if(_s MATCHES "\\.qrc$")
      set(_rcc ON)
    elseif(_s MATCHES "\\.ui$")
      set(_uic ON)
    elseif(_s MATCHES "\\.(cpp|h)$" AND EXISTS ${_s})
      get_filename_component(_base ${_s} NAME_WE)
      file(STRINGS ${_s} _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"|ui_[A-Za-z0-9_]+\\.h")
      set(_needs_moc OFF)
      set(_includes_own_moc OFF)
      foreach(_h ${_hits})
        if(_h MATCHES "ui_[A-Za-z0-9_]+\\.h")
          set(_uic ON)
        else()
          set(_needs_moc ON)
          if(_h MATCHES "#include \"${_base}\\.moc\"")
            set(_includes_own_moc ON)
          endif()
        endif()
      endforeach()
      if(_includes_own_moc AND _s MATCHES "\\.cpp$")
        list(APPEND _own_moc ${_s})
      elseif(_needs_moc)
        set(_moc ON)
      endif()
    endif()
  endforeach()
  if(_moc)
    # Anything else (a header with Q_OBJECT) goes through automoc, which then covers every file.
    set(_own_moc)
  endif()
  sfl_test_moc(${name} ${_own_moc})
  set_target_properties(${name} PROPERTIES AUTOMOC ${_moc} AUTOUIC ${_uic} AUTORCC ${_rcc})
  set(_platform offscreen)
  if(ARG_SCREENS)
    set(_platform "offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCREENS}")
  endif()
  set(_mode plain)
  if(ARG_XVFB)
    set(_mode xvfb)
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-test.sh ${_mode} "${_platform}"
                     ${CMAKE_BINARY_DIR}/testhome/${name} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    set(${name}_TESTS ${name} PARENT_SCOPE)
    return()
  endif()
  set(_entries)
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_i RANGE ${_last})
    math(EXPR _n "${_i} + 1")
    set(_entry ${name}_${_n}of${ARG_SHARDS})
    add_test(NAME ${_entry}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-test.sh ${_mode} "${_platform}"
                     ${CMAKE_BINARY_DIR}/testhome/${_entry} $<TARGET_FILE:${name}>)
    set_tests_properties(${_entry} PROPERTIES TIMEOUT 300 ENVIRONMENT "SFL_TEST_SHARD=${_i}/${ARG_SHARDS}")
    list(APPEND _entries ${_entry})
  endforeach()
  set(${name}_TESTS ${_entries} PARENT_SCOPE)
endfunction()

# sfl_test_under_window_managers(<test> <wm>... [SHARDS n]): the X11 test <test> (sfl_add_test,
# XVFB) again under each other window manager, as <test>_<wm>; with the SHARDS given to
# sfl_add_test, as <test>_<wm>_<i>of<n>.
function(sfl_test_under_window_managers name)
  cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
  foreach(_wm ${ARG_UNPARSED_ARGUMENTS})
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
      sfl_add_window_manager_entry(${name} ${name}_${_wm} "SFL_TEST_WM=${_wm}")
      continue()
    endif()
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      math(EXPR _n "${_i} + 1")
      sfl_add_window_manager_entry(${name} ${name}_${_wm}_${_n}of${ARG_SHARDS}
                                   "SFL_TEST_WM=${_wm};SFL_TEST_SHARD=${_i}/${ARG_SHARDS}")
    endforeach()
  endforeach()
endfunction()

function(sfl_add_window_manager_entry name entry environment)
  add_test(NAME ${entry}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-test.sh xvfb offscreen
                   ${CMAKE_BINARY_DIR}/testhome/${entry} $<TARGET_FILE:${name}>)
  set_tests_properties(${entry} PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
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
