# complete.fish SCRIPT LINE: what fish's completion offers for LINE, the
# cursor at its end, from the completion script SCRIPT: one candidate a
# line, as complete -C lists them.
# Run as fish --no-config complete.fish SCRIPT LINE.
source $argv[1]; or exit 1
complete -C $argv[2]
