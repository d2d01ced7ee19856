// error.cpp - the runtime's one error funnel: a code and its exact message.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "internal.h"
#include "runtime_messages.h"

// fail stores the code and a heap message in the caller's VskError, which owns it until
// vsk_error_free. If formatting or memory fails, the code stays with a null message. exit_with
// then prints a fixed text chosen by the code.
int voskar::fail(VskError *error, int code, const char *format, ...)
{
    if (error == nullptr)
        return code;
    // The old message goes before the new one is formatted, so no argument may point into it.
    vsk_error_free(error);
    error->code = code;
    va_list args;
    va_start(args, format);
    // This pass only measures, and it uses up args, hence the second va_start before writing.
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0)
        return code;
    char *message = static_cast<char *>(std::malloc(static_cast<size_t>(length) + 1));
    if (message != nullptr) {
        va_start(args, format);
        std::vsnprintf(message, static_cast<size_t>(length) + 1, format, args);
        va_end(args);
    }
    error->message = message;
    return code;
}

void voskar::exit_with(const VskError *error)
{
    if (error->message != nullptr)
        std::fputs(error->message, stdout);
    else
        std::fputs(error->code == 13 ? MSG_VSK13 : MSG_VSK06, stdout);
    vsk_fatal_exit();
}

extern "C" void vsk_error_free(VskError *error)
{
    if (error == nullptr)
        return;
    std::free(error->message);
    error->message = nullptr;
    error->code = 0;
}
