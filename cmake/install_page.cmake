# Installs one manual page, compressed, with @DATADIR@ and @LIBEXECDIR@ naming the data and
# libexec directories of this installation. Run at install time with page, destination, datadir,
# libexecdir, gzip and staging set.
foreach(folder destination datadir libexecdir)
    if(NOT IS_ABSOLUTE "${${folder}}")
        set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
endforeach()
get_filename_component(name "${page}" NAME)
set(staged "${staging}/${name}")
set(DATADIR "${datadir}")
set(LIBEXECDIR "${libexecdir}")
configure_file("${page}" "${staged}" @ONLY)
execute_process(COMMAND "${gzip}" -9nf "${staged}" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${staged}.gz" DESTINATION "${destination}")
