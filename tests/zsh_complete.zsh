# Prints, one a line, what zsh's completion offers for the last word of a command line, with
# the completion functions of a directory: zsh -f zsh_complete.zsh DIRECTORY 'COMMAND LINE'.
# An interactive zsh on a pseudo-terminal is given the line and a TAB; the completion's own
# compadd calls are recorded, and the widget says when it is done.
zmodload zsh/zpty || exit 3
directory=$1
line=$2
hits=$(mktemp)
zpty shell zsh -f -i
zpty -w shell "fpath=($directory \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "compadd() { if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then builtin compadd \"\$@\"; return; fi; local -a found; builtin compadd -A found \"\$@\"; print -rl -- \$found >>$hits; }"
zpty -w shell "record() { print -r -- BEGIN >>$hits; zle complete-word; print -r -- END >>$hits; }; zle -N record; bindkey '^I' record"
zpty -wn shell "$line"$'\t'
for attempt in {1..400}; do
    while zpty -r -t shell output; do :; done
    grep -qx END $hits && break
    sleep 0.025
done
zpty -d shell
sed -n '/^BEGIN$/,/^END$/p' $hits | sed '1d;$d' | grep -v '^$'
grep -qx END $hits
finished=$?
rm -f $hits
exit $finished
