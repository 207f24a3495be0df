# The windows of the e-invoice program (Qt). Everything window-free stays in
# the einvoice library, free of Qt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

bt_add_library(einvoice_dialoge SOURCES modalfen.cpp
  LIBS widgets_dialog platform_gui platform_files platform_text platform_ui Qt6::Widgets)

bt_add_test(einvoice_dialoge_test
  SOURCES modalfen_test.cpp
  LIBS einvoice_dialoge testing_fenster Qt6::Test)

# The entry window and Main's loop; einvoice::starte_fenster for the xrechnung program.
bt_add_library(einvoice_fenster
  SOURCES eingabefenster.cpp eingang_aktionen.cpp fenster_menue.cpp main_fenster.cpp
          fenster_start.cpp
  LIBS einvoice einvoice_dialoge einvoice_anzeigen widgets_dialog platform_gui platform_process
       Qt6::Widgets)

# The version the window's "Über" entry names.
set_source_files_properties(fenster_menue.cpp PROPERTIES
  COMPILE_DEFINITIONS BT_VERSION="${PROJECT_VERSION}")

bt_add_test(einvoice_fenster_test
  SOURCES eingabefenster_test.cpp
  LIBS einvoice_fenster testing_fenster testing_starter Qt6::Test)
target_compile_definitions(einvoice_fenster_test PRIVATE BT_VERSION="${PROJECT_VERSION}")
