#pragma once
// The SDL2_mixer functions the audio layer calls, reached through one table.
//
// On the desktop the mixer is not linked: the distribution's build of it pulls in a dozen codec
// and sound-server libraries (MIDI synthesis, trackers, MP3, Opus...) that every start of the
// program would load, although the game only plays WAV and OGG. It is loaded at run time, on a
// worker thread started as the game starts (StartLoading), so it loads while the display opens
// and the scene is built; the first use waits for it. The browser build links the mixer, and
// there the table points at the linked functions.
#include <SDL_mixer.h>

#include <string>

namespace engine
{
struct MixerLibrary
{
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_GetNumChunkDecoders) GetNumChunkDecoders = nullptr;
    decltype(&Mix_GetChunkDecoder) GetChunkDecoder = nullptr;
    decltype(&Mix_SetPostMix) SetPostMix = nullptr;

    // The library file loaded on the desktop.
    static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

    // Starts loading the library aside (once; later calls do nothing). Get waits for it.
    static void StartLoading();
    // The table, loading the library first if nothing started it; null when it cannot be loaded
    // (error() says why), and the game plays silently. Once loaded, it stays loaded.
    static const MixerLibrary* Get();
    static const std::string& error();
};
} // namespace engine
