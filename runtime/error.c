/* error.c - the runtime's one error funnel: a code, its message from the
 * table, and the subject the message quotes kept behind it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "messages.h"

/* The message's format with its %s replaced by subject[0..length) (raised
 * when raise is set), written into buffer as far as size allows (no NUL);
 * returns the whole length. The runtime's own bounded formatter: it needs
 * no more than this one conversion. */
static size_t format_message(char *buffer, size_t size, const char *format, const char *subject,
                             size_t length, int raise)
{
    size_t used = 0, i;
    for (; *format != '\0'; ++format) {
        if (format[0] == '%' && format[1] == 's') {
            for (i = 0; i < length; ++i, ++used)
                if (used < size)
                    buffer[used] = raise ? VSKI_FOLD(subject[i]) : subject[i];
            ++format;
        } else {
            if (used < size)
                buffer[used] = *format;
            ++used;
        }
    }
    return used;
}

int vski_fail(VskError *error, int code, const char *subject, size_t length)
{
    return vski_fail_full(error, code, subject, length, NULL, 0, NULL, 0);
}

int vski_fail_token(VskError *error, int code, const char *subject, size_t length,
                    const char *token, size_t token_length)
{
    return vski_fail_full(error, code, subject, length, token, token_length, NULL, 0);
}

/* The allocation: the message and its NUL, then (where the message quotes
 * something) the subject as shown and its NUL and the token and its NUL,
 * then the origin and its NUL (empty: none). */
int vski_fail_full(VskError *error, int code, const char *subject, size_t length,
                   const char *token, size_t token_length, const char *origin,
                   size_t origin_length)
{
    const Message *message = vski_message(code);
    size_t text_length, size, at;
    char *text;
    int raise;
    if (error == NULL)
        return code;
    vsk_error_free(error);
    error->code = code;
    if (message == NULL)
        return code;
    if (subject == NULL)
        length = 0;
    if (token == NULL)
        token_length = 0;
    if (origin == NULL)
        origin_length = 0;
    /* A format is under 256 bytes: with the subject twice and the token
     * and the origin each below a fifth of size_t, no size below can wrap. */
    if (length > ((size_t)-1 - 256) / 5 || token_length > ((size_t)-1 - 256) / 5 ||
        origin_length > ((size_t)-1 - 256) / 5)
        return code;                            /* no memory could hold it */
    raise = message->subject == SUBJECT_RAISED;
    text_length = format_message(NULL, 0, message->format, subject, length, raise);
    size = text_length + 1 + origin_length + 1;
    if (message->subject != SUBJECT_NONE)
        size += length + 1 + token_length + 1;
    text = (char *)malloc(size);
    if (text == NULL)
        return code;
    format_message(text, text_length, message->format, subject, length, raise);
    text[text_length] = '\0';
    at = text_length + 1;
    if (message->subject != SUBJECT_NONE) {
        format_message(text + at, length, "%s", subject, length, raise);
        at += length;
        text[at++] = '\0';
        if (token_length > 0)
            memcpy(text + at, token, token_length);
        at += token_length;
        text[at++] = '\0';
    }
    if (origin_length > 0)
        memcpy(text + at, origin, origin_length);
    text[at + origin_length] = '\0';
    error->message = text;
    return code;
}

/* What lies behind the message's NUL: the subject, then the token. */
const char *vski_kept_subject(const VskError *error)
{
    const Message *message;
    if (error == NULL || error->message == NULL)
        return NULL;
    message = vski_message(error->code);
    if (message == NULL || message->subject == SUBJECT_NONE)
        return NULL;
    return error->message + strlen(error->message) + 1;
}

const char *vsk_error_subject(const VskError *error)
{
    return vski_kept_subject(error);
}

const char *vski_error_token(const VskError *error)
{
    const char *subject = vski_kept_subject(error);
    if (subject == NULL || error->code != VSK_ILLEGAL_SWITCH)
        return NULL;
    return subject + strlen(subject) + 1;
}

const char *vski_error_origin_text(const VskError *error)
{
    const char *at = vski_kept_subject(error);
    if (at != NULL) {
        at += strlen(at) + 1;                   /* the token */
        return at + strlen(at) + 1;
    }
    if (error == NULL || error->message == NULL || vski_message(error->code) == NULL)
        return NULL;
    return error->message + strlen(error->message) + 1;
}

void vski_error_set_origin(VskError *error, const char *origin, size_t length)
{
    VskError with;
    const char *subject = vski_kept_subject(error), *token = NULL;
    if (error == NULL || error->message == NULL)
        return;
    if (subject != NULL)
        token = subject + strlen(subject) + 1;
    with.code = 0;
    with.message = NULL;
    vski_fail_full(&with, error->code, subject, subject != NULL ? strlen(subject) : 0, token,
                   token != NULL ? strlen(token) : 0, origin, length);
    if (with.message == NULL)
        return;                                 /* no memory: the message without it */
    vsk_error_free(error);
    *error = with;
}

const char *vsk_error_origin(const VskError *error)
{
    const char *origin = vski_error_origin_text(error);
    return origin != NULL && origin[0] != '\0' ? origin : NULL;
}

void vski_print_error(const VskError *error)
{
    if (error->message != NULL)
        fputs(error->message, stdout);
    else
        fputs(vsk_message_format(error->code == VSK_NO_MEMORY_FOR_SWITCH ? VSK_NO_MEMORY_FOR_SWITCH
                                                                         : VSK_NO_MEMORY),
              stdout);
}

void vski_exit_with(const VskError *error)
{
    vski_print_error(error);
    vsk_fatal_exit();
}

void vsk_error_free(VskError *error)
{
    if (error == NULL)
        return;
    free(error->message);
    error->message = NULL;
    error->code = 0;
}
