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
