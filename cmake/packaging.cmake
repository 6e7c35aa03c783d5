# What an installation holds besides the programs and libraries (the manual pages, the bash
# and zsh completions, the JSON Schema of lanterncheck --json, the documentation), and the
# Debian packages that `cpack -G DEB` makes of it, split as Debian splits a library: lantern
# (the tools), liblantern<soname> (the shared library) and liblantern-dev (what a build against
# it needs).

get_property(lantern_tool_names GLOBAL PROPERTY LANTERN_TOOL_NAMES)
get_property(lantern_command_names GLOBAL PROPERTY LANTERN_COMMAND_NAMES)

# Debian's tools compress as gzip -9n does: no name, no time, so the same bytes every build.
find_program(LANTERN_GZIP gzip REQUIRED)
add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)

# bash-completion loads a completion by the name of the command being completed; zsh loads every
# function of site-functions, and the one file completes every command (completion/ fills in
# their names).
foreach(tool ${lantern_command_names})
    install(FILES ${PROJECT_BINARY_DIR}/completion/lantern.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${tool}
        COMPONENT tools)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/completion/_lantern
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions COMPONENT tools)
install(FILES ${LANTERNCHECK_SCHEMA} DESTINATION ${CMAKE_INSTALL_DATADIR}/lantern COMPONENT tools)

set(LANTERN_PACKAGE_MAINTAINER "The lantern developers <lantern@example.org>" CACHE STRING
    "Name and mail address of whoever answers for the Debian packages")
set(LANTERN_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the packages")

# Every package carries the licence in machine-readable form and both changelogs.
set(doc_build ${PROJECT_BINARY_DIR}/doc)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n(Copyright[^\n]*)\n\n" "" licence_text "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(copyright_holder ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence_text "${licence_text}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${doc_build}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian.in ${doc_build}/changelog.Debian
    @ONLY)
file(READ ${doc_build}/changelog.Debian debian_changelog)
string(REGEX MATCH "^lantern \\(([^)-]*)-" debian_changelog_top "${debian_changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "cmake/changelog.Debian.in names ${CMAKE_MATCH_1}, the project is "
        "${PROJECT_VERSION}: add its entry, and one to NEWS")
endif()
foreach(changelog changelog.Debian:${doc_build}/changelog.Debian
        changelog:${PROJECT_SOURCE_DIR}/NEWS)
    string(REPLACE ":" ";" changelog ${changelog})
    list(GET changelog 0 name)
    list(GET changelog 1 source)
    add_custom_command(OUTPUT ${doc_build}/${name}.gz
        COMMAND ${LANTERN_GZIP} -9nc ${source} > ${doc_build}/${name}.gz
        DEPENDS ${source} VERBATIM)
    list(APPEND compressed_changelogs ${doc_build}/${name}.gz)
endforeach()
add_custom_target(lantern_changelogs ALL DEPENDS ${compressed_changelogs})

get_target_property(lantern_soversion lantern SOVERSION)
set(library_package liblantern${lantern_soversion})
set(package_of_tools lantern)
set(package_of_library ${library_package})
set(package_of_development liblantern-dev)
foreach(component tools library development)
    install(FILES ${doc_build}/copyright ${compressed_changelogs}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_of_${component}} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${library_package}
    COMPONENT library)

set(CPACK_PACKAGE_NAME lantern)
set(CPACK_PACKAGE_VENDOR "The lantern developers")
set(CPACK_PACKAGE_CONTACT ${LANTERN_PACKAGE_MAINTAINER})
# Each package's description starts with its own synopsis line.
set(summary "console tools and a library for a FidoNet-technology mail node")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Debian package lives under /usr, whatever prefix `cmake --install` was configured for; the
# paths the installed files name are filled in when they are installed, so both are right.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools library development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LANTERN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/capi)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_comments.cmake)
set(package_version ${PROJECT_VERSION}-${LANTERN_PACKAGE_RELEASE})

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME lantern)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION net)
# dpkg-shlibdeps finds the library beside the tools, not in an installed package, so the
# dependency that its shlibs file states is written here, added to what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${library_package} (= ${package_version})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "${summary}
lanterncheck reads and checks the node's one plain-text configuration file and
reports every faulty line; lanternedit changes one statement of it and keeps
every other byte; histsweep prunes the duplicate-history files;
lantern2squish and lantern2golded write the area lists of a mail processor and
a message editor; lantern2binkd and lantern2crashmail write the configuration
of the binkd mailer and the CrashMail II tosser; fe2lantern converts a FastEcho
binary configuration.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${library_package})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# dpkg's ldconfig trigger replaces the maintainer scripts that would call ldconfig; naming
# scripts that do not exist keeps CPack from writing its own.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers
    ${PROJECT_BINARY_DIR}/no-script/postinst ${PROJECT_BINARY_DIR}/no-script/postrm)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
    "library reading a FidoNet-technology mail node's configuration
The library reads the node's one plain-text configuration file, reports every
faulty line in one pass and builds one record of it, for the node's tossers,
areafix robots and mailers, through a C++ and a C interface.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liblantern-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${library_package} (= ${package_version})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "library reading a FidoNet-technology mail node's configuration (development)
The headers of the C++ and the C interface, the CMake package and the
pkg-config file of liblantern, which reads the node's one plain-text
configuration file and builds one record of it.")
include(CPack)
