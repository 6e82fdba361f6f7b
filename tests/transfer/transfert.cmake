kx_test(tst_transfert SOURCES ${KX_TEST_DIR}/tst_transfert.cpp ${KX_TEST_DIR}/TableVideo.h LIBS kx_testhost)
kx_test(tst_conversation SOURCES ${KX_TEST_DIR}/tst_conversation.cpp LIBS kx_transfer)
kx_test(tst_tabulo_bout SOURCES ${KX_TEST_DIR}/tst_tabulo_bout.cpp ${KX_TEST_DIR}/TableVideo.h
        LIBS kx_testhost LOCK tabulo)
target_compile_definitions(tst_tabulo_bout PRIVATE KX_TABULO_PATH="$<TARGET_FILE:tabulo>")
add_dependencies(tst_tabulo_bout tabulo)
kx_test(tst_transferbutton SOURCES ${KX_TEST_DIR}/tst_transferbutton.cpp LIBS kx_transfer)

# Tables of every tool read back by LibreOffice Calc and pandas, once per locale, the interface
# in the other language each time.
kx_test(tst_tableurs SOURCES ${KX_TEST_DIR}/tst_tableurs.cpp LIBS kx_testhost kx_pointing kx_images kx_signal
        ENV "LC_ALL=fr_FR.UTF-8;LANG=fr_FR.UTF-8;LANGUAGE=en_US:en")
target_compile_definitions(tst_tableurs PRIVATE KX_LIT_TABLEURS="${KX_TEST_DIR}/lit_tableurs.py")
add_test(NAME tst_tableurs_en_US COMMAND tst_tableurs)
set_tests_properties(tst_tableurs_en_US PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=en_US.UTF-8;LANG=en_US.UTF-8;LANGUAGE=fr_FR:fr")
