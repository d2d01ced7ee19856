/* voskar/params.h - command definitions, the command-line parser, the loader
 * of compiled functions and the host file-name layer.
 *
 * A program describes one function's command line as a CommandDef: a counted,
 * singly linked list of ParamDef records, one per positional parameter
 * (P1, P2, ...) and per switch. After a parse every record carries a status
 * and, where the status gives one, a value.
 *
 * Two forms of every call: parse_command_line and load_function print a
 * numbered message and end the process with exit status 1 on any error; the
 * vsk_ calls do the same work, return the message number and the message
 * text, and never write or exit.
 *
 * Usable from C and C++.
 */
#ifndef VOSKAR_PARAMS_H
#define VOSKAR_PARAMS_H

#include <stddef.h>
#include <stdio.h>

#include <voskar/library_file.h>

#define VOSKAR_VERSION_MAJOR 1
#define VOSKAR_VERSION_MINOR 1
#define VOSKAR_VERSION_PATCH 0

/* VOSKAR_API marks what the runtime exports; everything else is hidden. */
#if defined(_WIN32) && defined(VOSKAR_SHARED)
#  if defined(VOSKAR_BUILDING)
#    define VOSKAR_API __declspec(dllexport)
#  else
#    define VOSKAR_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define VOSKAR_API __attribute__((visibility("default")))
#else
#  define VOSKAR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The flags word, bit for bit as a library file stores it. */
typedef VskUint16 ParamFlags;

enum {
    PF_NEGATABLE   = 0x0001, /* a switch may be given in its NO form */
    PF_VALUE       = 0x0006, /* value mode (two bits): */
    VALUE_NONE     = 0x0000, /*   the switch takes no value */
    VALUE_OPTIONAL = 0x0002, /*   it may be given with a value */
    VALUE_REQUIRED = 0x0004, /*   it must be, unless negated; 0x0006 acts as optional */
    PF_REQUIRED    = 0x0008, /* a parameter is prompted for when not given */
    PF_SWITCH      = 0x0010, /* the record is a switch, not a parameter */
    PF_DEFAULT     = 0x0060, /* default mode (two bits): */
    DEFAULT_NONE   = 0x0000, /*   no default */
    DEFAULT_ON     = 0x0020, /*   a switch is on when not given */
    DEFAULT_STRING = 0x0040  /*   default_text holds the default value */
};

/* Result of the last parse of a record. */
typedef VskInt16 ParamStatus;

enum {
    ST_ABSENT        = 0, /* not given, no default in effect */
    ST_DEFAULT_ON    = 1, /* switch not given, on by default */
    ST_GIVEN         = 2, /* parameter with its text, or switch without value */
    ST_DEFAULT_VALUE = 3, /* value is default_text itself */
    ST_GIVEN_VALUE   = 4, /* switch given with a value */
    ST_NEGATED       = 5  /* switch given in its NO form */
};

typedef struct ParamDef {
    ParamFlags flags;
    char name[16];              /* "P1", "P2", ... or the switch name; may fill all 16 bytes */
    const char *prompt;         /* null: prompt with "P%d" */
    const char *default_text;   /* null: no default text */
    struct ParamDef *next;      /* null ends the list */
    ParamStatus status;         /* written by the parser */
    const char *value;          /* written by the parser; see ParamStatus */
} ParamDef;

typedef struct CommandDef {
    VskInt16 count;             /* length of the list; not consulted by the parser */
    ParamDef *first;            /* null for a function without parameters or switches */
} CommandDef;

/* ---- The exiting calls ------------------------------------------------ */

/* The definition parse_command_line works on; null at program start. */
extern VOSKAR_API CommandDef *current_command;

/* Parse argv[1..argc-1] against current_command, prompting on the console;
 * returns only on success, otherwise prints the message and exits 1.
 * Its values live as long as the process. */
VOSKAR_API void parse_command_line(const char *function_name, int argc, char **argv);

/* Load the first function named function_name (letters a-z folded) from the
 * library file library_name into command; returns only on success,
 * otherwise prints the message and exits 1. */
VOSKAR_API void load_function(const char *library_name, const char *function_name,
                              CommandDef *command);

/* ---- The returning calls ---------------------------------------------- */

/* What a failed call reports: start it as {0, NULL}; a call frees a message
 * it already holds, so one VskError serves a loop. */
typedef struct VskError {
    int code;                   /* 0, or nn of the message ?VSKnn */
    char *message;              /* the whole message with its line feed, as the
                                   exiting call prints it; null when code is 0
                                   or memory for it could not be had */
} VskError;

/* Frees error->message and sets the code to 0. */
VOSKAR_API void vsk_error_free(VskError *error);

/* The message numbers by name: VskError.code holds one of them. */
typedef enum VskCode {
    VSK_OK = 0,
    VSK_LIBRARY_NOT_FOUND = 1,   VSK_NOT_A_LIBRARY = 2,
    VSK_FUNCTION_NOT_FOUND = 3,  VSK_LIBRARY_DAMAGED = 4,
    VSK_INPUT_ENDED = 5,         VSK_NO_MEMORY = 6,
    VSK_AMBIGUOUS_SWITCH = 7,    VSK_ILLEGAL_SWITCH = 8,
    VSK_NEGATED_WITH_VALUE = 9,  VSK_VALUE_NOT_ALLOWED = 10,
    VSK_NOT_NEGATABLE = 11,      VSK_VALUE_REQUIRED = 12,
    VSK_NO_MEMORY_FOR_SWITCH = 13, VSK_INVALID_PARAMETER = 14,
    VSK_INVALID_NO = 15,         VSK_NO_DEFINITION = 16,
    VSK_AMBIGUOUS_COMMAND = 17,  VSK_UNKNOWN_COMMAND = 18,
    VSK_ENV_NOT_A_SWITCH = 19,   VSK_RESPONSE_TOO_DEEP = 20,
    VSK_RESPONSE_UNREADABLE = 21, VSK_RESPONSE_UNCLOSED = 22,
    VSK_RESPONSE_TOO_LARGE = 23
} VskCode;

/* The format of message code ("?VSK07: Ambiguous switch, '%s'\n"), its
 * one %s the subject; null for a number that is no message. */
VOSKAR_API const char *vsk_message_format(int code);

/* The text error's message quotes between its single quotes, as the
 * message shows it ("" for empty quotes); null where the message quotes
 * nothing (06, 13, 16) or is itself null. Lives as long as the message.
 * The message must be the runtime's, as the call that failed left it: the
 * subject is read from behind its NUL, so a program's own copy of it, or a
 * message written into the VskError by hand, reads past its end. */
VOSKAR_API const char *vsk_error_subject(const VskError *error);

/* Where answers for missing required parameters come from. */
typedef struct VskPrompter {
    /* One answer for the prompt with this label ("File name", "P2"): a heap
     * string (malloc) without line end, which the runtime takes over, or
     * null when no answer can be had. An empty answer is asked again. */
    char *(*ask)(void *context, const char *label);
    void *context;
} VskPrompter;

/* A prompter that answers nothing: a missing required parameter is ?VSK05. */
extern VOSKAR_API const VskPrompter vsk_no_prompts;

/* A prompter that defers (its ask is null): vsk_parse asks nothing and
 * leaves a required parameter still absent at ST_ABSENT, so that a program
 * can look at /HELP first; vsk_prompt_missing asks later. */
extern VOSKAR_API const VskPrompter vsk_defer_prompts;

/* Parse argv[1..argc-1] against command; prompter null is the console.
 * Returns 0, or the message number with error filled in (error may be null).
 * Values are valid until the next vsk_parse or vsk_release of command. After
 * a refusal the records hold what the tokens before the refused one set
 * (their values valid alike); the command line as a whole was refused. */
VOSKAR_API int vsk_parse(CommandDef *command, int argc, char *const *argv,
                         const VskPrompter *prompter, VskError *error);

/* How vsk_parse_with parses. Set size to sizeof (VskParseOptions): the
 * runtime reads only the fields that lie within it and takes the others
 * as null or 0, so a program built against an older layout keeps working. */
typedef struct VskParseOptions {
    size_t size;                   /* sizeof (VskParseOptions) as the program
                                      was built with it */
    const VskPrompter *prompter;   /* as vsk_parse's (null: the console) */
    const char *environment;       /* null, or the name of a variable whose
                                      switches are parsed before the command
                                      line; "%s" in it stands for the chosen
                                      function's name in a verb parse, for
                                      nothing elsewhere */
    int response_files;            /* nonzero: an argument "@NAME" stands for
                                      the words of the file NAME */
} VskParseOptions;

/* vsk_parse with options: the variable's words (switches only, ?VSK19)
 * before the command line, and response files (?VSK20 to ?VSK23). Null
 * options, or options with only size set, make it vsk_parse with the
 * console. Returns 0, or the message number with error filled in; where
 * the refused word came from a variable or a file, vsk_error_origin says
 * so. */
VOSKAR_API int vsk_parse_with(CommandDef *command, int argc, char *const *argv,
                              const VskParseOptions *options, VskError *error);

/* Where the word that error refused came from: "environment variable NAME",
 * or "NAME:LINE" for a response file; null for the command line, for an
 * error that refused no word and for null. Lives as long as the message. */
VOSKAR_API const char *vsk_error_origin(const VskError *error);

/* Ask for every required parameter of command still ST_ABSENT, exactly as
 * a parse's last step does (prompter null is the console; a prompter whose
 * ask is null answers nothing). Returns 0, or the message number with error
 * filled in: ?VSK05 for the first one left unanswered, ?VSK16 for a null
 * command. */
VOSKAR_API int vsk_prompt_missing(CommandDef *command, const VskPrompter *prompter,
                                  VskError *error);

/* Load a function from a library file into *command, overwriting it.
 * Returns 0, or the message number; on failure *command is unchanged. */
VOSKAR_API int vsk_load(const char *library_name, const char *function_name,
                        CommandDef *command, VskError *error);

/* The same over library bytes in memory; library_name is only the name its
 * messages show. */
VOSKAR_API int vsk_load_memory(const void *bytes, size_t size, const char *library_name,
                               const char *function_name, CommandDef *command,
                               VskError *error);

/* Frees what the runtime allocated for command (loaded records and texts,
 * parser copies); a loaded command becomes {0, NULL}. Null does nothing. */
VOSKAR_API void vsk_release(CommandDef *command);

/* The record whose whole name is name (letters a-z folded); null when none. */
VOSKAR_API ParamDef *vsk_find(const CommandDef *command, const char *name);

/* 1 when a switch is on (default on, given, with a value) or a parameter
 * has a value (given, default); 0 otherwise and for null. */
VOSKAR_API int vsk_is_on(const ParamDef *record);

/* The record's value where its status gives one, otherwise null. */
VOSKAR_API const char *vsk_value(const ParamDef *record);

/* Write a usage text for command into buffer (at most size bytes with the
 * NUL) and return its whole length, like snprintf; -1 when memory for the
 * analysis cannot be had. */
VOSKAR_API int vsk_format_usage(const CommandDef *command, const char *program, char *buffer,
                                size_t size);

/* The HELP text of the record of command whose whole name is name
 * (letters a-z folded): "" for a record without one, null where command
 * has no such record or was not loaded by the runtime. Lives as long as
 * the load. */
VOSKAR_API const char *vsk_help(const CommandDef *command, const char *name);

/* Write the help text of command into buffer as vsk_format_usage writes
 * its usage text, and return its whole length like snprintf (-1 when
 * memory for the analysis cannot be had): the usage line; the function's
 * description lines between two empty lines, where it has any; then each
 * record's line of the usage text, followed by its HELP text's words on
 * lines indented by 6 spaces and no longer than width columns (0: 80;
 * below 20: 20). A command the runtime did not load has its usage text. */
VOSKAR_API int vsk_format_help(const CommandDef *command, const char *program, int width,
                               char *buffer, size_t size);

/* What the user may have meant by the switch that error (of a vsk_parse
 * of command) refused: for ?VSK07 the switches the typed name abbreviates,
 * for ?VSK08 those near the token as typed, nearest first; only switches
 * that can be selected, one a line as the usage text writes them without
 * their value part. For a command word vsk_parse_verb refused (?VSK17,
 * ?VSK18) the functions it begins, or those near it, kept in the error
 * itself: command is not read and may be null. Fills buffer as snprintf
 * does; returns how many it names (0 for other errors), -1 when memory
 * fails. */
VOSKAR_API int vsk_suggest(const CommandDef *command, const VskError *error, char *buffer,
                           size_t size);

/* ---- Commands chosen by their first word ------------------------------ */

/* A function name, 1 to 8 characters, and its NUL. */
#define VSK_VERB_SIZE 9

/* Choose the function of the library file library_name that the first word
 * names (argv[1] before its first "/"; the whole name, or an abbreviation
 * that begins no other function's name), load it into *command (which is
 * overwritten, never read), copy its name as stored into verb (at least
 * VSK_VERB_SIZE bytes) and parse the rest of the command line against it
 * as vsk_parse does: argv[0], the rest of argv[1] from its first "/", then
 * argv[2] on. No word is asked for as "Command" (a deferring prompter is
 * not asked: 0 with verb "" and *command as it was). Returns 0, or the
 * message number with error filled in: a library that cannot be read or a
 * word that chooses nothing (?VSK17, ?VSK18) leaves *command as it was and
 * verb ""; a failed parse leaves the chosen function loaded and named in
 * verb (release it). A null command or verb is ?VSK16. */
VOSKAR_API int vsk_parse_verb(const char *library_name, CommandDef *command, char *verb,
                              int argc, char *const *argv, const VskPrompter *prompter,
                              VskError *error);

/* The same over library bytes in memory; library_name is only the name its
 * messages show. */
VOSKAR_API int vsk_parse_verb_memory(const void *bytes, size_t size, const char *library_name,
                                     CommandDef *command, char *verb, int argc,
                                     char *const *argv, const VskPrompter *prompter,
                                     VskError *error);

/* vsk_parse_verb (bytes null: the library file library_name is read) or
 * vsk_parse_verb_memory with the options of vsk_parse_with: the command
 * line's response files are expanded before the word is taken, and the
 * variable (each "%s" in its name the chosen function's name as stored)
 * is read once the function is chosen, its switches parsed before the
 * rest of the command line. */
VOSKAR_API int vsk_parse_verb_with(const void *bytes, size_t size, const char *library_name,
                                   CommandDef *command, char *verb, int argc,
                                   char *const *argv, const VskParseOptions *options,
                                   VskError *error);

/* Write the library's commands into buffer, one a line in file order, each
 * by its shortest abbreviation with the rest in brackets ("SH[OW]"), and
 * return the whole length as snprintf does; -1 with error filled in when
 * the library cannot be read (?VSK06 when the text would not fit an int). */
VOSKAR_API int vsk_format_verbs(const char *library_name, char *buffer, size_t size,
                                VskError *error);

/* The same over library bytes in memory. */
VOSKAR_API int vsk_format_verbs_memory(const void *bytes, size_t bytes_size,
                                       const char *library_name, char *buffer, size_t size,
                                       VskError *error);

/* ---- File names as users write them ------------------------------------ */

/* The host path for name ("\" for directories, drive dropped, letter case
 * of existing entries found): a heap string, null when memory fails. */
VOSKAR_API char *vsk_host_path(const char *name);

/* fopen of vsk_host_path(name); null when it cannot be opened. */
VOSKAR_API FILE *vsk_host_fopen(const char *name, const char *mode);

/* ---- Internal ---------------------------------------------------------- */

/* The exit path of the exiting calls and of vsdc: exit status 1 through the
 * normal exit. Internal: a program that wants its own exit path uses the
 * returning calls. */
#if defined(__cplusplus) && __cplusplus >= 201103L
[[noreturn]]
#elif defined(__GNUC__)
__attribute__((noreturn))
#endif
VOSKAR_API void vsk_fatal_exit(void);

#ifdef __cplusplus
}
#endif

#endif
