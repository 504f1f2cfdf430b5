/*
 * Fills a table of mixer function pointers once per process and shares the result with whoever
 * asks. StartLoading hands Load to RunAside and keeps the shared future in a State that is never
 * deleted; Get and error both start the load if needed, then wait on that future. The outcome is
 * all or nothing: either a table with every listed function, or no table and an error text.
 */
#include "engine/audio/MixerLibrary.h"

#include <future>
#include <mutex>
#include <optional>

#include "engine/core/Aside.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine
{
namespace
{
struct Loaded
{
    std::optional<MixerLibrary> table;
    std::string error;
};

Loaded Load([[maybe_unused]] const std::string& file)
{
    Loaded loaded;
    MixerLibrary& t = loaded.table.emplace();
#if defined(__EMSCRIPTEN__)
#define GRIDLOCK_MIX_FUNCTION(name) t.name = &Mix_##name;
#else
    // Kept loaded for the life of the process: chunks and the device thread live in it.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        // Read before anything else, since dlerror reports the latest failure and clears it; it
        // may return null, which the message below allows for.
        const char* why = dlerror();
        loaded.table.reset();
        loaded.error = "cannot load " + file + (why ? std::string(": ") + why : std::string());
        return loaded;
    }
    bool complete = true;
// The first missing function is the one reported: if Init and Volume were both absent, the error
// would name Mix_Init. The lookups carry on, and the partial table is dropped at the end.
#define GRIDLOCK_MIX_FUNCTION(name)                                                                          \
    t.name = reinterpret_cast<decltype(t.name)>(dlsym(handle, "Mix_" #name));                                \
    if (!t.name && complete)                                                                                 \
    {                                                                                                        \
        complete = false;                                                                                    \
        loaded.error = file + " lacks Mix_" #name;                                                           \
    }
#endif
    GRIDLOCK_MIX_FUNCTION(Init)
    GRIDLOCK_MIX_FUNCTION(OpenAudio)
    GRIDLOCK_MIX_FUNCTION(CloseAudio)
    GRIDLOCK_MIX_FUNCTION(QuerySpec)
    GRIDLOCK_MIX_FUNCTION(AllocateChannels)
    GRIDLOCK_MIX_FUNCTION(PlayChannelTimed)
    GRIDLOCK_MIX_FUNCTION(HaltChannel)
    GRIDLOCK_MIX_FUNCTION(Pause)
    GRIDLOCK_MIX_FUNCTION(Resume)
    GRIDLOCK_MIX_FUNCTION(Volume)
    GRIDLOCK_MIX_FUNCTION(Playing)
    GRIDLOCK_MIX_FUNCTION(LoadWAV_RW)
    GRIDLOCK_MIX_FUNCTION(FreeChunk)
    GRIDLOCK_MIX_FUNCTION(GetNumChunkDecoders)
    GRIDLOCK_MIX_FUNCTION(GetChunkDecoder)
    GRIDLOCK_MIX_FUNCTION(SetPostMix)
#undef GRIDLOCK_MIX_FUNCTION
#if !defined(__EMSCRIPTEN__)
    if (!complete)
        loaded.table.reset();
#endif
    return loaded;
}

struct State
{
    std::once_flag started;
    std::shared_future<Loaded> loading;
};

State& TheState()
{
    static auto* state = new State; // the device may still be closing while statics go
    return *state;
}
} // namespace

void MixerLibrary::StartLoading()
{
    State& s = TheState();
    // A shared future can be read repeatedly and yields a reference to one stored result; a plain
    // future's get() would work once.
    std::call_once(s.started, [&s] { s.loading = RunAside([] { return Load(kFile); }).share(); });
}

const MixerLibrary* MixerLibrary::Get()
{
    StartLoading();
    const Loaded& loaded = TheState().loading.get();
    // Points into the stored result, which lives as long as the State, so callers may keep the
    // pointer.
    return loaded.table ? &*loaded.table : nullptr;
}

const std::string& MixerLibrary::error()
{
    StartLoading();
    return TheState().loading.get().error;
}
} // namespace engine
