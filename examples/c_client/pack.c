/* pack - a client program in C that takes the switches its user always
 * wants from the variable PACKCMD and its list of files from response
 * files, as DOS programs with long lists do:
 *
 *   pack ARCHIVE FILE... [/LEVEL=n] [/VERBOSE | /NOVERBOSE]
 *   set PACKCMD=/LEVEL=9 /VERBOSE
 *   pack BACKUP @FILES.RSP
 *
 * It packs nothing: it says what it would pack. Its definition is built
 * in code, a record for each of the 32 positions.
 */
#include <stdio.h>
#include <string.h>

#include <voskar/params.h>

#define POSITIONS 32

static ParamDef records[POSITIONS + 2];
static CommandDef pack;

/* The records: P1 the archive (asked for), P2 to P32 the files, then
 * /LEVEL=n (5 unless given) and /VERBOSE. */
static void define(void)
{
    int i;
    for (i = 0; i < POSITIONS; ++i) {
        ParamDef *p = &records[i];
        p->flags = i == 0 ? PF_REQUIRED : 0;
        p->name[0] = 'P';
        if (i + 1 >= 10) {
            p->name[1] = (char)('0' + (i + 1) / 10);
            p->name[2] = (char)('0' + (i + 1) % 10);
        } else {
            p->name[1] = (char)('0' + i + 1);
        }
        p->prompt = i == 0 ? "Archive" : NULL;
        p->next = &records[i + 1];
    }
    records[POSITIONS].flags = PF_SWITCH | VALUE_REQUIRED | DEFAULT_STRING;
    strcpy(records[POSITIONS].name, "LEVEL");
    records[POSITIONS].default_text = "5";
    records[POSITIONS].next = &records[POSITIONS + 1];
    records[POSITIONS + 1].flags = PF_SWITCH | PF_NEGATABLE;
    strcpy(records[POSITIONS + 1].name, "VERBOSE");
    pack.count = POSITIONS + 2;
    pack.first = &records[0];
}

int main(int argc, char **argv)
{
    VskParseOptions options;
    VskError error;
    const char *origin;
    int files = 0, i, verbose;
    error.code = 0;
    error.message = NULL;
    define();
    options.size = sizeof options;
    options.prompter = NULL;                /* the console asks for the archive */
    options.environment = "PACKCMD";
    options.response_files = 1;
    if (vsk_parse_with(&pack, argc, argv, &options, &error) != 0) {
        origin = vsk_error_origin(&error);
        fputs(error.message != NULL ? error.message : vsk_message_format(VSK_NO_MEMORY), stdout);
        if (origin != NULL) {
            fputs("(in ", stdout);
            fputs(origin, stdout);
            fputs(")\n", stdout);
        }
        vsk_error_free(&error);
        vsk_release(&pack);
        return 1;
    }
    verbose = vsk_is_on(&records[POSITIONS + 1]);
    for (i = 1; i < POSITIONS; ++i) {
        if (records[i].status != ST_GIVEN)
            continue;
        ++files;
        if (verbose) {
            fputs("  ", stdout);
            fputs(records[i].value, stdout);
            fputs("\n", stdout);
        }
    }
    fputs(records[0].value, stdout);
    fputs(": ", stdout);
    if (files >= 10)
        putchar('0' + files / 10);
    putchar('0' + files % 10);
    fputs(" files at level ", stdout);
    fputs(vsk_value(&records[POSITIONS]), stdout);
    fputs("\n", stdout);
    vsk_release(&pack);
    return 0;
}
