#pragma once
// The engine's browser platform: what the page does instead of the desktop's services.
//
// - frames: the browser calls each frame (requestAnimationFrame), see WebAppLoop.cpp;
// - fonts: a family -> file table of the fonts embedded in the site's data, WebFontFiles.cpp;
// - storage: the data folder is IndexedDB-backed (mounted and loaded by the page before the
//   program starts) and written back after every save of the preference store;
// - addresses open in a new browser tab;
// - audio starts on the first touch, click or key (browsers keep sound off until then).

namespace engine::web
{
// Installs the browser's hooks into the engine (the preference store's save hook). Idempotent.
void InstallPlatformHooks();

// Asks the page to copy the data folder to IndexedDB now. Writes already in flight finish
// first; a request made during one is carried out right after it.
void SyncDataFolder();
} // namespace engine::web
