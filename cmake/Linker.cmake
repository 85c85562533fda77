# Links with LLVM's lld instead of GNU ld where the machine has it: the test
# programs are large static links that ccache cannot cache, and lld links
# them in a quarter to a third of the CPU time. Its default is on for the 64-bit
# tree, whose every module the tests run; the 32-bit product keeps GNU ld,
# since no test runs it where the 64-bit tree is what runs
# (-DVLW_LLD=ON/OFF chooses either way).
#
# The cross compilers' collect2 runs the GNU ld they were configured with
# whatever -fuse-ld says (it looks for lld only as
# /usr/bin/<target>-ld.lld, which Debian does not ship). So the build
# writes a collect2 of its own, which runs ld.lld with the same arguments
# (lld's MinGW mode reads GNU ld's options), and -B puts it first.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(_vlw_lld_default ON)
else()
  set(_vlw_lld_default OFF)
endif()
option(VLW_LLD "Link with ld.lld instead of GNU ld" ${_vlw_lld_default})
if(VLW_LLD)
  find_program(VLW_LD_LLD ld.lld)
  if(VLW_LD_LLD)
    set(_vlw_lld_dir ${CMAKE_BINARY_DIR}/linker)
    file(WRITE ${_vlw_lld_dir}/collect2 "#!/bin/sh\nexec \"${VLW_LD_LLD}\" \"$@\"\n")
    file(CHMOD ${_vlw_lld_dir}/collect2
      PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    add_link_options(-B${_vlw_lld_dir}/)
  else()
    message(STATUS "ld.lld not found: linking with GNU ld")
  endif()
endif()
