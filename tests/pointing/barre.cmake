kx_test(tst_barreetat SOURCES ${KX_TEST_DIR}/tst_barreetat.cpp LIBS kx_pointing)
