# The product's libraries and programs compile their sources in batches of
# this many, each batch as one source (a unity build), as the test programs
# do (VLW_UNITY_TESTS): the Windows, standard and project headers a batch
# shares are read and instantiated once instead of once per file. 0 compiles
# each file alone.
#
# A batch is one translation unit, so what a source declares at file scope
# (its static functions and variables, its unnamed namespace, its macros and
# using-directives) reaches the sources after it in the batch. The sources
# keep to this:
# - file-scope names differ between the sources of one library: two equal
#   ones fail to compile, and a static function of one source must not
#   become a better overload for a call in the next;
# - a macro a source defines for itself is #undef'd at its end;
# - a using-directive at file scope reaches the sources after it, so the
#   sources batched after one must not call, unqualified, a name of its
#   namespace that they mean to find elsewhere (the stream, work-file and
#   script sources that have them are batched beside their own kind).
set(VLW_UNITY_PRODUCT 16 CACHE STRING "Product sources per compile (0: one each)")

# Sources that compile alone, outside any batch: one that cannot share a
# translation unit with its neighbours (say, one that defines a macro before
# its includes). None does at present; a file-scope name that meets a
# neighbour's is given a name of its own (a prefix from its source's subject)
# rather than listed here.
set(VLW_UNITY_ALONE
)

# Turns the unity build on for every library and program of the project
# that is not a test program (those batch by VLW_UNITY_TESTS). Called after
# vlw_precompile_headers, which adds the header donors; they compile nothing
# of their own and are left as they are.
function(vlw_unity_product)
  if(NOT VLW_UNITY_PRODUCT GREATER 0)
    return()
  endif()
  vlw_compiled_targets(product tests)
  list(REMOVE_ITEM product vlw_pch)
  if(product)
    set_target_properties(${product} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VLW_UNITY_PRODUCT})
  endif()
  foreach(source ${VLW_UNITY_ALONE})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} TARGET_DIRECTORY ${product}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
