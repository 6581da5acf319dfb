# How the 32-bit suite starts Wine's 32-bit loader `wine`, chosen once, at
# configure time, and said in one line:
#  - the loader itself, where the kernel runs 32-bit programs;
#  - else under qemu-i386, version 10 or later (older ones spend about a
#    minute of CPU on each Wine process), registered for every 32-bit program
#    in a private user namespace (qemu_binfmt.sh): Wine starts each Windows
#    process by executing its loader anew, and each such exec must reach qemu;
#  - else, where user namespaces are refused (a chroot), through a
#    wine-preloader beside the loader that runs qemu-i386
#    (qemu_preloader.sh): Wine executes its preloader, where there is one,
#    for every process it starts.
# Sets `out_loader` to wine-x86-loader in the build folder, a script that
# runs `wine` so with its arguments, or to "" and `out_missing` to what this
# machine lacks.
function(font2c_wine_x86_loader wine out_loader out_missing)
    set(${out_loader} "" PARENT_SCOPE)
    set(loader ${CMAKE_CURRENT_BINARY_DIR}/wine-x86-loader)
    # (bash, since CMake hands a file the kernel cannot run to /bin/sh.)
    font2c_run(native_error bash -c "exec \"$0\" --version" ${wine})
    if(NOT native_error)
        font2c_write_script(${loader} "exec '${wine}' \"$@\"")
        message(STATUS "32-bit Wine: ${wine}, which this kernel runs")
        set(${out_loader} ${loader} PARENT_SCOPE)
        return()
    endif()
    if(NOT native_error MATCHES "Exec format error")
        message(FATAL_ERROR "The 32-bit Wine loader ${wine} does not run: ${native_error}")
    endif()

    set(install_qemu "apt-get install --no-install-recommends qemu-user/bookworm-backports, as .ci/packages.sh does")
    find_program(FONT2C_QEMU_I386 qemu-i386)
    if(NOT FONT2C_QEMU_I386)
        set(${out_missing} "this kernel runs no 32-bit programs, and there is no qemu-i386 (${install_qemu})"
            PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${FONT2C_QEMU_I386} --version OUTPUT_VARIABLE qemu_says ERROR_QUIET)
    set(qemu_version "")
    if(qemu_says MATCHES "version ([0-9.]+)")
        set(qemu_version ${CMAKE_MATCH_1})
    endif()
    if(NOT qemu_version OR qemu_version VERSION_LESS 10)
        string(CONCAT missing "this kernel runs no 32-bit programs, and ${FONT2C_QEMU_I386} is not qemu-i386 "
                              "10 or later, which Wine needs (${install_qemu})")
        set(${out_missing} "${missing}" PARENT_SCOPE)
        return()
    endif()

    set(binfmt ${CMAKE_CURRENT_SOURCE_DIR}/qemu_binfmt.sh)
    font2c_run(namespace_error bash ${binfmt} ${FONT2C_QEMU_I386} ${wine} --version)
    get_filename_component(wine_dir ${wine} DIRECTORY)
    set(preloader ${wine_dir}/wine-preloader)
    if(NOT namespace_error)
        set(how "through binfmt_misc in a private user namespace")
        set(command "exec bash '${binfmt}' '${FONT2C_QEMU_I386}' '${wine}' \"$@\"")
    else()
        font2c_run(preloader_error ${preloader} ${wine} --version)
        if(preloader_error)
            string(CONCAT missing "this kernel runs no 32-bit programs, no user namespace registers qemu-i386 "
                                  "(${namespace_error}), and no ${preloader} runs it "
                                  "(as root: bash ${CMAKE_CURRENT_SOURCE_DIR}/qemu_preloader.sh)")
            set(${out_missing} "${missing}" PARENT_SCOPE)
            return()
        endif()
        set(how "through ${preloader}, since user namespaces are refused here")
        set(command "exec '${preloader}' '${wine}' \"$@\"")
    endif()
    font2c_write_script(${loader} "${command}")
    message(STATUS "32-bit Wine: ${wine} under qemu-i386 ${qemu_version}, ${how}")
    set(${out_loader} ${loader} PARENT_SCOPE)
endfunction()

# Runs a command; `out_error` is empty when it ended with 0, else what it
# said on standard error, or its result.
function(font2c_run out_error)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
    string(STRIP "${error}" error)
    if(result STREQUAL "0")
        set(${out_error} "" PARENT_SCOPE)
    elseif(error)
        set(${out_error} "${error}" PARENT_SCOPE)
    else()
        set(${out_error} "${result}" PARENT_SCOPE)
    endif()
endfunction()

function(font2c_write_script path command)
    file(CONFIGURE OUTPUT ${path} CONTENT "#!/bin/sh\n${command}\n" @ONLY)
    file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
endfunction()
