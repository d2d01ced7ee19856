/* messages.h - the runtime's message table (messages.c): every ?VSKnn text
 * is written there and nowhere else. */
#ifndef VOSKAR_RUNTIME_MESSAGES_H
#define VOSKAR_RUNTIME_MESSAGES_H

#include <voskar/params.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What a message does with its subject. */
typedef enum Subject {
    SUBJECT_NONE,           /* quotes nothing: no subject is kept */
    SUBJECT_SHOWN,          /* shown as given */
    SUBJECT_RAISED,         /* shown with the letters a-z raised */
    SUBJECT_FIXED           /* written in the format itself ('NO') */
} Subject;

/* One message: its number (a VskCode), its exact format (at most one %s,
 * the subject) and what it does with its subject. */
typedef struct Message {
    VskCode code;
    const char *format;
    Subject subject;
} Message;

/* The message numbered code; null for a number that is no message. */
const Message *vski_message(int code);

/* The prompt for a missing parameter: "_" label ": ". */
#define VSKI_PROMPT_FORMAT "_%s: "

/* Where a word from an environment variable came from: this, then the
 * variable's name. */
#define VSKI_ORIGIN_ENVIRONMENT "environment variable "

#ifdef __cplusplus
}
#endif

#endif
