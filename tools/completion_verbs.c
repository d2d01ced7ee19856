/* completion_verbs.c - the completion script of a program of several
 * commands: the first word completes the functions' whole names, and a
 * later word (or a "/" glued to the first) completes as the script of the
 * function that word chooses, chosen as the runtime chooses it. The
 * script of one function (completion.c) with its verb fields filled in. */
#include <stdlib.h>
#include <string.h>

#include "completion_parts.h"
#include "verbs.h"

/* One function the script can choose: its name with the letters a-z
 * raised, whether the first word offers it, the function loaded and its
 * switches' spellings. */
struct VerbFunction {
    /* Copied and folded over its full size by make_script, so the ending zero comes with it and
       strlen holds. The choosers raise the typed word too, so capitals are compared with capitals. */
    char name[VSK_VERB_SIZE];
    /* Zero keeps the name out of the words offered, but not out of the names searched: the
       function still has its place and its branch. */
    int offered;
    CommandDef command;
    SwitchSpelling *spellings;
    /* With 0 here spellings stays null; nothing was allocated. */
    size_t count;
};

/* The functions in file order. A function's index here decides its place in the script's list of
   names and the label of its branch, so both must be written from this one array in the same
   order. */
struct VerbScript {
    struct VerbFunction *functions;
    size_t count;
};

/* The chooser, its data and the call of it, per shell. */
static const char *const bash_verbs[] = {
    "_voskar_@ID@_names=(@VERB_NAMES@)",
    "_voskar_@ID@_words=(@VERB_WORDS@)",
    "_voskar_@ID@_glued=",
    "",
    "# The place in _voskar_@ID@_names of the function the word $1 chooses, as",
    "# the program chooses it (its whole name, or the one name it begins), in",
    "# _voskar_@ID@_chosen; empty when it chooses none.",
    "_voskar_@ID@_choose()",
    "{",
    "    local LC_ALL=C word=${1^^} n found=",
    "    _voskar_@ID@_chosen=",
    "    [[ -z $word || $word == - ]] && return",
    "    for n in \"${!_voskar_@ID@_names[@]}\"; do",
    "        if [[ ${_voskar_@ID@_names[n]} == \"$word\" ]]; then",
    "            _voskar_@ID@_chosen=$n",
    "            return",
    "        fi",
    "        [[ ${_voskar_@ID@_names[n]} == \"$word\"* ]] || continue",
    "        if [[ -z $found ]]; then found=$n; else found=x; fi",
    "    done",
    "    [[ $found == x ]] || _voskar_@ID@_chosen=$found",
    "}",
    "",
    "# The first word completes the commands' names; after it (or after a \"/\"",
    "# in it) the words complete as the chosen command's do: its switches and",
    "# parameters set here. 1 when nothing more is to be done.",
    "_voskar_@ID@_verb()",
    "{",
    "    local LC_ALL=C first c lower=",
    "    _voskar_@ID@_glued=",
    "    if [[ $i -eq 1 && $cur != */* ]]; then",
    "        case $cur in",
    "        *[ABCDEFGHIJKLMNOPQRSTUVWXYZ]*) ;;",
    "        *[abcdefghijklmnopqrstuvwxyz]*) lower=1 ;;",
    "        esac",
    "        for c in \"${_voskar_@ID@_words[@]}\"; do",
    "            [[ $c == \"${cur^^}\"* ]] || continue",
    "            if [[ $lower ]]; then c=${c,,}; fi",
    "            printf -v c %q \"$c\"",
    "            COMPREPLY+=(\"$c\")",
    "        done",
    "        return 1",
    "    fi",
    "    first=${COMP_WORDS[1]}",
    "    if [[ $i -eq 1 ]]; then",
    "        _voskar_@ID@_glued=${cur%/*}",
    "        cur=/${cur##*/}",
    "    fi",
    "    _voskar_@ID@_choose \"${first%%/*}\"",
    "    _voskar_@ID@_switches=()",
    "    _voskar_@ID@_positional=",
    "    case $_voskar_@ID@_chosen in",
    "@VERB_CASES@",
    "    *) return 1 ;;",
    "    esac",
    "    return 0",
    "}",
    NULL
};

/* An exact match ends the search at once; otherwise found holds the place of the first name the
   word begins, and a second such name turns it into "x", which chooses nothing. With the names
   COPY and COPYALL, "copy" gives 1, "copya" gives 2 and "cop" leaves REPLY empty. The bash and
   fish choosers follow the same steps. */
static const char *const zsh_verbs[] = {
    "local -a verb_names verb_words",
    "verb_names=(@VERB_NAMES@)",
    "verb_words=(@VERB_WORDS@)",
    "",
    "# The place in verb_names of the function the word $1 chooses, as the",
    "# program chooses it (its whole name, or the one name it begins), in",
    "# REPLY; empty when it chooses none.",
    "_voskar_@ID@_choose()",
    "{",
    "    local word=${(U)1} n found=",
    "    REPLY=",
    "    [[ -z $word || $word == - ]] && return",
    "    for (( n = 1; n <= $#verb_names; n++ )); do",
    "        if [[ $verb_names[n] == $word ]]; then",
    "            REPLY=$n",
    "            return",
    "        fi",
    "        [[ $verb_names[n] == $word* ]] || continue",
    "        if [[ -z $found ]]; then found=$n; else found=x; fi",
    "    done",
    "    [[ $found == x ]] || REPLY=$found",
    "}",
    NULL
};

/* The first word completes the names; after it, the chosen command's
 * switches and parameters are set. */
static const char *const zsh_choice[] = {
    "if (( CURRENT == 2 )) && [[ $PREFIX != */* ]]; then",
    "    _voskar_@ID@_word",
    "    local typed=$REPLY name lower=",
    "    local -a found",
    "    if [[ $typed != *[ABCDEFGHIJKLMNOPQRSTUVWXYZ]* &&",
    "          $typed == *[abcdefghijklmnopqrstuvwxyz]* ]]; then",
    "        lower=1",
    "    fi",
    "    for name in $verb_words; do",
    "        [[ $name == ${(U)typed}* ]] || continue",
    "        if [[ -n $lower ]]; then name=${(L)name}; fi",
    "        found+=(\"$name\")",
    "    done",
    "    compadd -U -- $found",
    "    return",
    "fi",
    "if (( CURRENT == 2 )); then",
    "    compset -p ${#${PREFIX%/*}}",
    "    _voskar_@ID@_choose ${${(Q)IPREFIX}%%/*}",
    "else",
    "    _voskar_@ID@_choose ${${(Q)words[2]}%%/*}",
    "fi",
    "case $REPLY in",
    "@VERB_CASES@",
    "*) return ;;",
    "esac",
    NULL
};

/* No blank stands before the name fields, because put_names writes one ahead of each name. The
   prefix test compares a cut of the name as plain text, so pattern characters in the typed word
   have no effect. */
static const char *const fish_verbs[] = {
    "set -g __voskar_@ID@_names@VERB_NAMES@",
    "set -g __voskar_@ID@_words@VERB_WORDS@",
    "",
    "# The place in __voskar_@ID@_names of the function the word $argv[1]",
    "# chooses, as the program chooses it (its whole name, or the one name it",
    "# begins); nothing when it chooses none.",
    "function __voskar_@ID@_choose",
    "    set -l word (string upper -- $argv[1])",
    "    test -n \"$word\"; and test \"$word\" != -; or return",
    "    set -l found",
    "    for n in (seq (count $__voskar_@ID@_names))",
    "        set -l name $__voskar_@ID@_names[$n]",
    "        if test \"$name\" = \"$word\"",
    "            echo $n",
    "            return",
    "        end",
    "        test (string sub -l (string length -- $word) -- $name) = $word; or continue",
    "        if test -z \"$found\"",
    "            set found $n",
    "        else",
    "            set found x",
    "        end",
    "    end",
    "    test -n \"$found\"; and test \"$found\" != x; and echo $found",
    "end",
    "",
    NULL
};

/* One token before the cursor means the word being typed is the first after the program. Without a
   "/" it completes names, in small letters if it has some and no capitals. With one it is split at
   its last "/": "copy/A/B" gives glued "copy/A" and word "/B", and glued joins tokens so that
   tokens[2], cut at its first "/", yields "copy" for the chooser. */
static const char *const fish_choice[] = {
    "    set -l glued ''",
    "    set -l tokens (commandline -opc)",
    "    if test (count $tokens) -eq 1",
    "        if not string match -q -- '*/*' $word",
    "            set -l lower",
    "            if not string match -qr -- '[A-Z]' $word; and string match -qr -- '[a-z]' $word",
    "                set lower 1",
    "            end",
    "            set -l prefix (string upper -- $word)",
    "            for c in $__voskar_@ID@_words",
    "                test (string sub -l (string length -- $prefix) -- $c) = $prefix; or continue",
    "                if test -n \"$lower\"",
    "                    set c (string lower -- $c)",
    "                end",
    "                printf '%s\\n' $c",
    "            end",
    "            return",
    "        end",
    "        set glued (string replace -r -- '/[^/]*$' '' $word)",
    "        set word /(string replace -r -- '^.*/' '' $word)",
    "        set -a tokens $glued",
    "    end",
    "    switch (__voskar_@ID@_choose (string replace -r -- '/.*$' '' $tokens[2]))",
    "@VERB_CASES@",
    "    case '*'",
    "        return",
    "    end",
    NULL
};

/* The names of the functions (in capitals), each after a blank; of the
 * offered ones only when offered is set. */
static void put_names(FILE *out, const struct Values *v, int offered)
{
    size_t k;
    for (k = 0; k < v->verbs->count; ++k) {
        const struct VerbFunction *f = &v->verbs->functions[k];
        /* The full list must keep functions that are not offered: leaving one out would shift the
           places after it away from their branches. */
        if (offered && !f->offered)
            continue;
        putc(' ', out);
        put_quoted(out, v->quoting, f->name, strlen(f->name));
    }
}

/* One function's switches and parameters, after its place. */
static const char *const bash_case[] = {
    "_voskar_@ID@_switches=(@SWITCHES@); _voskar_@ID@_positional=@POSITIONAL@ ;;", NULL};
/* switches and helps are parallel arrays: put_candidates goes through the same spellings for both,
   so a switch with an optional value, listed as "/X" and "/X=", has its help text twice. The
   closing ";;" ends the branch whose label put_cases writes. */
static const char *const zsh_case[] = {
    "switches=(@SWITCHES@); helps=(@HELPS@); positional=@POSITIONAL@ ;;", NULL};
/* SWITCHES and HELPS bring their own leading blank, while POSITIONAL is a bare "1" or nothing and
   needs the blank written here. */
static const char *const fish_case[] = {"        set switches@SWITCHES@",
                                        "        set helps@HELPS@",
                                        "        set positional @POSITIONAL@", NULL};

/* One branch per function, by its place (from 0 in bash, from 1 in the
 * arrays of zsh and fish). */
static void put_cases(FILE *out, const struct Values *v)
{
    /* A copy, so that program, shell and quoting carry over while the three members that describe
       a function change with each turn. The branch templates hold no verb fields, so put_template
       does not come back here from them. */
    struct Values one = *v;
    size_t k;
    for (k = 0; k < v->verbs->count; ++k) {
        const struct VerbFunction *f = &v->verbs->functions[k];
        /* Must equal what the script's chooser reports: the third function is 2 in bash and 3 in
           zsh and fish. */
        unsigned long place = (unsigned long)k + (v->shell == SHELL_BASH ? 0 : 1);
        one.command = &f->command;
        one.spellings = f->spellings;
        one.count = f->count;
        if (v->shell == SHELL_FISH) {
            fprintf(out, "    case %lu\n", place);
            put_template(out, fish_case, &one);
        } else {
            /* No line end here: the template's single line continues the label. */
            fprintf(out, "%s%lu) ", v->shell == SHELL_BASH ? "    " : "", place);
            put_template(out, v->shell == SHELL_BASH ? bash_case : zsh_case, &one);
        }
    }
}

/* _verb returns 1 once the names are offered or when no function is chosen, and completion then
   stops with what COMPREPLY holds. It sets cur without declaring it local, so the shortened word
   is still there after the call. */
static const char *const bash_choice[] = {"    _voskar_@ID@_verb || return 0", NULL};

/* A field's lines are whole lines: the template's own line end after the
 * field leaves an empty line, which no shell minds. */
void put_verb_field(FILE *out, enum VerbField field, const struct Values *v)
{
    switch (field) {
    /* These templates contain fields themselves, so put_template is entered again from within its
       own run; the names are filled in on that inner pass, and in bash the branches too. */
    case VF_VERBS:
        put_template(out,
                     v->shell == SHELL_FISH  ? fish_verbs
                     : v->shell == SHELL_ZSH ? zsh_verbs
                                             : bash_verbs,
                     v);
        break;
    case VF_VERB_CHOICE:
        put_template(out,
                     v->shell == SHELL_FISH  ? fish_choice
                     : v->shell == SHELL_ZSH ? zsh_choice
                                             : bash_choice,
                     v);
        break;
    /* For a program called my-tool bash gets "$_voskar_my_tool_glued". Nothing is written for zsh,
       where compset has already moved the glued text into IPREFIX. */
    case VF_GLUED:
        if (v->shell == SHELL_BASH) {
            fputs("$_voskar_", out);
            put_identifier(out, v->program);
            fputs("_glued", out);
        } else if (v->shell == SHELL_FISH) {
            fputs("$glued", out);
        }
        break;
    case VF_VERB_NAMES:
        put_names(out, v, 0);
        break;
    case VF_VERB_WORDS:
        put_names(out, v, 1);
        break;
    default:
        put_cases(out, v);
        break;
    }
}

/* Free what make_script made. */
static void free_script(struct VerbScript *script)
{
    /* The count includes a function whose loading or analysis failed, so what it had obtained by
       then is released as well. */
    size_t k;
    for (k = 0; k < script->count; ++k) {
        free(script->functions[k].spellings);
        vsk_release(&script->functions[k].command);
    }
    free(script->functions);
}

/* The functions of the library bytes: each first block of a name, loaded,
 * with its switches' spellings. 0, the message number with error filled
 * in, or -1 without memory for the analysis. */
static int make_script(struct VerbScript *script, const void *bytes, size_t size,
                       const char *library, VskError *error)
{
    LibrarySource source;
    VerbList list;
    VerbEntry *entries;
    size_t n, k, i;
    int code;
    /* Set before anything can fail, since every failure below ends in free_script. */
    script->functions = NULL;
    script->count = 0;
    vski_memory_source(&source, bytes, size);
    vski_verb_list_start(&list, 1, NULL, 0);
    code = vski_read_verbs(&source, library, &list, error);
    entries = code == 0 ? vski_verb_entries(&list) : NULL;
    n = (size_t)list.count;
    if (code == 0 && (entries == NULL || n > (size_t)-1 / sizeof *script->functions))
        code = -1;
    /* An empty library skips the allocation, as calloc may return null for no elements and that
       would pass for lack of memory. The zeroed elements give free_script null spellings for a
       function that never got them. */
    if (code == 0 && n > 0 &&
        (script->functions = (struct VerbFunction *)calloc(n, sizeof *script->functions)) == NULL)
        code = -1;
    for (k = 0; code == 0 && k < n; ++k) {
        /* The slot moves on with the functions kept, not with k: if the second of three entries is
           skipped, the third fills slot 1. Places in the script therefore have no gaps. */
        struct VerbFunction *f = &script->functions[script->count];
        if (entries[k].kind != VERB_FIRST)
            continue;
        for (i = 0; i < VSK_VERB_SIZE; ++i)
            f->name[i] = VSKI_FOLD_LETTER(entries[k].name[i]);
        /* The scripts cut the first word at its first "/" before choosing, so a name containing
           one could never arrive whole and is not offered. */
        f->offered = entries[k].shortest > 0 && memchr(f->name, '/', strlen(f->name)) == NULL;
        /* Counted before loading, so that a failure in the steps below still leaves this function
           to free_script. */
        ++script->count;
        /* Looked up by the name as the entry has it, not by the raised copy. */
        code = vsk_load_memory(bytes, size, library, entries[k].name, &f->command, error);
        if (code != 0)
            break;
        f->count = vski_count_switches(&f->command);
        /* A function without switches skips both steps, so a null from malloc here does mean lack
           of memory. */
        if (f->count > 0 &&
            ((f->spellings = (SwitchSpelling *)malloc(f->count * sizeof *f->spellings)) == NULL ||
             !vski_analyse_spellings(&f->command, f->spellings)))
            code = -1;
    }
    free(entries);
    vski_free_verbs(&list);
    /* On failure nothing is left for the caller to free. */
    if (code != 0)
        free_script(script);
    return code;
}

int write_verb_completion(FILE *out, enum CompletionShell shell, const void *bytes, size_t size,
                          const char *library, const char *program, VskError *error)
{
    struct VerbScript script;
    struct Values v;
    /* Everything that can fail before output happens here, so a nonzero return leaves out
       untouched. */
    int code = make_script(&script, bytes, size, library, error);
    if (code != 0)
        return code;
    v.shell = shell;
    v.quoting = shell == SHELL_FISH ? QUOTE_FISH : QUOTE_SH;
    /* Outside the branches no function is chosen yet: a null command and a count of 0 make the
       switch, help and positional fields come out empty, and put_cases supplies the real values
       for each function. */
    v.command = NULL;
    v.spellings = NULL;
    v.count = 0;
    v.function = "each command";
    v.program = program;
    /* Not being null, this keeps the template lines that hold a verb field alone. It points at the
       local script, which must outlive put_template. */
    v.verbs = &script;
    put_template(out, completion_template(shell), &v);
    free_script(&script);
    return 0;
}
