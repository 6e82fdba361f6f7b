kx_test(tst_redressement SOURCES ${KX_TEST_DIR}/tst_redressement.cpp LIBS kx_images)
