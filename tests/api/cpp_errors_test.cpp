// cpp_errors_test.cpp - voskar/voskar.hpp: errors a program can act on
// (codes by name, the subject, suggestions), deferred prompts, usage texts,
// const views and the out-of-memory path of the ask bridge.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <iterator>
#include <type_traits>

#include <voskar/voskar.hpp>

#include "../process.h"
#include "api_fixture.h"

// ThreadSanitizer's run-time takes malloc itself, so the test preload
// cannot make it fail, and it needs more address space than a limit leaves.
#if defined(__SANITIZE_THREAD__)
#define VOSKAR_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The test for the feature is nested because a compiler without __has_feature could not parse the
// call in the same condition as the defined() check.
#define VOSKAR_TEST_TSAN 1
#endif
#endif
#ifdef VOSKAR_TEST_TSAN
// GTEST_SKIP returns from the function it stands in, so this must be used in the test body itself,
// ahead of the work to be skipped.
#define SKIP_UNDER_THREAD_SANITIZER()                                                              \
    GTEST_SKIP() << "the thread sanitizer takes malloc over and needs more address space"
#else
// An expression rather than nothing, so the semicolon after the macro still ends an ordinary
// statement.
#define SKIP_UNDER_THREAD_SANITIZER() static_cast<void>(0)
#endif

namespace {

// These checks fail at compile time, so a changed return type in the header is caught before any
// test runs.
static_assert(std::is_same_v<decltype(std::declval<const voskar::Error &>().code()), VskCode>);
static_assert(std::is_same_v<decltype(std::declval<const voskar::Error &>().subject()),
                             std::optional<std::string_view>>);
// A const Command hands out views that cannot write its records.
static_assert(std::is_same_v<decltype(std::declval<const voskar::Command &>()["x"].get()),
                             const ParamDef *>);
// The counterpart of the check above: a Command that is not const still gives access to a writable
// record.
static_assert(std::is_same_v<decltype(std::declval<voskar::Command &>()["x"].get()), ParamDef *>);
static_assert(std::is_same_v<decltype(*std::declval<const voskar::Command &>().begin()),
                             voskar::ConstRecord>);
// Dereferencing gives a value: an input iterator in the classic sense.
static_assert(std::is_same_v<std::iterator_traits<voskar::Command::iterator>::iterator_category,
                             std::input_iterator_tag>);
static_assert(std::is_same_v<voskar::deferred_t, std::decay_t<decltype(voskar::defer_prompts)>>);

voskar::Command switches()
{
    // Static, so the records outlive the call that returns a Command made from them. The names are
    // chosen to collide: OUTPUT and OVERWRITE share the letter O, so each needs two letters.
    // VERBOSE and HELP cannot be negated, and P2 has no prompt, so its name serves as its label.
    static Definition d({record(PF_REQUIRED, "P1", "From"), record(PF_REQUIRED, "P2"),
                         record(PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT"),
                         record(PF_SWITCH | PF_NEGATABLE, "OVERWRITE"),
                         record(PF_SWITCH, "VERBOSE"), record(PF_SWITCH, "HELP")});
    return voskar::Command(d.command);
}

// One refused command line and all that its exception must carry. The text has no final newline,
// unlike the message of the C interface, and the subject is the bare name without quotes.
struct Refusal {
    const char *name;
    std::vector<std::string> arguments;
    VskCode code;
    std::string what;
    std::optional<std::string> subject;
    std::vector<std::string> suggestions;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the structure.
void PrintTo(const Refusal &c, std::ostream *os)
{
    *os << c.name;
}

class CppRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CppRefusal, GivesCodeTextSubjectAndSuggestions)
{
    const Refusal &c = GetParam();
    voskar::Command command = switches();
    try {
        // FAIL is reached only if parse returns normally; it records the failure and leaves the
        // test body.
        command.parse(c.arguments);
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        voskar::Error copy = e;                 // the copy keeps all of it
        EXPECT_EQ(copy.code(), c.code);
        EXPECT_EQ(copy.what(), c.what);
        EXPECT_EQ(copy.subject(), c.subject);
        // Suggestions are worked out from the error's code and subject against this command's own
        // switches, so the copied error has to be enough for it.
        EXPECT_EQ(command.suggest(copy), c.suggestions);
    }
}

// Suggestions are expected only for ambiguous and illegal switches; the other codes give an empty
// list. The subject of "/nooverwrte" is "overwrte", with the NO taken off, and its suggestion
// still shows the negatable form. Several rows give no parameters at all and yet expect the
// switch's code, so a bad switch is reported before a missing P1 is asked for. "/nov" reads as NO
// and V, which names VERBOSE, not OVERWRITE.
INSTANTIATE_TEST_SUITE_P(
    Header, CppRefusal,
    testing::Values(
        Refusal{"Ambiguous", {"a", "b", "/o"}, VSK_AMBIGUOUS_SWITCH,
                "?VSK07: Ambiguous switch, 'O'", "O", {"/[NO]OU[TPUT]", "/[NO]OV[ERWRITE]"}},
        Refusal{"Illegal", {"a", "b", "/Verbse"}, VSK_ILLEGAL_SWITCH,
                "?VSK08: Illegal switch, 'Verbse'", "Verbse", {"/V[ERBOSE]"}},
        Refusal{"IllegalNegated", {"/nooverwrte"}, VSK_ILLEGAL_SWITCH,
                "?VSK08: Illegal switch, 'overwrte'", "overwrte", {"/[NO]OV[ERWRITE]"}},
        Refusal{"IllegalWithNothingNear", {"/zzz"}, VSK_ILLEGAL_SWITCH,
                "?VSK08: Illegal switch, 'zzz'", "zzz", {}},
        Refusal{"NegatedWithValue", {"/nooutput=x"}, VSK_NEGATED_WITH_VALUE,
                "?VSK09: Switch 'OUTPUT' is negated and has value", "OUTPUT", {}},
        Refusal{"ValueNotAllowed", {"/v=1"}, VSK_VALUE_NOT_ALLOWED,
                "?VSK10: Value not allowed for switch 'VERBOSE'", "VERBOSE", {}},
        Refusal{"NotNegatable", {"/nov"}, VSK_NOT_NEGATABLE,
                "?VSK11: Switch 'VERBOSE' may not be negated", "VERBOSE", {}},
        Refusal{"ValueRequired", {"/ou"}, VSK_VALUE_REQUIRED,
                "?VSK12: Value is required for switch 'OUTPUT'", "OUTPUT", {}},
        Refusal{"InvalidParameter", {"a", "b", "c"}, VSK_INVALID_PARAMETER,
                "?VSK14: Invalid parameter, 'c'", "c", {}},
        Refusal{"InvalidNo", {"/No"}, VSK_INVALID_NO, "?VSK15: Invalid switch, 'NO'", "NO", {}},
        Refusal{"InputEnded", {"a"}, VSK_INPUT_ENDED,
                "?VSK05: Input ended while prompting for 'P2'", "P2", {}}),
    [](const testing::TestParamInfo<Refusal> &row) { return row.param.name; });

TEST(CppErrors, LoadFailuresGiveTheirSubject)
{
    try {
        // The library exists here and only the function is missing, so the subject is the
        // function's name; in the next case it is the library's path.
        voskar::Command::load(toolbox().path, "none");
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), VSK_FUNCTION_NOT_FOUND);
        EXPECT_EQ(e.subject(), "none");
    }
    try {
        voskar::Command::load("nowhere.vsl", "copy");
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), VSK_LIBRARY_NOT_FOUND);
        EXPECT_EQ(e.subject(), "nowhere.vsl");
    }
    voskar::Command moved = voskar::Command::load(toolbox().path, "copy");
    // The definition now belongs to taker. The moved-from object can still be called, and answers
    // with VSK_NO_DEFINITION and empty suggestions.
    voskar::Command taker = std::move(moved);
    try {
        moved.parse({"a"});                     // NOLINT: a moved-from Command
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), VSK_NO_DEFINITION);
        EXPECT_EQ(e.subject(), std::nullopt);
        EXPECT_EQ(moved.suggest(e), std::vector<std::string>{});
    }
    // An error built from a code and a text has no subject. Even a command with a full definition
    // then has nothing to compare, so the list is empty despite the illegal-switch code.
    voskar::Error made(VSK_ILLEGAL_SWITCH, "made by the program");
    EXPECT_EQ(made.subject(), std::nullopt);
    EXPECT_EQ(taker.suggest(made), std::vector<std::string>{});
}

TEST(CppDeferred, HelpIsSeenBeforeAnythingIsAsked)
{
    voskar::Command command = switches();
    // P1 and P2 are both missing, yet the parse succeeds: the tag leaves them absent so that the
    // program can look at HELP first.
    command.parse({"/help"}, voskar::defer_prompts);
    EXPECT_TRUE(command["HELP"].on());
    EXPECT_EQ(command["P1"].status(), ST_ABSENT);
    std::vector<std::string> asked;
    command.prompt_missing([&](std::string_view label) -> std::optional<std::string> {
        // The label is recorded before the size is tested, so the second call is the one answered
        // with "". That is P2's first prompt, and the empty answer makes it come again: From, P2,
        // P2.
        asked.push_back(std::string(label));
        return asked.size() == 2 ? "" : "answer";
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"From", "P2", "P2"}));
    EXPECT_EQ(command["P2"].value(), "answer");
    // Both parameters are filled by now, so this callback would throw if it were called.
    EXPECT_NO_THROW(command.prompt_missing([](std::string_view) -> std::optional<std::string> {
        throw std::logic_error("nothing is missing: never asked");
    }));
    command.prompt_missing();                   // nothing missing: the console is not read

    std::vector<std::string> texts = {"prog", "a"};
    std::vector<char *> argv;
    for (std::string &t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    // The pointers are const here, which selects the form of parse that takes an argv it may not
    // change.
    char *const *fixed = argv.data();
    // The count 2 covers "prog" and "a" and leaves out the closing null. The new parse also drops
    // the answer P2 got before, as the next line checks.
    command.parse(2, fixed, voskar::defer_prompts);
    EXPECT_EQ(command["P2"].status(), ST_ABSENT);
    try {
        // An empty optional means no more input, unlike an empty string, which is asked again.
        command.prompt_missing([](std::string_view) { return std::optional<std::string>(); });
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), VSK_INPUT_ENDED);
        EXPECT_EQ(e.subject(), "P2");
    }
    // P1 is given as "a", so only P2 is asked for, and its answer is built from the label: "P2!".
    command.parse(2, fixed, [](std::string_view label) -> std::optional<std::string> {
        return std::string(label) + "!";
    });
    EXPECT_EQ(command["P2"].value(), "P2!");
}

TEST(CppUsage, IsTheRuntimesUsageText)
{
    voskar::Command command = switches();
    std::string text = command.usage("copy");
    // With no buffer and size 0 the call only measures. The length leaves out the closing NUL,
    // hence the one byte added below.
    int length = vsk_format_usage(command.get(), "copy", nullptr, 0);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    vsk_format_usage(command.get(), "copy", buffer.data(), buffer.size());
    EXPECT_EQ(text, buffer.data());
    // rfind from position 0 can match only at the start, so this checks the beginning of the text
    // without searching the rest.
    EXPECT_EQ(text.rfind("Usage: copy From P2 /[NO]OU[TPUT]=value", 0), 0u) << text;
}

TEST(CppViews, AConstCommandReadsItsRecords)
{
    voskar::Command command = voskar::Command::load(toolbox().path, "copy");
    command.parse({"from", "to", "/mode=text"});
    // Reading through a const reference picks the const overloads of [], begin and get.
    const voskar::Command &seen = command;
    EXPECT_EQ(seen["MODE"].value(), "text");
    std::vector<std::string> names;
    for (voskar::ConstRecord r : seen)
        names.push_back(std::string(r.name()));
    // Iteration follows the definition's list order, with parameters and switches alike, whether
    // or not they were given.
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "CONFIRM", "LOG", "MODE"}));
    EXPECT_EQ(seen.begin()->name(), "P1");
    // Both forms of get lead to the same definition; the const one does not hand out a copy.
    EXPECT_EQ(seen.get(), command.get());
}

// The size of the process's address space, from /proc.
size_t address_space()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    // The first number in statm is the total program size, counted in pages, so it is multiplied
    // by the page size.
    statm >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// In a child: an ask whose answer cannot be copied for the runtime, under
// a limit that leaves no room for the copy; 0 when the parse threw the
// memory message.
int ask_without_memory()
{
    voskar::Command command = switches();
    // The 64 MiB answer is allocated before the limit is set, while there is still room for it.
    std::string big(64u << 20, 'x');
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    // Only 16 MiB may be added to what is already mapped, so a second 64 MiB block cannot be had,
    // while small allocations such as the error's own still can.
    limit.rlim_cur = address_space() + (16u << 20);
    setrlimit(RLIMIT_AS, &limit);
    try {
        // Moving the string hands over its existing storage. A copy made here would run out of
        // memory inside the callback instead of in the bridge under test.
        command.parse({"a"}, [&](std::string_view) { return std::optional(std::move(big)); });
    } catch (const voskar::Error &e) {
        return e.code() == VSK_NO_MEMORY &&
                       std::string(e.what()) ==
                           "?VSK06: Insufficient memory to process command line parameters"
                   ? 0
                   : 1;
    }
    // Reached when the parse did not throw; 1 means that it threw some other error. The exit
    // status thus tells the two failures apart.
    return 2;
}

// An answer that cannot be copied for the runtime is the memory message,
// not "input ended".
TEST(CppAsk, AnAnswerWithoutMemoryForItsCopyIsTheMemoryMessage)
{
    SKIP_UNDER_ADDRESS_SANITIZER();
    SKIP_UNDER_THREAD_SANITIZER();
    SKIP_UNDER_WINE(wine_memory_limit);
    // In this style the child runs the test program afresh instead of going on from a fork of the
    // present process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The lowered limit stays in the child. _Exit ends it with the result as its status and runs
    // no destructors or exit handlers.
    EXPECT_EXIT(std::_Exit(ask_without_memory()), testing::ExitedWithCode(0), "");
}


// One command line for the helper program and the outputs it may give. The first outcome must be
// the normal one, since the test takes it as the expected output of a run without failures.
struct MemoryCase {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> outcomes;      // what header_memory may print
    std::vector<std::string> must_see;      // of those, what some failing allocation gives
};

void PrintTo(const MemoryCase &c, std::ostream *os)
{
    *os << c.name;
}

class CppWithoutMemory : public testing::TestWithParam<MemoryCase> {};

const std::string kNoMemory = "?VSK06: Insufficient memory to process command line parameters";

// Each allocation of a run failing alone: the parse, the Error, the
// suggestions either work or report the memory message (or bad_alloc);
// an Error without its message shows the memory message by its code.
TEST_P(CppWithoutMemory, EachAllocationFailingAlone)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    SKIP_UNDER_THREAD_SANITIZER();
    const MemoryCase &c = GetParam();
    std::set<std::string> seen;
    const std::string &normal = c.outcomes.front();
    // The number picks which allocation fails. Numbers past the last allocation of the run make
    // nothing fail and give the normal output, so 200 has to stay above the count for all of them
    // to be covered.
    for (int n = 0; n < 200; ++n) {
        // Going through env sets the preload for the helper alone; the test program keeps its own
        // malloc.
        std::vector<std::string> args = {std::string("LD_PRELOAD=") + FAIL_MALLOC_PATH,
                                         "VOSKAR_TEST_FAIL_ONLY=" + std::to_string(n),
                                         HEADER_MEMORY_PATH};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        RunResult r = run_program("/usr/bin/env", args);
        EXPECT_EQ(r.status, 0) << "allocation " << n << ": " << r.out << r.err;
        // Every run must end with status 0 and one of the listed outputs, so a crash or a
        // half-written message fails with the allocation's number beside it.
        EXPECT_NE(std::find(c.outcomes.begin(), c.outcomes.end(), r.out), c.outcomes.end())
            << "allocation " << n << " failing: " << r.out;
        seen.insert(r.out);
    }
    // Run without the preload, to confirm that the first outcome really is the undisturbed one.
    RunResult plain = run_program(HEADER_MEMORY_PATH, c.arguments);
    EXPECT_EQ(plain.out, normal);
    // Without this check the test would also pass if the preload had no effect and each run gave
    // the normal output.
    for (const std::string &wanted : c.must_see)
        EXPECT_EQ(seen.count(wanted), 1u) << "never seen: " << wanted;
}

// "8" followed by the memory text is a refusal whose code survived but whose message could not be
// stored. "then 6" means that the refusal was complete and the suggestions ran out of memory
// afterwards. A switch value has a memory message of its own, code 13, apart from the general code
// 6.
INSTANTIATE_TEST_SUITE_P(
    Header, CppWithoutMemory,
    testing::Values(
        MemoryCase{"ARefusedSwitchAndItsSuggestions",
                   {"/verbse"},
                   {"8 ?VSK08: Illegal switch, 'verbse'\n/V[ERBOSE]\n", "8 " + kNoMemory + "\n",
                    "8 ?VSK08: Illegal switch, 'verbse'\nthen 6 " + kNoMemory + "\n",
                    "8 ?VSK08: Illegal switch, 'verbse'\nbad_alloc\n", "bad_alloc\n"},
                   {"8 " + kNoMemory + "\n",
                    "8 ?VSK08: Illegal switch, 'verbse'\nthen 6 " + kNoMemory + "\n"}},
        MemoryCase{"ASwitchValue",
                   {"/ou=x"},
                   {"parsed\n", "13 ?VSK13: Insufficient memory to process switch options\n",
                    "bad_alloc\n"},
                   {"13 ?VSK13: Insufficient memory to process switch options\n"}}),
    [](const testing::TestParamInfo<MemoryCase> &row) { return row.param.name; });

}
