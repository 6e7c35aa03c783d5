# Run by CPack on the staged files before it packs them: the compiler's and the C library's
# identification in the .comment sections is of no use in a package, and Debian's own packages
# strip it (dh_strip does the same).
find_program(objcopy objcopy REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46" OR file MATCHES "\\.a$")
        execute_process(COMMAND ${objcopy} --remove-section=.comment --remove-section=.note
                                --enable-deterministic-archives "${file}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
