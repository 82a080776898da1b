#!/usr/bin/env bash
# The setup program tried as a school would: installed silently into a fresh wine prefix with a home of its own
# (its Documents folder named with "é" and with "Đặng", outside the ANSI code page), the installed program
# used on an X server of its own (the first-run wizard to the dashboard; then a school of 2,000 pupils: sign-in,
# a report card saved, an export, a backup and its restore, a receipt printed to a PDF printer of CUPS), and
# the program uninstalled with the school's data kept. Screenshots go to <build>/installed-check/.
#   tests/windows/installed_check.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
version=1.0.0.1
setup=$build/LeTavelune-$version-setup.exe
linux_build=${BUILD_DIR:-$root/build}
work=$build/installed-check

fail() {
  echo "installed check: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null && echo "  (screen: $work/failure.png)" >&2
  exit 1
}
note() { echo "installed check: $*"; }

# Polls `condition` (a command) every half second for at most `seconds`.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "$what: not within $seconds s"
    sleep 0.5
  done
}

[ -f "$setup" ] || fail "no setup program at $setup (scripts/windows/package.sh makes it)"
rm -rf "$work"
mkdir -p "$work/home"

# ---- wine, X and CUPS of this check's own ------------------------------------------------------------------------
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
server="$(dirname "$wine")/wineserver"
[ -x "$server" ] || server=$(command -v wineserver)

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
wait_for 20 "the X server" test -s "$work/display"
export DISPLAY=:$(head -n 1 "$work/display")
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  "$server" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

printer=LeTaveluneCheck
pdf_out=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
# lpstat answers 0 with the scheduler stopped too: its words tell.
cups_running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! cups_running; then
  mkdir -p /run/cups
  cupsd || fail "CUPS does not start"
  wait_for 20 "CUPS" cups_running
fi
lpadmin -p "$printer" -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E || fail "no PDF printer in CUPS"
lpadmin -d "$printer"

"$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wine cannot start (see $work/wineboot.log)"
"$server" -w
user_dir=$(cd "$WINEPREFIX/drive_c/users" && ls -d -- */ | grep -v '^Public/$' | head -n 1)
user_dir=${user_dir%/}
docs_windows="C:\\users\\$user_dir\\Élève Đặng\\Documents"
docs="$WINEPREFIX/drive_c/users/$user_dir/Élève Đặng/Documents"
mkdir -p "$docs"
for key in "User Shell Folders" "Shell Folders"; do
  "$wine" reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\$key" /v Personal /t REG_EXPAND_SZ \
    /d "$docs_windows" /f >>"$work/wineboot.log" 2>&1
done
"$server" -w

# ---- installing -----------------------------------------------------------------------------------------------------
note "installing $setup silently"
"$wine" "$setup" /S >"$work/setup.log" 2>&1
"$server" -w
installed="$WINEPREFIX/drive_c/Program Files/Le Tavelune"
for file in orbanel.exe tav_engine.dll data/app.so uninstall.exe connectivityplugin.dll printingplugin.dll \
  sqlite3libraryplugin.dll urllauncherplugin.dll data/engine_assets/plugins/platforms/qwindows.dll; do
  [ -f "$installed/$file" ] || fail "the setup program did not install $file"
done
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Le Tavelune.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LeTavelune'
"$wine" reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q "Le Tavelune" ||
  fail "no entry among the installed programs"

# ---- driving the installed program ----------------------------------------------------------------------------------
window() { xdotool search --onlyvisible --name '^orbanel$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window)" ]; }
ox=0
oy=0
width=1280
height=720
# The window's client area, where the application lays out its screens.
locate() {
  eval "$(xdotool getwindowgeometry --shell "$(window)")"
  ox=$X
  oy=$Y
  width=$WIDTH
  height=$HEIGHT
}
# Clicks at a point given as in a 1280 x 720 client area, held to the side of the area the control keeps to
# when the area is another size: tl (top left), tr, bl, br, t (top, centred across), b, c (centred).
click() {
  local anchor=$1 x=$2 y=$3
  case $anchor in
    tr | br) x=$((width - (1280 - x))) ;;
    t | b | c) x=$((x - 640 + width / 2)) ;;
  esac
  case $anchor in
    bl | br | b) y=$((height - (720 - y))) ;;
    c) y=$((y - 360 + height / 2)) ;;
  esac
  xdotool mousemove $((ox + x)) $((oy + y)) click 1
  sleep "${4:-1}"
}
# Clicks the middle of the largest block of one colour on the screen (a filled button), thin text of that
# colour left aside.
click_colour() {
  local colour=$1 what=$2 box w h x y
  import -window root "$work/look.png"
  box=$(convert "$work/look.png" -fuzz 2% -fill "#FF00FF" -opaque "$colour" -fuzz 0 -fill black +opaque "#FF00FF" \
    -fill white -opaque "#FF00FF" -morphology Erode Square:5 -format "%@" info:)
  IFS='x+' read -r w h x y <<<"$box"
  [ "${w:-0}" -gt 10 ] || fail "$what is not on the screen"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  sleep "${3:-1}"
}
keys() {
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.2
  done
}
type_text() {
  xdotool type --delay 50 "$1"
  sleep 0.3
}
shot() {
  sleep "${2:-1}"
  import -window root "$work/$1.png"
}
start_program() {
  (cd "$installed" && exec "$wine" orbanel.exe) >>"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for 60 "the program's window" has_window
  sleep 3
  locate
  # No window manager hands the window the keyboard: a click in a corner where nothing answers does.
  xdotool mousemove $((ox + 3)) $((oy + 3)) click 1
  sleep 1
}
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
# Closed as a user closes it: Alt+F4 in the window (wine takes no synthetic key events, so the keyboard's own).
stop_program() {
  keys alt+F4
  wait_for 30 "the program to end after its window closed" program_ended
  program_pid=""
  "$server" -w
}
# Whether a file matching a pattern (find -name) lies under a folder.
has_file() { [ -n "$(find "$1" -name "$2" -type f 2>/dev/null | head -n 1)" ]; }
db="$docs/letavelune.db"
query() { sqlite3 "$db" "$1"; }

note "first start: the setup wizard"
start_program
shot 01-wizard
click t 640 252 0.5               # Nom de l'établissement
type_text "Ecole Les Baobabs"
keys Tab
type_text "12 avenue Lamine Gueye"
keys Tab ctrl+a
type_text "Thies"
keys Tab
type_text "ETB-THS-2024"
click br 1193 687                 # Suivant
click t 457 258                   # Français
shot 02-type 0
click br 1193 687
click t 640 252                   # Téléphone
type_text "33 821 45 67"
keys Tab
type_text "contact@baobabs.sn"
keys Tab Tab
type_text "M. Diallo Mamadou"
shot 03-contact 0
click br 1193 687
click br 1193 687                 # Année: as offered
click br 1193 687                 # Signature: none
shot 04-summary
click br 1193 687                 # Commencer à utiliser l'application
wait_for 20 "the school to be written" test -f "$db"
[ "$(query "select name from school_config_table")" = "Ecole Les Baobabs" ] || fail "the wizard did not write the school"
shot 05-first-account 2
type_text "Mamadou"
keys Tab
type_text "Diallo"
keys Tab
type_text "mdiallo"
keys Tab
type_text "1234"
keys Tab
type_text "1234"
click c 640 509 1                 # Créer le compte
one_account() { [ "$(query "select count(*) from users_table")" = 1 ]; }
wait_for 20 "the first account" one_account
shot 06-recovery-code 1
click c 761 509 3                 # J'ai noté le code
shot 07-dashboard 1
stop_program

note "a school of 2,000 pupils: sign-in"
rm -f "$db" "$db-wal" "$db-shm"
"$linux_build/tests/tav_seed_school" "$db" >"$work/seed.log" 2>&1 || fail "the school could not be written (see seed.log)"
# Without a window manager wine gives the window the keyboard only once the focus moves inside it: the PIN
# field first, then the login's.
sign_in() {
  click c 640 412 0.5             # Code PIN
  click c 640 348 0.5             # Identifiant
  type_text "directeur"
  keys Tab
  type_text "1234"
  keys Return
}
start_program
shot 08-sign-in
sign_in
shot 09-dashboard 3

note "a report card saved"
click tl 84 467 2                 # Bulletins
click tl 786 96 5                 # Calculer les moyennes
click tr 1216 279 2               # the first pupil's report card
shot 10-report-card-options 0
click c 630 345 1                 # Enregistrer seulement
wait_for 30 "the report card's PDF" has_file "$docs/Le Tavelune/Bulletins" "*.pdf"
report=$(find "$docs/Le Tavelune/Bulletins" -name "*.pdf" | head -n 1)
pdftotext "$report" - | grep -q "BULLETIN DE NOTES" || fail "the report card $report does not read as one"

note "an export"
click tl 84 159 3                 # Élèves
click tr 850 89 1                 # Exporter
wait_for 60 "the export" has_file "$docs/Le Tavelune/Exports" "Eleves_*.xlsx"
shot 11-export
export=$(find "$docs/Le Tavelune/Exports" -name "Eleves_*.xlsx" | head -n 1)
python3 - "$export" <<'PY' || fail "the export $export does not hold the pupils"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as book:
    sheet = book.read("xl/worksheets/sheet1.xml")
sys.exit(0 if sheet.count(b"<row") >= 2000 else 1)
PY

note "a receipt printed to the PDF printer"
printed() { find "$pdf_out" -name "Recu_*.pdf" -newer "$work/display" 2>/dev/null | head -n 1; }
has_printed() { [ -n "$(printed)" ]; }
click tl 88 331 3                 # Paiements
click tr 1221 267 2               # the first pupil's details
click tr 1207 525 2               # the print button of the last receipt
click c 630 392 4                 # Imprimer
shot 12-print-dialog 0
keys Return                       # the Windows print dialog: OK, to the default printer
wait_for 60 "the printed receipt" has_printed
receipt=$(printed)
pdftotext "$receipt" - | grep -q "REÇU DE PAIEMENT" || fail "the printed receipt $receipt does not read as one"

note "a backup and its restore"
click tl 90 570 2                 # Paramètres
click tl 717 127 2                # Sauvegarde
click t 1050 233 1                # Sauvegarder maintenant
wait_for 120 "the backup" has_file "$docs/Le Tavelune/Sauvegardes" "*.tavelune"
shot 13-backup 2
before=$(query "select count(*) from students_table")
# The bar that tells of the backup stays until closed, under the list: away and back, the tab stands alone.
click tl 84 125 2                 # Tableau de bord
click tl 90 570 2                 # Paramètres
click tl 717 73 2                 # Sauvegarde, with no bar above the page any more
xdotool mousemove $((ox + width / 2)) $((oy + height / 2)) click 5 click 5 click 5 click 5
sleep 1
click b 1127 628 3                # Restaurer (the backup just made)
shot 14-restore-confirm 0
click_colour "#B3261E" "the confirmation's Restaurer" 10
shot 15-restored
has_file "$docs/Le Tavelune/Sauvegardes" "avant_restauration_*.db" || fail "no safety copy before the restore"
keys Return                       # Compris
sleep 2
click c 757 445 1                 # Fermer Le Tavelune
wait_for 30 "the program to close after the restore" program_ended
program_pid=""
"$server" -w
[ "$(query "select count(*) from students_table")" = "$before" ] || fail "the restored school lost pupils"

# ---- uninstalling -------------------------------------------------------------------------------------------------
note "uninstalling"
"$wine" "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1
"$server" -w
wait_for 30 "the uninstaller to remove the program" test ! -e "$installed/orbanel.exe"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller left its entry"; fi
[ -f "$db" ] || fail "the uninstaller removed the school's database"
has_file "$docs/Le Tavelune/Sauvegardes" "*.tavelune" || fail "the uninstaller removed the backups"
note "all done; screenshots in $work"
