# What `cmake --install` puts where, and the Debian packages CPack builds from it: the game
# (program, assets, desktop entry, icons, AppStream metadata) and the back-end (program,
# systemd unit, default configuration).
set(CAFE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(CAFE_DATADIR ${CMAKE_INSTALL_DATADIR}/gaming-cafe)

# ---- the game ------------------------------------------------------------------------------
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CAFE_DATADIR}/assets COMPONENT game
        PATTERN icons EXCLUDE)
install(FILES ${CAFE_PACKAGING}/org.gamingcafe.Cafe.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
configure_file(${CAFE_PACKAGING}/org.gamingcafe.Cafe.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.gamingcafe.Cafe.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.gamingcafe.Cafe.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/gaming-cafe-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME gaming-cafe.png COMPONENT game)
endforeach()

# ---- the back-end --------------------------------------------------------------------------
# The unit and its configuration are for the package, which always installs under /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CAFE_PACKAGE_BINDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
configure_file(${CAFE_PACKAGING}/cafe-backend.service.in
               ${CMAKE_BINARY_DIR}/packaging/cafe-backend.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/cafe-backend.service
        DESTINATION lib/systemd/system COMPONENT backend)
install(FILES ${CAFE_PACKAGING}/cafe-backend.default DESTINATION /etc/default
        RENAME cafe-backend COMPONENT backend)

# ---- packages ------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gaming-cafe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Gaming Café team <team@gamingcafe.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Build up and run a small gaming café in a town")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game backend)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME gaming-cafe)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_BACKEND_PACKAGE_NAME cafe-backend)
set(CPACK_DEBIAN_BACKEND_PACKAGE_SECTION net)
set(CPACK_DEBIAN_BACKEND_PACKAGE_CONTROL_EXTRA
    ${CAFE_PACKAGING}/conffiles ${CAFE_PACKAGING}/postinst ${CAFE_PACKAGING}/postrm)
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "A first-person business simulation: buy PCs, consoles and cameras, keep the café clean,\n open it to paying customers, decorate it and drive between the town's buildings.")
set(CPACK_DEBIAN_BACKEND_DESCRIPTION
    "Back-end server for the Gaming Café game\nLogins, display names, saved records, statistics, leaderboards and the time\nendpoint, over HTTP, with its own systemd service.")
include(CPack)
