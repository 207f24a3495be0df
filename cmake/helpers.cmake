# bt_add_library(NAME SOURCES ... LIBS ... PRIVATE_LIBS ...): a static library of
# one module. LIBS are public: the module's headers include theirs, and whoever
# uses the module needs their include paths and definitions too (Qt's). A
# PRIVATE_LIBS library is the module's own business: it is linked into the
# programs that use the module, and nothing more.
function(bt_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
endfunction()

# bt_add_test(NAME SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
# Tests run with the source root as working directory and know it as BT_SOURCE_DIR; the
# launchers they install take this build's compiled LibreOffice launcher (BT_STARTER).
set(BT_STARTER ${PROJECT_BINARY_DIR}/wandler/office-starter)
function(bt_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT BUILD_TESTING)
    # Declared, so that the folder's further lines about it hold, but never built.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE BT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             BT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                  ENVIRONMENT_MODIFICATION "BT_STARTER=set:${BT_STARTER}"
                                  ${A_PROPERTIES}
                       DISCOVERY_TIMEOUT 60)
endfunction()

# bt_handbuch(PROGRAM DESCRIPTION): the text of PROGRAM's --help (the header
# "<folder>/hilfe_text.h" with kHilfe, included by the program) and its man
# page PROGRAM.1 in the build folder, both made from one description file by
# scripts/handbuch.py; a test checks that every option and entry of --help is
# in the man page.
function(bt_handbuch programm beschreibung)
  set(quelle ${CMAKE_CURRENT_SOURCE_DIR}/${beschreibung})
  set(werkzeug ${PROJECT_SOURCE_DIR}/scripts/handbuch.py)
  set(kopf ${CMAKE_CURRENT_BINARY_DIR}/hilfe_text.h)
  set(seite ${CMAKE_CURRENT_BINARY_DIR}/${programm}.1)
  add_custom_command(OUTPUT ${kopf}
    COMMAND Python3::Interpreter ${werkzeug} hilfe ${quelle} ${kopf}
    DEPENDS ${quelle} ${werkzeug} COMMENT "Help text of ${programm}")
  add_custom_command(OUTPUT ${seite}
    COMMAND Python3::Interpreter ${werkzeug} man ${quelle} ${seite} ${PROJECT_VERSION}
    DEPENDS ${quelle} ${werkzeug} COMMENT "Man page ${programm}(1)")
  target_sources(${programm} PRIVATE ${kopf})
  target_include_directories(${programm} PRIVATE ${PROJECT_BINARY_DIR})
  add_custom_target(${programm}_handbuch ALL DEPENDS ${seite})
  set_property(TARGET ${programm} PROPERTY BT_HANDBUCH ${seite})
  add_test(NAME ${programm}_handbuch
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/handbuch_pruefen.py
                   $<TARGET_FILE:${programm}> ${seite})
endfunction()
