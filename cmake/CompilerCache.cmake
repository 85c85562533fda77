# Compiles through ccache when the machine has it. The cache is kept between
# runs on one machine (the user's cache folder), and every checkout of the
# project shares it: paths below the checkout's parent folder are hashed as
# relative paths and the working folder is left out of the hash, so a second
# worktree or a fresh clone of the same sources compiles from the cache.
# Every compile names its target's precompiled header (100 to 180 MB), which
# ccache hashes each time; its inode cache keeps those hashes, so a cache hit
# costs about 0.2 s of CPU instead of about 3 s.
find_program(VLW_CCACHE ccache)
if(VLW_CCACHE AND NOT VLW_NO_CCACHE)
  get_filename_component(_vlw_cache_base "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
  set(_vlw_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${_vlw_cache_base}
      CCACHE_NOHASHDIR=1
      CCACHE_INODECACHE=1
      CCACHE_MAXSIZE=25G
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      sh ${CMAKE_CURRENT_LIST_DIR}/ccache-compile.sh ${VLW_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_vlw_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_vlw_launcher})
endif()

# __FILE__ names a source by its path within the checkout (assertion
# reports, test failures), not by where the checkout lies: the programs do
# not carry the builder's folders, and a compile whose code expands
# __FILE__ (every test, through the test macros) preprocesses to the same
# text in every checkout, so a fresh clone finds it in the shared cache.
get_filename_component(_vlw_checkout "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fmacro-prefix-map=${_vlw_checkout}/=>)
