#!/bin/sh
# typed.sh SHELL DIR SCRIPT EXPECT KEY...: types KEYs into an interactive
# SHELL (bash, zsh or fish) under tmux, in DIR, with the completion script
# SCRIPT loaded and nothing of the user's own configuration (HOME is DIR).
# A KEY is text typed as it stands, or <Tab> or <Enter>. Waits until the
# screen shows EXPECT, then prints the screen; exit 1 when it never does.
set -eu
shell=$1 dir=$2 script=$3 expect=$4
shift 4
socket=voskar-typed-$$
unset TMUX   # a server of its own, also when the tests run inside tmux
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true' EXIT

# The prompt; typed in two pieces, so that only the prompt shows it whole
# (capture-pane drops the blank that ends it).
ready='READY>'
prompt="'REA''DY> '"
case $shell in
  bash)
    start="bash --norc --noprofile -i"
    setup=". /usr/share/bash-completion/bash_completion; . '$script'; PS1=$prompt" ;;
  zsh)
    mkdir -p "$dir/.zfunctions"
    cp "$script" "$dir/.zfunctions/"
    start="zsh -f -i"
    setup="bindkey -e; fpath=('$dir/.zfunctions' \$fpath); autoload -Uz compinit; compinit -u -D; PS1=$prompt" ;;
  fish)
    start="fish --no-config -i"
    setup="set -g fish_greeting ''; source '$script'; function fish_prompt; echo -n $prompt; end" ;;
  *) echo "unknown shell $shell"; exit 2 ;;
esac

screen() { tmux_ capture-pane -p -t typed; }
# wait_for TEXT SECONDS: until the screen holds TEXT.
wait_for() {
  tries=$(($2 * 10))
  while [ $tries -gt 0 ]; do
    case $(screen) in *"$1"*) return 0 ;; esac
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

tmux_ new-session -d -s typed -x 160 -y 40 -c "$dir" \
  "env -i HOME='$dir' PATH='$PATH' TERM=xterm-256color LANG=C.UTF-8 $start"
tmux_ send-keys -t typed -l "$setup"
tmux_ send-keys -t typed Enter
tmux_ send-keys -t typed C-l
wait_for "$ready" 30 || { echo "no prompt from $shell:"; screen; exit 1; }
sleep 0.5
for key in "$@"; do
  before=$(screen)
  case $key in
    '<Tab>') tmux_ send-keys -t typed Tab ;;
    '<Enter>') tmux_ send-keys -t typed Enter ;;
    *) tmux_ send-keys -t typed -l "$key" ;;
  esac
  # Let the shell answer before the next key.
  tries=50
  while [ $tries -gt 0 ] && [ "$(screen)" = "$before" ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  sleep 0.3
done
if wait_for "$expect" 30; then
  screen
  exit 0
fi
echo "the screen of $shell never showed '$expect':"
screen
exit 1
