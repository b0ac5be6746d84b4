kavro_test(tst_sheets SOURCES sheets/tst_sheets.cpp LIBS kavro_technologies kavro_testsupport)
# The registers' small shop, shared rather than copied.
target_include_directories(tst_sheets PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
kavro_test(tst_frame SOURCES sheets/tst_frame.cpp LIBS kavro_technologies kavro_testsupport)
target_include_directories(tst_frame PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
kavro_test(tst_roundtrip SOURCES sheets/tst_roundtrip.cpp LIBS kavro_technologies kavro_testsupport)
target_include_directories(tst_roundtrip PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
# Six tables over every technology on both registers, each case on a fresh database: about five
# minutes alone, more beside the rest of the suite.
set_tests_properties(tst_roundtrip PROPERTIES TIMEOUT 1500)
kavro_test(tst_loading SOURCES sheets/tst_loading.cpp LIBS kavro_technologies kavro_testsupport)
target_include_directories(tst_loading PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
# A technology defined only in the test, as the program takes a new one.
kavro_test(tst_added_technology SOURCES sheets/tst_added_technology.cpp LIBS kavro_windows kavro_testsupport)
target_include_directories(tst_added_technology PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
