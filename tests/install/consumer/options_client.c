/* options_client - a parse with an environment variable and response
 * files, as a program gets it from vsk_parse_with: every rule of the two,
 * each case's records or its message with subject and origin. Works in a
 * directory of its own under /tmp, which it removes; one VskError and one command serve every case. Built as C90. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unistd.h>

#include <voskar/params.h>

/* Runs each parse case in a fresh temporary directory: main creates it, writes the fixture files
   there, calls parse once per case and then cleans up. The cases share one chain of definitions
   and one error, so each parse starts from what the last one left behind. These first lines are
   tentative definitions, which let each initialiser below take the address of a definition that
   follows it. */
static ParamDef second;
static ParamDef log_switch;
static ParamDef verbose;
static ParamDef output;
static ParamDef first = {0, "P1", NULL, NULL, &second, ST_ABSENT, NULL};
static ParamDef second = {0, "P2", NULL, NULL, &log_switch, ST_ABSENT, NULL};
static ParamDef log_switch = {PF_SWITCH | VALUE_OPTIONAL, "LOG", NULL, NULL, &verbose, ST_ABSENT,
                              NULL};
static ParamDef verbose = {PF_SWITCH | PF_NEGATABLE, "VERBOSE", NULL, NULL, &output, ST_ABSENT,
                           NULL};
static ParamDef output = {PF_SWITCH | VALUE_REQUIRED, "OUTPUT", NULL, NULL, NULL, ST_ABSENT, NULL};
/* The 5 is the length of the chain P1, P2, LOG, VERBOSE, OUTPUT; a definition linked in or taken
   out changes this number too. */
static CommandDef command = {5, &first};

static const char *files[][2] = {
    {"A.RSP", "! the defaults\n/LOG=\"my file\" \"a\"\"b\"\n  ! indented\n@@x\n"},
    {"THIRD.RSP", "a\n\n  /V /zz\n"},
    {"SELF.RSP", "/V @SELF.RSP\n"},
    {"Q.RSP", "x\n/LOG=\"open\ny\n"},
    {"AT.RSP", "/O=@x @\n"}};

/* Write the fixture files into the current directory: 0, or 1. */
static int write_files(void)
{
    size_t i;
    for (i = 0; i < sizeof files / sizeof files[0]; ++i) {
        FILE *f = fopen(files[i][0], "wb");
        /* fputs may do no more than fill the buffer, so a full disk can first show up in fclose;
           its result counts as well. */
        if (f == NULL || fputs(files[i][1], f) < 0 || fclose(f) != 0)
            return 1;
    }
    return 0;
}

static void remove_files(void)
{
    size_t i;
    /* A failed remove is not reported here; the file left behind makes main's rmdir fail instead. */
    for (i = 0; i < sizeof files / sizeof files[0]; ++i)
        remove(files[i][0]);
}

/* One case: variable OPT_TEST set to value (null: unset), the arguments
 * a and b (null: fewer), parsed with the variable and response files. */
static void parse(const char *name, const char *value, const char *a, const char *b,
                  VskError *error)
{
    /* Holds the program name and at most two arguments; argc is what marks where the filled part
       ends. */
    char *argv[3];
    int argc = 1, code;
    VskParseOptions options;
    const ParamDef *p;
    argv[0] = (char *)"options_client";
    if (a != NULL)
        argv[argc++] = (char *)a;
    if (b != NULL)
        argv[argc++] = (char *)b;
    /* The environment outlives a case, so the variable is set or unset each time. An empty value
       still sets it, which keeps "variable empty" apart from "variable unset". */
    if (value != NULL)
        setenv("OPT_TEST", value, 1);
    else
        unsetenv("OPT_TEST");
    /* The structure is not cleared first, so each member the library reads must be assigned here. */
    options.size = sizeof options;
    options.prompter = &vsk_no_prompts;
    options.environment = "OPT_TEST";
    options.response_files = 1;
    code = vsk_parse_with(&command, argc, argv, &options, error);
    printf("%s: %d", name, code);
    if (code != 0) {
        const char *subject = vsk_error_subject(error), *origin = vsk_error_origin(error);
        /* The precision below is length - 1, which drops the message's last character and keeps
           the brackets on one line. With no message, 1 gives precision 0. */
        size_t length = error->message != NULL ? strlen(error->message) : 1;
        printf(" [%.*s] [%s] [%s]\n", (int)length - 1,
               error->message != NULL ? error->message : "", subject != NULL ? subject : "(none)",
               origin != NULL ? origin : "(command line)");
        return;
    }
    for (p = command.first; p != NULL; p = p->next)
        if (p->status != ST_ABSENT)
            printf(" %s=%d[%s]", p->name, p->status, vsk_value(p) != NULL ? vsk_value(p) : "");
    printf("\n");
}

int main(void)
{
    /* mkdtemp replaces the X's in place, so this must be a writable array; made then points into
       it. */
    char dir[] = "/tmp/options_client.XXXXXX";
    char *made;
    VskError error = {0, NULL};
    made = mkdtemp(dir);
    /* The order matters: chdir comes before write_files, so that the fixtures land in the new
       directory. */
    if (made == NULL || chdir(made) != 0 || write_files() != 0) {
        printf("options_client: no directory of its own to work in\n");
        return 1;
    }
    parse("variable switches kept", "/LOG=env /V", "x", NULL, &error);
    parse("command line decides", "/LOG=env /V", "/LOG=cmd/NOV", "x", &error);
    parse("variable quoted", "/LOG=\"my file\"\t/O=C:\\DIR\\", NULL, NULL, &error);
    parse("variable doubled quote", "/LOG=\"a\"\"b\" /O=\"\"", NULL, NULL, &error);
    parse("variable blank", " \t ", "x", NULL, &error);
    parse("variable empty", "", "x", NULL, &error);
    parse("variable unset", NULL, "x", NULL, &error);
    parse("variable positional", "/V x", NULL, NULL, &error);
    parse("variable illegal switch", "/V /zz", "x", NULL, &error);
    parse("variable unclosed quote", "/LOG=\"a b", NULL, NULL, &error);
    parse("variable file is no file", "@A.RSP", NULL, NULL, &error);
    parse("file comments and quotes", NULL, "@A.RSP/V", NULL, &error);
    parse("doubled at", NULL, "@@x", NULL, &error);
    parse("value holding at", NULL, "/LOG=@A.RSP", "@AT.RSP", &error);
    parse("missing file", NULL, "/zz", "@MISSING.RSP", &error);
    parse("file naming itself", NULL, "@SELF.RSP", NULL, &error);
    parse("unclosed quote in file", NULL, "@Q.RSP", NULL, &error);
    parse("illegal switch on third line", NULL, "@THIRD.RSP", NULL, &error);
    /* Runs straight after the cases meant to be refused, with the same command and error, so
       anything they left behind would show here. */
    parse("after the refusals", "/V", "@A.RSP", NULL, &error);
    vsk_error_free(&error);
    vsk_release(&command);
    remove_files();
    /* Steps out of the directory before removing it; made is an absolute path, so it still
       resolves from "/". */
    if (chdir("/") != 0 || rmdir(made) != 0) {
        printf("options_client: its directory stays\n");
        return 1;
    }
    return 0;
}
