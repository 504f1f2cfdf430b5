// Runs one program and reports its wall time and peak resident memory, for the start-up
// benchmark. The benchmark cannot read a child's peak itself: its spawned child shares the
// benchmark's pages until it execs, and the kernel counts the larger of the two as the child's
// peak. This small program forks its child from its own few pages instead.
//
//   gridlock_measure_child <report fd> <program> [arguments...]
// writes "<seconds> <peak KiB> <exit status>\n" to the report descriptor.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <report fd> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const int report = std::atoi(argv[1]);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0)
    {
        close(report);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 2;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%.9f %ld %d\n", seconds, usage.ru_maxrss, code);
    return write(report, line, static_cast<size_t>(n)) == n ? 0 : 2;
}
