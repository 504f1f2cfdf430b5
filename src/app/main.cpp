// Entry point of the gridlock program. The command line grows as the subsystems land.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::puts("usage: gridlock [--help]");
            return 0;
        }
        std::fprintf(stderr, "gridlock: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    return 0;
}
