// A test program whose one test, and then its end, wait past the watch of tests/watchdog:
// each waits for a line on standard input, which the test of the watch sends once it has
// read the stacks printed meanwhile.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

// Blocks until a line (or the end) comes on standard input; a frame of its own in the stacks.
__attribute__((noinline)) void waitForTheNextLine()
{
    std::string line;
    std::getline(std::cin, line);
}

// The frames the stacks name, one for each stretch: never left out by a tail call, nor
// folded into one by the compiler (each notes a stretch of its own).
volatile int waited = 0;
__attribute__((noinline)) void waitInTheTest()
{
    waitForTheNextLine();
    waited = 1;
}
__attribute__((noinline)) void waitAtTheEnd()
{
    waitForTheNextLine();
    waited = 2;
}

// The program's end waits too, after its last test (as a hanging shutdown would).
struct EndOfProgram {
    ~EndOfProgram() { waitAtTheEnd(); }
} endOfProgram;

TEST(StacksSample, WaitsPastItsTime) { waitInTheTest(); }

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
