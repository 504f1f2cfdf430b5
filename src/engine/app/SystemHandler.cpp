// Addresses on the desktop: xdg-open, started directly (never through a shell). Its children
// are reaped without waiting at each start, and WaitForAll waits for the rest.
#include "engine/app/SystemHandler.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine::SystemHandler
{
namespace
{
std::vector<pid_t>& Launched()
{
    static std::vector<pid_t> pids; // xdg-open children still to be reaped
    return pids;
}

void ReapLaunched()
{
    auto& pids = Launched();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
               pids.end());
}
} // namespace

bool Open(const std::string& url)
{
    ReapLaunched();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0)
    {
        Log::Error("[Application] Could not start xdg-open for " + url + ": " +
                   std::error_code(rc, std::generic_category()).message());
        return false;
    }
    Launched().push_back(pid);
    return true;
}

int WaitForAll()
{
    auto& pids = Launched();
    const int count = static_cast<int>(pids.size());
    for (pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
    pids.clear();
    return count;
}
} // namespace engine::SystemHandler
