// threads_test.cpp - threads that load, parse and release at once, each on
// a command of its own, get their own values and leave nothing held; the
// ThreadSanitizer stage of CI runs these.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api_fixture.h"

namespace {

enum { THREADS = 8, ROUNDS = 200 };

// One round of one thread: a load from the file or from memory, a parse
// whose values name the thread and round (a value replaced within the
// parse among them), a second parse, a release; false on any wrong result.
bool round_of(int thread, int round)
{
    const Toolbox &t = toolbox();
    CommandDef command = {0, nullptr};
    int loaded = round % 2 == 0
                     ? vsk_load(t.path.c_str(), "COPY", &command, nullptr)
                     : vsk_load_memory(t.bytes.data(), t.bytes.size(), "TOOLBOX.VSL", "copy",
                                       &command, nullptr);
    if (loaded != 0 || command.count != 5)
        return false;
    std::string mine = std::to_string(thread) + "-" + std::to_string(round);
    Arguments first({"from" + mine, "to" + mine, "/mode=old", "/mode=" + mine, "/log=" + mine});
    bool right = vsk_parse(&command, first.argc(), first.argv.data(), &vsk_no_prompts, nullptr) == 0 &&
                 std::string(vsk_value(vsk_find(&command, "P1"))) == "from" + mine &&
                 std::string(vsk_value(vsk_find(&command, "MODE"))) == mine &&
                 std::string(vsk_value(vsk_find(&command, "LOG"))) == mine;
    Arguments second({"again" + mine, "b", "/mode=x"});
    right = right &&
            vsk_parse(&command, second.argc(), second.argv.data(), &vsk_no_prompts, nullptr) == 0 &&
            std::string(vsk_value(vsk_find(&command, "P1"))) == "again" + mine;
    vsk_release(&command);
    return right && command.count == 0 && command.first == nullptr;
}

// A definition the thread built, parsed with values and released.
bool built_round(int thread, int round)
{
    Definition d({record(PF_REQUIRED, "P1"), record(PF_SWITCH | VALUE_OPTIONAL, "V")});
    std::string mine = std::to_string(thread) + "." + std::to_string(round);
    Arguments a({mine, "/v=" + mine});
    bool right = vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr) == 0 &&
                 std::string(vsk_value(vsk_find(&d.command, "V"))) == mine;
    vsk_release(&d.command);
    return right && d.command.first == &d.records[0];
}

// Many built definitions parsed and held at once, then released: between
// them the threads hold more commands than the runtime has places to file
// them under, so threads meet where the runtime keeps its record.
bool many_held(int thread)
{
    enum { HELD = 64 };
    std::vector<std::unique_ptr<Definition>> held;
    bool right = true;
    for (int i = 0; i < HELD; ++i) {
        held.push_back(std::make_unique<Definition>(
            std::initializer_list<ParamDef>{record(PF_SWITCH | VALUE_OPTIONAL, "V")}));
        std::string mine = std::to_string(thread) + ":" + std::to_string(i);
        Arguments a({"/v=" + mine});
        right = right &&
                vsk_parse(&held.back()->command, a.argc(), a.argv.data(), &vsk_no_prompts,
                          nullptr) == 0 &&
                std::string(vsk_value(vsk_find(&held.back()->command, "V"))) == mine;
    }
    for (auto &d : held) {
        vsk_release(&d->command);
        right = right && d->records[0].value == nullptr;
    }
    return right;
}

TEST(Threads, LoadingParsingAndReleasingAtOnceKeepEachCommandsOwnValues)
{
    toolbox();                                  // compiled before the threads start
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
        threads.emplace_back([i, &wrong] {
            for (int r = 0; r < ROUNDS; ++r)
                if (!round_of(i, r) || !built_round(i, r))
                    ++wrong;
            if (!many_held(i))
                ++wrong;
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
