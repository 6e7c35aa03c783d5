# What an installation holds besides the programs and libraries (the manual pages, the bash
# completion, the JSON Schema of lanterncheck --json, the licence), and the Debian package
# that `cpack -G DEB` makes of everything `cmake --install` installs.

get_property(lantern_tool_names GLOBAL PROPERTY LANTERN_TOOL_NAMES)

add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)

# bash-completion loads a completion by the name of the command being completed. The file
# learns the names of the tools from the list.
list(JOIN lantern_tool_names " " LANTERN_TOOL_WORDS)
configure_file(${PROJECT_SOURCE_DIR}/completion/lantern.bash
    ${PROJECT_BINARY_DIR}/completion/lantern.bash @ONLY)
foreach(tool ${lantern_tool_names})
    install(FILES ${PROJECT_BINARY_DIR}/completion/lantern.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${tool})
endforeach()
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
# "a, b and c, built around ...": the tools by name.
set(all_but_last ${lantern_tool_names})
list(POP_BACK all_but_last last_tool)
list(JOIN all_but_last ", " tool_series)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${tool_series} and ${last_tool}, built
around one plain-text configuration file that describes the node completely.")
include(CPack)
