kavro_test(tst_sheets SOURCES sheets/tst_sheets.cpp LIBS kavro_technologies kavro_testsupport)
# The registers' small shop, shared rather than copied.
target_include_directories(tst_sheets PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
kavro_test(tst_digital SOURCES sheets/tst_digital.cpp LIBS kavro_technologies kavro_testsupport)
target_include_directories(tst_digital PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
kavro_test(tst_cutpad_sheets SOURCES sheets/tst_cutpad_sheets.cpp LIBS kavro_technologies kavro_testsupport)
target_include_directories(tst_cutpad_sheets PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
kavro_test(tst_screen_sheets SOURCES sheets/tst_screen_sheets.cpp LIBS kavro_technologies kavro_testsupport)
target_include_directories(tst_screen_sheets PRIVATE ${CMAKE_SOURCE_DIR}/tests/documents)
