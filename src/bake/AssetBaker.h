// AssetBaker: turns the resource catalog into the files the game loads: the atlas pages as PNG,
// every sound as WAV, the fonts the game draws text and bursts with, and a manifest of them all.
//
// The folder holds manifest.json beside pages/, sounds/ and fonts/, and nothing in it names a place
// outside the folder. The manifest lists every file with its path relative to the folder and its
// size in bytes, pages and sounds with their CRC-32 too (so a damaged copy is caught before anything
// is drawn), every picture with its page and rectangle, every sound by its catalog name, and, by
// scene index, the pages and sounds the scene uses as it opens, with the scene the game opens on
// and the scene each level opens on a first visit; and it starts with a checksum of its own
// (sdl::AssetPack::sealManifest). Sounds are Ogg Vorbis; of the fonts only the text fonts are
// copied (every emoji is in the pages).
#pragma once

#include <filesystem>
#include <string>

#include <vector>

#include "bake/SceneUse.h"
#include "platform/Resources.h"

namespace sdl {
class FontSet;
}  // namespace sdl

namespace bake {

/// Writes the assets of `resources`, drawn with `fonts`, into `folder`, replacing an earlier bake
/// there (other files in the folder are left alone). False, with a one-line reason in `error`,
/// when a file cannot be written. The manifest is written last, so a bake cut short has none.
/// `scenes` says what each scene uses and where the game and each level open.
bool bakeAssets(const engine::Resources& resources, sdl::FontSet& fonts, const std::filesystem::path& folder,
                std::string& error, const SceneUses& scenes = {});

}  // namespace bake
