kx_test(tst_planperspective SOURCES ${KX_TEST_DIR}/tst_planperspective.cpp LIBS kx_pointing)
kx_test(tst_conversionposition SOURCES ${KX_TEST_DIR}/tst_conversionposition.cpp LIBS kx_pointing)
kx_test(tst_grilleplan SOURCES ${KX_TEST_DIR}/tst_grilleplan.cpp LIBS kx_pointing)
kx_test(tst_reglagesplan SOURCES ${KX_TEST_DIR}/tst_reglagesplan.cpp LIBS kx_pointing)
