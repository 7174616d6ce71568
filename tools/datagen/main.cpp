// nereon_datagen: makes the demo data's working directory and checks it.
//
//   nereon_datagen build --src DATA_DIR --out RUN_DIR [--faces FONT_DIR]
//   nereon_datagen check --run RUN_DIR [--script NAME] [--required LIST]...
//                        [--sources DIR]... [--stamp FILE]
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/datagen/effect_recipes.h"
#include "tools/datagen/file_util.h"
#include "tools/datagen/font_baker.h"
#include "tools/datagen/image_recipes.h"
#include "tools/datagen/model_recipes.h"
#include "tools/datagen/name_check.h"
#include "tools/datagen/paint.h"
#include "tools/datagen/recipe.h"
#include "tools/datagen/sound_synth.h"
#include "tools/datagen/words.h"

namespace datagen {
namespace {

// Lies in the output folder and holds one relative name per line. Build reads it first, to delete
// what the last run listed, and rewrites it last.
constexpr const char* kManifest = ".datagen-files";

// Returns 2 for a wrong command line, which sets it apart from the 1 of a failed build or check.
int Usage() {
  std::fprintf(stderr,
               "usage: nereon_datagen build --src DATA_DIR --out RUN_DIR [--faces FONT_DIR]\n"
               "       nereon_datagen check --run RUN_DIR [--script NAME] [--required LIST]... "
               "[--sources DIR]... [--stamp FILE]\n");
  return 2;
}

// A file that cannot be read is an error, not an empty list, so Build needs all five recipe files
// even when one has nothing to make.
bool LoadRecipes(const std::string& path, std::vector<RecipeLine>* out, std::string* error) {
  std::string text;
  if (!ReadTextFile(path, &text)) {
    *error = "cannot read " + path;
    return false;
  }
  return ParseRecipes(path, text, out, error);
}

// Reads everything before writing, so a failed read leaves the target untouched.
bool CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(from, &bytes) && WriteWholeFile(to, bytes);
}

// The characters the fonts must hold: printable ASCII (names typed by the
// player, digits of scores, ' ' and '?') and every other byte the texts use.
std::string CollectCharset(const std::string& runDir, const std::vector<std::string>& textFiles) {
  // The set drops duplicates and sorts, so the result does not depend on the order of the files.
  // Printable ASCII alone gives 95 characters, 32 to 126.
  std::set<unsigned char> chars;
  for (int c = 32; c < 127; ++c) chars.insert(static_cast<unsigned char>(c));
  for (const std::string& f : textFiles) {
    std::string text;
    if (!ReadTextFile(JoinPath(runDir, f), &text)) continue;
    // The unsigned type matters: as a signed char, a byte such as 0xE9 would be negative and fail
    // the comparison below.
    for (unsigned char c : text)
      if (c >= 0xA0) chars.insert(c);
  }
  return std::string(chars.begin(), chars.end());
}

// Returns the process exit code. The order counts: old files go before new ones arrive, the texts
// are copied before CollectCharset reads them from the output folder, and the manifest is written
// only after every part has succeeded.
int Build(const std::string& src, const std::string& out, const std::string& faces) {
  std::string error;
  // Files a previous run wrote go first, so nothing stale is left behind.
  std::string oldManifest;
  // With no manifest, as on a first run, there is nothing to delete.
  if (ReadTextFile(JoinPath(out, kManifest), &oldManifest)) {
    for (std::string_view line : SplitLines(oldManifest)) {
      const std::string rel(line);
      // A name holding ".." is passed over, so a line like "../x" is not followed out of the
      // output folder. The result of the removal is ignored, since a file already gone is no
      // obstacle.
      if (!rel.empty() && rel.find("..") == std::string::npos) std::remove(JoinPath(out, rel).c_str());
    }
  }
  std::vector<std::string> written;
  for (const char* f : kPackFolders) {
    // An archive left by a packed build stands where the folder goes.
    std::string folder = JoinPath(out, f);
    if (FileExists(folder)) std::remove(folder.c_str());
    if (!MakeFolders(folder)) {
      std::fprintf(stderr, "datagen: cannot make %s\n", folder.c_str());
      return 1;
    }
  }
  // Hand-written sources: the title file, the root scripts, the pack folders.
  std::vector<std::string> textFiles;
  for (const std::string& rel : ListFilesBelow(src)) {
    bool rootScript = rel.find('/') == std::string::npos && rel.size() > 4 && rel.substr(rel.size() - 4) == ".vrc";
    bool inPack = false;
    // The slash is part of the comparison, so for a folder named levels, "levels/a.lvl" matches
    // and "levels2/a.lvl" does not.
    for (const char* f : kPackFolders) inPack = inPack || rel.compare(0, std::strlen(f) + 1, std::string(f) + "/") == 0;
    if (rel != "GameName.txt" && !rootScript && !inPack) continue;
    if (!CopyFile(JoinPath(src, rel), JoinPath(out, rel))) {
      std::fprintf(stderr, "datagen: cannot copy %s\n", rel.c_str());
      return 1;
    }
    written.push_back(rel);
    // Every copied file counts as text here, whatever its ending, and adds its high bytes to the
    // font charset.
    textFiles.push_back(rel);
  }
  // Must come before the drawing. From here on both success and failure pass through the Shutdown
  // below, so a new early return in between would skip it.
  if (!TextFaces::Init(JoinPath(faces, "DejaVuSans.ttf"), JoinPath(faces, "DejaVuSans-Bold.ttf"), &error)) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  std::vector<RecipeLine> images, fonts, sounds, effects, models;
  bool ok = LoadRecipes(JoinPath(src, "recipes/images.txt"), &images, &error) &&
            LoadRecipes(JoinPath(src, "recipes/fonts.txt"), &fonts, &error) &&
            LoadRecipes(JoinPath(src, "recipes/sounds.txt"), &sounds, &error) &&
            LoadRecipes(JoinPath(src, "recipes/effects.txt"), &effects, &error) &&
            LoadRecipes(JoinPath(src, "recipes/models.txt"), &models, &error);
  if (ok) {
    // Sounds share nothing with the drawing, so they are made alongside it;
    // each part writes its own files, so the bytes do not depend on timing.
    std::vector<std::string> soundFiles;
    // The thread gets its own message, list and flag because the drawing uses error and written at
    // the same time. It shares only sounds and out, which neither side changes.
    std::string soundError;
    bool soundsOk = false;
    std::thread soundThread([&] { soundsOk = MakeSounds(sounds, out, &soundFiles, &soundError); });
    // These four run one after another, since they share written and error; the first failure
    // stops the rest and leaves its message.
    ok = DrawImageRecipes(images, out, &written, &error) &&
         BakeFonts(fonts, faces, CollectCharset(out, textFiles), out, &written, &error) &&
         MakeEffects(effects, out, &written, &error) && MakeModels(models, out, &written, &error);
    // Needed even when the drawing failed: the thread refers to locals of this block, and
    // destroying a std::thread that was not joined ends the program. Only after it may soundsOk
    // and soundFiles be read.
    soundThread.join();
    // When both sides fail, the drawing's message is the one reported.
    if (ok && !soundsOk) {
      ok = false;
      error = soundError;
    }
    // Appended after the join, so the order of the manifest does not depend on which side finished
    // first.
    written.insert(written.end(), soundFiles.begin(), soundFiles.end());
  }
  TextFaces::Shutdown();
  if (!ok) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  std::string manifest;
  for (const std::string& w : written) manifest += w + "\n";
  if (!WriteWholeFile(JoinPath(out, kManifest), manifest.data(), manifest.size())) {
    std::fprintf(stderr, "datagen: cannot write the file list\n");
    return 1;
  }
  return 0;
}

// Prints every problem before failing, so one run shows them all. The stamp is written only when
// there are none; without a stamp path the exit code is the sole result.
int Check(const NameCheckInput& in, const std::string& stamp) {
  std::vector<std::string> problems = RunNameCheck(in);
  for (const std::string& p : problems) std::fprintf(stderr, "name check: %s\n", p.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "name check: %zu problem(s) in %s\n", problems.size(), in.runDir.c_str());
    return 1;
  }
  if (!stamp.empty() && !WriteWholeFile(stamp, "ok\n", 3)) return 1;
  return 0;
}

}  // namespace
}  // namespace datagen

int main(int argc, char** argv) {
  using namespace datagen;
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  std::string src, out, faces = NEREON_DEFAULT_FACES, stamp;
  NameCheckInput check;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Every option takes a value, so a trailing "--src" alone ends in the usage text. The next
    // argument is taken as the value whatever it looks like. Repeating an option replaces its
    // value, except --required and --sources, which add up.
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (a == "--src") src = v;
    else if (a == "--out") out = v;
    else if (a == "--faces") faces = v;
    else if (a == "--run") check.runDir = v;
    else if (a == "--script") check.script = v;
    else if (a == "--required") check.requiredLists.push_back(v);
    else if (a == "--sources") check.sourceDirs.push_back(v);
    else if (a == "--stamp") stamp = v;
    else return Usage();
  }
  // Options are not tied to a command, so build accepts --run and ignores it. An unknown command
  // or a missing folder falls through to the usage text.
  if (cmd == "build" && !src.empty() && !out.empty() && !faces.empty()) return Build(src, out, faces);
  if (cmd == "check" && !check.runDir.empty()) return Check(check, stamp);
  return Usage();
}
