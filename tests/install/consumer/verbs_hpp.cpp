// verbs_hpp - commands chosen by their first word through voskar.hpp:
// prints exactly what verbs_client prints through the C calls.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <voskar/voskar.hpp>

namespace {

// Repeats the C client's cases through the C++ wrapper, with exceptions in place of return codes.
// run builds argv, picks a prompter and prints either the verb and its records or, from a catch
// block, the failure; print_records and print_failure do the shared printing. Since the output is
// meant to equal that of the C client, a case or format changed in one program must change in the
// other. This table is indexed by record status, so its order is fixed.
const char *const status_names[] = {"ST_ABSENT",        "ST_DEFAULT_ON",  "ST_GIVEN",
                                    "ST_DEFAULT_VALUE", "ST_GIVEN_VALUE", "ST_NEGATED"};

enum class Prompts { none, asking, deferred };

// Iterates the command itself. A record without a value prints null, while one holding an empty
// text prints "", so the two stay distinct.
void print_records(const voskar::Command &command)
{
    for (voskar::ConstRecord record : command) {
        // Copied into a string because printf's %s needs a terminated text.
        std::string name(record.name());
        std::printf("%s %s ", name.c_str(), status_names[record.status()]);
        if (record.value())
            std::printf("\"%s\"\n", std::string(*record.value()).c_str());
        else
            std::printf("null\n");
    }
}

void print_failure(const voskar::Error &e, const std::string &verb,
                   const std::vector<std::string> &suggestions)
{
    std::printf("code %d verb '%s'\n", static_cast<int>(e.code()), verb.c_str());
    // what() is printed whole, whereas the C client cuts the last character off its message; the
    // lines agree only if what() carries no line feed at its end.
    std::printf("message %s\n", e.what());
    // The temporary string lives until the end of the whole printf call, so its c_str() is still
    // valid when it is printed.
    std::printf("subject %s\n", e.subject() ? std::string(*e.subject()).c_str() : "(none)");
    for (const std::string &line : suggestions)
        std::printf("suggest %s\n", line.c_str());
}

// Takes words by value because argv points into their writable buffers; the vector must stay alive
// and unchanged until the parse is over.
void run(const char *what, std::vector<std::string> words, Prompts prompts,
         std::vector<std::string> answers = {}, bool no_answer = false)
{
    std::vector<char *> argv{const_cast<char *>("tool")};
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The closing null pointer is in argv but not counted: {"set", "x"} gives 4 entries and an
    // argc of 3.
    int argc = static_cast<int>(argv.size() - 1);
    // Does the work of the C client's file-level cursor. The lambda captures it and answers by
    // reference, so ask must not outlive this call.
    std::size_t next = 0;
    voskar::Command::Ask ask = [&](std::string_view label) -> std::optional<std::string> {
        std::string text(label);
        if (next == answers.size()) {
            std::printf("asked %s: no answer\n", text.c_str());
            return std::nullopt;
        }
        std::printf("asked %s: '%s'\n", text.c_str(), answers[next].c_str());
        return answers[next++];
    };
    (void)no_answer;
    std::printf("== %s\n", what);
    try {
        // Prompts::none gets a lambda that declines silently, while asking with no answers left
        // prints an "asked" line first; the two cases therefore differ in output.
        voskar::Verb verb = prompts == Prompts::deferred
                                ? voskar::parse_verb(VERBS_LIBRARY, argc, argv.data(),
                                                     voskar::defer_prompts)
                            : prompts == Prompts::asking
                                ? voskar::parse_verb(VERBS_LIBRARY, argc, argv.data(), ask)
                                : voskar::parse_verb(VERBS_LIBRARY, argc, argv.data(),
                                                     [](std::string_view label) {
                                                         (void)label;
                                                         return std::optional<std::string>();
                                                     });
        std::printf("code 0 verb '%s'\n", verb.name.c_str());
        if (verb.name.empty() && verb.command.get()->first == nullptr)
            std::printf("command left as it was\n");
        print_records(verb.command);
    } catch (const voskar::VerbError &e) {
        // This handler has to come before the one for Error, which would otherwise catch a
        // VerbError as well. Only here is there a command to take suggestions from and records to
        // print.
        print_failure(e, e.verb().name, e.verb().command.suggest(e));
        print_records(e.verb().command);
    } catch (const voskar::Error &e) {
        // No verb comes with this error, so the name is given as empty and the suggestions come
        // from the free function.
        print_failure(e, "", voskar::suggest(e));
        std::printf("command left as it was\n");
    }
}

void damaged()
{
    static const char bytes[] = "VOSKAR file, Version 1.1, test\n\032"
                                "GO\0\0\0\0\0\0\0\0\0\0\0"
                                "BAD\0\0\0\0\0\0\2\0\1\0";
    // The parser takes writable char pointers, hence the casts; the 2 passed below leaves out the
    // closing null.
    std::vector<char *> argv{const_cast<char *>("tool"), const_cast<char *>("go"), nullptr};
    std::printf("== a damaged block after the chosen one\n");
    try {
        voskar::parse_verb(bytes, sizeof bytes - 1, "BAD.VSL", 2, argv.data(),
                           voskar::defer_prompts);
    } catch (const voskar::Error &e) {
        // The empty verb is fixed text, as a plain Error is caught without one; it matches the C
        // client only while that leaves its verb empty.
        std::printf("code %d verb ''\n", static_cast<int>(e.code()));
        std::printf("message %s\n", e.what());
    }
}

}

int main()
{
    run("the whole name wins over a longer one", {"set", "x"}, Prompts::none);
    run("an abbreviation", {"setu", "/f"}, Prompts::none);
    run("the word glued to its switches", {"sho/al/nobr", "one"}, Prompts::none);
    run("the word apart from its switches", {"sho", "/al", "/nobr", "one"}, Prompts::none);
    run("positionals after the word", {"c", "a", "b", "/log=x"}, Prompts::none);
    run("an ambiguous word", {"sh"}, Prompts::none);
    run("an ambiguous word that is no whole name", {"SE"}, Prompts::none);
    run("an unknown word near two names", {"shw"}, Prompts::none);
    run("an unknown word near one name", {"cpy"}, Prompts::none);
    run("an unknown word too short to be near", {"zz"}, Prompts::none);
    run("a later block of an earlier name is never chosen", {"show", "/old"}, Prompts::none);
    // The list needs no end mark, unlike its C counterpart, because run compares next with the
    // number of answers.
    run("no word: asked until an answer gives one", {}, Prompts::asking,
        {"", "  ", "! a comment", "-", "-/x", "/all", "sho \"two words\""});
    run("the answer before the rest of the first argument", {"/nobrief"}, Prompts::asking,
        {"show /brief"});
    run("\"-\" is no word", {"-/all"}, Prompts::asking, {"show"});
    run("a quote left open at the prompt", {}, Prompts::asking, {"show \"one"});
    run("no answer for the command", {}, Prompts::none);
    run("no answer from a prompter", {}, Prompts::asking);
    run("deferred: nothing chosen", {}, Prompts::deferred);
    run("deferred: the chosen command's parameter left absent", {"shift"}, Prompts::deferred);
    run("the chosen command's parameter asked for", {"shift"}, Prompts::asking, {"3"});
    run("a failed parse leaves the command loaded", {"copy", "a", "/lgo"}, Prompts::none);
    damaged();
    std::printf("== the verb list\n");
    std::string list = voskar::verbs(VERBS_LIBRARY);
    // fputs adds no line feed and reads no format, so the text must bring its own line ends and a
    // percent sign in it prints as it stands.
    std::fputs(list.c_str(), stdout);
    return 0;
}
