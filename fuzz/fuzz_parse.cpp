// fuzz_parse - vsk_parse over definitions and command lines from the input,
// with no prompts and with a prompter that answers from the input; after
// every parse the records must hold what the status table allows, a failure
// must be one whole numbered message, and vsk_release must free every copy.
//
// Input, in lines (LF):
//   records up to a line "--", one a line: "FF NAME|PROMPT|DEFAULT", FF the
//     flags in two hex digits (another character counts 0), NAME at most 16
//     bytes (an empty parameter name becomes P<k>), a prompt or default that
//     is not there (no "|") is null;
//   arguments up to the next line "--", one a line (argv[0] is "prog");
//   prompt answers, one a line; after the last the prompter has none.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <voskar/params.h>

#include "fuzz_check.h"

namespace {

const size_t max_records = 120, max_arguments = 300, max_answers = 64;

struct Input {
    std::vector<ParamDef> records;
    std::vector<std::string> texts;         // prompts and defaults, kept for the records
    std::vector<std::string> arguments;     // argv[1..]
    std::vector<std::string> answers;
};

unsigned hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return 0;
}

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The records of one definition line; the texts go into input.texts first,
// and the pointers are set once that vector no longer moves.
struct RecordText {
    ParamFlags flags = 0;
    std::string name;
    bool has_prompt = false, has_default = false;
    std::string prompt, default_text;
};

RecordText read_record(std::string_view line)
{
    RecordText r;
    if (line.size() >= 2)
        r.flags = static_cast<ParamFlags>(hex_digit(line[0]) << 4 | hex_digit(line[1]));
    line.remove_prefix(std::min<size_t>(line.size(), 3));
    size_t bar = line.find('|');
    r.name = std::string(line.substr(0, std::min<size_t>(bar, 16)));
    if (bar == std::string_view::npos)
        return r;
    line.remove_prefix(bar + 1);
    bar = line.find('|');
    r.has_prompt = true;
    r.prompt = std::string(line.substr(0, bar));
    if (bar == std::string_view::npos)
        return r;
    r.has_default = true;
    r.default_text = std::string(line.substr(bar + 1));
    return r;
}

void read_input(std::string_view text, Input &input)
{
    std::vector<std::string_view> lines = split_lines(text);
    size_t at = 0;
    std::vector<RecordText> records;
    for (; at < lines.size() && lines[at] != "--"; ++at)
        if (records.size() < max_records)
            records.push_back(read_record(lines[at]));
    for (++at; at < lines.size() && lines[at] != "--"; ++at)
        if (input.arguments.size() < max_arguments)
            input.arguments.emplace_back(lines[at]);
    for (++at; at < lines.size(); ++at)
        if (input.answers.size() < max_answers)
            input.answers.emplace_back(lines[at]);

    input.records.resize(records.size());
    input.texts.reserve(2 * records.size());
    int position = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        ParamDef &p = input.records[i];
        const RecordText &r = records[i];
        std::memset(&p, 0, sizeof p);
        p.flags = r.flags;
        std::string name = r.name;
        if (!(r.flags & PF_SWITCH)) {
            ++position;
            if (name.empty())
                name = "P" + std::to_string(position);
        }
        std::memcpy(p.name, name.data(), std::min<size_t>(name.size(), sizeof p.name));
        if (r.has_prompt)
            p.prompt = input.texts.emplace_back(r.prompt).c_str();
        if (r.has_default)
            p.default_text = input.texts.emplace_back(r.default_text).c_str();
        p.next = i + 1 < records.size() ? &input.records[i + 1] : nullptr;
        p.status = ST_ABSENT;
        p.value = nullptr;
    }
}

// The prompter that answers from the input, and what it was asked.
struct Answers {
    const Input *input;
    size_t next = 0;
    std::vector<std::string> labels;
};

char *answer(void *context, const char *label)
{
    Answers *answers = static_cast<Answers *>(context);
    FUZZ_CHECK(label != nullptr);
    answers->labels.emplace_back(label);
    if (answers->next >= answers->input->answers.size())
        return nullptr;
    const std::string &text = answers->input->answers[answers->next++];
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    FUZZ_CHECK(copy != nullptr);
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool contains(const std::vector<std::string> &texts, std::string_view text)
{
    for (const std::string &t : texts)
        if (t == text)
            return true;
    return false;
}

// A value the parser copied from a switch token: text after a "=" of one
// argument, up to its next "/" or its end.
bool from_some_argument(const Input &input, std::string_view value)
{
    FUZZ_CHECK(value.find('/') == std::string_view::npos);
    for (const std::string &argument : input.arguments) {
        std::string_view a = std::string_view(argument.c_str());
        for (size_t at = a.find('='); at != std::string_view::npos; at = a.find('=', at + 1)) {
            std::string_view after = a.substr(at + 1);
            if (after.substr(0, after.find('/')) == value)
                return true;
        }
    }
    return false;
}

// The texts a parameter can be given: the positional piece of an argument
// that does not begin with "/", and every answer as it stands (up to a NUL).
std::vector<std::string> parameter_texts(const Input &input)
{
    std::vector<std::string> texts;
    for (const std::string &argument : input.arguments) {
        std::string_view a = std::string_view(argument.c_str());
        if (!a.empty() && a[0] != '/')
            texts.emplace_back(a.substr(0, a.find('/')));
    }
    for (const std::string &text : input.answers)
        texts.emplace_back(text.c_str());
    return texts;
}

// What the status table allows a record after a parse; parsed true when the
// parse succeeded (a failed one stops part way).
void check_record(const Input &input, const ParamDef &p, const std::vector<std::string> &given,
                  bool parsed)
{
    unsigned value_mode = p.flags & PF_VALUE, default_mode = p.flags & PF_DEFAULT;
    FUZZ_CHECK(p.status >= ST_ABSENT && p.status <= ST_NEGATED);
    if (p.status == ST_DEFAULT_VALUE)
        FUZZ_CHECK(p.value == p.default_text);
    if (!(p.flags & PF_SWITCH)) {
        FUZZ_CHECK(p.status == ST_ABSENT || p.status == ST_GIVEN || p.status == ST_DEFAULT_VALUE);
        if (default_mode == DEFAULT_NONE)
            FUZZ_CHECK(p.status == ST_ABSENT || p.status == ST_GIVEN);
        else
            FUZZ_CHECK(p.status == ST_DEFAULT_VALUE || p.status == ST_GIVEN);
        if (p.status == ST_GIVEN) {
            // never empty: an empty argument assigns nothing, an empty answer is asked again
            FUZZ_CHECK(p.value != nullptr && *p.value != '\0' && contains(given, p.value));
        }
        if (parsed && (p.flags & PF_REQUIRED))
            FUZZ_CHECK(p.status != ST_ABSENT);
        FUZZ_CHECK(vsk_is_on(&p) == (p.status == ST_GIVEN || p.status == ST_DEFAULT_VALUE));
        return;
    }
    if (p.status == ST_DEFAULT_ON)
        FUZZ_CHECK(default_mode == DEFAULT_ON && value_mode != VALUE_REQUIRED);
    if (p.status == ST_GIVEN_VALUE) {
        FUZZ_CHECK(value_mode != VALUE_NONE);
        FUZZ_CHECK(p.value != nullptr && from_some_argument(input, p.value));
    }
    if (p.status == ST_NEGATED)
        FUZZ_CHECK((p.flags & PF_NEGATABLE) && p.value == nullptr);
    if (p.status == ST_GIVEN)
        FUZZ_CHECK(default_mode != DEFAULT_STRING);
    if (p.status == ST_DEFAULT_VALUE)
        FUZZ_CHECK(default_mode == DEFAULT_STRING ||
                   (default_mode == DEFAULT_ON && value_mode == VALUE_REQUIRED));
    if (p.status == ST_ABSENT)
        FUZZ_CHECK(default_mode == DEFAULT_NONE || default_mode == PF_DEFAULT);
    FUZZ_CHECK(vsk_is_on(&p) == (p.status == ST_DEFAULT_ON || p.status == ST_GIVEN ||
                                 p.status == ST_DEFAULT_VALUE || p.status == ST_GIVEN_VALUE));
    const char *value = vsk_value(&p);
    if (p.status == ST_DEFAULT_VALUE || p.status == ST_GIVEN_VALUE)
        FUZZ_CHECK(value == p.value);
    else
        FUZZ_CHECK(value == nullptr);
}

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A failure is one numbered message of the parser: the code's own text.
void check_failure(int code, const VskError &error)
{
    struct Message {
        int code;
        const char *start, *end;
    };
    static const Message messages[] = {
        {5, "?VSK05: Input ended while prompting for '", "'\n"},
        {6, "?VSK06: Insufficient memory to process command line parameters\n", ""},
        {7, "?VSK07: Ambiguous switch, '", "'\n"},
        {8, "?VSK08: Illegal switch, '", "'\n"},
        {9, "?VSK09: Switch '", "' is negated and has value\n"},
        {10, "?VSK10: Value not allowed for switch '", "'\n"},
        {11, "?VSK11: Switch '", "' may not be negated\n"},
        {12, "?VSK12: Value is required for switch '", "'\n"},
        {13, "?VSK13: Insufficient memory to process switch options\n", ""},
        {14, "?VSK14: Invalid parameter, '", "'\n"},
        {15, "?VSK15: Invalid switch, 'NO'\n", ""},
    };
    FUZZ_CHECK(error.code == code);
    FUZZ_CHECK(code >= 5 && code <= 15);
    if (error.message == nullptr) {
        FUZZ_CHECK(code == 6 || code == 13);    // no memory for the message either
        return;
    }
    std::string_view message = error.message;
    FUZZ_CHECK(message.size() >= 8 && message.substr(0, 4) == "?VSK");
    FUZZ_CHECK(message[4] == '0' + code / 10 && message[5] == '0' + code % 10);
    FUZZ_CHECK(message.find('\n') == message.size() - 1);
    for (const Message &m : messages)
        if (m.code == code) {
            FUZZ_CHECK(message.substr(0, std::strlen(m.start)) == m.start);
            FUZZ_CHECK(ends_with(message, m.end));
            FUZZ_CHECK(message.size() >= std::strlen(m.start) + std::strlen(m.end));
        }
}

// The labels a prompt may carry: a parameter's prompt, or P<n>.
void check_labels(const Input &input, const std::vector<std::string> &labels)
{
    for (const std::string &label : labels) {
        bool known = label.size() >= 2 && label[0] == 'P' &&
                     label.find_first_not_of("0123456789", 1) == std::string::npos;
        for (const ParamDef &p : input.records)
            known = known || (!(p.flags & PF_SWITCH) && p.prompt != nullptr && label == p.prompt);
        FUZZ_CHECK(known);
    }
}

void check_parse(const Input &input, CommandDef &command, const VskPrompter *prompter,
                 Answers *answers)
{
    std::vector<char *> argv{const_cast<char *>("prog")};
    for (const std::string &a : input.arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    VskError error = {0, nullptr};
    int code = vsk_parse(&command, static_cast<int>(argv.size() - 1), argv.data(), prompter, &error);
    if (code == 0)
        FUZZ_CHECK(error.code == 0 && error.message == nullptr);
    else
        check_failure(code, error);
    std::vector<std::string> given = parameter_texts(input);
    for (const ParamDef *p = command.first; p != nullptr; p = p->next)
        check_record(input, *p, given, code == 0);
    for (const ParamDef *p = command.first; p != nullptr; p = p->next) {
        std::string name(p->name, strnlen(p->name, sizeof p->name));
        if (!name.empty())
            FUZZ_CHECK(vsk_find(&command, name.c_str()) != nullptr);
    }
    if (answers != nullptr)
        check_labels(input, answers->labels);
    vsk_error_free(&error);
    FUZZ_CHECK(error.code == 0 && error.message == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    Input input;
    read_input(std::string_view(reinterpret_cast<const char *>(data), size), input);
    CommandDef command = {static_cast<int16_t>(input.records.size()),
                          input.records.empty() ? nullptr : input.records.data()};
    check_parse(input, command, &vsk_no_prompts, nullptr);
    Answers answers{&input, 0, {}};
    VskPrompter prompter = {answer, &answers};
    check_parse(input, command, &prompter, &answers);
    // Every answer asked for was used at most once, in order.
    FUZZ_CHECK(answers.next <= input.answers.size());
    vsk_release(&command);
    return 0;
}
