# What an installation holds besides the programs and libraries (the manual pages, the bash
# and zsh completions, the JSON Schema of lanterncheck --json, the licence), and the Debian package
# that `cpack -G DEB` makes of everything `cmake --install` installs.

add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)

# bash-completion loads a completion by the name of the command being completed.
foreach(tool lanterncheck histsweep lantern2squish lantern2golded fe2lantern)
    install(FILES ${PROJECT_SOURCE_DIR}/completion/lantern.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${tool})
endforeach()
# zsh loads every function of site-functions; the one file completes every tool.
install(FILES ${PROJECT_SOURCE_DIR}/completion/_lantern
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES ${LANTERNCHECK_SCHEMA}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lantern)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME lantern)
set(CPACK_PACKAGE_VENDOR "The lantern developers")
set(CPACK_PACKAGE_CONTACT "The lantern developers <lantern@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console tools and a library for a FidoNet-technology mail node")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The package holds what the installation prefix says, so that the paths the manual pages
# name are the paths in the package: configure with -DCMAKE_INSTALL_PREFIX=/usr for it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "lanterncheck, histsweep, lantern2squish, lantern2golded, fe2lantern and scribble, built
around one plain-text configuration file that describes the node completely.")
include(CPack)
