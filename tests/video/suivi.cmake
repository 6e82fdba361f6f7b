kx_test(tst_suivicibles SOURCES ${KX_TEST_DIR}/tst_suivicibles.cpp ${KX_TEST_DIR}/ClipsImages.h LIBS kx_video)
