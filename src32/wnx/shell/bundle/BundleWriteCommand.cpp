/*
 * Asks the user's questions before a bundle is written, then turns the writer's outcome into a
 * command result and, where needed, an error box. WriteBundle has a changed current song saved,
 * then has missing audio accepted as silence, and only then calls WriteBundleSong. A refusal at
 * either question ends the command before bundle writing starts. The window, the captions and the
 * save itself come from the host.
 */
#include "src32/wnx/shell/bundle/BundleWriteCommand.h"

#include <cstdio>

#include "src32/wnx/shell/bundle/BundleSong.h"
#include "src32/wnx/shell/file/MissingAudio.h"

const char kBundleMustSaveText[] = "%s must be saved before the bundle file can be written.  Save it now?";
const char kBundleOutOfMemoryText[] = "Out of memory.";
const char kBundleDiskFullText[] = "Unable to write output file.  The audio disk may be full.";
const char kBundleMissingAudioText[] =
    "These audio files of the song could not be found:\n\n%s\nA bundle carries the audio of its song and cannot "
    "carry theirs: their clips will be silent in the bundle.  Write the bundle anyway?";

namespace {

void ErrorBox(IBundleWriteHost& host, const char* text)
{
  const std::string caption = host.BoxCaption();
  MessageBoxA(host.BoxOwner(), text, caption.c_str(), MB_OK | MB_ICONSTOP);
}

// Asks to save the changed song; true when the bundle may be written.
bool SavedFirst(IBundleWriteHost& host)
{
  if (!host.CurrentSongChanged())
    return true;
  const std::string title = host.CurrentSongTitle();
  char text[512];
  // A long title is cut to fit the 512 bytes, so the end of the question may be lost but the
  // buffer is never overrun.
  std::snprintf(text, sizeof text, kBundleMustSaveText, title.c_str());
  const std::string caption = host.BoxCaption();
  if (MessageBoxA(host.BoxOwner(), text, caption.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return false;
  return host.SaveCurrentSong();
}

} // namespace

BundleCommandResult WriteBundle(CSeq* song, const char* path, IBundleWriteHost& host, CReplacingSave::OldFile* oldFile)
{
  // Set before the first question, so that a caller declined early reads NoOldFile and not a
  // leftover value.
  if (oldFile)
    *oldFile = CReplacingSave::NoOldFile;
  if (!SavedFirst(host))
    return BundleCommandDeclined;
  const std::string caption = host.BoxCaption();
  if (!AcceptSilenceForMissingAudio(song, kBundleMissingAudioText, host.BoxOwner(), caption.c_str()))
    return BundleCommandDeclined;
  switch (WriteBundleSong(song, path, oldFile)) {
  case BundleWritten:
    return BundleCommandWritten;
  case BundleAudioCancelled:
    return BundleCommandDeclined;
  case BundleNotStarted:
    ErrorBox(host, kBundleOutOfMemoryText);
    return BundleCommandFailed;
  case BundleAudioFailed:
    ErrorBox(host, kBundleDiskFullText);
    return BundleCommandFailed;
  case BundleSongFailed:
    break;
  }
  return BundleCommandFailed;
}
