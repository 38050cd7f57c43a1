#!/usr/bin/env bash
# Fails when the suite's libraries and programs hold two classes of one
# name, or when two shared libraries export one class.
#
#   ClassNameCheck.sh <nm> <readelf> <c++filt> <list>
#
# Each line of the list (written by cmake/ClassNameCheck.cmake) names a
# target, its kind, its file ("-" for programs) and its own object files,
# separated by tabs.
#
# The compiler gives every vtable and every type-information object a
# section of its own and defines it weakly in each object file that needs
# it, so one class may be defined by many objects. A copy is described by
# its size and by what it points at (the virtual functions, the bases' type
# information); copies of one class are alike, so two unlike copies of one
# name are two classes. A class whose vtable or type information two shared
# libraries export exists twice in a process that loads both, and which copy
# a reference reaches depends on the load order; such a class gets an
# out-of-line virtual function in the library that owns it. Templates and
# classes local to a function are made wherever they are used, and the
# standard library's classes are its own; all are left out.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 <nm> <readelf> <c++filt> <list>" >&2
  exit 2
fi
nm=$1
readelf=$2
cxxfilt=$3
list=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/defs"

missing=0
targets=0
while IFS=$'\t' read -r -a fields; do
  [ ${#fields[@]} -ge 3 ] || continue
  target=${fields[0]}
  kind=${fields[1]}
  file=${fields[2]}
  objects=("${fields[@]:3}")
  targets=$((targets + 1))
  files=("${objects[@]}")
  [ "$file" = "-" ] || files+=("$file")
  for f in "${files[@]}"; do
    if [ ! -f "$f" ]; then
      echo "not built: $f ($target)" >&2
      missing=1
    fi
  done
  [ $missing -eq 0 ] || continue
  if [ ${#objects[@]} -gt 0 ]; then
    # Each copy's size and what it points at, in order.
    "$readelf" -rsW "${objects[@]}" |
      awk -v t="$target" -v obj="${objects[0]}" '
        /^File: / { obj = substr($0, 7); next }
        /^Relocation section / {
          sym = ""
          if ($3 ~ /^'"'"'\.rela?\.(data\.rel\.ro(\.local)?|rodata|data)\._ZT[VI][^.]*'"'"'$/) {
            sym = $3
            sub(/^.*\./, "", sym)
            sub(/'"'"'$/, "", sym)
          }
          next
        }
        /^Symbol table / { sym = ""; next }
        sym != "" && $1 ~ /^[0-9a-f]+$/ {
          entry = $1 ":" $3
          for (i = 5; i <= NF; ++i) entry = entry " " $i
          print "points\t" t "\t" obj "\t" sym "\t" entry
          next
        }
        $8 ~ /^_ZT[VI]/ && $7 != "UND" && $5 != "LOCAL" {
          print "size\t" t "\t" obj "\t" $8 "\t" $3
        }' >> "$work/defs"
  fi
  # What a shared library exports.
  if [ "$kind" = SHARED_LIBRARY ] || [ "$kind" = MODULE_LIBRARY ]; then
    "$nm" -D --defined-only -P "$file" |
      awk -v t="$target" '$1 ~ /^_ZT[VI]/ { print "export\t" t "\t-\t" $1 }' >> "$work/defs"
  fi
done < "$list"
if [ $missing -ne 0 ]; then
  echo "class_names: build every target first" >&2
  exit 1
fi

# Mangled symbol and what it is for, one pair a line.
cut -f4 "$work/defs" | sort -u > "$work/symbols"
"$cxxfilt" < "$work/symbols" > "$work/names"
paste "$work/symbols" "$work/names" > "$work/demangled"

awk -F '\t' -v countFile="$work/count" '
  FNR == NR { name[$1] = $2; next }
  {
    cls = name[$4]
    if (!sub(/^(vtable|typeinfo) for /, "", cls)) next
    if (cls ~ /[<({]/ || cls ~ /^(std|__gnu_cxx|__cxxabiv1)::/) next
    classes[cls] = 1
    if ($1 == "export") {
      if (!((cls, $2) in exported)) {
        exported[cls, $2] = 1
        exporters[cls] = exporters[cls] (exportCount[cls]++ ? ", " : "") $2
      }
      exportedSymbols[cls] = exportedSymbols[cls] " " $4
      next
    }
    copy = $2 SUBSEP $3 SUBSEP $4
    if (!(copy in signature)) {
      signature[copy] = ""
      copyClass[copy] = cls
    }
    signature[copy] = signature[copy] ($1 == "size" ? "size " $5 : "; " $5)
  }
  END {
    for (copy in signature) {
      split(copy, part, SUBSEP)
      target = part[1]; symbol = part[3]; cls = copyClass[copy]
      if ((symbol, signature[copy]) in seenLike) {
        like = seenLike[symbol, signature[copy]]
      } else {
        like = ++kinds[symbol]
        seenLike[symbol, signature[copy]] = like
        classOf[symbol] = cls
      }
      if (!((symbol, like, target) in holder)) {
        holder[symbol, like, target] = 1
        holders[symbol, like] = holders[symbol, like] (holders[symbol, like] == "" ? "" : ", ") target
      }
    }
    for (symbol in kinds) {
      if (kinds[symbol] < 2) continue
      text = "two classes named " classOf[symbol] " (" symbol "):"
      for (k = 1; k <= kinds[symbol]; ++k) text = text (k > 1 ? ";" : "") " one in " holders[symbol, k]
      print text
    }
    for (cls in exportCount) {
      if (exportCount[cls] < 2) continue
      split(exportedSymbols[cls], list, " ")
      delete uniq
      symbols = ""
      for (i in list) uniq[list[i]] = 1
      for (s in uniq) symbols = symbols (symbols == "" ? "" : " ") s
      print "class " cls " exported by " exportCount[cls] " shared libraries: " exporters[cls] " (" symbols ")"
    }
    n = 0
    for (cls in classes) ++n
    print n > countFile
  }' "$work/demangled" "$work/defs" | sort > "$work/faults"

classes=$(cat "$work/count")
if [ -s "$work/faults" ]; then
  cat "$work/faults"
  echo "$(wc -l < "$work/faults") fault(s) among $classes classes of $targets libraries and programs"
  exit 1
fi
echo "$classes classes of $targets libraries and programs, one class of each name"
