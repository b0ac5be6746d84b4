kavro_test(tst_editors SOURCES editors/tst_editors.cpp LIBS kavro_editors kavro_testsupport)
