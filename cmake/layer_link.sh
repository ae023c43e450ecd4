#!/usr/bin/env bash
# Runs the link of a layer check (cmake/ZorvLayers.cmake):
#   layer_link.sh LIB BUILD_DIR -- LINK_COMMAND...
# When the link fails on undefined symbols, says for each which library built under BUILD_DIR defines
# it, so that the message names the library that calls and the one it calls; the linker's own output
# follows.
set -uo pipefail
lib=$1 dir=$2
shift 3

out=$("$@" 2>&1)
status=$?
if [ $status -eq 0 ]; then
  [ -n "$out" ] && printf '%s\n' "$out"
  exit 0
fi

# Every undefined symbol once, as the linker spells it (demangled).
mapfile -t symbols < <(printf '%s\n' "$out" | sed -n "s/.*undefined reference to \`\(.*\)'$/\1/p" | sort -u)
if [ ${#symbols[@]} -gt 0 ]; then
  declare -A owners=()
  wanted=$(printf '%s\n' "${symbols[@]}")
  while IFS= read -r archive; do
    name=$(basename "$archive" .a)
    name=${name#lib}
    [ "$name" = "$lib" ] && continue
    # The wanted symbols this library defines (strongly: inline code that every library holds a weak
    # copy of says nothing about who owns it).
    while IFS= read -r s; do
      owners["$s"]+="${owners["$s"]:+, }$name"
    done < <(nm -C --defined-only "$archive" 2>/dev/null | sed -n 's/^[0-9a-f]* [TDBRV] //p' | sort -u |
             grep -Fx -- "$wanted")
  done < <(find "$dir" -name 'lib*.a' -type f | sort)

  for s in "${symbols[@]}"; do
    if [ -n "${owners["$s"]:-}" ]; then
      printf 'layer check: %s calls %s, which it does not link: %s\n' "$lib" "${owners["$s"]}" "$s" >&2
    else
      printf 'layer check: %s needs %s, which nothing it links defines\n' "$lib" "$s" >&2
    fi
  done
  printf 'layer check: a library calls only what it declares, all of it below it (engine/CMakeLists.txt)\n' >&2
fi
printf '%s\n' "$out" >&2
exit $status
