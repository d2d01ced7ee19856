// fuzz_verbs - vsk_parse_verb_memory and vsk_format_verbs_memory over
// library bytes and command lines from the input: a call gives 0 or one
// whole numbered message; a word refused, or a library that cannot be
// read, leaves the command as it was and the verb empty; a chosen command
// is the one vsk_load_memory loads by that name; the suggestions for
// ?VSK17 and ?VSK18 need no command; the verb list's length is what it
// writes, one line per block that is no help block.
//
// Input: a first line of arguments separated by blanks (argv[0] is
// "prog"), a second line that the prompter answers (none when the line is
// empty), then the library's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <voskar/params.h>

#include "fuzz_check.h"

namespace {

std::string_view line_of(std::string_view &text)
{
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

struct Answers {
    std::string line;
    int left;
};

char *answer(void *context, const char *)
{
    Answers *answers = static_cast<Answers *>(context);
    if (answers->left == 0 || answers->line.empty())
        return nullptr;
    --answers->left;
    char *copy = static_cast<char *>(std::malloc(answers->line.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, answers->line.c_str(), answers->line.size() + 1);
    return copy;
}

void check_message(const VskError &error, int code)
{
    FUZZ_CHECK(error.code == code);
    FUZZ_CHECK(vsk_message_format(code) != nullptr);
    if (error.message != nullptr) {
        size_t n = std::strlen(error.message);
        FUZZ_CHECK(n > 8 && std::strncmp(error.message, "?VSK", 4) == 0);
        FUZZ_CHECK(error.message[n - 1] == '\n');    // (a subject from the library may hold more)
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string_view words = line_of(input);
    Answers answers{std::string(line_of(input)), 3};
    if (answers.line.find('\0') != std::string::npos)
        answers.line.clear();
    std::vector<std::string> arguments = {"prog"};
    for (size_t at = 0; at <= words.size();) {
        size_t end = words.find(' ', at);
        if (end == std::string_view::npos)
            end = words.size();
        arguments.emplace_back(words.substr(at, end - at));
        at = end + 1;
        if (arguments.size() > 40)
            break;
    }
    if (words.empty())
        arguments.pop_back();
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    const void *bytes = input.data();

    CommandDef command = {0, nullptr};
    VskError error = {0, nullptr};
    char verb[VSK_VERB_SIZE];
    std::memset(verb, 'x', sizeof verb);
    VskPrompter prompter = {answer, &answers};
    int code = vsk_parse_verb_memory(bytes, input.size(), "LIB.VSL", &command, verb, argc,
                                     argv.data(), &prompter, &error);
    FUZZ_CHECK(std::memchr(verb, '\0', sizeof verb) != nullptr);
    if (code != 0)
        check_message(error, code);
    if (verb[0] == '\0') {
        FUZZ_CHECK(command.count == 0 && command.first == nullptr);
    } else {
        // The chosen command is the load of that name.
        CommandDef loaded = {0, nullptr};
        VskError load_error = {0, nullptr};
        FUZZ_CHECK(vsk_load_memory(bytes, input.size(), "LIB.VSL", verb, &loaded, &load_error) ==
                   0);
        FUZZ_CHECK(loaded.count == command.count);
        vsk_release(&loaded);
    }
    if (code == VSK_AMBIGUOUS_COMMAND || code == VSK_UNKNOWN_COMMAND) {
        char lines[512];
        int named = vsk_suggest(nullptr, &error, lines, sizeof lines);
        FUZZ_CHECK(named >= 0);
        int counted = 0;
        for (const char *c = lines; *c != '\0'; ++c)
            counted += *c == '\n';
        FUZZ_CHECK(counted <= named);
    }
    vsk_release(&command);
    vsk_error_free(&error);

    int length = vsk_format_verbs_memory(bytes, input.size(), "LIB.VSL", nullptr, 0, &error);
    if (length < 0) {
        FUZZ_CHECK(error.code != 0);
        check_message(error, error.code);
    } else {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        FUZZ_CHECK(vsk_format_verbs_memory(bytes, input.size(), "LIB.VSL", text.data(),
                                           text.size(), &error) == length);
        FUZZ_CHECK(std::strlen(text.data()) == static_cast<size_t>(length));
        FUZZ_CHECK(length == 0 || text[static_cast<size_t>(length) - 1] == '\n');
    }
    vsk_error_free(&error);
    return 0;
}
