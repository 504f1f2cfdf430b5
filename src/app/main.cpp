// Entry point of the gridlock program. The command line grows as the subsystems land.
#include <cstdio>
#include <cstring>

#include "engine/app/Application.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::puts("usage: gridlock [--help] [--data-dir DIR]");
            return 0;
        }
        if (std::strcmp(argv[i], "--data-dir") == 0)
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
            {
                std::fprintf(stderr, "gridlock: --data-dir needs a folder\n");
                return 2;
            }
            engine::Application::SetPersistentDataPath(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "gridlock: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    engine::Application::OpenDataFolderServices();
    engine::Application::CloseDataFolderServices();
    return 0;
}
