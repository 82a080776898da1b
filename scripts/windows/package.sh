#!/usr/bin/env bash
# The Windows program's portable folder and setup program, from a built build-windows/:
#   <build>/LeTavelune-<version>-portable/   the program laid out as installed, runnable from anywhere
#   <build>/LeTavelune-<version>-setup.exe   the setup program (installer.nsi)
# Checks first that the folder holds every DLL its programs load and no DLL that nothing loads.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
version=1.0.0.1
portable=$build/LeTavelune-$version-portable
setup=$build/LeTavelune-$version-setup.exe

rm -rf "$portable"
cmake --install "$build" --prefix "$portable" --strip >/dev/null

# Windows' own DLLs (and its API sets): the system has them.
system_dll() {
  case "${1,,}" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | oleaut32.dll | advapi32.dll | dwmapi.dll | \
      msvcrt.dll | ws2_32.dll | winmm.dll | version.dll | uxtheme.dll | imm32.dll | shlwapi.dll | comdlg32.dll | \
      winspool.drv | netapi32.dll | userenv.dll | mpr.dll | crypt32.dll | secur32.dll | bcrypt.dll | iphlpapi.dll | \
      dnsapi.dll | d2d1.dll | d3d11.dll | dxgi.dll | dwrite.dll | uuid.dll | authz.dll | setupapi.dll | \
      shcore.dll | wtsapi32.dll | comctl32.dll | ncrypt.dll | winhttp.dll | d3d9.dll | api-ms-win-*) return 0 ;;
  esac
  return 1
}

imports() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'
}

# Every DLL a module of the folder imports is Windows' own or in the program's folder.
declare -A loaded=()
missing=0
while IFS= read -r -d '' module; do
  for dll in $(imports "$module"); do
    if system_dll "$dll"; then continue; fi
    loaded[${dll,,}]=1
    if [ ! -f "$portable/$dll" ]; then
      echo "package: ${module#"$portable"/} loads $dll, which is not in the program's folder" >&2
      missing=1
    fi
  done
done < <(find "$portable" -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.so' \) -print0)
# The libraries the application loads itself, the first time it needs them.
loaded[libzip.dll]=1
loaded[libxlsxwriter.dll]=1
for dll in "$portable"/*.dll; do
  name=$(basename "$dll")
  if [ -z "${loaded[${name,,}]:-}" ]; then
    echo "package: $name is in the program's folder but nothing loads it" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1

# The installer's lists of files, from the folder itself: File lines, and Delete lines for the uninstaller.
files=$build/installer-files.nsh
removals=$build/installer-removals.nsh
: >"$files"
: >"$removals"
(cd "$portable" && find . -type d | sort) | while read -r dir; do
  rel=${dir#./}
  rel=${rel#.}
  win=${rel//\//\\}
  echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >>"$files"
  (cd "$portable/$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
    echo "File \"$portable/${rel:+$rel/}${file#./}\"" >>"$files"
    echo "Delete \"\$INSTDIR\\${win:+$win\\}${file#./}\"" >>"$removals"
  done
done
# Folders deepest first, each removed only once empty.
(cd "$portable" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
  rel=${dir#./}
  echo "RMDir \"\$INSTDIR\\${rel//\//\\}\"" >>"$removals"
done
# Set the output folder back, for the uninstaller that follows.
echo "SetOutPath \"\$INSTDIR\"" >>"$files"

size_kb=$(du -sk "$portable" | cut -f1)
icon=$(sed -n 's/^TAV_ICON_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DOUTFILE="$setup" -DICON="$icon" -DFILES="$files" -DREMOVALS="$removals" \
  -DSIZE_KB="$size_kb" "$here/installer.nsi"
echo "package: $(du -sh "$portable" | cut -f1) in $portable"
echo "package: $(du -h "$setup" | cut -f1) $setup"
