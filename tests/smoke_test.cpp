// smoke_test.cpp - the shipped example compiles as the README shows.
#include <gtest/gtest.h>

#include "process.h"

TEST(Smoke, DemoCompiles)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/DEMO.VSD",
               ":DEMO\n$P1;REQUIRED;PROMPT=\"Filename\"\n/VERBOSE;NEGATABLE\n:(END)\n");
    RunResult r = run_program(VSDC_PATH, {"DEMO"}, "", dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir + "/DEMO.VSL").size(), 65u + 313u);
}
