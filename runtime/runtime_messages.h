/* runtime_messages.h - every message the runtime writes, in one place. */
#ifndef VOSKAR_RUNTIME_MESSAGES_H
#define VOSKAR_RUNTIME_MESSAGES_H

/* Holds printf formats for numbered errors and the console prompt; scan.cpp passes them to fail
   along with the matching number. Arguments must fit the conversions: %s takes a terminated
   string, %.*s an int length and then a pointer. */
#define MSG_VSK01 "?VSK01: Library file '%s' not found\n"
#define MSG_VSK02 "?VSK02: File '%s' is not a library file\n"
#define MSG_VSK03 "?VSK03: Function '%s' not found\n"
#define MSG_VSK04 "?VSK04: Library file '%s' is damaged\n"
#define MSG_VSK05 "?VSK05: Input ended while prompting for '%s'\n"
#define MSG_VSK06 "?VSK06: Insufficient memory to process command line parameters\n"
#define MSG_VSK07 "?VSK07: Ambiguous switch, '%.*s'\n"  /* the typed name, raised after */
/* Offset of the typed name in the formatted message, 27: sizeof counts the terminating zero, hence
   the - 1. The literal repeats the start of MSG_VSK07, so change both together. */
#define MSG_VSK07_NAME_AT (sizeof "?VSK07: Ambiguous switch, '" - 1)
#define MSG_VSK08 "?VSK08: Illegal switch, '%.*s'\n"    /* the typed name as typed */
#define MSG_VSK09 "?VSK09: Switch '%.*s' is negated and has value\n"
#define MSG_VSK10 "?VSK10: Value not allowed for switch '%.*s'\n"
#define MSG_VSK11 "?VSK11: Switch '%.*s' may not be negated\n"
#define MSG_VSK12 "?VSK12: Value is required for switch '%.*s'\n"
#define MSG_VSK13 "?VSK13: Insufficient memory to process switch options\n"
/* The length is needed because a piece such as "abc" in "abc/x" ends at the slash, not at a zero. */
#define MSG_VSK14 "?VSK14: Invalid parameter, '%.*s'\n"
#define MSG_VSK15 "?VSK15: Invalid switch, 'NO'\n"
#define MSG_VSK16 "?VSK16: No command definition to parse\n"

/* Has no newline, so ask_console flushes stdout before reading. A second parameter without prompt
   text shows "_P2: ". */
#define PROMPT_FORMAT "_%s: "

#endif
