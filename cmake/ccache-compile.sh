#!/bin/sh
# Runs one compile through ccache (cmake/CompilerCache.cmake). A precompiled
# header is made with its earlier file out of the way: ccache takes a
# header file beside an included header for one that the compile reads, so
# it would hash the earlier precompiled header into the key of its own
# remake. Those files differ from compile to compile, so every remake (after
# a change of the build's options, say) would miss the cache, and with it
# every source of the target.
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
case $out in
  *.gch) rm -f "$out" ;;
esac
exec "$@"
