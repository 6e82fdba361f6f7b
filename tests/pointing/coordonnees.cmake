kx_test(tst_coordonneesimage SOURCES ${KX_TEST_DIR}/tst_coordonneesimage.cpp LIBS kx_pointing)
