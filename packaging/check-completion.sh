#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Types command lines with TAB into an interactive bash on a pseudo-terminal
# (script(1)), with the completion loaded, and checks the word the command
# then receives: readline must quote what the completion offers, so that a
# face name with spaces arrives as one word, and a prefix typed escaped or
# quoted must still complete.
#
#   check-completion.sh COMPLETION_FILE
set -euo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch "my file.jpg" "frame one.gif"

# Each case: what is typed (TAB written as \t), and the last word the
# command receives.
cases=(
  'vexlor wallpaper in out --font DejaVu\ Se\t'   'DejaVu Serif'
  "vexlor wallpaper in out --font 'DejaVu Sa\\t"  'DejaVu Sans'
  'vexlor wallpaper in out --font "Noto\t'        'Noto Sans Mono'
  'vexlor wallpaper in out --font Noto\t'         'Noto Sans Mono'
  'vexlor wallpaper in out --font Fa\t'           "Fake's Face"
  'vexlor wallpaper my\ fi\t'                     'my file.jpg'
  "vexlor wallpaper 'my f\\t"                     'my file.jpg'
  'vexlor apply in out mix:my\ f\t,0,0,0'         'mix:my file.jpg,0,0,0'
  'vexlor wallpaper in out --border 边框二\t'     '边框二  176×208'
  'vexlor wallpaper in out --border "边框三  1\t' '边框三  128×128'
  'vexlor wallpaper in out --border fr\t'         'frame one.gif'
  'vexlor wallpaper in out --border li\t'         'list'
)

# The shell's start: vexlor stands in for the program and prints its last
# word; fc-list stands in for the system's face list.
cat >start.sh <<EOF
vexlor() {
  if [[ \$* == "wallpaper --border list" ]]; then
    printf '%s\n' 无装饰 '边框二  176×208' '边框三  128×128'
    return
  fi
  printf 'ARG<%s>\n' "\${@: -1}"
}
fc-list() { printf '%s\n' "DejaVu Sans" "DejaVu Serif" "Noto Sans Mono" "Fake's Face"; }
source "$completion"
EOF

typed="source ./start.sh\n"
expected=()
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  typed+="${cases[i]}\n"
  expected+=("ARG<${cases[i + 1]}>")
done
typed+="exit\n"

output=$(printf "$typed" |
  timeout 30 script -qec "env -i TERM=dumb HOME=$scratch HISTFILE=/dev/null LANG=C.UTF-8 PS1='$ ' \
                          bash --norc --noprofile -i" /dev/null | tr -d '\r' | grep '^ARG<' || true)
mapfile -t got <<<"$output"

bad=0
for ((i = 0; i < ${#expected[@]}; i++)); do
  if [ "${got[i]-}" != "${expected[i]}" ]; then
    echo "check-completion: typed '${cases[2 * i]}', the command received ${got[i]-nothing}, not ${expected[i]}"
    bad=1
  fi
done
[ "$bad" -eq 0 ] || exit 1
echo "check-completion: ${#expected[@]} typed lines complete to one quoted word each"
