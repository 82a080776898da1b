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
export HOME=$work/home WINEPREFIX=$work/prefix LC_ALL=C.UTF-8
. "$here/headless_wine.sh"
[ -n "$wine" ] || fail "wine64 is missing: scripts/bootstrap.sh windows installs it"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
wait_for 20 "the X server" test -s "$work/display"
export DISPLAY=:$(head -n 1 "$work/display")
cleanup() {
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
no_crash_dialog >>"$work/wineboot.log" 2>&1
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
# The program tells what it shows through its probe (TAV_UI_PROBE): every named control on the screen with where it
# is, in the screen's pixels, the cells of its lists, and which control has the keyboard. The check clicks what it
# finds there, by name, and waits for what a step should show rather than for a time.
probe=$work/probe.txt
export TAV_UI_PROBE="Z:$probe"
window() { xdotool search --onlyvisible --name '^orbanel$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window)" ]; }
# The program's processes: those whose environment names this check's probe (a copy run elsewhere on the machine
# is not it).
program_processes() {
  local pid
  for pid in $(pgrep -f 'orbanel\.exe'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "TAV_UI_PROBE=$TAV_UI_PROBE" && echo "$pid"
  done
  return 0
}
program_ended() { [ -z "$(program_processes)" ]; }

# "x y width height" of the first (or, with `last`, the last) control of that name on the screen.
place_of() {
  awk -F'\t' -v name="$1" -v which="${2:-first}" \
    '$1 == "widget" && $2 == name { at = $3 " " $4 " " $5 " " $6; if (which == "first") { print at; exit } }
     END { if (which == "last" && at != "") print at }' "$probe" 2>/dev/null
}
place_of_cell() {
  awk -F'\t' -v name="$1" -v row="$2" -v column="$3" \
    '$1 == "cell" && $2 == name && $3 == row && $4 == column { print $5, $6, $7, $8; exit }' "$probe" 2>/dev/null
}
shows() { [ -n "$(place_of "$1")" ]; }
shows_cell() { [ -n "$(place_of_cell "$@")" ]; }
gone() { ! shows "$1"; }
# Whether the control with the keyboard is, or lies inside, the one named.
has_keyboard() { grep -Eq "^focus	(.*/)?$1(/.*)?$" "$probe" 2>/dev/null; }
text_of() { awk -F'\t' -v name="$1" '$1 == "widget" && $2 == name { print $7; exit }' "$probe" 2>/dev/null; }
text_shows() { text_of "$1" | grep -q -- "$2"; }
click_middle() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# A place read twice, the probe's turn apart, the same: what opens or unfolds has come to rest (a click aimed at
# where a control was a moment before would miss it on a slow machine).
settled_place() {
  local before now tries=0
  now=$("$@")
  while [ $tries -lt 20 ]; do
    sleep 0.4
    before=$now
    now=$("$@")
    [ -n "$now" ] && [ "$now" = "$before" ] && break
    tries=$((tries + 1))
  done
  echo "$now"
}
click_on() {
  wait_for 30 "$1 on the screen" shows "$1"
  click_middle "$(settled_place place_of "$1" "${2:-first}")"
  sleep 0.3
}
click_cell() {
  wait_for 30 "row $2 of $1 on the screen" shows_cell "$@"
  click_middle "$(settled_place place_of_cell "$@")"
  sleep 0.3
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
type_into() {
  click_on "$1"
  wait_for 10 "the keyboard in $1" has_keyboard "$1"
  type_text "$2"
}
shot() {
  sleep "${2:-0.5}"
  import -window root "$work/$1.png"
}
# Started as a user starts it, from its Start-menu shortcut: the window comes up in front with the keyboard in its
# first field, with no click.
start_program() {
  rm -f "$probe"
  "$wine" start /unix "$shortcut" >>"$work/program.log" 2>&1
  wait_for 60 "the program's window" has_window
  wait_for 60 "the program's first screen" test -s "$probe"
}
# Closed as a user closes it: Alt+F4 in the window (wine takes no synthetic key events, so the keyboard's own).
stop_program() {
  keys alt+F4
  wait_for 30 "the program to end after its window closed" program_ended
  "$server" -w
}
# The sign-in with the keyboard alone, from the field that has it when the page opens.
sign_in_by_keys() {
  wait_for 60 "the sign-in page" shows signInButton
  wait_for 10 "the keyboard in the sign-in's first field" has_keyboard usernameField
  type_text "directeur"
  keys Tab
  type_text "1234"
  keys Return
  wait_for 60 "the dashboard after the sign-in" shows navEntry0
}
# Whether the window lies whole on the 1366 x 768 screen.
window_on_screen() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$(window)")"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] && [ $((Y + HEIGHT)) -le 768 ]
}
set_dpi() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >>"$work/wineboot.log" 2>&1
  "$server" -w
}
# Whether a file matching a pattern (find -name) lies under a folder.
has_file() { [ -n "$(find "$1" -name "$2" -type f 2>/dev/null | head -n 1)" ]; }
db="$docs/letavelune.db"
query() { sqlite3 "$db" "$1"; }

note "first start: the setup wizard"
start_program
shot 01-wizard
type_into schoolName "Ecole Les Baobabs"
type_into address "12 avenue Lamine Gueye"
click_on city
keys ctrl+a
type_text "Thies"
type_into matricule "ETB-THS-2024"
click_on nextButton
click_on schoolType_francais
shot 02-type
click_on nextButton
type_into phone "33 821 45 67"
type_into email "contact@baobabs.sn"
type_into director "M. Diallo Mamadou"
shot 03-contact
click_on nextButton
wait_for 10 "the year's step" shows academicYear
click_on nextButton               # the year as offered
wait_for 10 "the signature's step" shows signaturePicker
click_on nextButton               # no signature
wait_for 10 "the summary" shows summaryBox
shot 04-summary
click_on finishButton             # Commencer à utiliser l'application
wait_for 20 "the school to be written" test -f "$db"
[ "$(query "select name from school_config_table")" = "Ecole Les Baobabs" ] || fail "the wizard did not write the school"
wait_for 20 "the first account's page" shows createButton
shot 05-first-account
type_into firstNameField "Mamadou"
type_into lastNameField "Diallo"
type_into usernameField "mdiallo"
type_into pinInput "1234"
type_into confirmPinInput "1234"
click_on createButton
one_account() { [ "$(query "select count(*) from users_table")" = 1 ]; }
wait_for 20 "the first account" one_account
shot 06-recovery-code 1
click_on doneButton               # J'ai noté le code
wait_for 20 "the dashboard" shows navEntry0
shot 07-dashboard
stop_program

note "a school of 2,000 pupils, at 150 % on a 1366 x 768 screen: the window whole, the sign-in by keys"
rm -f "$db" "$db-wal" "$db-shm"
"$linux_build/tests/tav_seed_school" "$db" >"$work/seed.log" 2>&1 || fail "the school could not be written (see seed.log)"
set_dpi 144
start_program
shot 08-sign-in-144dpi 1
window_on_screen || fail "at 144 dpi the window lies outside the 1366 x 768 screen ($(xdotool getwindowgeometry "$(window)" | tr '\n' ' '))"
sign_in_by_keys
shot 09-dashboard-144dpi 1
stop_program
set_dpi 96

note "the sign-in by keys at 100 %"
start_program
shot 10-sign-in
sign_in_by_keys
shot 11-dashboard 1

note "a report card saved"
click_on navEntry10               # Bulletins
click_on computeButton            # Calculer les moyennes
click_cell rankingTable 0 5       # the first pupil's report card
click_on pdfOptionSave            # Enregistrer seulement
wait_for 10 "the options to close" gone pdfOptionSave
wait_for 30 "the report card's PDF" has_file "$docs/Le Tavelune/Bulletins" "*.pdf"
report=$(find "$docs/Le Tavelune/Bulletins" -name "*.pdf" | head -n 1)
pdftotext "$report" - | grep -q "BULLETIN DE NOTES" || fail "the report card $report does not read as one"

note "an export"
click_on navEntry1                # Élèves
click_on studentsExport           # Exporter
wait_for 60 "the export" has_file "$docs/Le Tavelune/Exports" "Eleves_*.xlsx"
shot 12-export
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
print_dialog() { xdotool search --onlyvisible --name '^(Print|Imprimer)$' >/dev/null 2>&1; }
click_on navEntry6                # Paiements
click_cell paymentTable 0 4       # the first pupil's details
click_on reprintButton last       # the print button of the last receipt
click_on pdfOptionPrint           # Imprimer
wait_for 30 "Windows' print dialog" print_dialog
shot 13-print-dialog
keys Return                       # the Windows print dialog: OK, to the default printer
wait_for 60 "the printed receipt" has_printed
receipt=$(printed)
pdftotext "$receipt" - | grep -q "REÇU DE PAIEMENT" || fail "the printed receipt $receipt does not read as one"

note "a backup and its restore"
click_on navEntry13               # Paramètres
click_on tab_3                    # Sauvegarde
click_on backupNowButton          # Sauvegarder maintenant
wait_for 120 "the backup" has_file "$docs/Le Tavelune/Sauvegardes" "*.tavelune"
wait_for 30 "the backup in the list" text_shows backupCount "^1$"
shot 14-backup
before=$(query "select count(*) from students_table")
# The list of backups lies below the page's fold: the wheel, over the page, brings its row's button up.
scroll_down_over() {
  local x y w h
  read -r x y w h <<<"$(place_of "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 5 click 5 click 5
  sleep 0.5
}
scrolled_to() { shows "$2" || { scroll_down_over "$1"; false; }; }
wait_for 30 "the backup's Restaurer in view" scrolled_to backupTab backupRowRestore
click_on backupRowRestore         # Restaurer (the backup just made)
shot 15-restore-confirm
click_on restoreConfirm           # the confirmation's Restaurer
wait_for 10 "the confirmation to close" gone restoreConfirm
wait_for 120 "the restore to end" shows restoreDoneOk
shot 16-restored
has_file "$docs/Le Tavelune/Sauvegardes" "avant_restauration_*.db" || fail "no safety copy before the restore"
click_on restoreDoneOk            # Compris
wait_for 10 "the restore's dialog to close" gone restoreDoneOk
click_on restartCloseButton       # Fermer Le Tavelune
wait_for 30 "the program to close after the restore" program_ended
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
