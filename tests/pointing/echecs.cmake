# The failure table, run against every tool that has a driver in tests/support.
kx_test(tst_tableechecs SOURCES ${KX_TEST_DIR}/tst_tableechecs.cpp ${KX_PILOTES}
        LIBS kx_video kx_images kx_testhost)
target_include_directories(tst_tableechecs PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
