// api_test.cpp - the returning parse: codes and exact messages, nothing
// written, prompters; lookups; parses, loads and releases in threads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "api_fixture.h"

namespace {

// The compiler's own definition: OUTPUT, P1, VERBOSE.
struct CompilerDefinition : Definition {
    // The tests index these records by position: 0 is OUTPUT, 1 is P1 and 2 is VERBOSE.
    CompilerDefinition()
        : Definition({record(PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT"),
                      record(PF_REQUIRED, "P1", "Filename"),
                      record(PF_SWITCH | PF_NEGATABLE, "VERBOSE")})
    {
    }
};

// One refused command line, without the program name, and the exact code and text it must give;
// the text includes its final newline.
struct Failure {
    std::vector<std::string> arguments;
    int code;
    std::string message;
};

// A switch is quoted as typed when it matches nothing ('xyz') but by its full record name once it
// is recognised ('OUTPUT' for "/o"). "/P1" is illegal because P1 is a parameter, not a switch. In
// "x/v" the slash ends the parameter, so only 'x' is refused as the second one. The last two rows
// leave P1 unfilled, and with no prompts that ends as code 5.
const std::vector<Failure> kFailures = {
    {{"f", "g"}, 14, "?VSK14: Invalid parameter, 'g'\n"},
    {{"f", "/no"}, 15, "?VSK15: Invalid switch, 'NO'\n"},
    {{"f", "/=x"}, 7, "?VSK07: Ambiguous switch, ''\n"},
    {{"f", "/xyz"}, 8, "?VSK08: Illegal switch, 'xyz'\n"},
    {{"f", "/VERBOSEX"}, 8, "?VSK08: Illegal switch, 'VERBOSEX'\n"},
    {{"f", "/P1"}, 8, "?VSK08: Illegal switch, 'P1'\n"},
    {{"f", "/N"}, 8, "?VSK08: Illegal switch, 'N'\n"},
    {{"f", "/nooutput=x"}, 9, "?VSK09: Switch 'OUTPUT' is negated and has value\n"},
    {{"f", "/verbose=1"}, 10, "?VSK10: Value not allowed for switch 'VERBOSE'\n"},
    {{"f", "/o"}, 12, "?VSK12: Value is required for switch 'OUTPUT'\n"},
    {{"/v", "f", "x/v"}, 14, "?VSK14: Invalid parameter, 'x'\n"},
    {{}, 5, "?VSK05: Input ended while prompting for 'Filename'\n"},
    {{"-"}, 5, "?VSK05: Input ended while prompting for 'Filename'\n"},
};

// Standard output goes to a file while f runs; what was written.
template <typename F> std::string written_while(F f)
{
    // Text already buffered must reach the real standard output first, or it would be counted as
    // written by f.
    std::fflush(stdout);
    char path[] = "/tmp/voskar-api-out-XXXXXX";
    int fd = mkstemp(path);
    int saved = dup(1);
    // Redirecting the descriptor rather than the stdout stream also catches writes that bypass
    // stdio.
    dup2(fd, 1);
    f();
    // What f left in the buffer has to go into the file before descriptor 1 is put back.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    off_t size = lseek(fd, 0, SEEK_END);
    close(fd);
    unlink(path);
    return std::string(static_cast<size_t>(size), '?');
}

TEST(ReturningParse, HundredsOfFailuresGiveCodesAndMessagesAndWriteNothing)
{
    // One definition and one error serve all 520 parses (40 rounds of 13 rows), so a failure must
    // leave both fit for the next parse, and each message must replace the one before.
    CompilerDefinition d;
    VskError error = {0, nullptr};
    std::string out = written_while([&] {
        for (int round = 0; round < 40; ++round)
            for (const Failure &f : kFailures) {
                // A failed ASSERT returns from the lambda only, so written_while still goes on to
                // restore standard output.
                Arguments a(f.arguments);
                ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error),
                          f.code);
                ASSERT_EQ(error.code, f.code);
                ASSERT_NE(error.message, nullptr);
                ASSERT_EQ(std::string(error.message), f.message);
            }
    });
    EXPECT_EQ(out, "");
    // Freeing also resets the error to code 0 and a null message, so it can be used again.
    vsk_error_free(&error);
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(error.message, nullptr);
    vsk_release(&d.command);
}

TEST(ReturningParse, SuccessClearsTheErrorAndNullErrorIsAllowed)
{
    CompilerDefinition d;
    VskError error = {0, nullptr};
    Arguments bad({"/xyz"}), good({"in", "/o=Lib.x", "/nov"});
    // Without an error to fill, the code is still returned. The next call fills one, so that the
    // good parse after it has something to clear.
    EXPECT_EQ(vsk_parse(&d.command, bad.argc(), bad.argv.data(), &vsk_no_prompts, nullptr), 8);
    EXPECT_EQ(vsk_parse(&d.command, bad.argc(), bad.argv.data(), &vsk_no_prompts, &error), 8);
    EXPECT_EQ(vsk_parse(&d.command, good.argc(), good.argv.data(), &vsk_no_prompts, &error), 0);
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(error.message, nullptr);
    // The value keeps its case although switch names are matched without regard to it. "/nov" is
    // NO followed by V, which is enough to name VERBOSE.
    EXPECT_STREQ(d.records[0].value, "Lib.x");
    EXPECT_EQ(d.records[2].status, ST_NEGATED);
    vsk_release(&d.command);
}

TEST(ReturningParse, NullCommandIsVsk16)
{
    VskError error = {0, nullptr};
    Arguments a({});
    // The missing definition is reported before the null prompter could matter.
    EXPECT_EQ(vsk_parse(nullptr, a.argc(), a.argv.data(), nullptr, &error), 16);
    EXPECT_STREQ(error.message, "?VSK16: No command definition to parse\n");
    vsk_error_free(&error);
}

TEST(ReturningParse, ArgvIsNeverWritten)
{
    CompilerDefinition d;
    // Both arguments must be divided: "in/verb" is a parameter and a switch, and "/o=a=b/nov" is a
    // value and a negated switch. A parser that cut them in place by writing NULs would change
    // argv, which the comparison with the earlier copy shows.
    Arguments a({"in/verb", "/o=a=b/nov"});
    std::vector<std::string> before = a.texts;
    EXPECT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_STREQ(a.argv[i], before[i].c_str());
    // The first '=' starts the value, later ones belong to it, and the next slash ends it.
    EXPECT_STREQ(d.records[0].value, "a=b");
    vsk_release(&d.command);
}

// A prompter that gives its answers in order, then nothing; it records labels.
struct Answers {
    std::vector<const char *> answers;
    std::vector<std::string> labels;
    // Index of the next answer; it stops at answers.size(), after which each call returns null.
    size_t next = 0;
    static char *ask(void *context, const char *label)
    {
        // The context is the Answers whose address was put in the VskPrompter beside this
        // function.
        Answers *a = static_cast<Answers *>(context);
        a->labels.push_back(label);
        if (a->next == a->answers.size())
            return nullptr;
        // The answer is returned as a fresh heap copy, never as the pointer to the literal itself.
        return strdup(a->answers[a->next++]);
    }
};

TEST(ReturningParse, PrompterAnswersByLabelAndEmptyAnswersAreAskedAgain)
{
    Definition d({record(PF_REQUIRED, "P1", "From file"), record(PF_REQUIRED, "P2"),
                  record(0, "P3")});
    // P1 takes the two empty answers and then "in.txt", so its prompt is seen three times. P2 has
    // no prompt text and is asked for by its name; P3 is not required and is not asked for at all.
    Answers answers{{"", "", "in.txt", "out"}, {}, 0};
    VskPrompter prompter = {Answers::ask, &answers};
    Arguments a({});
    std::string out = written_while([&] {
        EXPECT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &prompter, nullptr), 0);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(answers.labels, (std::vector<std::string>{"From file", "From file", "From file", "P2"}));
    EXPECT_STREQ(d.records[0].value, "in.txt");
    EXPECT_STREQ(d.records[1].value, "out");
    EXPECT_EQ(d.records[2].status, ST_ABSENT);
    vsk_release(&d.command);

    Answers none{{}, {}, 0};
    VskPrompter silent = {Answers::ask, &none};
    VskError error = {0, nullptr};
    // The same definition is parsed again after its release. Nothing remains of the earlier
    // answers, so P1 is asked for again, and the null answer ends the input.
    EXPECT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &silent, &error), 5);
    EXPECT_STREQ(error.message, "?VSK05: Input ended while prompting for 'From file'\n");
    vsk_error_free(&error);
    vsk_release(&d.command);
}

TEST(Lookup, FindFoldsLettersAndReadsNamesWithinSixteenBytes)
{
    // The third name fills its field to the last byte, so a lookup has to stop at sixteen bytes.
    // The 17-letter query below must fail although its first sixteen letters match.
    Definition d({record(0, "P1"), record(PF_SWITCH, "verbose"),
                  record(PF_SWITCH, "ABCDEFGHIJKLMNOP")});   // 16 bytes, no NUL
    EXPECT_EQ(vsk_find(&d.command, "P1"), &d.records[0]);
    EXPECT_EQ(vsk_find(&d.command, "p1"), &d.records[0]);
    EXPECT_EQ(vsk_find(&d.command, "VERBOSE"), &d.records[1]);
    // Lookup wants the whole name; the abbreviations accepted on a command line do not apply here.
    EXPECT_EQ(vsk_find(&d.command, "VERB"), nullptr);
    EXPECT_EQ(vsk_find(&d.command, "abcdefghijklmnop"), &d.records[2]);
    EXPECT_EQ(vsk_find(&d.command, "ABCDEFGHIJKLMNOPQ"), nullptr);
    EXPECT_EQ(vsk_find(&d.command, ""), nullptr);
    EXPECT_EQ(vsk_find(nullptr, "P1"), nullptr);
    EXPECT_EQ(vsk_find(&d.command, nullptr), nullptr);
}

TEST(Lookup, IsOnAndValueFollowTheStatus)
{
    struct Row {
        bool is_switch;
        ParamStatus status;
        int on;
        bool has_value;
    };
    // ST_GIVEN differs by kind: a switch that was merely given is on without a value, while a
    // given parameter has its text as the value.
    const Row rows[] = {
        {true, ST_ABSENT, 0, false},        {true, ST_DEFAULT_ON, 1, false},
        {true, ST_GIVEN, 1, false},         {true, ST_DEFAULT_VALUE, 1, true},
        {true, ST_GIVEN_VALUE, 1, true},    {true, ST_NEGATED, 0, false},
        {false, ST_ABSENT, 0, false},       {false, ST_GIVEN, 1, true},
        {false, ST_DEFAULT_VALUE, 1, true},
    };
    for (const Row &row : rows) {
        ParamDef p = record(row.is_switch ? PF_SWITCH : 0, row.is_switch ? "S" : "P1");
        p.status = row.status;
        // Every row gets a non-null value pointer, so a null from vsk_value can come only from the
        // status and the kind of record.
        p.value = "kept";
        EXPECT_EQ(vsk_is_on(&p), row.on) << row.is_switch << " " << row.status;
        EXPECT_EQ(vsk_value(&p) != nullptr, row.has_value) << row.is_switch << " " << row.status;
    }
    EXPECT_EQ(vsk_is_on(nullptr), 0);
    EXPECT_EQ(vsk_value(nullptr), nullptr);
}

TEST(Threads, TwoDefinitionsParseAtOnce)
{
    // Each thread owns its definition and error, and the two expect different values, so state
    // shared inside the runtime would show as the other thread's letter or a wrong code. Good and
    // bad parses alternate to set and clear the error 2000 times.
    auto work = [](const char *value) {
        CompilerDefinition d;
        VskError error = {0, nullptr};
        std::string output = std::string("/o=") + value;
        for (int i = 0; i < 2000; ++i) {
            Arguments good({"in", output, "/v"}), bad({"in", "/q"});
            ASSERT_EQ(vsk_parse(&d.command, good.argc(), good.argv.data(), &vsk_no_prompts, &error), 0);
            ASSERT_STREQ(d.records[0].value, value);
            ASSERT_EQ(vsk_parse(&d.command, bad.argc(), bad.argv.data(), &vsk_no_prompts, &error), 8);
        }
        vsk_error_free(&error);
        vsk_release(&d.command);
    };
    std::thread a(work, "A"), b(work, "B");
    a.join();
    b.join();
}

// Loads, parses and releases in four threads at once; each sees its own.
TEST(Threads, LoadsParsesAndReleasesAtOnce)
{
    // The library is compiled here, before the threads start; they only read the bytes.
    const std::string &bytes = toolbox().bytes;
    auto work = [&](std::string mode) {
        for (int i = 0; i < 300; ++i) {
            CommandDef command = {0, nullptr};
            ASSERT_EQ(vsk_load_memory(bytes.data(), bytes.size(), "T", "COPY", &command, nullptr),
                      0);
            // LOG is given twice in one argument, and the later value, "2", is the one that stays.
            Arguments a({"a", "b", "/mode=" + mode, "/log=1/log=2"}), bad({"/zz"});
            VskError error = {0, nullptr};
            ASSERT_EQ(vsk_parse(&command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), 0);
            ASSERT_STREQ(vsk_value(vsk_find(&command, "MODE")), mode.c_str());
            ASSERT_STREQ(vsk_value(vsk_find(&command, "LOG")), "2");
            ASSERT_EQ(vsk_parse(&command, bad.argc(), bad.argv.data(), &vsk_no_prompts, &error), 8);
            vsk_error_free(&error);
            vsk_release(&command);
            // Releasing a loaded command also clears its list pointer, so the next round starts
            // from an empty definition.
            ASSERT_EQ(command.first, nullptr);
        }
    };
    std::vector<std::thread> threads;
    for (const char *mode : {"A", "B", "C", "D"})
        threads.emplace_back(work, mode);
    // All threads are joined before the lambda and the bytes they refer to go out of reach.
    for (std::thread &t : threads)
        t.join();
}

}
