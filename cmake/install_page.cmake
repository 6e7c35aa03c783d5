# Installs one manual page, compressed, with @DATADIR@ naming the data directory of this
# installation. Run at install time with page, destination, datadir, gzip and staging set.
foreach(folder destination datadir)
    if(NOT IS_ABSOLUTE "${${folder}}")
        set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
endforeach()
get_filename_component(name "${page}" NAME)
set(staged "${staging}/${name}")
set(DATADIR "${datadir}")
configure_file("${page}" "${staged}" @ONLY)
execute_process(COMMAND "${gzip}" -9nf "${staged}" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${staged}.gz" DESTINATION "${destination}")
