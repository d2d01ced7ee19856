/* params.h - command definitions and the command-line parser.
 *
 * A program describes one function's command line as a CommandDef: a counted,
 * singly linked list of ParamDef records, one per positional parameter
 * (P1, P2, ...) and per switch. It installs the definition in current_command
 * and calls parse_command_line; afterwards every record carries a status and,
 * where the status gives one, a value. Any error prints a numbered message
 * and ends the process with exit status 1.
 *
 * Usable from C and C++.
 */
#ifndef VOSKAR_PARAMS_H
#define VOSKAR_PARAMS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The flags word, bit for bit as a library file stores it. */
typedef uint16_t ParamFlags;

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
typedef int16_t ParamStatus;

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
    int16_t count;              /* length of the list; not consulted by the parser */
    ParamDef *first;            /* null for a function without parameters or switches */
} CommandDef;

/* The definition parse_command_line works on; null at program start. */
extern CommandDef *current_command;

/* Parse argv[1..argc-1] against current_command; returns only on success. */
void parse_command_line(const char *function_name, int argc, char **argv);

/* Load the first function named function_name (letter case aside) from the
 * library file library_name into command; returns only on success. */
void load_function(const char *library_name, const char *function_name,
                   CommandDef *command);

/* Leave the process after a fatal message has been written: exit status 1.
 * Every fatal end of the runtime and the compiler goes through here. */
#if defined(__cplusplus) && __cplusplus >= 201103L
[[noreturn]]
#elif defined(__GNUC__)
__attribute__((noreturn))
#endif
void fatal_exit(void);

#ifdef __cplusplus
}
#endif

#endif
