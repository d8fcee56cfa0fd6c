# cmake --install: the game and its tools under bin/, its assets under
# share/hushblade/assets (where an installed hushblade looks for them, beside
# bin/), the desktop entry and its icon for the desktop's menus.
include(GNUInstallDirs)
install(TARGETS hushblade hushblade-save hushblade-stagegen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hushblade/assets)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/hushblade.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/hushblade.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
