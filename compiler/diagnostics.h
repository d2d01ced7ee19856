// diagnostics.h - every message of the definition compiler, in one place.
// Line numbers and counts are longs: they never wrap.
#ifndef VOSKAR_COMPILER_DIAGNOSTICS_H
#define VOSKAR_COMPILER_DIAGNOSTICS_H

#include <voskar/params.h>     // the version of the sign-on


// Holds the texts the compiler prints as string literal macros, so that a format handed to report
// can be checked against its arguments at compile time. The callers supply the arguments in the
// order of the conversions, and a line number or error count must be passed as a long to match
// %ld. Changing a conversion here therefore means changing every call that uses the macro.
#define VOSKAR_TEXT_(x) #x
// The extra step lets the argument expand before # quotes it: with a major version of 2 this gives
// "2", while VOSKAR_TEXT_ used directly would give "VOSKAR_VERSION_MAJOR".
#define VOSKAR_TEXT(x) VOSKAR_TEXT_(x)
#define SIGN_ON                                                                                    \
    "vsdc " VOSKAR_TEXT(VOSKAR_VERSION_MAJOR) "." VOSKAR_TEXT(VOSKAR_VERSION_MINOR)                \
    ", the VOSKAR definition compiler. Copyright (c) 2026 the VOSKAR project.\n"
#define RIGHTS_NOTICE "Copyright (c) 2026 the VOSKAR project"

// driver
#define MSG_FILE_NOT_FOUND      "?File '%s' not found\n"
// Also reported when the host path of the name comes back null, before any creation is tried.
#define MSG_NOT_CREATED         "?File '%s' could not be created\n"
#define MSG_READ_ERROR          "?Error reading file '%s'\n"
#define MSG_REPLACES_SOURCE     "?Library file '%s' would replace the source\n"
#define MSG_WRITE_ERROR         "?Error writing library file '%s'\n"
// Reported as DIAG_PLAIN, so a temporary left behind does not change the exit status.
#define MSG_TEMPORARY_LEFT      "?Temporary file '%s' could not be removed\n"
// The precision cuts the quoted text: of a field of 40 characters the first 30 are shown.
#define MSG_SYNTAX              "?Syntax error at [%-.30s], line %ld\n"
#define LISTING_LINE            "%05ld: %-.72s\n"

// headers and parameter lines
#define MSG_END_OUTSIDE         "?':(END)' out of function body...ignored\n"
#define MSG_BAD_FUNCTION_NAME   "?Invalid function name at line %ld\n"
#define MSG_PARAM_NAME          "?Parameter name invalid in context, line %ld\n"
#define MSG_PARAM_OUTSIDE       "?Parameter definition outside function body at line %ld\n"
#define MSG_PARAM_AFTER_SWITCH  "?Parameter definitions must come before switches, line %ld\n"
#define MSG_NO_MEMORY           "?Insufficient memory at line %ld\n"
#define MSG_TOO_MANY            "?Too many parameters/switches at line %ld\n"
#define MSG_REQUIRED_DEFAULT    "?REQUIRED keyword cannot apply with default parameters, line %ld\n"
#define MSG_REPEATED_REQUIRED   "?Repeated REQUIRED keyword at line %ld\n"
#define MSG_PROMPT_ORDER        "?PROMPT specification must follow REQUIRED keyword, line %ld\n"
#define MSG_PARAM_DEFAULT       "?DEFAULT keyword duplicated or in REQUIRED context, line %ld\n"

// keyword strings
#define MSG_PROMPT_NO_EQUALS    "?PROMPT keyword must supply prompt string, line %ld\n"
#define MSG_PROMPT_NO_QUOTE     "?PROMPT keyword introduces invalid prompt string, line %ld\n"
#define MSG_PROMPT_LENGTH       "?Prompt string of invalid length, line %ld\n"
#define MSG_DEFAULT_NO_EQUALS   "DEFAULT keyword must supply default string, line %ld\n"
#define MSG_DEFAULT_NO_QUOTE    "?DEFAULT keyword introduces invalid default string, line %ld\n"
#define MSG_DEFAULT_LENGTH      "?Default string of invalid length, line %ld\n"

// switch lines
#define MSG_SWITCH_NAME_LENGTH  "?Switch name '%s' is of illegal length, line %ld\n"
#define MSG_SWITCH_OUTSIDE      "?Switch definition outside function body at line %ld\n"
// The precision ends the name after 16 characters even where no NUL follows, as a switch name of
// the greatest length is stored without one.
#define MSG_CONFLICT            "?Conflicting switch with %.16s defined previously at line %ld\n"
#define MSG_REPEATED_NEGATABLE  "?Repeated NEGATABLE keyword at line %ld\n"
#define MSG_REPEATED_DEFAULT    "?Repeated DEFAULT keyword at line %ld\n"
#define MSG_REQUIRED_NO_DEFAULT "?Required value switches cannot have default values, line %ld\n"
#define MSG_REPEATED_VALUE      "?Repeated VALUE keyword at line %ld\n"
#define MSG_REQUIRED_WITH_TEXT  "?REQUIRED keyword cannot apply with default value, line %ld\n"
#define MSG_REQUIRED_NEEDS_VALUE "?REQUIRED keyword applies to switches with values, line %ld\n"

// after the usage text of --help
#define USAGE_NAMES             "File names use \"\\\" for directories, as in DEFS\\DEMO (\"/\" begins a switch).\n"
// help texts: the HELP keyword and description lines
#define MSG_HELP_NO_EQUALS      "?HELP keyword must supply help string, line %ld\n"
#define MSG_HELP_NO_QUOTE       "?HELP keyword introduces invalid help string, line %ld\n"
#define MSG_HELP_LENGTH         "?Help string of invalid length, line %ld\n"
#define MSG_DESCRIPTION_OUTSIDE "?Description line outside function body at line %ld\n"
#define MSG_DESCRIPTION_OPEN    "?Description line not closed, line %ld\n"
#define MSG_DESCRIPTION_LENGTH  "?Description string of invalid length, line %ld\n"
#define MSG_TOO_MANY_HELP       "?Too many help texts in function, line %ld\n"

// on standard error, when standard output lost text or was closed at start
#define MSG_OUTPUT_LOST         "vsdc: cannot write standard output\n"

// summaries
#define SUMMARY_COMPILED        "\nCompiled %s with %d parameters/switches\n"
// The %s takes the plural's ending: 1 with an empty string reads "1 error detected.", 3 with "s"
// reads "3 errors detected."
#define SUMMARY_ERRORS          "%ld error%s detected.\n\n"

#endif
